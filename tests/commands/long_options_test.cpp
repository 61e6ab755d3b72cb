// --export and --expand as scripts use them: status 0 on success and one status per failure,
// messages on standard error and data alone on standard output, every write checked, and memory
// that stays flat on any catalog, crafted or not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

const std::string settings(724, '\0');
const std::string lamps =
    "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\nBrass\r\n\r\n~L-2 Shade 9.50\r\n";
const std::string lamps_layout_1 =
    "\"L-1\", \"Desk lamp\", \"49.95\", \"Brass\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", "
    "\"\", \"\", \"\", \"\" \r\n"
    "\"L-2\", \"Shade\", \"9.50\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", "
    "\"\", \"\" \r\n";
const std::string lamps_layout_6 =
    "L-1, \"Desk lamp\", \"49.95\", \"Brass\",,,,,,,,,,,,\r\nL-2, \"Shade\", \"9.50\", "
    ",,,,,,,,,,,,\r\n";

// A compressed catalog made by hand: `head`, then `count` bytes 'x' (18 literals, then matches
// that copy the 18 bytes before them), then `tail`. Tiny to store, as large as wanted expanded.
std::string crafted(const std::string& head, std::uint64_t count, const std::string& tail) {
  std::string out;
  std::string group;
  int items = 0;
  unsigned flags = 0;
  unsigned r = 4078;
  auto close_group = [&] {
    out += static_cast<char>(flags);
    out += group;
    group.clear();
    items = 0;
    flags = 0;
  };
  auto literal = [&](char c) {
    flags |= 1u << items;
    group += c;
    r = (r + 1) & 4095;
    if (++items == 8) close_group();
  };
  auto match18 = [&] {
    const unsigned p = (r - 18) & 4095;
    group += static_cast<char>(p & 0xFF);
    group += static_cast<char>(((p >> 4) & 0xF0) | 15);
    r = (r + 18) & 4095;
    if (++items == 8) close_group();
  };
  for (const char c : head) literal(c);
  std::uint64_t left = count;
  for (int k = 0; k < 18 && left > 0; ++k, --left) literal('x');
  for (; left >= 18; left -= 18) match18();
  for (; left > 0; --left) literal('x');
  for (const char c : tail) literal(c);
  if (items > 0) close_group();
  return out;
}

// Runs a shell command line in `dir` (the program is $V); returns its standard output.
std::string shell(const ScratchDir& dir, const std::string& command) {
  std::string out;
  const std::string line = "cd '" + dir.path() + "' && V='" + VENTAX_BINARY + "' && " + command;
  std::FILE* pipe = ::popen(
      ("bash -c \"$(cat <<'END_OF_COMMAND'\n" + line + "\nEND_OF_COMMAND\n)\" 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

struct Lamps : ScratchDir {
  Lamps() {
    write("VENTREL.INI", settings);
    write("LAMPS.TXT", lamps);
    EXPECT_EQ(run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = path()}).status, 0);
  }
  RunResult run(const std::vector<std::string>& arguments,
                std::optional<std::string> input = "Lumen\n") const {
    return run_ventax(arguments, RunOptions{.directory = path(), .input = std::move(input)});
  }
};

TEST(LongOptions, StatusesAndStreamsOfExport) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string out;
    std::string err;
    std::string asc;  // LAMPS.asc afterwards
  };
  const Case cases[] = {
      {"success",
       {"--export", "LAMPS", "--force"},
       "Lumen\n",
       0,
       "",
       "Exported 2 items to LAMPS.asc\n",
       lamps_layout_1},
      {"quiet, to standard output, -o -q",
       {"--export", "lamps.vx", "--quiet", "--output=-", "-o", "-q"},
       "lumen\n",
       0,
       lamps_layout_6,
       "",
       "earlier"},
      {"wrong password",
       {"--export", "LAMPS", "--force"},
       "x\n",
       3,
       "",
       "\nPassword Failure\n",
       "earlier"},
      {"missing catalog",
       {"--export", "NONE"},
       "",
       2,
       "",
       "VENTAX: NONE.vx: No such file or directory\n",
       "earlier"},
      {"no output directory",
       {"--export", "LAMPS", "--output=no/dir/x.asc"},
       "Lumen\n",
       6,
       "",
       "Can't write no/dir/x.asc: No such file or directory\n",
       "earlier"},
      {"no name",
       {"--export"},
       "",
       1,
       "",
       "VENTAX: --export needs the name of a compressed catalog\n"
       "Try 'ventax --help' for more information.\n",
       "earlier"},
  };
  for (const Case& c : cases) {
    Lamps dir;
    dir.write("LAMPS.asc", "earlier");
    const RunResult result = dir.run(c.arguments, c.input);
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
    EXPECT_EQ(dir.read("LAMPS.asc"), c.asc) << c.what;
  }
  // -e keeps the original's ends: "Done!" on standard output, status 1.
  Lamps dir;
  const RunResult classic = dir.run({"-e", "LAMPS"});
  EXPECT_EQ(classic.status, 1);
  EXPECT_EQ(classic.out, "\nDone!\n");
  EXPECT_EQ(dir.read("LAMPS.asc"), lamps_layout_1);
}

