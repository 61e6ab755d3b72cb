// The names the compress command forms from a source name, and the reserved names of the main
// program's own screen and help texts (compressed like catalogs, but never limited per item,
// never entered in a menu file and never offered for export).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ventax::catalog {

struct CatalogNames {
  std::string output_name;  // the source name cut at its first '.', then ".vx"
  std::string base_name;    // the output name without ".vx", directories included
  bool order_form = false;  // the extension is "frm" in any case
  bool reserved = false;    // the base name is a reserved name (never with a directory)
  bool manual = false;      // the output name is manual.vx in any case (no line limit)
};

CatalogNames catalog_names(std::string_view source_name);

// Why a file must not be compressed, or nothing: a compressed catalog (extension vx, which
// would be compressed over itself) and the files the main program shares (the settings file
// and the two menu files, in any case and any directory) are not catalog texts; a name that
// holds more than one '.' (after its last '/') is refused, since the compressed catalog's name
// ends at the first one and would be shared with other texts.
std::optional<std::string> reason_not_to_compress(std::string_view source_name);

// True for "vxhlp", "first", "firste", "header", "headere", "vxoshlp", "orderinf", "exit" and
// "total" in any case.
bool is_reserved_name(std::string_view base_name);

}  // namespace ventax::catalog
