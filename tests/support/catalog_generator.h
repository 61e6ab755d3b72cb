// Random catalogs for property tests of the export and the import: printable code page 437 text
// with quotation marks, commas, leading and trailing blanks, empty and blank lines, heading
// lines of the full 79 characters now and then, 0 to 12 description lines per item, and prices
// written the ways people write them (plain, with thousands separators either way, with a currency
// sign, or not a number at all). Each generated item knows what it is: its fields as the catalog
// reader gives them back and the number its price stands for, worked out from how the generator
// wrote it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ventax::testing {

struct GeneratedItem {
  std::string order_number;  // no blank; never empty
  std::string title;         // words separated by one blank; may be empty
  std::string price;         // no blank; never empty
  // The plain number the price stands for ("1249.95"); nullopt when it is not a number.
  std::optional<std::string> price_number;
  // When it is not: what --price=number says of it after `the price "TEXT"`, " is not a
  // number" or " may be 1249 or 1.249; written as it is".
  std::string price_report;
  // Description lines as the catalog holds them: leading blanks kept, trailing blanks gone
  // (the text carries some the reader drops), never starting with '~'.
  std::vector<std::string> lines;
  int heading_line = 0;  // 1-based line of the heading in the catalog text (the title is 1)
};

struct GeneratedCatalog {
  std::string title;
  std::vector<GeneratedItem> items;
  std::string text;  // the catalog text, CR LF after every line
};

struct CatalogShape {
  int most_items = 24;
  int most_lines = 12;    // description lines per item (at most 12)
  int longest_line = 79;  // characters of a description line, leading blanks included
  // Quotation marks, commas, leading blanks and long lines in some items; without, in none
  // (prices keep their separators).
  bool troubles = true;
};

// The same seed gives the same catalog.
GeneratedCatalog generate_catalog(std::uint32_t seed, const CatalogShape& shape = {});

}  // namespace ventax::testing
