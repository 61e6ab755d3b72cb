// The export command's screens over a scripted terminal: the progress window and its marks,
// the missing-catalog window, the password window with its '*' echo, the layout list, and the
// files each end leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "catalog/sample_data.h"
#include "catalog/source_text.h"
#include "commands/expander_window.h"
#include "commands/export_command.h"
#include "program/console.h"
#include "program/program_exit.h"
#include "screen/screen_test_support.h"
#include "support/faulty_file_system.h"
#include "support/layout_model.h"
#include "support/scratch_dir.h"
#include "support/stored_title.h"

namespace ventax::commands {
namespace {

using screen::Key;
using screen::testing::cells_are;
using screen::testing::ScriptedDisplay;
using screen::testing::text_is;

// The password window is drawn in this attribute too: the check on its frame below expects 0x07,
// the value given here as progress_attr.
constexpr screen::Attr progress_attr = 0x07;
// The list's frame and its unlit rows use list_attr; list_highlight is never passed to
// ExportScreens, and the tests expect it only on the lit row and the bottom label.
constexpr screen::Attr list_attr = 0x1E;
constexpr screen::Attr list_highlight = 0x69;

// `text` stored as a compressed catalog: the password shifted, then encoded.
void write_catalog(const testing::ScratchDir& dir, const std::string& name, std::string text) {
  // With no newline, title_end is npos: the whole text is taken as the title and std::min moves
  // the tail's start to size(), so the tail is empty instead of throwing. For the catalog below,
  // title_end is 15 and the title handed over keeps its '\r'.
  std::size_t title_end = text.find('\n');
  text = testing::stored_title(text.substr(0, title_end)) +
         text.substr(std::min(title_end, text.size()));
  // The encoded bytes go to disk unchanged, as one string.
  auto encoded = catalog::samples::encode_bytes(catalog::samples::bytes_of(text));
  dir.write(name, std::string(encoded.bytes.begin(), encoded.bytes.end()));
}

// Members are built in declaration order, so dir exists before the constructor body moves into it;
// the destructor body runs before any member is destroyed, so the process leaves the scratch
// directory first.
struct ScreensRun {
  // Works in its scratch directory, as the program works in the current one.
  explicit ScreensRun(std::initializer_list<Key> script = {})
      : d(script), previous(std::filesystem::current_path()) {
    // Registered so that the scripted display is shut down before the console writes, for example
    // before "\nDone!\n" reaches out.
    console.set_before_output([this] { d.display.shut_down(); });
    // The tests pass bare names such as "LAMPS", so the current directory has to be the scratch
    // directory.
    std::filesystem::current_path(dir.path());
  }
  ~ScreensRun() { std::filesystem::current_path(previous); }

  // export_catalog may end by returning a ProgramExit or by throwing one; both come back in the
  // same optional, so each test checks one value.
  std::optional<program::ProgramExit> run(const std::string& name,
                                          delimited::LayoutSwitches switches = {}) {
    ExportScreens screens{.display = &d.display,
                          .progress_attr = progress_attr,
                          .list_attr = list_attr,
                          .list_options = {}};
    // Counts each settings key the list sees; in the password test a single Alt-R makes this 1.
    screens.list_options.on_settings_key = [this] { ++settings_keys; };
    // An empty stream: anything read from it meets end of input at once.
    std::istringstream no_input;
    try {
      ExportOptions options;
      options.switches = switches;
      return export_catalog(disk, console, name, options, screens, no_input);
    } catch (const program::ProgramExit& exit) {
      return exit;
    }
    return std::nullopt;
  }
  // The screen as it stood at the n-th wait for a key, counted from zero; at() throws when fewer
  // waits happened, so a short script fails the test.
  const screen::Screen& at_key(std::size_t n) const { return d.keys.waits().at(n); }

