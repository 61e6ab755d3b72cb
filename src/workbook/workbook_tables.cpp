/*
 * Reads the styles and shared strings parts through XmlPart event handlers. StylesPart gathers the
 * custom number format codes and, in document order, the format id of each cellXfs entry;
 * CellStyles::read turns these into a date flag and a plain number form per cell style index.
 * StringsPart feeds SharedStrings through begin, add and end for each si element. The Guard in
 * read stops the parse with a limit status once end reports the table full. A missing or unnamed
 * part is no fault and leaves the table empty.
 */
#include "workbook/workbook_tables.h"

#include <charconv>
#include <map>

#include "workbook/cell_text.h"
#include "workbook/xml_part.h"

namespace ventax::workbook {

namespace {

// Caps how many number format codes and cell styles are kept, however many the styles part holds.
constexpr std::size_t style_limit = 65536;

// Gives -1 when the attribute is absent or does not start with digits. A leading number is taken,
// so "12x" gives 12.
int number_of(const char* text) {
  int value = -1;
  if (text != nullptr) std::from_chars(text, text + std::string_view(text).size(), value);
  return value;
}

struct StylesPart final : XmlHandler {
  // A later numFmt with the same id replaces the earlier one.
  std::map<int, std::string> codes;  // numFmtId: its code
  std::vector<int> formats;          // numFmtId of each cell style
  bool in_cell_styles = false;
  void start(std::string_view name, const char** attributes) override {
    if (name == "numFmt") {
      const char* code = attribute(attributes, "formatCode");
      const int id = number_of(attribute(attributes, "numFmtId"));
      if (code != nullptr && codes.size() < style_limit) codes[id] = code;
    } else if (name == "cellXfs") {
      in_cell_styles = true;
    } else if (name == "xf" && in_cell_styles && formats.size() < style_limit) {
      formats.push_back(number_of(attribute(attributes, "numFmtId")));
    }
  }
  void end(std::string_view name) override {
    if (name == "cellXfs") in_cell_styles = false;
  }
};

struct StringsPart final : XmlHandler {
  explicit StringsPart(SharedStrings& table) : strings(table) {}
  SharedStrings& strings;
  bool in_item = false;
  // A depth count, so text inside phonetic runs (rPh) is left out however deeply they nest.
  int phonetic = 0;
  bool in_text = false;
  bool full = false;
  void start(std::string_view name, const char**) override {
    if (name == "si") {
      in_item = true;
      strings.begin();
    } else if (name == "rPh") {
      ++phonetic;
    } else if (name == "t") {
      in_text = in_item && phonetic == 0;
    }
  }
  void end(std::string_view name) override {
    if (name == "si" && in_item) {
      in_item = false;
      // full stays true once end() has reported the limit passed.
      full = full || !strings.end();
    } else if (name == "rPh") {
      --phonetic;
    } else if (name == "t") {
      in_text = false;
    }
  }
  void text(std::string_view text) override {
    if (in_text) strings.add(text);
  }
};

files::Status parse(ZipArchive& archive, const std::string& name, XmlHandler& handler) {
  // No part name, or no such part, is no fault; the handler simply sees nothing.
  if (name.empty()) return {};
  std::unique_ptr<ZipPart> part = archive.part(name);
  if (!part) return {};
  if (!part->status().ok()) return part->status();
  XmlPart xml(*part, handler);
  return xml.parse_all();
}

}  // namespace

std::optional<PlainNumberForm> plain_number_form(int id, std::string_view code) {
  switch (id) {
    // Built-in formats 1 to 4 are 0, 0.00, #,##0 and #,##0.00.
    case 1: return PlainNumberForm{0, false};
    case 2: return PlainNumberForm{2, false};
    case 3: return PlainNumberForm{0, true};
    case 4: return PlainNumberForm{2, true};
    default: break;
  }
  PlainNumberForm form;
  // The code must be exactly "0" or "#,##0", optionally followed by '.' and zeros alone. "0.00"
  // gives 2 decimals ungrouped and "#,##0" gives 0 grouped, while "0.", "0.0#" and "#,##0;-#,##0"
  // give nothing.
  if (code.starts_with("#,##0")) {
    form.grouped = true;
    code.remove_prefix(5);
  } else if (code.starts_with("0")) {
    code.remove_prefix(1);
  } else {
    return std::nullopt;
  }
  if (code.starts_with('.')) {
    code.remove_prefix(1);
    if (code.empty()) return std::nullopt;
    for (; !code.empty() && code.front() == '0'; code.remove_prefix(1)) ++form.decimals;
  }
  if (!code.empty()) return std::nullopt;
  return form;
}

files::Status CellStyles::read(ZipArchive& archive, const std::string& part) {
  StylesPart styles;
  if (files::Status status = parse(archive, part, styles); !status.ok()) return status;
  // The table is cleared only after a successful parse, so a failed read leaves the previous
  // styles in place.
  styles_.clear();
  for (const int id : styles.formats) {
    const auto custom = styles.codes.find(id);
    // Both sides views, so that the text stays the map's own and is not a copy of it.
    const std::string_view code =
        custom != styles.codes.end() ? std::string_view(custom->second) : std::string_view();
    // A custom code overrides a built-in id of the same number. The id then becomes -1, so only
    // the code is judged.
    const int builtin = custom != styles.codes.end() ? -1 : id;
    styles_.push_back({is_date_format(builtin, code), plain_number_form(builtin, code)});
  }
  return {};
}

void SharedStrings::begin() { cut_.push_back(false); }

void SharedStrings::add(std::string_view utf8) {
  // starts_.back() is where the current string begins, so held is the bytes it has so far. For
  // example, with 700 bytes kept and 690 held, 20 more bytes keep only 10 and mark the string cut.
  const std::size_t held = bytes_.size() - starts_.back();
  if (held + utf8.size() > kept_bytes_) {
    cut_.back() = true;
    utf8 = utf8.substr(0, kept_bytes_ - held);
  }
  bytes_ += utf8;
}

bool SharedStrings::end() {
  starts_.push_back(bytes_.size());
  // Each string costs its bytes plus 8 for its offset. The string is stored even when this returns
  // false.
  return bytes_.size() + starts_.size() * sizeof(std::uint64_t) <= table_limit_;
}

files::Status SharedStrings::read(ZipArchive& archive, const std::string& part) {
  StringsPart strings(*this);
  // Guard wraps StringsPart so it can reach the parser. It checks full after every end tag and
  // stops the parse with a limit status.
  struct Guard final : XmlHandler {
    StringsPart& inner;
    XmlPart* xml = nullptr;
    std::size_t limit;
    Guard(StringsPart& strings, std::size_t table_limit) : inner(strings), limit(table_limit) {}
    void start(std::string_view name, const char** attributes) override {
      inner.start(name, attributes);
    }
    void end(std::string_view name) override {
      inner.end(name);
      if (inner.full && xml != nullptr)
        xml->stop(files::Status::limit("the shared strings take more than " +
                                       std::to_string(limit) + " bytes"));
    }
    void text(std::string_view text) override { inner.text(text); }
  } guard(strings, table_limit_);
  if (part.empty()) return {};
  std::unique_ptr<ZipPart> zip_part = archive.part(part);
  if (!zip_part) return {};
  if (!zip_part->status().ok()) return zip_part->status();
  XmlPart xml(*zip_part, guard);
  // Set only once the parser exists, because the parser needs the guard first; end() checks for
  // null until then.
  guard.xml = &xml;
  return xml.parse_all();
}

}  // namespace ventax::workbook
