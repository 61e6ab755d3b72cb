// The copy pass of the compress command: the source text copied with its tabs expanded to
// blanks, its lines counted against the catalog's limits as they go by.
//
// Tab stops count characters: while the source may be UTF-8 (see source_encoding.h), a
// character of several bytes takes one column. A source that reads as UTF-8 for a while and
// then meets a byte that is no UTF-8 is code page 437 after all; when a tab came after a
// character of several bytes on its line before that, the two readings expanded it differently
// and the pass must be run again taking bytes (CopyEnd::again_as_bytes).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "catalog/catalog_names.h"
#include "files/file_system.h"

namespace ventax::catalog {

// How the pass took the source's bytes.
enum class CopyEnd { bytes, utf8, again_as_bytes };

// The limit that stopped a pass: more than 13 lines in an item (not for order forms and the
// main program's own texts), more than 796 lines in a catalog (not for the manual).
enum class LineLimit { none, item_lines, catalog_lines };

struct CopyResult {
  CopyEnd end = CopyEnd::bytes;
  int lines = 0;          // line ends read; at a limit, the line it was passed on
  bool tab_seen = false;  // a tab was expanded: only then does the copy differ from the source
  LineLimit limit = LineLimit::none;
  files::Status read;  // the read failure of the source, ok when none
  // The control byte that stopped a pass that refuses them (see catalog_check.h), on line
  // `lines` + 1.
  std::optional<std::uint8_t> control_byte;
};

// What the pass tells as it goes.
struct CopyProgress {
  // After every 30th line end, with the count of lines so far.
  std::function<void(int lines)> lines;
  // After each chunk is written to the copy, with the count of bytes read so far.
  std::function<void(std::uint64_t bytes_read)> chunk;
};

struct CopyRules {
  int tab_width = 0;            // tab stops every so many columns; 0 means 8
  bool may_be_utf8 = true;      // false takes every byte as a character from the start
  bool refuse_control = false;  // stop at a control byte, as a binary file holds
};

// Copies `source` into `copy` from where it stands, tabs expanded, until its end, a limit of
// `names`, a control byte that `rules` refuses, or a read failure. The copy is unfinished after
// any of these but the end; its owner discards it.
CopyResult copy_expanding_tabs(files::InputFile& source, files::ByteSink& copy,
                               const CatalogNames& names, const CopyRules& rules,
                               const CopyProgress& progress);

}  // namespace ventax::catalog
