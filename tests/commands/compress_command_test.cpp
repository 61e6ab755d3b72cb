// The compress command through the built program: console lines, exit status and every file
// left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "catalog/decoder.h"
#include "catalog/source_text.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"
#include "support/stored_title.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// The settings file that most tests write as VENTREL.INI before running the program.
const std::string settings(724, '\0');

// What a successful run prints before any menu-file message.
std::string success_output(const std::string& text, bool has_bar, std::size_t compressed_size) {
  // One dot per 30 line ends follows the checking message. After 'Compressing: .' comes one more
  // per started 1024 bytes: a 1-byte text gives '..' and 1025 bytes give three. An empty text
  // stops after the first dot with no size lines, and the encrypting line appears only for a title
  // with a bar.
  std::size_t line_ends = std::count(text.begin(), text.end(), '\n');
  std::string out = "Checking file and expanding tabs." + std::string(line_ends / 30, '.') + "\n";
  out += "Looking for security code.\n";
  if (has_bar) out += "Encrypting security code.\n";
  out += "\nCompressing: .";
  if (!text.empty()) {
    out += std::string((text.size() + 1023) / 1024, '.') +
           "\nOriginal File: " + std::to_string(text.size()) +
           " bytes\nCompressed File: " + std::to_string(compressed_size) + " bytes\n";
  }
  return out;
}

// Unpacks a compressed catalog with the program's own decoder, so tests compare text rather than
// packed bytes.
std::string decode_file(const ScratchDir& dir, const std::string& name) {
  std::string packed = dir.read(name);
  auto bytes = catalog::decode_bytes(
      std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
  return std::string(bytes.begin(), bytes.end());
}

// The text as the compressed catalog stores it: the password of the first 79 bytes shifted.
std::string stored_text(std::string text) {
  // The shifted part ends at the title line's LF or after 79 bytes, whichever comes first. For 'T
  // |' plus 100 'p' plus CRLF, every byte from 79 on stays as written.
  std::size_t end = std::min<std::size_t>({text.size(), 79, text.find('\n') + 1});
  return testing::stored_title(text.substr(0, end)) + text.substr(end);
}

RunResult compress(const ScratchDir& dir, std::vector<std::string> arguments) {
  // The short form -c goes first; the tests of the long form call run_ventax directly instead.
  arguments.insert(arguments.begin(), "-c");
  return run_ventax(arguments, RunOptions{.directory = dir.path()});
}

std::string item(const std::string& heading, int description_lines) {
  // An item heading marked with '~', followed by the given number of description lines, each
  // ending in CRLF.
  std::string text = "~" + heading + "\r\n";
  for (int k = 0; k < description_lines; ++k) text += "line " + std::to_string(k) + "\r\n";
  return text;
}

TEST(CompressCommand, CatalogWithPasswordIsExpandedPackedShiftedAndEnteredInTheMenu) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  // '~A-100' takes six columns, so its tab pads two blanks to column 8. The tab that opens the
  // description line pads eight.
  const std::string source = "Lamps | secret\r\n~A-100\tBrass lamp 49.95\r\n\tShiny\r\n";
  const std::string expanded = "Lamps | secret\r\n~A-100  Brass lamp 49.95\r\n        Shiny\r\n";
  dir.write("CATS.TXT", source);
  RunResult result = compress(dir, {"CATS.TXT"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, success_output(expanded, true, dir.read("CATS.vx").size()));
  // The source file itself is rewritten in its expanded form.
  EXPECT_EQ(dir.read("CATS.TXT"), expanded);
  EXPECT_EQ(decode_file(dir, "CATS.vx"), stored_text(expanded));
  EXPECT_NE(stored_text(expanded), expanded);
  // The menu title keeps the blank that stood before the bar, then gets ' | ' and the catalog
  // name.
  EXPECT_EQ(dir.read("ventrel.tl"), "Lamps  | CATS.vx\r\n");
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"CATS.TXT", "CATS.vx", "VENTREL.INI", "ventrel.tl"}));

  // A second run on the expanded source gives the same catalog and replaces the menu entry.
  std::string first = dir.read("CATS.vx");
  // The lower-case name still finds CATS.TXT and rewrites the same CATS.vx, but the menu entry now
  // names the catalog as it was typed.
  result = compress(dir, {"cats.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("CATS.vx"), first);
  EXPECT_EQ(dir.read("ventrel.tl"), "Lamps  | cats.vx\r\n");
}

TEST(CompressCommand, OneLetterGivesTheSmallestCatalog) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("A.TXT", "A");
  RunResult result = compress(dir, {"A.TXT"});
  // One byte of text gives two compressed bytes and two dots after 'Compressing:'. With no bar in
  // the title there is no encrypting line.
  EXPECT_EQ(result.out,
            "Checking file and expanding tabs.\nLooking for security code.\n"
            "\nCompressing: ..\nOriginal File: 1 bytes\nCompressed File: 2 bytes\n");
  EXPECT_EQ(dir.read("A.vx"), "\x01\x41");
  EXPECT_EQ(dir.read("ventrel.tl"), "A | A.vx\r\n");
}

