// Workbooks the writer makes, judged by two spreadsheets run headless (gnumeric's ssconvert and
// LibreOffice): each opens the workbook and shows every text exactly as written and every price
// as the same number; each saves it again as .xlsx, and the reader takes the same items and
// title back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "support/programs.h"
#include "support/scratch_dir.h"
#include "text/cp437.h"
#include "workbook/workbook_reader.h"
#include "workbook/workbook_writer.h"

namespace ventax::workbook {
namespace {

using testing::ScratchDir;

// Items flow through write_workbook into WorkbookRecords. A judge's CSV export goes through
// parse_csv into expect_shown, which wants UTF-8 texts, and a saved workbook goes through
// read_back into expect_items, which wants the code page 437 texts the reader returns. The
// writer's own output is also read straight back, and its sheet naming and price handling are
// checked. Item holds one catalog item in code page 437: order number, title, price and
// description lines.
struct Item {
  std::string order_number;  // code page 437
  std::string title;
  std::string price;
  std::vector<std::string> lines;
};

// Texts a spreadsheet would take for something else if it were let guess, and characters
// beyond ASCII (0x82 e acute, 0x81 u umlaut, 0xC9 0xCD 0xBB a box's top).
const std::vector<Item>& tricky_items() {
  // The third item's first description line is empty and the last item has none, so both empty
  // forms are covered.
  static const std::vector<Item> items = {
      {"007", "1E5", "12.95", {"2027-03", "3/4", "  two leading blanks"}},
      {"=SUM(1)", "=2+3", "1,249.95", {"caf\x82 M\x81nchen", "\xC9\xCD\xCD\xBB", "50%"}},
      {"  A-1", "TRUE", "1249", {"", "after an empty line"}},
      {"0x1F",
       "\"quoted\", with a comma",
       "\x9C"
       "1.50",
       {"+44 1234", "-5", "1.0"}},
      {"X-9", "Gift card", "call us", {}},
  };
  return items;
}

// The format's readers take _x0041_ as "A"; the writer escapes such texts so that they come back
// as written. gnumeric does not know the escape, so only the others judge these.
std::vector<Item> with_escapes() {
  std::vector<Item> items = tricky_items();
  // Its texts hold the _xHHHH_ form, an escaped underscore and a shorter look-alike, and each must
  // come back unchanged.
  items.push_back({"_x0041_", "a_x005F_b", "1.00", {"_x00e9_ stays", "_x12_ too"}});
  return items;
}

// Drives the writer in the order it needs: one begin_sheet; then, per item, begin_record, a
// description_part and end_description per line, and end_record; finally close. The sheet is
// marked protected, which the read-back tests check. ASSERT_TRUE only leaves this helper, so
// callers go on after a failed close.
void write_workbook(const std::string& path, const std::string& catalog, const std::string& title,
                    const std::vector<Item>& items, bool one_field = false) {
  WorkbookOptions options;
  options.one_description_field = one_field;
  WorkbookRecords records(path, options);
  records.begin_sheet({catalog, title, true});
  for (const Item& item : items) {
    records.begin_record(item.order_number, item.title, item.price);
    for (const std::string& line : item.lines) {
      records.description_part(line);
      records.end_description();
    }
    records.end_record();
  }
  ASSERT_TRUE(records.close().ok()) << records.status().message();
}

// The records of a CSV file as RFC 4180 reads them.
std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
  // Starts with one row of one empty field. A quote toggles quoting, a doubled quote inside quotes
  // gives one quote, and a line feed inside quotes stays in the field, which is how wrapped cells
  // come through. Outside quotes CR is dropped. For a,"b""c" plus CR LF the rows are {a, b"c} and
  // then one empty row.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else if (c != '\r') {
      rows.back().back() += c;
    }
  }
  // The row opened by the final line feed holds one empty field and is dropped; a text without a
  // final line feed keeps its last row.
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

// The rows a judge shows must be the header and the items, texts as written (in UTF-8), prices
// too (those the writer made numbers are shown by their number formats), empty cells empty.
void expect_shown(const std::vector<std::vector<std::string>>& shown,
                  const std::vector<Item>& items) {
  // One row for the header and one per item. Only the first twelve description columns are
  // compared, a missing cell counting as empty, so columns after them are ignored.
  ASSERT_EQ(shown.size(), items.size() + 1);
  EXPECT_EQ(shown[0][0], "order_number");
  EXPECT_EQ(shown[0][3], "description_1");
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::vector<std::string>& row = shown[k + 1];
    const Item& item = items[k];
    SCOPED_TRACE(item.order_number);
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row[0], text::to_utf8(item.order_number));
    EXPECT_EQ(row[1], text::to_utf8(item.title));
    EXPECT_EQ(row[2], text::to_utf8(item.price));
    for (std::size_t line = 0; line < 12; ++line) {
      const std::string expected = line < item.lines.size() ? text::to_utf8(item.lines[line]) : "";
      const std::string got = 3 + line < row.size() ? row[3 + line] : "";
      EXPECT_EQ(got, expected) << "line " << line + 1;
    }
  }
}

