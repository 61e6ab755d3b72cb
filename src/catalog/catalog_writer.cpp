#include "catalog/catalog_writer.h"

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
  std::size_t w;
  if (heading.order_number) {
    out += '~';
    out += *heading.order_number;
    out += "   ";
    w = heading.order_number->size() + 3;
  } else {
    out += "~ ";
    w = 2;
  }
  if (heading.title) {
    out += *heading.title;
    out += ' ';
    w += heading.title->size() + 3;
  } else {
    out += "Item # ";
    out += std::to_string(heading.item_number);
    out += ' ';
    w += 13;
  }
  if (w < price_column) out.append(price_column - w, ' ');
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