TEST(CompressCommand, EmptySourceGivesAnEmptyCatalog) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("E.TXT", "");
  RunResult result = compress(dir, {"E.TXT"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, success_output("", false, 0));
  EXPECT_EQ(dir.read("E.vx"), "");
  // An empty text still gets a menu entry, with an empty title before the bar.
  EXPECT_EQ(dir.read("ventrel.tl"), " | E.vx\r\n");
}

TEST(CompressCommand, TabsExpandToTheNextStop) {
  struct Case {
    std::vector<std::string> flags;
    std::string line, expanded;
  };
  // -t and -T both set the width, and 0 or a non-number falls back to 8. The column restarts after
  // each LF. A '~' inside a line is an ordinary column: in the -t3 case 'f~g' ends at column 15
  // and the tab pads three blanks to 18.
  const Case cases[] = {
      {{}, "a\tb", "a       b"},
      {{}, "\tb", "        b"},
      {{"-t4"}, "a\tb", "a   b"},
      {{"-T4"}, "abcd\tb", "abcd    b"},
      {{"-t0"}, "a\tb", "a       b"},
      {{"-tx"}, "a\tb", "a       b"},
      {{"-t2"}, "ab\r\n\tc", "ab\r\n  c"},
      {{}, "abcdefghij\tb", "abcdefghij      b"},
      {{"-t3"}, "a\tbcde\t\tf~g\th", "a  bcde     f~g   h"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write("T.TXT", "Title\r\n" + c.line + "\r\n");
    std::vector<std::string> arguments = c.flags;
    arguments.push_back("T.TXT");
    RunResult result = compress(dir, arguments);
    EXPECT_EQ(result.status, 0) << c.line;
    EXPECT_EQ(dir.read("T.TXT"), "Title\r\n" + c.expanded + "\r\n") << c.line;
  }
}

TEST(CompressCommand, OutputNameIsTheSourceCutAtItsDot) {
  struct Case {
    const char* source;
    const char* output;
  };
  // The '.' and everything after it become '.vx'; a name without a dot just gets '.vx' appended.
  const Case cases[] = {{"CATS.TXT", "CATS.vx"}, {"CATS", "CATS.vx"}};
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write(c.source, "T\r\n");
    EXPECT_EQ(compress(dir, {c.source}).status, 0);
    EXPECT_TRUE(dir.exists(c.output)) << c.source;
  }
}

TEST(CompressCommand, PathsWithDotsInDirectoriesKeepTheirDirectory) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  ::mkdir(dir.file("shop.d").c_str(), 0755);
  dir.write("shop.d/LAMPS.TXT", "Lamps\r\n");
  // Only the last path component is cut at its dot, so 'shop.d' stays a directory. The menu
  // records the path as it was given.
  EXPECT_EQ(compress(dir, {"./shop.d/LAMPS.TXT"}).status, 0);
  EXPECT_TRUE(dir.exists("shop.d/LAMPS.vx"));
  EXPECT_EQ(dir.read("ventrel.tl"), "Lamps | ./shop.d/LAMPS.vx\r\n");
}

struct LimitCase {
  const char* name;
  const char* file;
  std::string text;
  // Whether the run must succeed. A failing case must leave the source and the directory listing
  // untouched.
  bool passes;
  std::string failure_out;  // after "Checking file and expanding tabs."
};

