/*
 * Drives pick_file through scripted key presses on a TestApp and checks the name it returns, the
 * windows it draws and the F2 search it can run in a scratch directory. Each PickRun queues its
 * whole key script before the call, runs pick_file once, and then checks that every key was used
 * and every window closed. Tests read back the screen as it stood while the n-th key was awaited,
 * so key positions in a script double as screen indices. The cases cover typed names, the mask
 * window and its help lines, skipped extensions, cancelling, case-insensitive masks, export's
 * catalog-only list and masks that carry a directory.
 */
#include "commands/file_picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "shell/test_app.h"

namespace ventax::commands {
namespace {

using screen::Key;
using screen::testing::cells_are;
using screen::testing::text_is;
using shell::testing::InScratchDir;
using shell::testing::TestApp;
namespace keys = screen::keys;

constexpr screen::Attr attr = 0x1F;      // the main colours the menu sets
constexpr screen::Attr reversed = 0x79;  // colours swapped, bright kept
const Key space = screen::key_for_char(' ');

// Each frame string is exactly 26 cells (the 24-cell interior plus two borders), compared from
// column 30 on rows 7 and 9, so the window spans columns 30 to 55.
const std::string name_top = "╔═══File To Process: ════╗";
const std::string name_bottom = "╚════[ F2 To Search ]════╝";
const std::string mask_top = "╔══Enter Search Mask: ═══╗";
const std::string plain_bottom = "╚════════════════════════╝";

// The script is pushed into the key queue before pick_file runs; tests that need more keys push or
// type them onto the same queue before calling pick.
struct PickRun {
  explicit PickRun(std::vector<Key> script) { t.d.keys.push(script); }
  // The picked name, or nothing.
  std::optional<std::string> pick(PickCommand command = PickCommand::compress) {
    // pick_file reads keys from t.d.keys, draws on t.d.display in the colour attr and searches
    // through t.disk; command chooses which found files are offered.
    std::optional<std::string> picked = pick_file(t.d.display, t.disk, attr, command);
    // Both checks follow every pick: a key left over means the picker returned before the script
    // ended, and a window left open means that exit path did not close it.
    EXPECT_EQ(t.d.keys.keys_left(), 0u);
    EXPECT_EQ(t.d.display.open_windows(), 0);
    return picked;
  }
  // The 19 cells of the name line while the n-th key was awaited.
  std::string line(std::size_t n) const { return t.at_key(n).text(8, 36, 19); }