  testing::ScratchDir dir;
  ScriptedDisplay d;
  std::ostringstream out;
  program::Console console{out};
  files::DiskFileSystem disk;
  int settings_keys = 0;
  std::filesystem::path previous;
};

// The model's bytes for the one item of the catalog below (1, Lamp, 9.95, Brass) in the given
// layout.
std::string layout_record(int layout) {
  return testing::classic_records({{"1", "Lamp", "9.95", {"Brass"}}},
                                  testing::model_layout(layout));
}

// The catalog below in the standard form, as the list's ninth row writes it.
const std::string standard_record =
    "order_number,title,price,description_1,description_2,description_3,description_4,"
    "description_5,description_6,description_7,description_8,description_9,description_10,"
    "description_11,description_12\r\n"
    "1,Lamp,9.95,Brass,,,,,,,,,,,\r\n";

// The tests type this password as "secret", "sECRET" and "SECRET", and all of them are accepted; a
// lone "s" fails.
const std::string catalog = "Lamps | Secret\r\n~1 Lamp 9.95\r\nBrass\r\n";
const std::string shade = "\xB0";  // the field's fill, code page 437

TEST(ExpanderWindow, MarksMoveRightAndTheRowClearsAfterThirtySeven) {
  ScriptedDisplay d;
  // The window opens at row 10, column 21; the test stops here if it could not be opened.
  auto window = commands::ExpanderWindow::open(d.display, 0x1E);
  ASSERT_TRUE(window);
  EXPECT_TRUE(cells_are(d.screen(), 10, 21, "╔═════════════════════════════════════╗", 0x1E));
  EXPECT_TRUE(cells_are(d.screen(), 11, 22, " Reading and Expanding Catalog Data  ", 0x1E));
  // The first pass starts one column in, at column 23, leaving column 22 blank.
  window->mark();
  EXPECT_TRUE(text_is(d.screen(), 12, 22, " .   "));
  // Marks 1 to 36 fill columns 23 to 58; the 37th would land on the border at 59, so it draws
  // nothing.
  for (int k = 2; k <= 37; ++k) window->mark();  // the 37th falls outside the row
  EXPECT_TRUE(text_is(d.screen(), 12, 22, " " + std::string(36, '.') + "║"));
  // The 38th mark clears the row and starts over at column 22, so the second pass begins one
  // column further left than the first.
  window->mark();
  EXPECT_TRUE(text_is(d.screen(), 12, 22, "." + std::string(36, ' ') + "║"));
  window->mark();
  EXPECT_TRUE(text_is(d.screen(), 12, 22, ".." + std::string(35, ' ')));
}

// The one key 'x' dismisses the message. Its text shows that the given name LAMPS.TXT is looked
// for as LAMPS.vx, and no file is left behind.
TEST(ExportScreens, MissingCatalogSaysSoAndWaitsForAKey) {
  ScreensRun run({'x'});
  auto exit = run.run("LAMPS.TXT");
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->status, 2);
  EXPECT_TRUE(exit->error_exit);
  ASSERT_EQ(run.d.keys.waits().size(), 1u);
  EXPECT_TRUE(text_is(run.at_key(0), 11, 22, "Can't find LAMPS.vx                  "));
  EXPECT_TRUE(text_is(run.at_key(0), 12, 22, std::string(37, ' ')));
  EXPECT_TRUE(text_is(run.at_key(0), 13, 21, "╚═════════════Press a Key═════════════╝"));
  EXPECT_EQ(run.dir.names(), std::vector<std::string>{});
}

TEST(ExportScreens, PasswordEchoesStarsThenTheListPicksTheLayout) {
  ScreensRun run;
  // After the six letters, Enter ends the password, Alt-R is counted as a settings key, and two
  // Downs move the light from row 1 to row 3; Enter then writes layout 3.
  run.d.keys.type("sECRET");
  run.d.keys.push({screen::keys::enter, screen::keys::alt_r, screen::keys::down, screen::keys::down,
                   screen::keys::enter});
  write_catalog(run.dir, "LAMPS.vx", catalog);
  auto exit = run.run("LAMPS");
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->status, 1);
  EXPECT_TRUE(exit->error_exit);
  EXPECT_EQ(run.out.str(), "\nDone!\n");
  EXPECT_EQ(run.dir.read("LAMPS.asc"), layout_record(3));
  EXPECT_EQ(run.settings_keys, 1);

  // The password window, empty, then with one and with six characters typed.
  const screen::Screen& empty = run.at_key(0);
  EXPECT_TRUE(cells_are(empty, 7, 30, "╔═══Password, Please:════╗", 0x07));
  std::string fill;
  // The field is 20 cells wide, and each typed character turns one cell into '*'.
  for (int k = 0; k < 20; ++k) fill += "░";
  EXPECT_TRUE(cells_are(empty, 8, 31, fill + "    ", 0x07));
  EXPECT_FALSE(empty.at(11, 22).ch == 'R');  // the progress window has closed
  std::string one = "*";
  for (int k = 0; k < 19; ++k) one += "░";
  EXPECT_TRUE(text_is(run.at_key(1), 8, 31, one));
  std::string six = "******";
  for (int k = 0; k < 14; ++k) six += "░";
  EXPECT_TRUE(text_is(run.at_key(6), 8, 31, six));