TEST(CompressCommand, LineLimitsPerItemAndPerCatalog) {
  std::string title = "Title\r\n";
  std::string long_catalog = title;
  while (std::count(long_catalog.begin(), long_catalog.end(), '\n') < 796) long_catalog += "x\r\n";
  const std::vector<LimitCase> cases = {
      {"13 lines in one item", "C.TXT", title + item("1 a 1", 12), true, ""},
      {"14 lines in one item", "C.TXT", title + item("1 a 1", 2) + item("2 b 2", 13), false,
       "Too many lines in description.  Exiting on line #18.\n"},
      {"order form", "C.FRM", title + item("1 a 1", 13), true, ""},
      {"reserved text", "HEADER.TXT", title + item("1 a 1", 13), true, ""},
      {"reserved name in a directory is limited", "sub/HEADER.TXT", title + item("1 a 1", 13),
       false, "Too many lines in description.  Exiting on line #15.\n"},
      {"lines before the first item count", "C.TXT", title + std::string(13, '\n'), false,
       "Too many lines in description.  Exiting on line #14.\n"},
      {"a '~' inside a line restarts the count", "C.FRX",
       title + item("1 a 1", 8) + "mid ~ line\r\n" + std::string(12, '\n'), true, ""},
      {"796 lines", "C.FRM", long_catalog, true, ""},
      {"797 lines", "C.FRM", long_catalog + "x\r\n", false,
       std::string(26, '.') + "\nFile too long.  Delete some items.\n"},
      {"797 lines of the manual", "MANUAL.FRM", long_catalog + "x\r\n", true, ""},
  };
  for (const LimitCase& c : cases) {
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    ::mkdir(dir.file("sub").c_str(), 0755);
    dir.write(c.file, c.text);
    // Taken after the source is written, so a failing run must add no file, temporary or
    // compressed.
    std::vector<std::string> before = dir.names();
    RunResult result = compress(dir, {c.file});
    if (c.passes) {
      // The console text is attached so that a failure shows where the run stopped.
      EXPECT_EQ(result.status, 0) << c.name << "\n" << result.out;
      continue;
    }
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.out, "Checking file and expanding tabs." + c.failure_out) << c.name;
    EXPECT_EQ(dir.read(c.file), c.text) << c.name;
    EXPECT_EQ(dir.names(), before) << c.name << ": no file is left behind";
  }
}

TEST(CompressCommand, OrderFormsGoToTheirOwnMenuAndReservedTextsToNone) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("ORDER.FRM", "Order form\r\n");
  dir.write("HEADER.TXT", "Header\r\n");
  // A .FRM title goes to ventrel.fm. HEADER.TXT is compressed but entered in no menu, so
  // ventrel.tl is never created.
  EXPECT_EQ(compress(dir, {"ORDER.FRM"}).status, 0);
  EXPECT_EQ(compress(dir, {"HEADER.TXT"}).status, 0);
  EXPECT_EQ(dir.read("ventrel.fm"), "Order form | ORDER.vx\r\n");
  EXPECT_FALSE(dir.exists("ventrel.tl"));
  EXPECT_TRUE(dir.exists("HEADER.vx"));
}

// UTF-8 texts joined end to end leave a byte-order mark before an item's '~': it is left out
// of the catalog, so the item stays an item.
TEST(CompressCommand, AByteOrderMarkInsideTheTextIsLeftOut) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  // The second item line opens with the three UTF-8 byte-order-mark bytes. In the catalog they are
  // dropped and the title's é becomes byte 0x82.
  const std::string source =
      "Caf\xC3\xA9 lamps\r\n~A-1 Lamp 1.00\r\n\xEF\xBB\xBF~B-2 Shade 2.00\r\n";
  dir.write("J.TXT", source);
  EXPECT_EQ(compress(dir, {"J.TXT"}).status, 0);
  EXPECT_EQ(decode_file(dir, "J.vx"), "Caf\x82 lamps\r\n~A-1 Lamp 1.00\r\n~B-2 Shade 2.00\r\n");
  // With no tab to expand, the source file stays exactly as it was.
  EXPECT_EQ(dir.read("J.TXT"), source);
}

