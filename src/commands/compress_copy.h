// The copy pass of a compression: the source checked against the catalog's line limits and, when
// it holds a tab, replaced in one step by its copy with the tabs expanded (-c prints "Checking
// file and expanding tabs." and a dot per 30 lines).
#pragma once

#include <memory>

#include "commands/compress_names.h"
#include "commands/compress_report.h"
#include "files/file_system.h"
#include "files/status.h"

namespace ventax::commands {

struct ExpandedSource {
  // A missing source ("Can't find NAME"), one that can't be read or copied, a line limit: the
  // source is then as it was.
  files::Status status;
  bool utf8 = false;  // the source is UTF-8: the catalog stores its code page 437 bytes
};

ExpandedSource expand_source(files::FileSystem& file_system, const CompressReport& report,
                             const CompressTarget& target, int tab_width);

// Opens the source for reading: "Can't find NAME" when it is missing, "Can't read NAME: reason"
// when it can't be read.
struct OpenedSource {
  files::Status status;
  std::unique_ptr<files::InputFile> file;
};
OpenedSource open_source(files::FileSystem& file_system, const CompressTarget& target);

// The failure to create the new version of `name`: a refusal of the file itself (a planted
// link, no ordinary file) is told as such ("Can't write NAME: reason"); any other keeps the
// command's old `message`.
files::Status creation_failed(const files::Status& fault, const std::string& name,
                              std::string message);

}  // namespace ventax::commands
