/*
 * Builds expected export bytes from a layout number. model_layout turns the number into switches,
 * layout_flags turns those switches into the program's command-line flags, and classic_records
 * writes items under the same switches, so a test can compare the program's output with this one.
 * layout_list_rows holds the layout list's screen text as fixed strings.
 */
#include "support/layout_model.h"

#include <algorithm>

namespace ventax::testing {

ModelLayout model_layout(int layout, bool one_field) {
  // Counting from zero, the low bit picks bare order numbers, the next bit bare prices, and 4 or
  // more picks empty fields as nothing. Layout 7 gives n = 6: bare prices and empty fields, with
  // quoted order numbers.
  const int n = layout - 1;
  return {.bare_order_numbers = n % 2 == 1,
          .bare_prices = n % 4 >= 2,
          .bare_empty_fields = n >= 4,
          .one_field = one_field};
}

std::vector<std::string> layout_flags(const ModelLayout& layout) {
  std::vector<std::string> flags;
  if (layout.bare_order_numbers) flags.push_back("-o");
  if (layout.bare_prices) flags.push_back("-p");
  if (layout.bare_empty_fields) flags.push_back("-q");
  if (layout.one_field) flags.push_back("-a");
  return flags;
}

std::string classic_records(const std::vector<ModelItem>& items, const ModelLayout& layout) {
  const bool q = layout.bare_empty_fields;
  auto heading_field = [q](const std::string& text, bool bare) -> std::string {
    // With the switch, an empty heading field is a comma alone, with no quotes and no blank.
    if (q && text.empty()) return ",";
    return (bare ? text : '"' + text + '"') + ", ";
  };
  std::string out;
  for (const ModelItem& item : items) {
    out += heading_field(item.order_number, layout.bare_order_numbers);
    out += heading_field(item.title, false);
    out += heading_field(item.price, layout.bare_prices);
    // In both forms, lines past the twelfth are dropped.
    const std::size_t present = std::min<std::size_t>(item.lines.size(), 12);
    if (layout.one_field) {
      out += '"';
      for (std::size_t k = 0; k < present; ++k) out += item.lines[k] + ' ';
      out += '"';
    } else {
      // There are always twelve fields. Lines {"A"} without the switch give "A", then ten "", and
      // a closing "" followed by a blank.
      for (std::size_t k = 0; k < 12; ++k) {
        const std::string line = k < present ? item.lines[k] : "";
        const std::string after = k == 11 ? " " : q ? "," : ", ";
        if (!line.empty()) {
          out += '"' + line + '"' + after;
        } else {
          out += q ? "," : "\"\"" + after;
        }
      }
    }
    out += "\r\n";
  }
  return out;
}

const std::array<std::string, 10> layout_list_rows = {
    R"(1 Default Reg:     "1234", "Text", "12.95", "Text", "", ""       )",
    R"(2 Default O#:      1234, "Text",  "12.95","Text", "", ""         )",
    R"(3 Default P:       "1234", "Text", 12.95, "Text", "", ""         )",
    R"(4 Default Both:    1234, "Text", 12.95, "Text", "", ""           )",
    R"(5 Commas Reg:      "1234", "Text", "12.95","Text",,,             )",
    R"(6 Commas O#:       1234, "Text", "12.95","Text",,,               )",
    R"(7 Commas P:        "1234", "Text", 12.95,"Text",,,               )",
    R"(8 Commas Both:     1234, "Text","Text",12.95,,,                  )",
    R"(9 Standard CSV:    1234,Text,12.95,Text,,  (UTF-8, header row)   )",
    R"(10 Spreadsheet (xlsx): texts as text cells, prices as numbers    )",
};

}  // namespace ventax::testing