TEST(CompressCommand, LongTitleLineHasOnlyItsFirst79BytesShifted) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  // A title line of 105 bytes whose password runs past byte 79; the part beyond that is stored
  // unshifted.
  std::string title = "T |" + std::string(100, 'p') + "\r\n";
  dir.write("L.TXT", title);
  EXPECT_EQ(compress(dir, {"L.TXT"}).status, 0);
  std::string stored = decode_file(dir, "L.vx");
  EXPECT_EQ(stored, stored_text(title));
  EXPECT_EQ(stored.substr(79), title.substr(79));
  EXPECT_EQ(dir.read("L.TXT"), title);
}

// A UTF-8 source stays UTF-8 with its tabs expanded by characters; the catalog and the menu
// hold code page 437, with '?' for what the code page lacks, counted on the console.
TEST(CompressCommand, Utf8SourceIsStoredInCodePage437) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  std::string long_password;
  for (int k = 0; k < 80; ++k) long_password += "\xC3\xA9";  // 80 e acute, 160 bytes
  const std::string source =
      "\xEF\xBB\xBF"
      "Cr\xC3\xA8me | " +
      long_password +
      "\r\n~A1\tCr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
      "e\t9.95\r\n"
      "\tPrice \xE2\x82\xAC"
      "5 \xF0\x9F\x98\x80\r\n";
  // Tabs pad by characters. '~A1' is three columns, so five blanks. 'Crème brûlée' then runs from
  // column 8 to 20, so four blanks to 24, where counting its 15 bytes would give one.
  const std::string expanded =
      "\xEF\xBB\xBF"
      "Cr\xC3\xA8me | " +
      long_password +
      "\r\n~A1     Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
      "e    9.95\r\n"
      "        Price \xE2\x82\xAC"
      "5 \xF0\x9F\x98\x80\r\n";
  // The leading mark is dropped. The three-byte and four-byte characters have no code page 437
  // form, so each becomes '?', which gives the count of 2 on the console.
  const std::string catalog = "Cr\x8Ame | " + std::string(80, '\x82') +
                              "\r\n~A1     Cr\x8Ame br\x96l\x82"
                              "e    9.95\r\n"
                              "        Price ?5 ?\r\n";
  dir.write("CAT.TXT", source);
  RunResult result = compress(dir, {"CAT.TXT"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, success_output(catalog, true, dir.read("CAT.vx").size()) +
                            "2 characters without a code page 437 form stored as '?'.\n");
  EXPECT_EQ(dir.read("CAT.TXT"), expanded);
  // The password is shifted within the first 79 characters of the title line.
  EXPECT_EQ(decode_file(dir, "CAT.vx"), stored_text(catalog));
  EXPECT_EQ(dir.read("ventrel.tl"), "Cr\x8Ame  | CAT.vx\r\n");
}

