// Conversion of old catalog text (versions 1.0 and 1.1: a title line, then items of exactly
// five lines without item marks) into the current catalog source text.
#pragma once

#include <string>
#include <string_view>

#include "files/file_system.h"

namespace ventax::transfer {

// The converted text of an old catalog: the title line as it stands, then per five-line item
// "~" and the heading line, then its non-empty description lines, each cleaned up and ended
// with CR LF. Lines are taken in pieces of at most 259 bytes, and every piece counts as a line.
std::string convert_v1_bytes(std::string_view old_text);

// The backup name: the name cut at the first '.' of its last component, then ".BAK".
std::string backup_name(const std::string& name);

struct ConvertResult {
  bool converted = false;
  // Why nothing was converted, for the user ("Can't read X.TXT: Permission denied"); empty
  // when the conversion was done, the file is missing, or it was left alone on purpose
  // (X.BAK).
  std::string failure;
};

// Converts the file in place and keeps the old text under the backup name, replacing an
// earlier backup. When anything fails (reading, writing, a full disk), the old text stays
// under its own name and an earlier backup stays as it was. A file whose own name is its
// backup name (X.BAK) is left alone.
ConvertResult convert_v1_text(files::FileSystem& file_system, const std::string& name);

}  // namespace ventax::transfer
