// An independent model of the export's classic layouts, written from their rules rather than
// with the record writer the program uses, for tests that need the expected bytes of records
// they can't list byte by byte: heading fields quoted unless bare, then ", " (a lone comma for
// an empty one with the empty-fields switch); twelve description fields, empty ones as ""
// (or nothing with the switch), the last followed by a blank; or, with the one-field option,
// one quoted field of every line followed by a blank. Records end with CR LF.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace ventax::testing {

struct ModelItem {
  std::string order_number, title, price;
  std::vector<std::string> lines;  // as the layouts write them (only the first 12 are written)
};

struct ModelLayout {
  bool bare_order_numbers = false;
  bool bare_prices = false;
  bool bare_empty_fields = false;
  bool one_field = false;
};

// Layout 1 to 8 as the layout list numbers them: 2 and 4 bare order numbers, 3 and 4 bare
// prices, 5 to 8 as 1 to 4 with empty fields as nothing.
ModelLayout model_layout(int layout, bool one_field = false);

// The flags that choose the layout on the command line (-o, -p, -q, -a).
std::vector<std::string> layout_flags(const ModelLayout& layout);

std::string classic_records(const std::vector<ModelItem>& items, const ModelLayout& layout);

// The rows of the export's layout list, as the screen shows them.
extern const std::array<std::string, 10> layout_list_rows;

}  // namespace ventax::testing