// Whatever is not valid UTF-8 is taken byte for byte as before, even when it reads as UTF-8
// for a while: a tab after a character of two bytes then expands by bytes, and the dots of
// the lines read before the text showed what it is are not printed twice.
TEST(CompressCommand, CodePage437SourceIsStoredByteForByte) {
  struct Case {
    const char* what;
    std::string source, expanded;
  };
  std::string many_lines;
  for (int k = 0; k < 40; ++k) many_lines += "line\r\n";
  // The first case is no UTF-8 from its first line, so 'Cr\x82me' counts five bytes and its tab
  // pads three. In the second case 42 lines read as UTF-8 before the 0xFF, yet the tab after the
  // two-byte character still pads four blanks by bytes, not five. success_output counts the dots
  // once, so dots repeated after the switch would fail the match.
  const Case cases[] = {
      {"letters and box drawing", "Cr\x82me\t|\x82\r\n~\xC4\xC4\xC4\tx 1\r\n",
       "Cr\x82me   |\x82\r\n~\xC4\xC4\xC4    x 1\r\n"},
      {"UTF-8 up to a late stray byte", "T\r\n~x\xC3\xA9\tb 1\r\n" + many_lines + "\xFF\r\n",
       "T\r\n~x\xC3\xA9    b 1\r\n" + many_lines + "\xFF\r\n"},
      {"a character cut short at the end", "T\r\n~x\xC3\xA9\tb 1\r\n\xE2\x82",
       "T\r\n~x\xC3\xA9    b 1\r\n\xE2\x82"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write("M.FRM", c.source);
    RunResult result = compress(dir, {"M.FRM"});
    EXPECT_EQ(result.status, 0) << c.what;
    // Only the first case has a bar within the first 20 bytes, so only it expects the encrypting
    // line.
    EXPECT_EQ(result.out,
              success_output(c.expanded, c.expanded.find('|') < 20, dir.read("M.vx").size()))
        << c.what;
    EXPECT_EQ(dir.read("M.FRM"), c.expanded) << c.what;
    EXPECT_EQ(decode_file(dir, "M.vx"), stored_text(c.expanded)) << c.what;
  }
}

TEST(CompressCommand, MenuEntriesAreReplacedPrunedAndSorted) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  // Four old entries: C.vx and A.vx exist, GONE.vx does not, and N.vx is the catalog about to be
  // written.
  dir.write("VENTREL.TL",
            "cherries | C.vx\r\nGone | GONE.vx\r\napples  | a.VX\r\nOld title | N.vx\r\n");
  dir.write("C.vx", "");
  dir.write("A.vx", "");
  dir.write("N.TXT", "Bananas |pw\r\n");
  RunResult result = compress(dir, {"N.TXT"});
  EXPECT_EQ(result.status, 0);
  std::string stored = dir.read("N.vx");
  EXPECT_EQ(result.out,
            success_output("Bananas |pw\r\n", true, stored.size()) +
                "Removing \"Gone\" From The Menu:\n Catalog File \"GONE.vx\" Not Found\n");
  // Gone is dropped with a message and the old N.vx entry gives way to the new title. a.VX stays
  // although the file on disk is A.vx, and the sort ignores case. Old titles lose their extra
  // blanks before the bar while the new one keeps its own. The upper-case menu file is updated in
  // place.
  EXPECT_EQ(dir.read("VENTREL.TL"), "apples | a.VX\r\nBananas  | N.vx\r\ncherries | C.vx\r\n");
  EXPECT_FALSE(dir.exists("ventrel.tl"));
}

TEST(CompressCommand, MenuHoldsAtMost99Entries) {
  // 98 entries plus the new one fill the menu to 99. With 99 already there, the catalog is still
  // written but not entered, and the run fails.
  for (int others : {98, 99}) {
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    std::string menu;
    for (int k = 0; k < others; ++k) {
      std::string name = "F" + std::to_string(k) + ".vx";
      dir.write(name, "");
      // Four-digit numbers keep the titles in k order, all before 'Zebra', so the new entry is
      // expected at the end.
      menu += "Title " + std::to_string(1000 + k) + " | " + name + "\r\n";
    }
    dir.write("ventrel.tl", menu);
    dir.write("NEW.TXT", "Zebra\r\n");
    RunResult result = compress(dir, {"NEW.TXT"});
    EXPECT_TRUE(dir.exists("NEW.vx"));
    if (others == 98) {
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(dir.read("ventrel.tl"), menu + "Zebra | NEW.vx\r\n");
    } else {
      EXPECT_EQ(result.status, 1);  // the catalog was not entered: a failure
      // The message follows the compression summary, whose last line ends in 'bytes'.
      EXPECT_EQ(result.out.substr(result.out.rfind("bytes\n") + 6),
                "Too many categories.  Maximum = 99\n");
      EXPECT_EQ(dir.read("ventrel.tl"), menu);
    }
  }
}

TEST(CompressCommand, MissingSourceIsReported) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  RunResult result = compress(dir, {"NONE.TXT"});
  EXPECT_EQ(result.out, "Can't find NONE.TXT\n");
  EXPECT_EQ(result.status, 1);
  // The source is looked for before anything is written, so only the settings file remains.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"VENTREL.INI"});
}