// Standard output that can't take the data (a full device, a pipe closed early) is a failure
// with the write-fault status; a script with `set -e` gets through a whole round.
TEST(LongOptions, WritesToStandardOutputAreChecked) {
  Lamps dir;
  dir.write("big.vx", crafted("Big\r\n~B-1 Big 1\r\n", 4 << 20, "\r\n"));
  EXPECT_EQ(shell(dir, "echo Lumen | $V --expand LAMPS >/dev/full; echo status $?"),
            "Can't write standard output: No space left on device\nstatus 6\n");
  EXPECT_EQ(shell(dir, "echo Lumen | $V --export LAMPS --output=- >/dev/full; echo status $?"),
            "Can't write standard output: No space left on device\nstatus 6\n");
  for (const char* text : {"--help", "--version"}) {
    EXPECT_EQ(shell(dir, std::string("$V ") + text + " >/dev/full; echo status $?"),
              "Can't write standard output: No space left on device\nstatus 6\n");
  }
  dir.write("BAD.TXT", "Bad\r\nno heading\r\n");
  EXPECT_EQ(shell(dir, "$V --check BAD.TXT >/dev/full; echo status $?"),
            "Can't write standard output: No space left on device\nstatus 6\n");
  EXPECT_EQ(shell(dir,
                  "$V --expand big </dev/null | head -c 10 >/dev/null; "
                  "echo status ${PIPESTATUS[0]}"),
            "Can't write standard output: Broken pipe\nstatus 6\n");
  EXPECT_EQ(shell(dir,
                  "$V --export big -a --csv --output=- --quiet | head -c 10 >/dev/null; "
                  "echo status ${PIPESTATUS[0]}"),
            "Can't write standard output: Broken pipe\nstatus 6\n");
  EXPECT_EQ(shell(dir,
                  "set -e; echo Lumen | $V --export LAMPS --csv --quiet; "
                  "echo Lumen | $V --expand LAMPS --output=back.txt --quiet; "
                  "cmp back.txt LAMPS.TXT; echo round done"),
            "round done\n");
}

