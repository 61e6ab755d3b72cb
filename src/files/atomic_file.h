// A new version of a file, written beside it and put in its place in one step, so that the
// old file stays whole until the new one is complete.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace ventax::files {

class AtomicFile final : public OutputFile {
 public:
  // Leftovers of killed runs are found by listing directories through `file_system`; with
  // `swept`, only in a directory not yet in it (it is added): one sweep per directory and run.
  explicit AtomicFile(FileSystem& file_system, std::set<std::string>* swept = nullptr)
      : file_system_(file_system), swept_(swept) {}
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the new file unless it was committed.
  ~AtomicFile() override;

  // Creates a new file with a unique hidden name in the target's directory (never following or
  // replacing an existing file) and locks it until it is committed or removed; first removes
  // this user's leftovers of killed runs there. When the target is a link, the file it points
  // to is replaced, unless the link lies in a shared directory (sticky or writable by all) and
  // belongs to neither the user nor the directory's owner (foreign_link). A target that exists
  // and is no ordinary file is refused (not_regular). The failure when it can't be created.
  Status open(const std::string& target);

  // Buffered; the first failure is kept and reported by commit().
  void write(std::span<const std::uint8_t> bytes) override;

  // Writes out the buffer and syncs the file to disk, giving it the target's permissions and,
  // where it can, its owner and group (where it can't, without set-user-ID, set-group-ID and
  // write permission for group and others);
  // commit() then renames it over the target. The first failure of any step; the new file is
  // then removed and the target is untouched.
  Status finish() override;
  Status commit() override;

  // Removes the new file if it is still there.
  void discard() override;

  // The first failure, ok when none.
  Status status() const override { return error_ == 0 ? Status() : Status::writing(error_); }
  // True when everything was written and only the final rename failed.
  bool rename_failed() const override { return rename_failed_; }

 private:
  bool flush();

  FileSystem& file_system_;
  std::set<std::string>* swept_;
  std::string target_;
  std::string temporary_;
  int descriptor_ = -1;
  int error_ = 0;
  bool rename_failed_ = false;
  bool finished_ = false;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace ventax::files
