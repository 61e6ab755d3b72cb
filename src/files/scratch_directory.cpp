/*
 * Creates a private temporary directory with mkdtemp, under TMPDIR or under /tmp when TMPDIR is
 * unset or empty. The destructor removes the directory together with its entries.
 */
#include "files/scratch_directory.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace ventax::files {

Status ScratchDirectory::make() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = (base != nullptr && *base != '\0') ? base : "/tmp";
  pattern += "/ventax-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr)
    return Status::write_fault(
        "a scratch directory in " + pattern.substr(0, pattern.rfind('/')) + " can't be made",
        Status::writing(errno));
  path_ = name.data();
  return {};
}

ScratchDirectory::~ScratchDirectory() {
  if (path_.empty()) return;
  if (DIR* directory = ::opendir(path_.c_str())) {
    while (const dirent* entry = ::readdir(directory)) {
      const std::string name = entry->d_name;
      // The entries are unlinked first because rmdir below removes only an empty directory.
      if (name != "." && name != "..") ::unlink(file(name).c_str());
    }
    ::closedir(directory);
  }
  ::rmdir(path_.c_str());
}

}  // namespace ventax::files