// --expand gives the stored bytes back, or UTF-8 when asked; a character the encoding lacks is
// reported with its line.
TEST(LongOptions, ExpandInAnEncoding) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("CAFE.TXT", "Caf\x82\r\n~C-1 Cr\x8Ame 2.50\r\n\xB0\xB1\r\n");
  ASSERT_EQ(run_ventax({"-c", "CAFE.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
  struct Case {
    std::string encoding;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"", 0, "Caf\x82\r\n~C-1 Cr\x8Ame 2.50\r\n\xB0\xB1\r\n", ""},
      {"--encoding=cp437", 0, "Caf\x82\r\n~C-1 Cr\x8Ame 2.50\r\n\xB0\xB1\r\n", ""},
      {"--encoding=UTF-8", 0,
       "Caf\xC3\xA9\r\n~C-1 Cr\xC3\xA8me 2.50\r\n\xE2\x96\x91\xE2\x96\x92\r\n", ""},
      {"--encoding=latin1", 12, "",
       "Can't write standard output: line 3 of CAFE.vx holds \"\xE2\x96\x91\" (U+2591), which "
       "latin1 has no form for\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--expand", "CAFE"};
    if (!c.encoding.empty()) arguments.push_back(c.encoding);
    const RunResult result = run_ventax(arguments, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.status, c.status) << c.encoding;
    EXPECT_EQ(result.out, c.out) << c.encoding;
    EXPECT_EQ(result.err, c.err) << c.encoding;
  }
}

// A catalog text written in UTF-8, password included, comes back whole through -c and
// --expand --encoding=utf-8, its password given in UTF-8 as a script sends it; the same password
// in code page 437 bytes opens it too.
TEST(LongOptions, Utf8TextComesBackWholeAndItsPasswordOpensIt) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  const std::string text =
      "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\xC3\xA9 | p\xC3\xA4ssw\xC3\xB6rd\r\n"
      "~A1 Cr\xC3\xA8me 4.50\r\n\xC2\xA3 and \xC2\xBD cup\r\n";
  dir.write("DESSERT.TXT", text);
  ASSERT_EQ(run_ventax({"-c", "DESSERT.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
  for (const std::string password : {"p\xC3\xA4ssw\xC3\xB6rd\n", "p\x84ssw\x94rd\n"}) {
    const RunResult result = run_ventax({"--expand", "DESSERT", "--encoding=utf-8"},
                                        RunOptions{.directory = dir.path(), .input = password});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, text);
  }
  const RunResult wrong = run_ventax({"--expand", "DESSERT"},
                                     RunOptions{.directory = dir.path(), .input = "passwort\n"});
  EXPECT_EQ(wrong.status, 3);
  EXPECT_EQ(wrong.out, "");
}

// Runs the program with its data segment held to `limit` bytes, standard output thrown away.
int run_in_limited_memory(const ScratchDir& dir, const std::vector<std::string>& arguments,
                          rlim_t limit) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    const int null_device = ::open("/dev/null", O_RDWR);
    ::dup2(null_device, 0);
    ::dup2(null_device, 1);
    ::dup2(null_device, 2);
    ::setsid();
    ::unsetenv("TERM");
    rlimit tight{limit, limit};
    ::setrlimit(RLIMIT_DATA, &tight);
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    std::string program = VENTAX_BINARY;
    argv.push_back(program.data());
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A description line of 300 MB, and a crafted catalog that expands to one title line of 150 MB,
// pass through export and --expand with 16 MB of data.
TEST(LongOptions, MemoryStaysFlatOnLinesOfAnyLength) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory does not fit a data limit";
#endif
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("manual.vx", crafted("Manual\r\n~M-1 Long 1\r\n", 300u << 20, "\r\n~M-2 After 2\r\n"));
  dir.write("bomb.vx", crafted("", 150u << 20, ""));
  constexpr rlim_t limit = 16u << 20;
  for (const char* name : {"manual", "bomb"}) {
    EXPECT_EQ(run_in_limited_memory(dir, {"--expand", name}, limit), 0) << name;
    EXPECT_EQ(run_in_limited_memory(dir, {"--export", name, "--output=-"}, limit), 0) << name;
    EXPECT_EQ(run_in_limited_memory(dir, {"--export", name, "--csv", "-a", "--output=-"}, limit), 0)
        << name;
  }
  // The crafted catalog is what it claims to be.
  ScratchDir small;
  small.write("small.vx", crafted("T\r\n~A 1\r\n", 40, "\r\n"));
  EXPECT_EQ(run_ventax({"--expand", "small"}, RunOptions{.directory = small.path()}).out,
            "T\r\n~A 1\r\n" + std::string(40, 'x') + "\r\n");
}

}  // namespace
}  // namespace ventax::commands