struct Catalog {
  std::vector<std::string> sheets;
  std::string title;
  bool is_protected = false;
  std::vector<std::vector<std::string>> rows;  // of the first sheet, header included
};

// Opens the file on disk, lists every sheet's name and takes title and protection from the first
// sheet when it has catalog data. It then reads that sheet with column 2 as the price column until
// read reports anything but a record, keeping fields 0 to last_field_index. Failures are recorded
// by EXPECT, and the result holds what was read so far.
Catalog read_back(const std::string& path) {
  Catalog out;
  files::DiskFileSystem disk;
  files::OpenedFile opened = disk.open_for_reading(path);
  if (!opened.file) {
    ADD_FAILURE() << "can't open " << path;
    return out;
  }
  WorkbookReader reader(*opened.file);
  const files::Status status = reader.open();
  EXPECT_TRUE(status.ok()) << status.message();
  if (!status.ok() || reader.sheets().empty()) return out;
  for (const WorkbookSheet& sheet : reader.sheets()) out.sheets.push_back(sheet.name);
  if (reader.sheets()[0].catalog) {
    out.title = reader.sheets()[0].catalog->title;
    out.is_protected = reader.sheets()[0].catalog->is_protected;
  }
  EXPECT_TRUE(reader.start_sheet(0).ok());
  reader.set_price_column(2);
  delimited::FieldTable table;
  while (reader.read(table).status == RowStatus::record) {
    std::vector<std::string> row(table.fields.begin(),
                                 table.fields.begin() + table.last_field_index + 1);
    out.rows.push_back(row);
  }
  EXPECT_TRUE(reader.status().ok()) << reader.status().message();
  // The message, and with it notes()[0], is built only when the assertion fails, that is when the
  // note count is not zero.
  EXPECT_EQ(reader.note_count(), 0u) << reader.notes()[0].cell << ": " << reader.notes()[0].what;
  return out;
}

// The items as the reader gives them back: texts in code page 437, prices as written (those
// that were numbers as their number formats show them).
void expect_items(const Catalog& back, const std::vector<Item>& items) {
  ASSERT_EQ(back.rows.size(), items.size() + 1);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::vector<std::string>& row = back.rows[k + 1];
    const Item& item = items[k];
    SCOPED_TRACE(item.order_number);
    EXPECT_EQ(row[0], item.order_number);
    EXPECT_EQ(row[1], item.title);
    EXPECT_EQ(row[2], item.price);
    std::vector<std::string> lines(row.begin() + 3, row.end());
    std::vector<std::string> expected = item.lines;
    while (!expected.empty() && expected.back().empty()) expected.pop_back();
    lines.resize(expected.size());
    EXPECT_EQ(lines, expected);
  }
}

TEST(WorkbookWriter, ReadsBackItsOwnWorkbookWithTitleAndProtection) {
  ScratchDir dir;
  write_workbook(dir.file("SHOP.xlsx"), "SHOP", "Spring \x82t\x82", with_escapes());
  const Catalog back = read_back(dir.file("SHOP.xlsx"));
  EXPECT_EQ(back.sheets, std::vector<std::string>{"SHOP"});
  EXPECT_EQ(back.title, "Spring \x82t\x82");
  EXPECT_TRUE(back.is_protected);
  expect_items(back, with_escapes());
}

TEST(WorkbookWriter, TwoCatalogsAreTwoSheetsAndOneFieldIsOneWrappedCell) {
  ScratchDir dir;
  const std::string path = dir.file("two.xlsx");
  {
    WorkbookOptions options;
    options.one_description_field = true;
    WorkbookRecords records(path, options);
    // 'lamps' clashes with 'LAMPS' regardless of case, and 'ventax_catalogs' also gets ' (2)', so
    // that name counts as taken before any catalog is added.
    for (const std::string catalog : {"LAMPS", "lamps", "ventax_catalogs"}) {
      records.begin_sheet({catalog, catalog + " title", false});
      records.begin_record("1", "Lamp", "9.50");
      for (const std::string line : {" first", "", "third", ""}) {
        records.description_part(line);
        records.end_description();
      }
      records.end_record();
    }
    ASSERT_TRUE(records.close().ok());
    EXPECT_EQ(records.sheet_names(),
              (std::vector<std::string>{"LAMPS", "lamps (2)", "ventax_catalogs (2)"}));
  }
  files::DiskFileSystem disk;
  files::OpenedFile opened = disk.open_for_reading(path);
  ASSERT_TRUE(opened.file);
  WorkbookReader reader(*opened.file);
  ASSERT_TRUE(reader.open().ok());
  ASSERT_EQ(reader.sheets().size(), 3u);
  for (std::size_t k = 0; k < 2; ++k) {
    ASSERT_TRUE(reader.sheets()[k].catalog);
    EXPECT_EQ(reader.sheets()[k].catalog->catalog, k == 0 ? "LAMPS" : "lamps");
    EXPECT_EQ(reader.sheets()[k].catalog->title, k == 0 ? "LAMPS title" : "lamps title");
    EXPECT_FALSE(reader.sheets()[k].catalog->is_protected);
    ASSERT_TRUE(reader.start_sheet(k).ok());
    delimited::FieldTable table;
    ASSERT_EQ(reader.read(table).status, RowStatus::record);
    // With one description field the header's fourth cell is 'description'. The four lines '
    // first', '', 'third', '' joined by line feeds become ' first\n\nthird\n'.
    EXPECT_EQ(table.fields[3], "description");
    ASSERT_EQ(reader.read(table).status, RowStatus::record);
    EXPECT_EQ(table.fields[3], " first\n\nthird\n");
    EXPECT_EQ(reader.read(table).status, RowStatus::end);
  }
}