  // The layout list: nine rows, the first lit, the bottom text in the highlight colours.
  const screen::Screen& list = run.at_key(7);
  // 65 '═' between the two corners: 67 cells starting at column 7.
  EXPECT_TRUE(cells_are(
      list, 1, 7,
      "╔" +
          [] {
            std::string line;
            for (int k = 0; k < 65; ++k) line += "═";
            return line;
          }() +
          "╗",
      list_attr));
  EXPECT_TRUE(cells_are(list, 2, 8, testing::layout_list_rows[0], list_highlight));
  for (int row = 1; row < 9; ++row) {
    EXPECT_TRUE(cells_are(list, 2 + row, 8, testing::layout_list_rows[row], list_attr)) << row;
  }
  EXPECT_TRUE(cells_are(list, 11, 24, "[ Pick An Ascii Database Format ]", list_highlight));
  // After the two Downs, the third row (screen row 4, since the rows start at row 2) is lit.
  EXPECT_TRUE(cells_are(run.at_key(10), 4, 8, testing::layout_list_rows[2], list_highlight));
}

TEST(ExportScreens, EndsOfTheListAndOfThePassword) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    delimited::LayoutSwitches switches;
    int status;
    bool error_exit;
    std::string out;
    std::optional<int> layout;  // of the new file; nothing: the old file stays
    bool standard = false;      // the ninth row: NAME.csv, and the old NAME.asc stays
  };
  // Every case starts from the same catalog and an earlier LAMPS.asc. A picked layout overwrites
  // it; Alt-X, a failed password and the ninth row leave it as it was.
  const Key enter = screen::keys::enter, esc = screen::keys::esc;
  std::vector<Key> password = screen::keys_for_text("secret");
  password.push_back(enter);
  // Prefixes each case's keys with the correct password and its Enter.
  auto then = [&](std::vector<Key> more) {
    std::vector<Key> all = password;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const Case cases[] = {
      {"Esc on the list: layout 1", then({esc}), {}, 1, true, "\nDone!\n", 1},
      {"a letter and Enter: layout 7", then({'7', enter}), {}, 1, true, "\nDone!\n", 7},
      {"Up wraps to the ninth row: the standard form",
       then({screen::keys::up, enter}),
       {},
       1,
       true,
       "\nDone!\n",
       std::nullopt,
       true},
      {"the row above it: layout 8",
       then({screen::keys::up, screen::keys::up, enter}),
       {},
       1,
       true,
       "\nDone!\n",
       8},
      {"switches given (O and Q): no list",
       password,
       {.bare_order_numbers = true, .bare_empty_fields = true},
       1,
       true,
       "\nDone!\n",
       6},
      {"Alt-X on the list", then({screen::keys::alt_x}), {}, 0, true, "", std::nullopt},
      {"a wrong password", {'s', enter}, {}, 3, false, "\nPassword Failure\n", std::nullopt},
      {"Esc keeps what was typed",
       {'S', 'E', 'C', 'R', 'E', 'T', esc, esc},
       {},
       1,
       true,
       "\nDone!\n",
       1},
  };
  // A fresh ScreensRun per case, so no case sees files or keys left over from another.
  for (const Case& c : cases) {
    ScreensRun run;
    run.d.keys.push(c.keys);
    write_catalog(run.dir, "LAMPS.vx", catalog);
    run.dir.write("LAMPS.asc", "earlier export");
    auto exit = run.run("LAMPS", c.switches);
    ASSERT_TRUE(exit) << c.name;
    EXPECT_EQ(exit->status, c.status) << c.name;
    EXPECT_EQ(exit->error_exit, c.error_exit) << c.name;
    EXPECT_EQ(run.out.str(), c.out) << c.name;
    EXPECT_EQ(run.dir.read("LAMPS.asc"), c.layout ? layout_record(*c.layout) : "earlier export")
        << c.name;
    // The ninth row writes LAMPS.csv beside the old LAMPS.asc, which stays unchanged.
    if (c.standard) {
      EXPECT_EQ(run.dir.read("LAMPS.csv"), standard_record) << c.name;
      EXPECT_EQ(run.dir.names(), (std::vector<std::string>{"LAMPS.asc", "LAMPS.csv", "LAMPS.vx"}))
          << c.name;
    } else {
      EXPECT_EQ(run.dir.names(), (std::vector<std::string>{"LAMPS.asc", "LAMPS.vx"})) << c.name;
    }
    // Proves every scripted key was consumed, so no case ends before its last key.
    EXPECT_EQ(run.d.keys.keys_left(), 0u) << c.name;
  }
}