// A compressed catalog (compressed over itself it would hold garbage and enter it in the menu),
// the settings file and the menu files (a tab expanded inside them corrupts them) are refused,
// and so is a name with a second '.', which would share its catalog with another text.
TEST(CompressCommand, FilesThatAreNoCatalogTextAreRefused) {
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"LAMPS.vx", "it is a compressed catalog"},
      {"lamps.VX", "it is a compressed catalog"},
      {"VENTREL.INI", "it is the settings file"},
      {"ventrel.tl", "it is a menu file"},
      {"Ventrel.FM", "it is a menu file"},
      {"garden.2027.txt",
       "its name holds more than one '.' (it would share garden.vx and its menu entry with other "
       "texts)"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // Byte 100 of the settings becomes a tab, so any tab expansion of VENTREL.INI would show as a
    // change.
    const std::string ini = settings.substr(0, 100) + "\t" + settings.substr(101);
    dir.write("VENTREL.INI", ini);
    // The text holds tabs and a password, so expanding or shifting it would change the file.
    dir.write(c.name, "T\t| pw\r\n~1 A\t2\r\n");
    const auto before = dir.names();
    RunResult result = compress(dir, {c.name});
    EXPECT_EQ(result.out, std::string("Can't compress ") + c.name + ": " + c.reason + "\n");
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(dir.names(), before) << c.name;
    // In the VENTREL.INI case this text replaced the settings, so the later check expects it there
    // instead.
    if (std::string(c.name) != "VENTREL.INI") {
      EXPECT_EQ(dir.read(c.name), "T\t| pw\r\n~1 A\t2\r\n") << c.name;
    }
    EXPECT_EQ(dir.read("VENTREL.INI"),
              std::string(c.name) == "VENTREL.INI" ? "T\t| pw\r\n~1 A\t2\r\n" : ini);
  }
}

// Within one --compress run, a later text whose compressed catalog an earlier one wrote (the
// same name without regard to case, or the same file under another name) is refused and left
// as it was; the run fails. Each line names the catalog as it is on disk.
TEST(CompressCommand, ARunNeverReplacesACatalogItWrote) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // 'Cat A\r\n' is 7 bytes. The long form reports each text on the error stream and prints nothing
  // on standard output.
  const std::string done = "A.TXT: 7 bytes, compressed to 8 bytes in A.vx\n";
  // A.FRM and a.txt both map to A.vx, the second by case alone. sub/../a.txt reaches the same
  // a.txt through the subdirectory, which is why 'sub' is created.
  const Case cases[] = {
      {{"--compress", "A.TXT", "A.FRM", "a.txt"},
       done + "Can't compress A.FRM: A.vx was written from A.TXT earlier in this run\n"
              "Can't compress a.txt: A.vx was written from A.TXT earlier in this run\n"},
      {{"--compress", "A.TXT", "sub/../a.txt"},
       done + "Can't compress sub/../a.txt: A.vx was written from A.TXT earlier in this run\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write("A.TXT", "Cat A\r\n");
    dir.write("A.FRM", "Form\tF\r\n");
    dir.write("a.txt", "Cat a\tx\r\n");
    std::filesystem::create_directory(dir.file("sub"));
    RunResult result = run_ventax(c.arguments, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    // A.vx holds only the first text and the menu only its entry, while the refused texts keep
    // their tabs.
    EXPECT_EQ(dir.read("A.vx"),
              "\x7F"
              "Cat A\r\n");
    EXPECT_EQ(dir.read("ventrel.tl"), "Cat A | A.vx\r\n");
    EXPECT_EQ(dir.read("A.FRM"), "Form\tF\r\n");
    EXPECT_EQ(dir.read("a.txt"), "Cat a\tx\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.FRM", "A.TXT", "A.vx", "VENTREL.INI",
                                                     "a.txt", "sub", "ventrel.tl"}));
  }

  // A later run replaces it as before, and says which file it wrote.
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("A.vx", "old");
  dir.write("a.txt", "Cat a\r\n");
  // A new run matches the existing A.vx without regard to case, overwrites it and names it as it
  // is on disk.
  RunResult result = run_ventax({"--compress", "a.txt"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "a.txt: 7 bytes, compressed to 8 bytes in A.vx\n");
  EXPECT_EQ(dir.read("A.vx"),
            "\x7F"
            "Cat a\r\n");
}

