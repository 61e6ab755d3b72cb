// A private directory for files a library writes by name (the workbook writer builds its
// workbook and its temporary files there): made with mode 0700 under $TMPDIR (or /tmp), and
// removed with every file in it when the object goes, also when the run stops early.
#pragma once

#include <string>

#include "files/status.h"

namespace ventax::files {

class ScratchDirectory {
 public:
  ScratchDirectory() = default;
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Makes the directory; write_fault with the reason when it can't be made.
  Status make();
  // The directory's path (empty before make()), and the path of a name inside it.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace ventax::files
