/*
 * Builds catalog source lines into a caller's string, each ending in CR LF: a cleaned title line,
 * heading lines whose price is padded toward price_column but narrowed to catalog_line_length when
 * possible, and description lines. The helpers let a caller keep blanks inside a heading text as
 * no-break spaces, and keep a description line from starting an item.
 */
#include "catalog/catalog_writer.h"

#include <algorithm>
#include <cstdio>

#include "text/text.h"

namespace ventax::catalog {

void append_title_line(std::string& out, std::string_view title, std::string_view password) {
  std::string line(title);
  std::string typed_password(password);
  text::trim_blanks(line, text::trim_both);
  text::trim_blanks(typed_password, text::trim_both);
  if (!typed_password.empty()) line += " | " + typed_password;
  text::clean_text(line);
  out += line;
  out += "\r\n";
}

void append_heading_line(std::string& out, const HeadingTexts& heading) {
  const std::string_view order_number = heading.order_number.value_or("");
  std::size_t gap = heading.order_number ? 3 : 1;  // the blanks after the order number
  const std::string title = heading.title ? std::string(*heading.title) + ' '
                                          : "Item # " + std::to_string(heading.item_number) + ' ';
  // w measures the texts as if each had its usual spacing, so the price lands at price_column
  // whatever gap is chosen later.
  std::size_t w = heading.order_number ? order_number.size() + 3 : 2;
  w += heading.title ? heading.title->size() + 3 : 13;
  std::size_t padding = w < price_column ? price_column - w : 0;
  const std::size_t texts = 1 + order_number.size() + title.size() + heading.price.size();
  const std::size_t length = texts + gap + padding;
  // Narrowed only when it then fits: a line too long either way keeps the usual padding.
  if (length > catalog_line_length && texts + 1 <= catalog_line_length) {
    std::size_t over = length - catalog_line_length;
    const std::size_t narrower = std::min(padding, over);
    padding -= narrower;
    over -= narrower;
    // Taking at most gap - 1 keeps one blank, so a reader still finds the order number's end;
    // without an order number the gap is 1 and stays.
    gap -= std::min(gap - 1, over);
  }
  out += '~';
  out += order_number;
  out.append(gap, ' ');
  out += title;
  out.append(padding, ' ');
  out += heading.price;
  out += "\r\n";
}

void append_description_line(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

bool holds_blank(std::string_view word) { return word.find(text::blank) != std::string_view::npos; }

std::string as_one_word(std::string_view word) {
  std::string kept(word);
  for (char& c : kept) {
    if (c == text::blank) c = no_break_space;
  }
  return kept;
}

bool begins_item(std::string_view line) { return !line.empty() && line.front() == '~'; }

std::string as_description_line(std::string_view line) {
  std::string kept(line);
  if (begins_item(line)) kept.insert(0, 1, text::blank);
  return kept;
}

std::string format_price(float price) {
  char text[64];
  int length = std::snprintf(text, sizeof text, "%8.2f", static_cast<double>(price));
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace ventax::catalog