// --compress refuses a file that holds a control byte (what --check reports as one) before it
// changes anything: the source keeps its tabs, the old catalog and the menu stay. -c compresses
// it as the original did.
TEST(CompressCommand, TheLongFormRefusesABinaryFile) {
  // Builds the string from the array size so embedded NUL bytes are kept; construction from a
  // plain char pointer would stop at the first one.
  auto bytes = [](const auto& literal) { return std::string(literal, sizeof literal - 1); };
  struct Case {
    std::string source;
    std::string err;
  };
  // 0x7F, escape, NUL and form feed are each refused, with the line where the byte stands counted
  // from 1.
  const Case cases[] = {
      {bytes("\x7F"
             "ELF\x02\x01\x01\0\0\0\t\n"),
       "Can't compress P.TXT: it is no text (control byte 0x7F on line 1)\n"},
      {"Lamps\r\n~A-1 Lamp\t9.95\r\nBright \x1B[31mred\r\n",
       "Can't compress P.TXT: it is no text (control byte 0x1B on line 3)\n"},
      {bytes("Lampen | pw\r\n~A-1 Gr\xC3\xB6\xC3\x9F"
             "e\t9.95\r\n\0"),
       "Can't compress P.TXT: it is no text (control byte 0x00 on line 3)\n"},
      {"Form\x0C\r\n", "Can't compress P.TXT: it is no text (control byte 0x0C on line 1)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write("P.TXT", c.source);
    dir.write("P.vx", "old");
    dir.write("OLD.vx", "old");
    dir.write("ventrel.tl", "Old | OLD.vx\r\nPrograms | P.vx\r\n");
    // Taken with the old catalogs and menu in place; the refusal must leave them, and the source's
    // tab, unchanged.
    const auto before = dir.names();
    RunResult result = run_ventax({"--compress", "P.TXT"}, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(dir.read("P.TXT"), c.source);
    EXPECT_EQ(dir.read("P.vx"), "old");
    EXPECT_EQ(dir.read("ventrel.tl"), "Old | OLD.vx\r\nPrograms | P.vx\r\n");
    EXPECT_EQ(dir.names(), before);

    // The short form takes the same bytes and replaces P.vx.
    RunResult original = compress(dir, {"P.TXT"});
    EXPECT_EQ(original.status, 0) << original.out;
    EXPECT_NE(dir.read("P.vx"), "old");
  }

  // A CR inside a line and code page 437 bytes are text.
  ScratchDir dir;
  // A CR not followed by LF and the byte 0xB0 pass as text: the run succeeds with nothing on the
  // error stream.
  dir.write("P.TXT", "Lamps\r\n~A-1 Lamp 9.95\r\nx\ry \xB0\r\n");
  RunResult text =
      run_ventax({"--compress", "--quiet", "P.TXT"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.err, "");
}

// Random bytes without line ends, tabs or item marks: the compressed catalog comes out about
// an eighth larger than the source.
std::string incompressible(std::size_t size) {
  // The fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  std::string text;
  while (text.size() < size) {
    char c = static_cast<char>(random() & 0xFF);
    // Leaving out LF, tab, '~' and '|' keeps the text to one line with no tab, item or password.
    if (c != '\n' && c != '\t' && c != '~' && c != '|') text += c;
  }
  return text;
}

TEST(CompressCommand, FullDiskLeavesEveryFileAsItWas) {
  struct Case {
    const char* name;
    std::string source;
    long limit;
    std::string expected_out;
  };
  // Only a text with a tab is replaced by its expanded copy.
  const Case cases[] = {
      {"the expanded copy", "\t" + incompressible(8000), 4000,
       "Checking file and expanding tabs.\nCan't write C.FRM: File too large\n"},
      {"the compressed catalog", incompressible(8000), 8500, ""},
  };
  // In the first case the tab becomes eight blanks, so the expanded copy is about 8007 bytes
  // against a limit of 4000. The second needs no copy; its catalog, about 8000 × 9/8 = 9000 bytes
  // by the estimate above, exceeds 8500.
  for (const Case& c : cases) {
    const std::string& source = c.source;
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write("C.FRM", source);
    dir.write("C.vx", "old catalog");
    dir.write("ventrel.fm", "Old | C.vx\r\n");
    RunResult result = run_ventax({"-c", "C.FRM"},
                                  RunOptions{.directory = dir.path(), .file_size_limit = c.limit});
    EXPECT_EQ(result.status, 1) << c.name;
    if (!c.expected_out.empty()) {
      EXPECT_EQ(result.out, c.expected_out) << c.name;
    }
    // The second case's exact text is not checked, only that a write failed.
    EXPECT_NE(result.out.find("Can't write"), std::string::npos) << c.name << result.out;
    // The source, the old catalog and the menu stay as they were, and no temporary file remains.
    EXPECT_EQ(dir.read("C.FRM"), source) << c.name;
    EXPECT_EQ(dir.read("C.vx"), "old catalog") << c.name;
    EXPECT_EQ(dir.read("ventrel.fm"), "Old | C.vx\r\n") << c.name;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"C.FRM", "C.vx", "VENTREL.INI", "ventrel.fm"}))
        << c.name;
  }
}