// The list's ninth row names its own output, NAME.csv: one that leads to the catalog is refused
// as any output over an input is, and nothing is written.
TEST(ExportScreens, TheStandardRowRefusesACsvThatLeadsToTheCatalog) {
  ScreensRun run;
  std::vector<Key> keys = screen::keys_for_text("secret");
  keys.insert(keys.end(), {screen::keys::enter, screen::keys::up, screen::keys::enter});
  run.d.keys.push(keys);
  write_catalog(run.dir, "LAMPS.vx", catalog);
  const std::string stored = run.dir.read("LAMPS.vx");
  // A relative link, so it resolves inside the scratch directory to the catalog itself.
  ASSERT_EQ(::symlink("LAMPS.vx", run.dir.file("lamps.csv").c_str()), 0);
  auto exit = run.run("LAMPS");
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->status, 1);
  EXPECT_EQ(run.out.str(),
            "VENTAX: lamps.csv: the output is the input LAMPS.vx itself; nothing written\n");
  // Writing through the link would change these bytes; the listing also shows that nothing else
  // was created.
  EXPECT_EQ(run.dir.read("LAMPS.vx"), stored);
  EXPECT_EQ(run.dir.names(), (std::vector<std::string>{"LAMPS.vx", "lamps.csv"}));
}

// Every file fault, with and without screens: the earlier export stays byte for byte and
// nothing else is left; the end says what went wrong.
TEST(ExportFaults, EachFaultLeavesTheEarlierExportWhole) {
  using testing::Fault;
  using testing::FaultAt;
  struct Case {
    Fault fault;
    int status;
    std::string out;
  };
  // 3000 items, so reading the catalog and writing its export take many calls. There is no '|' on
  // the title line, so no password is asked for; the pushed Esc only answers the list.
  std::string big = "Lamps\r\n";
  for (int k = 0; k < 3000; ++k) big += "~" + std::to_string(k) + " Lamp 9.95\r\nBrass\r\n";
  const Case cases[] = {
      {{"LAMPS.vx", FaultAt::open, 0, EACCES}, 2, "Can't read LAMPS.vx: Permission denied\n"},
      {{"LAMPS.vx", FaultAt::read, 1000, EIO}, 2, "Can't read LAMPS.vx: Input/output error\n"},
      {{"LAMPS.asc", FaultAt::create, 0, ENOSPC}, 1, "Can't open LAMPS.asc.\n"},
      {{"LAMPS.asc", FaultAt::write, 5000, ENOSPC},
       6,
       "Can't write LAMPS.asc: No space left on device\n"},
      {{"LAMPS.asc", FaultAt::commit, 0, EIO}, 6, "Can't write LAMPS.asc: Input/output error\n"},
  };
  for (bool screens : {false, true}) {
    for (const Case& c : cases) {
      // The fault's file name and its FaultAt value as a number, plus whether screens are on.
      const std::string label = c.fault.name + " " + std::to_string(static_cast<int>(c.fault.at)) +
                                (screens ? " with screens" : "");
      ScreensRun run;
      run.d.keys.push(screen::keys::esc);
      write_catalog(run.dir, "LAMPS.vx", big);
      run.dir.write("LAMPS.asc", "earlier export");
      // Used in place of run.disk, so only this export call meets the fault.
      testing::FaultyFileSystem faulty({c.fault});
      // With a null display the export runs without screens; every case must give the same status
      // and message either way.
      ExportScreens export_screens{.display = screens ? &run.d.display : nullptr,
                                   .progress_attr = 7,
                                   .list_attr = 7,
                                   .list_options = {}};
      std::istringstream no_input;
      std::optional<program::ProgramExit> exit;
      try {
        exit = export_catalog(faulty, run.console, "LAMPS", {}, export_screens, no_input);
      } catch (const program::ProgramExit& end) {
        exit = end;
      }
      ASSERT_TRUE(exit) << label;
      EXPECT_EQ(exit->status, c.status) << label;
      EXPECT_EQ(run.out.str(), c.out) << label;
      // Even a fault in the middle of writing or at commit leaves the old export byte for byte,
      // and the listing shows that no partial file remains.
      EXPECT_EQ(run.dir.read("LAMPS.asc"), "earlier export") << label;
      EXPECT_EQ(run.dir.names(), (std::vector<std::string>{"LAMPS.asc", "LAMPS.vx"})) << label;
    }
  }
}

}  // namespace
}  // namespace ventax::commands
