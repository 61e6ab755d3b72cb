// The compress command: expands the tabs of a catalog source text in place, checks its line
// limits, writes the compressed catalog with the password shifted, and enters it in the main
// program's menu file. Console lines only; it always ends the program.
#pragma once

#include <iosfwd>
#include <string>

namespace ventax::screen {
class TextLayer;
}

namespace ventax::compress {

// Tab stops every `tab_width` columns; 0 means 8.
inline constexpr int default_tab_width = 8;
inline constexpr int item_line_limit = 13;
inline constexpr int catalog_line_limit = 796;

// Shuts the text-window layer down, then compresses `source_name`. Ends the program with
// status 0 when the compressed catalog and the menu file are written, 1 on failure. The source
// and the compressed catalog are each replaced in one step: on any failure the user's files
// stay as they were (the source may already hold its tab-expanded text when a later step
// fails).
[[noreturn]] void compress_catalog(const std::string& source_name, int tab_width,
                                   screen::TextLayer& text_layer, std::ostream& console);

}  // namespace ventax::compress