TEST(CompressCommand, UnwritableDirectoryChangesNothing) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("C.TXT", "T\tx\r\n");
  ::chmod(dir.path().c_str(), 0555);
  RunResult result =
      run_ventax({"-c", "C.TXT"}, RunOptions{.directory = dir.path(), .drop_privileges = true});
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(result.out, "Can't open temporary file.\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(dir.read("C.TXT"), "T\tx\r\n");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"C.TXT", "VENTREL.INI"}));
}

// A menu file or source that exists but can't be read (mode 000, run as an unprivileged user)
// stops the command before anything changes.
TEST(CompressCommand, UnreadableFilesAreNeverTakenForMissing) {
  // The run has to switch to another user for mode 000 to block reading, and only root can do
  // that.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  for (const char* unreadable : {"ventrel.tl", "C.TXT"}) {
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write("C.TXT", "T\tx\r\n");
    dir.write("ventrel.tl", "A | A.vx\r\nB | B.vx\r\n");
    dir.write("A.vx", "");
    dir.write("B.vx", "");
    ::chmod(dir.file(unreadable).c_str(), 0);
    ::chmod(dir.path().c_str(), 0777);
    RunResult result =
        run_ventax({"-c", "C.TXT"}, RunOptions{.directory = dir.path(), .drop_privileges = true});
    // A missing source would print 'Can't find'; here the system error is shown instead, and both
    // files keep their contents.
    EXPECT_EQ(result.out, std::string("Can't read ") + unreadable + ": Permission denied\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.read("C.TXT"), "T\tx\r\n");
    EXPECT_EQ(dir.read("ventrel.tl"), "A | A.vx\r\nB | B.vx\r\n");
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"A.vx", "B.vx", "C.TXT", "VENTREL.INI", "ventrel.tl"}));
  }
}

// Ctrl-C while a large file is compressed: the error exit 2, the source whole, nothing left
// behind. A second Ctrl-C right after the first only confirms it: the handler stays for the
// whole run, so the default action never cuts the clean-up short.
TEST(CompressCommand, CtrlCEndsWithStatusTwoAndLeavesNoTrace) {
  for (int interrupts : {1, 2}) {
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    std::string big;
    // About 40 MiB of repeated lines, so the run is still working when the signal arrives.
    while (big.size() < (40u << 20))
      big += "A line of an order form that is long enough to matter.\r\n";
    dir.write("MANUAL.FRM", big);
    bool sent = false;
    RunResult result =
        run_ventax({"-c", "MANUAL.FRM"},
                   RunOptions{.directory = dir.path(),
                              .on_output = [&sent, interrupts](int pid, const std::string& out) {
                                // The first output holding the checking message triggers the
                                // signals; sent stops later output chunks from sending more.
                                if (!sent && out.find("Checking file") != std::string::npos) {
                                  for (int k = 0; k < interrupts; ++k) ::kill(pid, SIGINT);
                                  sent = true;
                                }
                              }});
    EXPECT_EQ(result.status, 2) << interrupts;
    // The message is 28 characters long, so the output must end with it.
    EXPECT_EQ(result.out.substr(result.out.size() - 28), "Error during code expansion\n");
    // No temporary file, catalog or menu file remains, and the source keeps its full size.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"MANUAL.FRM", "VENTREL.INI"})) << interrupts;
    EXPECT_EQ(dir.read("MANUAL.FRM").size(), big.size());
  }
}

}  // namespace
}  // namespace ventax::commands
