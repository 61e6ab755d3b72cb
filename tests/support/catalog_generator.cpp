#include "support/catalog_generator.h"

#include <random>

namespace ventax::testing {

namespace {

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  // Each item draws which of the troublesome characters it may hold, so that some items are
  // plain and the rest show one trouble or several.
  void start_item(bool troubles) {
    quotation_marks_ = chance(35) && troubles;
    commas_ = chance(35) && troubles;
    leading_blanks_ = chance(35) && troubles;
    long_lines_ = chance(25) && troubles;
  }

  // A printable code page 437 character other than a blank: mostly letters and digits, in some
  // items quotation marks and commas, sometimes a byte from 128 to 255.
  char character() {
    static const std::string plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-./"
        ";:'!?()&#%*+=<>@[]^_`{}|~$";
    const int kind = pick(1, 100);
    if (kind <= 5 && quotation_marks_) return '"';
    if (kind > 5 && kind <= 10 && commas_) return ',';
    if (kind <= 22) return static_cast<char>(pick(128, 255));
    return plain[static_cast<std::size_t>(pick(0, static_cast<int>(plain.size()) - 1))];
  }

  std::string word(int shortest, int longest) {
    std::string w;
    for (int k = pick(shortest, longest); k > 0; --k) w += character();
    return w;
  }

  // Words separated by one blank, `length` characters long or a character short.
  std::string words(int length) {
    std::string text = word(1, std::min(9, length));
    while (static_cast<int>(text.size()) + 2 <= length) {
      text += " " + word(1, std::min(9, length - static_cast<int>(text.size()) - 1));
    }
    return text;
  }

  // A price as people write it, the plain number it stands for, and what is said of a price
  // that stands for none.
  struct Price {
    std::string text;
    std::optional<std::string> number;
    std::string report;
  };
  Price price() {
    static const char* const not_numbers[] = {"call", "TBA",     "n/a",   "5-",
                                              "12a",  "1,24.95", "\"9\"", "free!"};
    if (chance(12)) {
      const char* text = not_numbers[pick(0, 7)];
      if (!quotation_marks_ && std::string(text).find('"') != std::string::npos) text = "call";
      return {text, std::nullopt, " is not a number"};
    }
    const int whole = chance(40) ? pick(1000, 999999) : pick(0, 999);
    const bool cents = chance(70);
    const std::string fraction =
        cents ? std::to_string(pick(0, 9)) + std::to_string(pick(0, 9)) : "";
    const std::string digits = std::to_string(whole);
    // Groups of three from the right, joined by `separator`.
    auto grouped = [&](char separator) {
      std::string out;
      const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
      out = digits.substr(0, first);
      for (std::size_t at = first; at < digits.size(); at += 3) {
        out += separator;
        out += digits.substr(at, 3);
      }
      return out;
    };
    std::string text;
    switch (pick(0, 4)) {
      case 0: text = digits + (cents ? "." + fraction : ""); break;        // 1249.95
      case 1: text = grouped(',') + (cents ? "." + fraction : ""); break;  // 1,249.95
      case 2: text = grouped('.') + (cents ? "," + fraction : ""); break;  // 1.249,95
      case 3: text = "$" + grouped(',') + (cents ? "." + fraction : ""); break;
      default: text = digits + (cents ? "," + fraction : ""); break;  // 41,50
    }
    // One separator before three digits may group thousands or start three decimals
    // ("1,249"): the price reader takes it for no number.
    if (whole >= 1000 && !cents && text != digits) {
      const std::string decimals =
          digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3);
      return {text, std::nullopt, " may be " + digits + " or " + decimals + "; written as it is"};
    }
    return {text, digits + (cents ? "." + fraction : ""), ""};
  }

  // A description line: text, empty, or blanks only; leading blanks often.
  std::string line(int longest) {
    if (chance(15)) return "";
    const int blanks = leading_blanks_ && chance(40) ? pick(1, 4) : 0;
    std::string text = std::string(static_cast<std::size_t>(blanks), ' ');
    if (chance(8)) return text;  // blanks alone: an empty line to the reader
    const int length = long_lines_ && chance(50) ? pick(72, longest - blanks)
                                                 : pick(1, std::min(60, longest - blanks));
    text += words(length);
    if (text.find_first_not_of(' ') == std::string::npos) return "";
    if (text.front() == '~') text.front() = '=';
    return text;
  }

 private:
  std::mt19937 random_;
  bool quotation_marks_ = false;
  bool commas_ = false;
  bool leading_blanks_ = false;
  bool long_lines_ = false;
};

}  // namespace

GeneratedCatalog generate_catalog(std::uint32_t seed, const CatalogShape& shape) {
  Generator g(seed);
  GeneratedCatalog catalog;
  catalog.title = "Generated " + std::to_string(seed);
  catalog.text = catalog.title + "\r\n";
  int line_number = 1;
  for (int n = g.pick(1, shape.most_items); n > 0; --n) {
    g.start_item(shape.troubles);
    GeneratedItem item;
    item.order_number = g.word(1, 8);
    item.title = g.chance(15) ? "" : g.words(g.pick(1, 40));
    auto [price, number, report] = g.price();
    item.price = price;
    item.price_number = number;
    item.price_report = report;
    // Now and then a heading line of 78 or 79 characters, as long as a catalog line may be.
    const int room = 79 - 3 - static_cast<int>(item.order_number.size() + item.price.size());
    if (g.chance(8) && !item.title.empty() && room > 0) item.title = g.words(room);
    item.heading_line = ++line_number;
    catalog.text += "~" + item.order_number + " " + item.title + (item.title.empty() ? "" : " ") +
                    item.price + "\r\n";
    // Often no line or one (the one-field forms treat one line apart), else any number.
    for (int k = g.chance(30) ? g.pick(0, 1) : g.pick(0, shape.most_lines); k > 0; --k) {
      std::string text = g.line(shape.longest_line);
      // Trailing blanks in the text, which the reader drops.
      const std::string trailing(g.chance(10) ? 2 : 0, ' ');
      catalog.text += text + trailing + "\r\n";
      ++line_number;
      if (text.find_first_not_of(' ') == std::string::npos) text.clear();
      item.lines.push_back(text);
    }
    catalog.items.push_back(std::move(item));
  }
  return catalog;
}

}  // namespace ventax::testing
