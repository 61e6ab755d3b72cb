// The expand command through the built program: the text a compressed catalog holds comes back
// byte for byte, the password in clear, and only to someone who knows the password.
#include <gtest/gtest.h>

#include <random>

#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// Runs the built program inside `dir`, with `input` as its standard input when given; callers pass
// nothing when a case is about an absent standard input.
RunResult ventax(const ScratchDir& dir, const std::vector<std::string>& arguments,
                 std::optional<std::string> input = std::nullopt) {
  return run_ventax(arguments, RunOptions{.directory = dir.path(), .input = std::move(input)});
}

// Compresses `text` as NAME.TXT and returns the source as the compress command left it.
std::string compressed(const ScratchDir& dir, const std::string& name, const std::string& text) {
  dir.write(name + ".TXT", text);
  // The compress run must exit 0; the text is printed with a failure, and the test goes on.
  EXPECT_EQ(ventax(dir, {"-c", name + ".TXT"}).status, 0) << text;
  // Expand output is compared with this file as compress left it, not with `text`, so the check
  // does not depend on compress keeping its source unchanged.
  return dir.read(name + ".TXT");
}

// Text through compress, then expand, is the identity: titles with and without passwords,
// titles longer than the 79 bytes whose password is shifted, every byte value, no last LF.
TEST(ExpandCommand, GivesBackWhatWasCompressed) {
  // Fixed seed: every run builds the same six random texts, so a failure repeats.
  std::mt19937 random(5);
  std::vector<std::string> texts = {
      "Lamps\r\n~L-1 Desk lamp 49.95\r\nBrass\r\n",
      "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\n",
      "T" + std::string(70, 'x') + " | pw" + std::string(10, 'z') + "\r\n~A b 1\r\n",
      "Tabs\tgo | pw\r\n~A\tb 1\r\nno line end at all",
      "",
  };
  for (int n = 0; n < 6; ++n) {
    // Odd n get the password "pass" in their title, even n none.
    std::string text = "Title " + std::to_string(n) + (n % 2 ? " | pass\r\n" : "\r\n");
    const std::size_t size = 1 + random() % 9000;
    while (text.size() < size) {
      const auto c = static_cast<char>(random() % 256);
      // '~' and tab are kept out of the random bytes, so the only item lines are the ones the next
      // line inserts.
      if (c != '~' && c != '\t') text += c;
      if (random() % 40 == 0) text += "\r\n~X-" + std::to_string(random() % 99) + " Item 1.00\r\n";
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    ScratchDir dir;
    const std::string source = compressed(dir, "CAT", text);
    const RunResult out = ventax(dir, {"--expand", "CAT"}, "pass\nLumen\npw\n");
    // The most specific bar is tested first: the 86-byte title holds "| pwzzzzzzzzzz", which also
    // contains "| pw", so "| pwz" must come before "| pw"; every other text gets "pass".
    const std::string password = text.find("| Lumen") != std::string::npos ? "Lumen\n"
                                 : text.find("| pwz") != std::string::npos ? "pwzzzzzzzzzz\n"
                                 : text.find("| pw") != std::string::npos  ? "pw\n"
                                                                           : "pass\n";
    // The lower-case name with its .vx ending must still find the catalog made from CAT.TXT; the
    // text goes to standard output.
    const RunResult expanded = ventax(dir, {"--expand", "cat.vx"}, password);
    EXPECT_EQ(expanded.status, 0) << text.substr(0, 40);
    EXPECT_EQ(expanded.out, source) << text.substr(0, 40);
    const RunResult to_file = ventax(dir, {"--expand", "CAT.TXT", "--output=BACK.TXT"}, password);
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(dir.read("BACK.TXT"), source);
  }
}

// Each case starts from a new LAMPS catalog whose password is Lumen, beside an OLD.TXT holding
// "earlier".
TEST(ExpandCommand, PasswordsAndFailuresLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::optional<std::string> input;
    std::string out;
    std::string err;
    int status;
  };
  const std::string text = "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\n";
  // The answer is trimmed and compared without regard to case, so "  lUMEN \r\n" is accepted; a
  // wrong or absent answer exits with 3, a missing catalog with 2 and an unwritable output with 6.
  const Case cases[] = {
      {"right, any case, outer blanks", {"--expand", "LAMPS"}, "  lUMEN \r\n", text, "", 0},
      {"wrong", {"--expand", "LAMPS"}, "Lamp\n", "", "\nPassword Failure\n", 3},
      {"no standard input",
       {"--expand", "LAMPS"},
       std::nullopt,
       "",
       "VENTAX: LAMPS.vx: protected by a password, and standard input gave none; give it "
       "there: echo PASSWORD | ventax --expand LAMPS.vx\n",
       3},
      {"wrong, to a file",
       {"--expand", "LAMPS", "--output=OLD.TXT"},
       "x\n",
       "",
       "\nPassword Failure\n",
       3},
      {"missing catalog",
       {"--expand", "NONE"},
       "Lumen\n",
       "",
       "VENTAX: NONE.vx: No such file or directory\n",
       2},
      {"no output directory",
       {"--expand", "LAMPS", "--output=no/such/dir"},
       "Lumen\n",
       "",
       "Can't write no/such/dir: No such file or directory\n",
       6},
      {"an exact output name", {"--expand", "LAMPS", "--output=old.txt"}, "Lumen\n", "", "", 0},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    compressed(dir, "LAMPS", text);
    dir.write("OLD.TXT", "earlier");
    // A failing case must leave exactly these names.
    const auto before = dir.names();
    const RunResult result = ventax(dir, c.arguments, c.input);
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    // Only the exact-output-name case exits 0 with nothing on standard output; it adds old.txt
    // beside OLD.TXT, so the names check is skipped for it.
    if (c.status == 0 && c.out.empty()) {
      // The name given is the name written, whatever files differ from it only in case.
      EXPECT_EQ(dir.read("old.txt"), text) << c.what;
      continue;
    }
    EXPECT_EQ(dir.names(), before) << c.what;
    EXPECT_EQ(dir.read("OLD.TXT"), "earlier") << c.what;
  }
  ScratchDir dir;
  // Without a catalog name, --expand fails with status 1.
  const RunResult nameless = ventax(dir, {"--expand"});
  EXPECT_EQ(nameless.status, 1);
  EXPECT_NE(nameless.err.find("--expand needs"), std::string::npos);
}

}  // namespace
}  // namespace ventax::commands