  TestApp t;
};

// The keys in then follow the typed text, so typed("abc", {keys::enter}) gives a, b, c, Enter.
std::vector<Key> typed(const std::string& text, std::vector<Key> then = {}) {
  std::vector<Key> out = screen::keys_for_text(text);
  out.insert(out.end(), then.begin(), then.end());
  return out;
}

// Pads to the 19-cell field so the result compares with line(n); callers pass text of at most
// width characters, since width - text.size() is unsigned.
std::string padded(const std::string& text, std::size_t width = 19) {
  return text + std::string(width - text.size(), ' ');
}

TEST(FilePicker, ATypedNameIsCleanedUp) {
  struct Case {
    std::vector<Key> keys;
    std::optional<std::string> name;
  };
  // Leading and trailing blanks are trimmed and inner ones kept, an all-blank or empty line yields
  // no name, and backspace removes the last typed character, so abc, backspace, d gives abd.
  const Case cases[] = {
      {{keys::enter}, std::nullopt},
      {{keys::esc}, std::nullopt},
      {typed("   ", {keys::enter}), std::nullopt},
      {typed(" lamps.txt  ", {keys::enter}), "lamps.txt"},
      {typed("a b", {keys::enter}), "a b"},
      {typed("abc", {keys::backspace, screen::key_for_char('d'), keys::enter}), "abd"},
      {{keys::f3, keys::enter}, std::nullopt},               // a special key opens an empty line
      {typed("lamps.txt", {keys::esc}), std::nullopt},       // Esc on the name line cancels
      {typed("x; rm -rf *", {keys::enter}), "x; rm -rf *"},  // only ever a plain name
  };
  // A fresh PickRun per case keeps one case's unused keys and windows from reaching the next.
  for (const Case& c : cases) {
    PickRun run(c.keys);
    EXPECT_EQ(run.pick(), c.name);
  }
}

TEST(FilePicker, NameWindowAndLongNames) {
  // 300 keys go past typed_name_limit; the keys beyond it are still read, as pick's empty-queue
  // check requires, but add nothing to the name.
  PickRun run(typed(std::string(300, 'n'), {keys::enter}));
  EXPECT_EQ(run.pick(), std::string(typed_name_limit, 'n'));  // the rest is ignored

  // at_key(0) is the screen before any key was read: an empty framed field with the cursor on its
  // first cell, row 8 column 36.
  const screen::Screen& first = run.t.at_key(0);
  EXPECT_TRUE(cells_are(first, 7, 30, name_top, attr));
  EXPECT_TRUE(cells_are(first, 8, 30, "║                        ║", attr));
  EXPECT_TRUE(cells_are(first, 9, 30, name_bottom, attr));
  EXPECT_EQ(first.cursor.row, 8);
  EXPECT_EQ(first.cursor.col, 36);
  // After 30 characters only 19 fit in the field from column 36, so the line shows 19 of the n
  // already typed.
  EXPECT_TRUE(cells_are(run.t.at_key(30), 8, 30, "║     nnnnnnnnnnnnnnnnnnn║", attr));
}

TEST(FilePicker, F2SearchesWithTheMaskAndStepsPastExcludedFiles) {
  InScratchDir scratch;
  // a.exe, c.TL and e.Bat carry skipped extensions in mixed case, d has no extension, and b.txt
  // and f.txt are plain text files.
  for (const char* file : {"a.exe", "b.txt", "c.TL", "d", "e.Bat", "f.txt"}) {
    scratch.dir.write(file, "");
  }
  ::mkdir("g.txt", 0755);  // directories are never offered
  // F2 opens the mask window, Enter searches with an empty mask, Space steps past b.txt, Tab steps
  // past d, and Enter accepts f.txt.
  PickRun run({keys::f2, keys::enter, space, keys::tab, keys::enter});
  EXPECT_EQ(run.pick(), "f.txt");

  // at_key(1) is the screen while the mask's Enter was awaited: the mask window with its three
  // help lines.
  const screen::Screen& mask = run.t.at_key(1);
  EXPECT_TRUE(cells_are(mask, 7, 30, mask_top, attr));
  EXPECT_TRUE(cells_are(mask, 8, 30, "║                        ║", attr));  // blank field cells
  EXPECT_TRUE(cells_are(mask, 9, 30, plain_bottom, attr));
  // The four cells before each help bar and the two after the last one are drawn blank in the
  // window colour, not reversed.
  EXPECT_TRUE(cells_are(mask, 18, 1, "    ", attr));
  EXPECT_TRUE(cells_are(mask, 18, 5,
                        "[  Enter a Search Mask.  Ex: *.txt         <Enter> to Search All Files ]",
                        reversed));
  EXPECT_TRUE(cells_are(mask, 19, 5,
                        "[                     Press Space Bar for Next File                    ]",
                        reversed));
  EXPECT_TRUE(cells_are(mask, 20, 5,
                        "[  Ventax Will Not Search these extensions:  EXE, COM, TL, FM, BAT     ]",
                        reversed));
  EXPECT_TRUE(cells_are(mask, 20, 77, "  ", attr));
  EXPECT_EQ(mask.cursor.row, 8);
  EXPECT_EQ(mask.cursor.col, 36);

  // An empty mask finds every file; a.exe is skipped, b.txt comes first with the prompt.
  const screen::Screen& shown = run.t.at_key(2);
  EXPECT_TRUE(cells_are(shown, 7, 30, name_top, attr));
  EXPECT_TRUE(cells_are(shown, 8, 30, "║     b.txt              ║", attr));
  EXPECT_TRUE(cells_are(shown, 9, 30, name_bottom, attr));
  EXPECT_TRUE(text_is(shown, 18, 0, std::string(80, ' ')));  // the search help is gone
  EXPECT_TRUE(cells_are(shown, 23, 1, "    ", attr));
  EXPECT_TRUE(cells_are(shown, 23, 6,
                        "[  Press Enter to Accept, Esc To End Search, Any Other Key For Next ]",
                        reversed));
  EXPECT_TRUE(cells_are(shown, 23, 75, "    ", attr));
  // Key 3 (Tab) was awaited while d was shown, because Space had already stepped from b.txt past
  // c.TL.
  EXPECT_EQ(run.line(3), padded("d"));      // c.TL skipped, the longer name blanked first
  EXPECT_EQ(run.line(4), padded("f.txt"));  // e.Bat skipped
}

TEST(FilePicker, MatchesRunningOutGiveNoFile) {
  InScratchDir scratch;
  for (const char* file : {"one.txt", "two.TXT", "three.doc"}) scratch.dir.write(file, "");
  // Keys 0 and 1 are x and F2, the five mask characters are keys 2 to 6, Enter is 7, so the two
  // spaces are keys 8 and 9.
  PickRun run(typed("x", {keys::f2}));
  run.t.d.keys.type("*.txt");
  run.t.d.keys.push({keys::enter, space, space});
  // three.doc does not fit *.txt; the second space steps past two.TXT with nothing left, and the
  // pick ends without a name.
  EXPECT_EQ(run.pick(), std::nullopt);
  EXPECT_EQ(run.line(8), padded("one.txt"));
  EXPECT_EQ(run.line(9), padded("two.TXT"));  // the mask ignores case
}

TEST(FilePicker, EscAtThePromptBringsBackAnEmptyNameLine) {
  InScratchDir scratch;
  scratch.dir.write("cat.txt", "");
  // Keys: o, l, d, F2, Enter (shows cat.txt), Esc at the prompt, z, Enter; so at_key(6) is the
  // screen while z was awaited.
  PickRun run(
      typed("old", {keys::f2, keys::enter, keys::esc, screen::key_for_char('z'), keys::enter}));
  EXPECT_EQ(run.pick(), "z");
  const screen::Screen& line = run.t.at_key(6);
  EXPECT_TRUE(cells_are(line, 7, 30, name_top, attr));
  EXPECT_TRUE(cells_are(line, 8, 30, "║                        ║", attr));
  EXPECT_TRUE(cells_are(line, 9, 30, name_bottom, attr));
  EXPECT_TRUE(text_is(line, 23, 0, std::string(80, ' ')));  // the prompt is gone
}

TEST(FilePicker, ASearchThatFindsNothingKeepsTheFirstCharacterAndTheMask) {
  InScratchDir scratch;
  scratch.dir.write("cat.txt", "");
  // Keys 0 to 2 are abc, F2 is 3, the six mask characters are 4 to 9, Enter is 10, F2 is 11, Esc
  // is 12, x is 13 and Enter is 14.
  PickRun run(typed("abc", {keys::f2}));
  run.t.d.keys.type("*.none");
  run.t.d.keys.push({keys::enter, keys::f2, keys::esc});  // the second search: Esc searches too
  run.t.d.keys.type("x");
  run.t.d.keys.push(keys::enter);
  // Only the first typed character survives a search that finds nothing, so typing x after the
  // second one gives ax.
  EXPECT_EQ(run.pick(), "ax");
  EXPECT_EQ(run.line(3), padded("abc"));
  EXPECT_EQ(run.line(4), padded(""));  // the mask field starts on a blank line
  EXPECT_TRUE(cells_are(run.t.at_key(11), 7, 30, name_top, attr));
  EXPECT_EQ(run.line(11), padded("a"));
  EXPECT_EQ(run.line(12), padded("*.none"));  // the mask is kept within the call
  EXPECT_EQ(run.line(13), padded("a"));
}

TEST(FilePicker, ExportOffersOnlyCatalogsThatAreNotReservedNames) {
  InScratchDir scratch;
  // HEADER.VX and vxhlp.vx are reserved names and notes.txt and plain are no catalogs, which
  // leaves cat.vx and lamps.Vx.
  for (const char* file : {"cat.vx", "HEADER.VX", "lamps.Vx", "notes.txt", "plain", "vxhlp.vx"}) {
    scratch.dir.write(file, "");
  }
  PickRun run({keys::f2});
  run.t.d.keys.type("??");  // over "*.VX": "??VX" finds nothing
  // The second F2 and Enter search *.VX unchanged; the two spaces step past cat.vx and lamps.Vx,
  // so no file is picked.
  run.t.d.keys.push({keys::enter, keys::f2, keys::enter, space, space});
  EXPECT_EQ(run.pick(PickCommand::export_catalog), std::nullopt);
  EXPECT_EQ(run.line(1), padded("*.VX"));
  EXPECT_EQ(run.line(5), padded("*.VX"));  // each search starts from *.VX again
  EXPECT_EQ(run.line(6), padded("cat.vx"));
  EXPECT_EQ(run.line(7), padded("lamps.Vx"));
}

TEST(FilePicker, AMaskWithADirectoryNamesTheFileFoundThere) {
  InScratchDir scratch;
  ::mkdir("sub", 0755);
  scratch.dir.write("sub/LAMPS.TXT", "");
  PickRun run({keys::f2});
  run.t.d.keys.type("sub/*.txt");
  run.t.d.keys.push({keys::enter, keys::enter});
  // The name keeps the mask's directory and the file's own case.
  EXPECT_EQ(run.pick(PickCommand::convert), "sub/LAMPS.TXT");
}

}  // namespace
}  // namespace ventax::commands
