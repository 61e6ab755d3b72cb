// The encoding step of a compression: the source (its UTF-8 taken as code page 437, its title's
// password shifted) compressed into the new version of the catalog, put in place in one step.
// -c prints its lines, dots and totals; a character stored as '?' is counted in either form.
#pragma once

#include "catalog/encoder.h"
#include "commands/compress_names.h"
#include "commands/compress_report.h"
#include "files/file_system.h"
#include "files/status.h"

namespace ventax::commands {

struct EncodedCatalog {
  // The source can't be opened or read, the catalog can't be created ("??? SOURCE") or
  // written: the old catalog, if any, stays.
  files::Status status;
  catalog::EncodeTotals totals{0, 0};
};

EncodedCatalog write_compressed_catalog(files::FileSystem& file_system,
                                        const CompressReport& report, const CompressTarget& target,
                                        bool utf8);

}  // namespace ventax::commands
