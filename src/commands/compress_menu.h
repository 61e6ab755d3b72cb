// The last step of a compression: the new catalog entered in its menu file, under the lock the
// first step took, with the entries of catalogs that are gone dropped and told.
#pragma once

#include "commands/compress_names.h"
#include "commands/compress_report.h"
#include "files/file_system.h"

namespace ventax::commands {

// Enters the target's catalog under the title of its source's first line. A reserved text
// changes no menu file. A source whose title can't be read and a menu file that can't be
// replaced end -c through the error exit ("Can't open NAME", as the original said); a menu file
// that can't be read or would hold more than 99 entries is a failure of its own. An interrupt
// ends the program.
CompressEnd enter_in_menu(files::FileSystem& file_system, const CompressReport& report,
                          const CompressTarget& target, bool utf8);

}  // namespace ventax::commands
