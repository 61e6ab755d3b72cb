// The first step of a compression: the names of the files it reads and writes, and the
// directory's lock, taken once and held from before the source changes to the menu file's new
// version.
#pragma once

#include <string>
#include <vector>

#include "catalog/catalog_names.h"
#include "files/directory_lock.h"
#include "files/file_system.h"
#include "files/status.h"
#include "program/console.h"

namespace ventax::commands {

struct CompressTarget {
  std::string source_name;  // as the user gave it
  catalog::CatalogNames names;
  std::string source_path;  // the source as found without regard to case, or its name
  std::string output_path;  // the compressed catalog as found without regard to case, or its name
};

struct NamedTarget {
  files::Status status;  // refused: "Can't compress NAME: reason", or a name with a line break
  CompressTarget target;
};

// The names of the compression of `source_name`, or why it is refused: no catalog text, or a
// name with a CR or LF, which would write its menu entry across two lines.
NamedTarget name_target(files::FileSystem& file_system, const std::string& source_name);

// Refuses a target whose compressed catalog or menu file would be written over one of the run's
// `inputs`, the settings file or the other menu file (refuse_output of output_target.h): the
// line is told on the console at once, and the status then has no message.
files::Status refuse_misled_outputs(files::FileSystem& file_system, const CompressTarget& target,
                                    const std::vector<std::string>& inputs,
                                    program::Console& console);

// Takes `lock` for the target's menu file (none for a reserved text) and checks that the menu
// file can be read ("Can't read NAME: reason"), so that another run's update or an unreadable
// menu file stops the compression before the source changes. A lock that can't be had is told
// on the console at once ("Can't lock NAME: ..."); the status then has no message.
files::Status lock_menu(files::FileSystem& file_system, files::DirectoryLock& lock,
                        const CompressTarget& target, program::Console& console);

}  // namespace ventax::commands