TEST(WorkbookWriter, PricesNoNumberFormatShowsAsWrittenGoAsTextAndAreCounted) {
  ScratchDir dir;
  WorkbookRecords records(dir.file("p.xlsx"), {});
  records.begin_sheet({"P", "", false});
  for (const std::string price : {"12.95", "1,249.95", "1249", "-3.50",
                                  "\x9C"
                                  "1.50",
                                  "41,50", "007.50", "1.249", "call us", "12345678901234567"}) {
    records.begin_record("A", "B", price);
    records.end_record();
  }
  ASSERT_TRUE(records.close().ok());
  // The four prices before the one starting with a byte beyond ASCII are written as numbers; that
  // one and the five after it stay text. Rows count the header as row 1, so the fifth price is row
  // 6.
  EXPECT_EQ(records.price_text_count(), 6u);
  ASSERT_EQ(records.prices_as_text().size(), 6u);
  EXPECT_EQ(records.prices_as_text()[0].row, 6u);
  EXPECT_EQ(records.prices_as_text()[0].price,
            "\x9C"
            "1.50");
  EXPECT_EQ(records.prices_as_text()[5].price, "12345678901234567");
}

TEST(WorkbookJudges, GnumericShowsEveryTextAsWrittenAndSavesAWorkbookThatReadsBack) {
  if (!testing::have_program("ssconvert")) {
    GTEST_SKIP() << "ssconvert (Debian package gnumeric) is missing: the workbook is NOT judged "
                    "by gnumeric; tests/run_all.sh installs it";
  }
  ScratchDir dir;
  write_workbook(dir.file("shop.xlsx"), "SHOP", "Spring lamps", tricky_items());
  // Both commands run in the scratch directory: the first exports the cells as shown to CSV, the
  // second saves a new .xlsx. The whole chain must exit with 0.
  const std::string convert = "cd '" + dir.path() +
                              "' && ssconvert -T Gnumeric_stf:stf_assistant -O format=preserve "
                              "shop.xlsx shown.csv >/dev/null 2>&1 && "
                              "ssconvert shop.xlsx saved.xlsx >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  // This exporter writes the cells as shown (format=preserve), every sheet one after another:
  // the catalog's, then the hidden one with the title.
  std::vector<std::vector<std::string>> shown = parse_csv(dir.read("shown.csv"));
  // The catalog sheet gives a header and one row per item, followed by two rows from the hidden
  // sheet. Only the last of those two is checked, and the resize drops both before the comparison.
  ASSERT_EQ(shown.size(), tricky_items().size() + 3);
  EXPECT_EQ(shown.back(), (std::vector<std::string>{"SHOP", "SHOP", "Spring lamps", "yes"}));
  shown.resize(tricky_items().size() + 1);
  expect_shown(shown, tricky_items());
  const Catalog back = read_back(dir.file("saved.xlsx"));
  EXPECT_EQ(back.title, "Spring lamps");
  EXPECT_TRUE(back.is_protected);
  expect_items(back, tricky_items());
}

TEST(WorkbookJudges, LibreOfficeShowsEveryTextAsWrittenAndSavesAWorkbookThatReadsBack) {
  if (!testing::have_program("soffice")) {
    GTEST_SKIP() << "soffice (Debian package libreoffice-calc) is missing: the workbook is NOT "
                    "judged by LibreOffice; tests/run_all.sh installs it";
  }
  ScratchDir dir;
  write_workbook(dir.file("shop.xlsx"), "SHOP", "Spring lamps", with_escapes());
  // The profile is placed inside the scratch directory, so each run starts from a fresh one that
  // is removed with the directory.
  const std::string office =
      "soffice -env:UserInstallation=file://" + dir.path() + "/profile --headless ";
  const std::string convert =
      "cd '" + dir.path() + "' && mkdir shown saved && " + office +
      "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir shown shop.xlsx "
      ">/dev/null 2>&1 && " +
      office + "--convert-to xlsx --outdir saved shop.xlsx >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  expect_shown(parse_csv(dir.read("shown/shop.csv")), with_escapes());
  const Catalog back = read_back(dir.file("saved/shop.xlsx"));
  EXPECT_EQ(back.title, "Spring lamps");
  EXPECT_TRUE(back.is_protected);
  expect_items(back, with_escapes());
}

}  // namespace
}  // namespace ventax::workbook
