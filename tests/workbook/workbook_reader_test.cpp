// The workbook reader on workbooks written by hand: every kind of cell, and the workbooks it
// must refuse without taking them in (decompression and entity bombs).
#include "workbook/workbook_reader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/memory_file.h"
#include "support/scratch_dir.h"

namespace ventax::workbook {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// A zip archive of the parts, deflated, as bytes.
std::string zipped(const Parts& parts) {
  // Builds workbook packages part by part. zipped packs named parts into a zip file with libzip
  // and returns its bytes, workbook_parts gives the parts of a one-sheet workbook around the given
  // sheet data, and read_rows drives WorkbookReader over the bytes in memory and flattens rows and
  // notes into strings. claim_size edits a zip's header sizes, and in_flat_memory runs a read in a
  // child process under a data limit; together they build and hold the bomb cases.
  testing::ScratchDir dir;
  const std::string path = dir.file("w.zip");
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, content] : parts) {
    // With a last argument of 0 libzip does not own the buffer and reads it only when zip_close
    // writes the archive, so each content string must live until then; they do, as the caller's
    // parts.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
  return dir.read("w.zip");
}

const std::string main_ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
const std::string rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of one sheet "Lamps" with these cells (the inside of <sheetData>), shared
// strings and styles.
Parts workbook_parts(const std::string& sheet_data, const std::string& strings = "",
                     const std::string& sheet_prefix = "") {
  // The shared strings part is named by an absolute target while the sheet and styles are
  // relative, so the reader must resolve both. Cells pick a format by s: 0 is general, 1 is
  // built-in 14, 2 is the custom 164, 3 is built-in 4.
  const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
  return {
      {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" +
                          rel_ns +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook " + main_ns + " xmlns:r=\"" + rel_ns +
                              "\"><sheets><sheet name=\"Lamps\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel_ns +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
           rel_ns +
           "/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"" +
           rel_ns + "/styles\" Target=\"styles.xml\"/></Relationships>"},
      {"xl/styles.xml", "<styleSheet " + main_ns +
                            "><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                            "formatCode=\"&quot;day &quot;yyyy\\-mm\"/></numFmts><cellXfs>"
                            "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                            "<xf numFmtId=\"4\"/></cellXfs></styleSheet>"},
      {"xl/sharedStrings.xml", "<sst " + main_ns + ">" + strings + "</sst>"},
      {"xl/worksheets/sheet1.xml", sheet_prefix + "<worksheet " + main_ns + "><sheetData>" +
                                       sheet_data + "</sheetData></worksheet>"},
  };
}

struct Rows {
  files::Status status;
  std::vector<std::vector<std::string>> rows;  // row number, then fields 0 to last
  std::vector<std::string> notes;
  std::uint64_t note_count = 0;
};

// The first failure of open or start_sheet is kept in status; otherwise status is the reader's
// after the last row. Each row begins with 'row/field_count', plus '+' when text fell past the
// table's slots.
Rows read_rows(const std::string& bytes, std::optional<int> price_column = std::nullopt) {
  testing::MemoryFile input(bytes);
  WorkbookReader reader(input);
  Rows out;
  out.status = reader.open();
  if (out.status.ok()) out.status = reader.start_sheet(0);
  reader.set_price_column(price_column);
  delimited::FieldTable table;
  for (RowRead read = reader.read(table); read.status == RowStatus::record;
       read = reader.read(table)) {
    std::vector<std::string> row = {std::to_string(read.row) + "/" +
                                    std::to_string(table.field_count) +
                                    (table.text_past_slots ? "+" : "")};
    row.insert(row.end(), table.fields.begin(), table.fields.begin() + table.last_field_index + 1);
    out.rows.push_back(row);
  }
  if (out.status.ok()) out.status = reader.status();
  for (const CellNote& note : reader.notes())
    out.notes.push_back(note.sheet + "!" + note.cell + ": " + note.what);
  out.note_count = reader.note_count();
  return out;
}

