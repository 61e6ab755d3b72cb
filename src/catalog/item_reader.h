// Reads a catalog's items one at a time from its lines, as the expander delivers them, without
// keeping the catalog: the items found are those index_items finds in a line store holding the
// same text, each split as split_heading splits it.
//
// Line 0 is the title line. Items exist only when line 1 is a heading line ('~' in its first
// column), whether or not line 1 is complete; then every later complete line either starts the
// next item (a heading line) or is a description line of the item before it. A last line
// without LF belongs to no item unless it is line 1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalog/catalog_expander.h"
#include "catalog/source_text.h"
#include "files/byte_stream.h"

namespace ventax::catalog {

// Description lines of an item that readers keep; the others are counted only.
inline constexpr int kept_description_lines = 12;

struct CatalogItem {
  // The heading line split by split_heading; the price has had the text clean-up.
  HeadingParts heading;
  // All description lines of the item, kept or not (held at the largest int).
  int description_count = 0;
  // The first 12 description lines (fewer when the item has fewer), each after the text clean-up
  // and without its line end.
  std::span<const std::string> description_lines() const {
    return std::span(kept_lines).first(static_cast<std::size_t>(kept_count));
  }

  std::array<std::string, kept_description_lines> kept_lines;
  int kept_count = 0;
};

class ItemHandler {
 public:
  virtual ~ItemHandler() = default;
  // Line 0 as stored (line end and password shift included); called exactly once, before any
  // item, with an empty text when the catalog is empty.
  virtual void title_line(std::string_view) {}
  // The next item, in catalog order. The item is valid only during the call.
  virtual void item(const CatalogItem& item) = 0;
  // The expander's progress event: after every 15th complete line.
  virtual void progress_mark() {}
};

// Turns lines into items. Feed it the lines of one catalog in order (as a LineHandler of
// expand_lines), then call finish() once.
class ItemReader final : public LineHandler {
 public:
  explicit ItemReader(ItemHandler& handler) : handler_(handler) {}

  void line(std::string_view text, bool complete) override;
  void progress_mark() override { handler_.progress_mark(); }
  // Hands over the last item (and an empty title line when no line came). Returns the number
  // of items handed over in all.
  std::uint64_t finish();

 private:
  void hand_over_item();

  ItemHandler& handler_;
  std::uint64_t line_number_ = 0;
  std::uint64_t item_count_ = 0;
  bool has_items_ = false;  // line 1 is a heading line
  bool item_open_ = false;
  CatalogItem item_;
};

// Expands `input` (expand_lines) and hands its title line and items to `handler`. Returns the
// number of items.
std::uint64_t read_items(files::ByteSource& input, ItemHandler& handler);

}  // namespace ventax::catalog