TEST(WorkbookReader, TakesEveryKindOfCellAsItsShownText) {
  const std::string strings =
      "<si><t>plain</t></si>"
      "<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space=\"preserve\">text</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh></si>"
      "<si><t>caf&#233; &#8364;5</t></si>";
  const std::string cells =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>"
      "<c r=\"C1\" s=\"3\"><v>1249.5</v></c><c r=\"D1\"><v>7</v></c>"
      "<c r=\"E1\" t=\"b\"><v>1</v></c><c r=\"F1\" t=\"e\"><v>#DIV/0!</v></c>"
      "<c r=\"G1\"><f>1+1</f><v>2</v></c><c r=\"H1\" s=\"1\"><v>46447</v></c>"
      "<c r=\"I1\" t=\"s\"><v>1</v></c><c r=\"J1\" t=\"s\"><v>2</v></c>"
      "<c r=\"K1\" t=\"inlineStr\"><is><t>a&#13;&#10;b&#9;c_x0001__x0041__x005F_x0041_</t></is></c>"
      "<c r=\"L1\" s=\"2\"><v>46447.5</v></c><c r=\"M1\" s=\"2\"/></row>"
      "<row r=\"3\"><c t=\"inlineStr\"><is><t>x</t></is></c><c t=\"inlineStr\"><is><t>y</t>"
      "</is></c><c r=\"Q3\" t=\"inlineStr\"><is><t>past</t></is></c></row>"
      "<row r=\"4\"><c r=\"A4\" s=\"1\"/></row>";
  // Column 2 is the price column, so C1 with format 4 comes out as '1,249.50' and gets no note,
  // while D1's plain 7 outside it gets one.
  const Rows got = read_rows(zipped(workbook_parts(cells, strings)), 2);
  ASSERT_TRUE(got.status.ok()) << got.status.message();
  // Row 1 counts 12 fields because the empty M1 adds none, and I1's phonetic guide is left out of
  // the rich text. In K1, CR LF becomes one line feed and the tab a blank; _x0001_ vanishes,
  // _x0041_ becomes 'A', and _x005F_ becomes an underscore, which leaves a literal '_x0041_'.
  const std::vector<std::vector<std::string>> expected = {
      {"1/12", "plain", "inline", "1,249.50", "7", "TRUE", "#DIV/0!", "2", "2027-03-01",
       "rich text", "caf\x82 ?5", "a\nb cA_x0041_", "2027-03-01 12:00:00"},
      {"3/17+", "x", "y", "", "", "", "", "", "", "", "", "", "", "", "", ""},
  };
  // In row 3, cells without r take the next columns, A and B. Q3 is column 17, so the count is 17,
  // but fields are kept only to index 14, and '+' marks that 'past' was dropped. Row 2 is absent
  // and the empty A4 gives no row.
  EXPECT_EQ(got.rows, expected);
  const std::vector<std::string> notes = {
      "Lamps!D1: a number, taken as shown \"7\"",
      "Lamps!E1: a truth value, taken as shown \"TRUE\"",
      "Lamps!F1: an error value, taken as shown \"#DIV/0!\"",
      "Lamps!G1: a formula, taken as its value \"2\"",
      "Lamps!H1: a date, taken as shown \"2027-03-01\"",
      "Lamps!J1: U+20AC has no code page 437 form and became '?'",
      "Lamps!L1: a date, taken as shown \"2027-03-01 12:00:00\"",
  };
  EXPECT_EQ(got.notes, notes);
}

TEST(WorkbookReader, ANumberIsAPriceOnlyInThePriceColumn) {
  const Rows got =
      read_rows(zipped(workbook_parts("<row r=\"2\"><c r=\"C2\"><v>0.5</v></c>"
                                      "<c r=\"D2\"><v>1E+20</v></c></row>")));
  // Without a price column both numbers stay as written and each gets a note. In column 2 the
  // general-format 0.5 becomes '0.50', while 1E+20 in column D stays as written.
  ASSERT_TRUE(got.status.ok());
  EXPECT_EQ(got.rows, (std::vector<std::vector<std::string>>{{"2/4", "", "", "0.5", "1E+20"}}));
  EXPECT_EQ(got.note_count, 2u);
  // In the price column, a number of no plain number format is a price of two decimals.
  const Rows prices = read_rows(zipped(workbook_parts("<row r=\"2\"><c r=\"C2\"><v>0.5</v></c>"
                                                      "<c r=\"D2\"><v>1E+20</v></c></row>")),
                                2);
  EXPECT_EQ(prices.rows, (std::vector<std::vector<std::string>>{{"2/4", "", "", "0.50", "1E+20"}}));
}

TEST(WorkbookReader, RefusesWhatIsNoWorkbook) {
  struct Case {
    std::string name;
    std::string bytes;
    files::Status::Code code;
  };
  Parts no_sheet = workbook_parts("");
  // Dropping the last part removes the sheet part that the workbook names.
  no_sheet.pop_back();
  std::string nested;
  for (int k = 0; k < 100; ++k) nested += "<x>";
  // The DTD and the deep nesting end with the code refused, not read_fault like the broken inputs.
  const Case cases[] = {
      {"no zip", "PK,title\r\n", files::Status::Code::read_fault},
      {"no workbook", zipped({{"a.txt", "a"}}), files::Status::Code::read_fault},
      {"a sheet without its part", zipped(no_sheet), files::Status::Code::read_fault},
      {"broken XML", zipped(workbook_parts("<row><c>")), files::Status::Code::read_fault},
      {"a DTD", zipped(workbook_parts("", "", "<!DOCTYPE worksheet>")),
       files::Status::Code::refused},
      {"deep nesting", zipped(workbook_parts(nested)), files::Status::Code::refused},
  };
  EXPECT_TRUE(starts_like_workbook(zipped(workbook_parts(""))));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows got = read_rows(c.bytes);
    EXPECT_EQ(got.status.code(), c.code) << got.status.message();
    // 'no zip' starts with 'PK' as a zip does, yet starts_like_workbook rejects it, while every
    // real zip passes even when it holds no workbook.
    EXPECT_EQ(starts_like_workbook(c.bytes), c.name != "no zip");
  }
}

// Runs `body` in a child whose data may not grow past 64 MB; true when it returned true.
bool in_flat_memory(const std::function<bool()>& body) {
  // The child sets a 64 MB data limit and leaves with _exit, so the parent's exit handlers do not
  // run there. EXPECT failures inside body never reach the parent; only the return value does, and
  // a child that ends by a signal or a failed wait counts as false.
  const pid_t child = ::fork();
  if (child == 0) {
    rlimit tight{64 << 20, 64 << 20};
    ::setrlimit(RLIMIT_DATA, &tight);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sets the uncompressed size that the local and central headers give the part `name`.
void claim_size(std::string& zip, const std::string& name, std::uint32_t size) {
  // The uncompressed size sits at byte 22 of a local header and byte 24 of a central one, and the
  // name at 30 and 46. Every match of a signature is tried, and only those followed by this name
  // are changed.
  for (const auto& [signature, size_at, name_at] :
       {std::tuple{std::string("PK\x03\x04"), 22u, 30u},
        std::tuple{std::string("PK\x01\x02"), 24u, 46u}}) {
    for (std::size_t at = zip.find(signature); at != std::string::npos;
         at = zip.find(signature, at + 1)) {
      if (zip.compare(at + name_at, name.size(), name) != 0) continue;
      // The size is written little-endian: 1000 gives the bytes 0xE8, 0x03, 0, 0.
      for (int k = 0; k < 4; ++k) zip[at + size_at + k] = static_cast<char>(size >> (8 * k));
    }
  }
}

TEST(WorkbookReader, RefusesBombsWithinFlatMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory does not fit a data limit";
#endif
  // 32 MB of one row's blanks deflate to about 32 KB.
  const std::string row = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c>" +
                          std::string(std::size_t{32} << 20, ' ') + "</row>";
  // Here the headers state the true size of the 32 MB part; in lying the same deflated data claims
  // 1000 bytes.
  const std::string declared = zipped(workbook_parts(row));
  std::string lying = declared;
  claim_size(lying, "xl/worksheets/sheet1.xml", 1000);
  // Ten entities, each ten of the one before: 10^10 bytes if they were expanded.
  std::string laughs = "<!DOCTYPE w [<!ENTITY e0 \"aaaaaaaaaa\">";
  for (int k = 1; k < 10; ++k) {
    laughs += "<!ENTITY e" + std::to_string(k) + " \"";
    for (int n = 0; n < 10; ++n) laughs += "&e" + std::to_string(k - 1) + ";";
    laughs += "\">";
  }
  laughs += "]>";
  // The DTD goes before <worksheet> as the sheet prefix, and the one cell refers to the largest
  // entity.
  const std::string entities = zipped(workbook_parts(
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&e9;</t></is></c></row>", "", laughs));
  const std::vector<std::pair<std::string, const std::string*>> bombs = {
      {"inflates 1000 to 1", &declared},
      {"holds more than it says", &lying},
      {"a billion laughs", &entities}};
  for (const auto& [name, bytes] : bombs) {
    SCOPED_TRACE(name);
    // The pointer is copied into the lambda, so the child reads the workbook built before fork. A
    // refusal with no rows is the only success.
    const std::string* workbook = bytes;
    EXPECT_TRUE(in_flat_memory([workbook] {
      const Rows got = read_rows(*workbook);
      return got.status.code() == files::Status::Code::refused && got.rows.empty();
    }));
  }
}

}  // namespace
}  // namespace ventax::workbook
