// The command line through the built program: messages, exit statuses and the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "shell/command_line.h"
#include "support/run_binary.h"
#include "support/sample_settings.h"
#include "support/scratch_dir.h"

namespace ventax::shell {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::ScratchDir;

// Expected help screen for the single-letter forms -h, -? and /H. It is compared whole against
// standard output, so any change to the program's screen text must be made here too, byte for byte
// and blank line for blank line.
const std::string usage_text =
    "\n               VENTRELLO-SHOWKIT COMPANION HELP:\n"
    "\n             Useage:  VENTAX [-flag(s)] [filename]\n\n"
    "-c  Compress an ascii text file to be readable by VENTRELLO-SHOWKIT\n"
    "-e  Export a catalog file to ascii delimited form*\n"
    "-i  Import an ascii delimited file to a text file*\n"
    "-h  Get this help screen\n"
    "-o  Import/Export no quotation marks on Order Numbers\n"
    "-p  Import/Export no quotation marks on Prices\n"
    "-t# Number of spaces in a tab.  Used with -c flag (default 8)\n\n"
    "(*Must also specify an ascii file name)\n"
    "NOTES:     Flags may be upper or lower case\n"
    "           Flags may be preceded by - or /\n"
    "           Flags and filename may be in any order\n";

// Expected notice when the working directory holds no settings file. It starts with a newline, and
// the missing-settings test expects it before any flag's own message.
const std::string missing_settings =
    "\nCan't find VENTREL files.  \nVENTREL.INI is looked for in the current directory; the "
    "defaults are used.\n";

// A settings file whose every byte is distinct from its neighbours, so that any stray write
// shows; the words the flags change start as 0x5A5A.
std::string sample_settings() {
  // Eight words at offsets 24 to 40 are set to 0x5A5A; offset 34 is skipped and keeps its
  // patterned bytes. Each flag case can therefore expect either 0x5A5A or its own value at a flag
  // word. Since every case compares the whole file, a write to 34 would fail.
  return ventax::testing::with_words(ventax::testing::patterned_settings(), {{24, 0x5A5A},
                                                                             {26, 0x5A5A},
                                                                             {28, 0x5A5A},
                                                                             {30, 0x5A5A},
                                                                             {32, 0x5A5A},
                                                                             {36, 0x5A5A},
                                                                             {38, 0x5A5A},
                                                                             {40, 0x5A5A}});
}

// Applies each offset and value pair in turn through the single-pair form of the support helper.
// An empty map, as in the usage rows, returns the bytes unchanged; {{24, 1}, {28, 1}} yields the
// sample with those two words set.
std::string with_words(std::string bytes, const std::map<std::size_t, int>& words) {
  for (auto [offset, value] : words) bytes = ventax::testing::with_words(bytes, {{offset, value}});
  return bytes;
}

// The settings file gets a second name before the run: a file written anew has one name only.
bool written_anew(const std::string& path) {
  // Zero-initialized, and read only when stat succeeds, because the && stops at a failed call.
  struct stat status {};
  // A failed stat counts as not written anew. The test links OLD.INI to the old file before the
  // run, so a link count of one means the program put a new file in its place. A file left alone,
  // or written in place, still has a count of two.
  return ::stat(path.c_str(), &status) == 0 && status.st_nlink == 1;
}

// One row of the flag table: the arguments, the exact standard output, the words that must differ
// from the sample afterwards, and whether the file must have been replaced.
struct FlagCase {
  std::vector<std::string> arguments;
  std::string out;
  std::map<std::size_t, int> words;  // settings words expected to change
  bool written;                      // the settings file was written anew
};

TEST(CommandLine, SettingsFlagsPrintTheirMessageAndWriteOnlyTheirWord) {
  // Rows mix - and /, both letter cases, and a trailing character after a known flag (-sAx). -*a
  // takes a decimal code, and a space before it is accepted; -*s takes a literal byte. -*s with
  // byte 0x9C stores 0xFF9C, which is the byte read as a signed char (-100) widened to 16 bits,
  // while -*a156 stores 156. With -h, an unknown letter after s, n, m or * still rewrites the file
  // with unchanged bytes; -dx, a bare -h and -x do not.
  const FlagCase cases[] = {
      {{"-sa"}, "Set to tax ALL states\n", {{28, 1}}, true},
      {{"/SA"}, "Set to tax ALL states\n", {{28, 1}}, true},
      {{"-sAx"}, "Set to tax ALL states\n", {{28, 1}}, true},
      {{"-so"}, "Set to tax ONE state\n", {{28, 0}}, true},
      {{"-nu"}, "Set for US Style Address\n", {{24, 1}}, true},
      {{"-NE"}, "Set for European/Canadian Style Address\n", {{24, 2}}, true},
      {{"-mb"}, "Set to tax Merchandise AND S&H.\n", {{30, 1}}, true},
      {{"-mo"}, "Set to tax Merchandise ONLY.\n", {{30, 0}}, true},
      {{"-*a156"}, "Currency Character is: \x9C\n", {{32, 156}}, true},
      {{"-*a 36"}, "Currency Character is: $\n", {{32, 36}}, true},
      {{"-*a255"}, "Currency Character is: \xFF\n", {{32, 255}}, true},
      {{"-*s$"}, "Currency Character is: $\n", {{32, 36}}, true},
      {{"-*s\x9C"}, "Currency Character is: \x9C\n", {{32, 0xFF9C}}, true},
      {{"-ds."}, "", {{40, '.'}}, true},
      {{"-h+"}, "Help Bar On.\n", {{26, 1}}, true},
      {{"-h-"}, "Help Bar Off.\n", {{26, 0}}, true},
      {{"-nu", "-sa"},
       "Set for US Style Address\nSet to tax ALL states\n",
       {{24, 1}, {28, 1}},
       true},
      {{"-c", "CATS.TXT", "-sa"}, "Set to tax ALL states\n", {{28, 1}}, true},
      {{"-sx", "-h"}, usage_text, {}, true},
      {{"-nz", "-h"}, usage_text, {}, true},
      {{"-mz", "-h"}, usage_text, {}, true},
      {{"-*z", "-h"}, usage_text, {}, true},
      {{"-dx", "-h"}, usage_text, {}, false},
      {{"-h"}, usage_text, {}, false},
      {{"-?"}, usage_text, {}, false},
      {{"/Hx"}, usage_text, {}, false},
      {{"-x", "-h"}, usage_text, {}, false},
  };
  // Each row gets its own directory and a fresh sample, so one row's write cannot reach the next.
  for (const FlagCase& c : cases) {
    ScratchDir dir;
    dir.write("VENTREL.INI", sample_settings());
    // CATS.TXT gives the -c row a file to name. The names check below shows that row makes no
    // compressed file, only the settings change.
    dir.write("CATS.TXT", "Lamps\r\n");
    ::link(dir.file("VENTREL.INI").c_str(), dir.file("OLD.INI").c_str());
    // The program runs inside the scratch directory, where it looks for its settings file.
    auto result = run_ventax(c.arguments, RunOptions{.directory = dir.path()});
    // The printed argument list labels every failure so the failing row can be found.
    std::string label = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.out, c.out) << label;
    EXPECT_EQ(result.status, 0) << label;
    // A whole-file comparison, so a write to any word but the row's own shows against the
    // patterned sample.
    EXPECT_EQ(dir.read("VENTREL.INI"), with_words(sample_settings(), c.words)) << label;
    EXPECT_EQ(written_anew(dir.file("VENTREL.INI")), c.written) << label;
    // Besides the two files written above, only the OLD.INI link may exist, so no temporary or
    // backup file may be left behind.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"CATS.TXT", "OLD.INI", "VENTREL.INI"}))
        << label;
  }
}

// A settings flag without its character, or with a code no character has, is refused before any
// flag on the line changes the settings file.
TEST(CommandLine, SettingsFlagsWithAMissingOrOutOfRangeValueChangeNothing) {
  // Refusals quote the argument as given. For -*a256, standard error is the program prefix, then
  // '-*a256' needs a character code from 1 to 255, then the --help hint line.
  const std::string no_character = "' needs a character after it\n";
  const std::string no_code = "' needs a character code from 1 to 255\n";
  // Rows cover a missing value, codes above 255, zero, a negative code, a non-digit after the
  // space, and a bad flag before or after a good one. In the -sa -ds row the -sa is not applied
  // either, so the whole line is checked before anything is written.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-ds"}, "-ds" + no_character},        {{"-*S"}, "-*S" + no_character},
      {{"-sa", "-ds"}, "-ds" + no_character}, {{"-*a"}, "-*a" + no_code},
      {{"-*a99999"}, "-*a99999" + no_code},   {{"-*a256"}, "-*a256" + no_code},
      {{"-*a0"}, "-*a0" + no_code},           {{"-*a-36"}, "-*a-36" + no_code},
      {{"-*a x"}, "-*a x" + no_code},         {{"-*a", "-nu"}, "-*a" + no_code},
      {{"/*A300"}, "/*A300" + no_code},
  };
  for (const auto& [arguments, why] : cases) {
    const std::string label = ::testing::PrintToString(arguments);
    ScratchDir dir;
    dir.write("VENTREL.INI", sample_settings());
    auto result = run_ventax(arguments, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.out, "") << label;
    EXPECT_EQ(result.err, "VENTAX: '" + why + "Try 'ventax --help' for more information.\n")
        << label;
    // A refused line exits with status 1 and prints nothing on standard output.
    EXPECT_EQ(result.status, 1) << label;
    // The file keeps every sample byte and no other file appears, so a refusal writes nothing at
    // all.
    EXPECT_EQ(dir.read("VENTREL.INI"), sample_settings()) << label;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"VENTREL.INI"}) << label;
  }
}

// A newcomer's first run: the message, then readable defaults, which a settings flag writes.
TEST(CommandLine, MissingSettingsFileIsReportedAndTheRunGoesOnWithDefaults) {
  // The directory starts empty, with no settings file under any spelling.
  ScratchDir dir;
  auto result = run_ventax({"-mb"}, RunOptions{.directory = dir.path()});
  // The order is fixed: the missing-file notice, then the flag's message, then the notice that the
  // file was created under the lowercase name.
  EXPECT_EQ(result.out, missing_settings +
                            "Set to tax Merchandise AND S&H.\n"
                            "Created ventrel.ini in the current directory.\n");
  EXPECT_EQ(result.status, 0);
  // Main 7 on 1, help 0 on 3, highlight 6 bright on 0; US address, help bar off, one state,
  // merchandise and S&H (the flag), '$', 1-15-1992 with '/'.
  const std::string defaults = with_words(std::string(724, '\0'), {{0, 7},
                                                                   {2, 1},
                                                                   {4, 0},
                                                                   {6, 0},
                                                                   {8, 3},
                                                                   {10, 0},
                                                                   {12, 6},
                                                                   {14, 0},
                                                                   {16, 8},
                                                                   {24, 1},
                                                                   {26, 0},
                                                                   {28, 0},
                                                                   {30, 1},
                                                                   {32, '$'},
                                                                   {36, 1},
                                                                   {38, 1},
                                                                   {40, '/'}});
  // Read back under the lowercase name the program printed.
  EXPECT_EQ(dir.read("ventrel.ini"), defaults);
}

// --help and --version answer at once on standard output, before the settings file is read and
// whatever else the command line holds; an unknown long option is refused.
TEST(CommandLine, LongOptions) {
  // out_start is only a prefix of standard output; the help text itself is checked in full below.
  struct Case {
    std::vector<std::string> arguments;
    std::string out_start;
    std::string err;
    int status;
  };
  // A settings flag or -c before a long option changes nothing: the directory must hold only
  // CATS.TXT afterwards. So no settings file or compressed file is made, and an unknown long
  // option exits 1 with its message on standard error.
  const Case cases[] = {
      {{"--help"}, "Usage: ventax [-flag(s)] [filename]\n", "", 0},
      {{"-nu", "--help"}, "Usage: ventax", "", 0},
      {{"--version"}, "ventax " VENTAX_TEST_VERSION "\n", "", 0},
      {{"-c", "CATS.TXT", "--version"}, "ventax ", "", 0},
      {{"--frobnicate"},
       "",
       "VENTAX: unrecognized option '--frobnicate'\nTry 'ventax --help' for more information.\n",
       1},
  };
  for (const Case& c : cases) {
    const std::string label = ::testing::PrintToString(c.arguments);
    ScratchDir dir;
    dir.write("CATS.TXT", "Lamps\r\n");
    auto result = run_ventax(c.arguments, RunOptions{.directory = dir.path()});
    EXPECT_TRUE(result.out.starts_with(c.out_start)) << label << "\n" << result.out;
    EXPECT_EQ(result.err, c.err) << label;
    EXPECT_EQ(result.status, c.status) << label;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"CATS.TXT"}) << label;
    EXPECT_EQ(dir.read("CATS.TXT"), "Lamps\r\n") << label;
  }
  // Every flag and long option has its line, in its group, and no line is wider than 80.
  auto help = run_ventax({"--help"}, RunOptions{});
  EXPECT_NE(help.out.find("man ventax"), std::string::npos);
  // at carries each match forward, so every entry must appear after the one before. That fixes
  // both the order of the groups and the order of lines within each group.
  std::size_t at = 0;
  // "  --compress " is listed twice. The first search matches the "  --compress FILE..." line; the
  // second must match after "  --password=", so the help needs a second line starting with that
  // option.
  for (const char* entry : {"\nCommands",
                            "  -c FILE",
                            "  -e NAME",
                            "  -i FILE",
                            "  -t#",
                            "  -h, -?",
                            "\nExport layout",
                            "  -o ",
                            "  -p ",
                            "  -q ",
                            "  -a ",
                            "\nSettings",
                            "  -sa, -so",
                            "  -mb, -mo",
                            "  -nu, -ne",
                            "  -*aN, -*sC",
                            "  -df ",
                            "  -dsC",
                            "  -h+, -h-",
                            "  -hb",
                            "\nLong options",
                            "  --compress FILE...",
                            "  --import FILE",
                            "  --marks=",
                            "  --title=",
                            "  --password=",
                            "  --compress ",
                            "  --csv",
                            "  --header",
                            "  --no-header",
                            "  --encoding=",
                            "  --delimiter=",
                            "  --wrap",
                            "  --strict",
                            "  --json",
                            "  --price=text|number",
                            "  --force",
                            "  --export NAME",
                            "  --expand NAME",
                            "  --output=FILE",
                            "  --check FILE...",
                            "  --quiet",
                            "  --no-mouse",
                            "  --  ",
                            "  --help",
                            "  --version"}) {
    at = help.out.find(entry, at);
    // ASSERT stops at the first missing entry; going on from npos would make every later find fail
    // too.
    ASSERT_NE(at, std::string::npos) << entry;
  }
  std::istringstream lines(help.out);
  // getline drops the newline, so each line is measured in bytes without it.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// A settings file that exists but can't be read (mode 000, run as an unprivileged user) is
// reported as such and is never overwritten by a settings flag.
TEST(CommandLine, AnUnreadableSettingsFileIsReportedAndNeverOverwritten) {
  // Only root can start the program as another user through drop_privileges, and a mode-000 file
  // is still readable by root. Without root the case cannot be staged.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  ScratchDir dir;
  dir.write("VENTREL.INI", sample_settings());
  ::chmod(dir.file("VENTREL.INI").c_str(), 0);
  ::chmod(dir.path().c_str(), 0777);
  auto result = run_ventax({"-nu"}, RunOptions{.directory = dir.path(), .drop_privileges = true});
  // The read error comes first. The write for -nu then ends with the .ini message, which has no
  // trailing newline, and exit status 4.
  EXPECT_EQ(result.out, "Can't read VENTREL.INI: Permission denied\n\nCan't open .ini file");
  EXPECT_EQ(result.status, 4);
  EXPECT_EQ(dir.read("VENTREL.INI"), sample_settings());
  EXPECT_EQ(dir.names(), std::vector<std::string>{"VENTREL.INI"});
}

TEST(CommandLine, SettingsFileIsFoundInAnyCaseAndLongFilesAreCutTo724Bytes) {
  ScratchDir dir;
  // A lowercase name and four extra bytes. The run must find this file, write only the first part
  // back without the tail, and create no uppercase twin.
  dir.write("ventrel.ini", sample_settings() + "tail");
  auto result = run_ventax({"-h+"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(result.out, "Help Bar On.\n");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"ventrel.ini"});
  EXPECT_EQ(dir.read("ventrel.ini"), with_words(sample_settings(), {{26, 1}}));
}

TEST(CommandLine, ShortSettingsFileFillsTheStartOfAZeroRecord) {
  ScratchDir dir;
  // Only three bytes: the word at 0 reads as 7 and byte 2 as 1. The rest of the record stays zero
  // before -nu sets word 24.
  dir.write("VENTREL.INI", std::string("\x07\x00\x01", 3));
  auto result = run_ventax({"-nu"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  std::string expected(724, '\0');
  expected[0] = 7;
  expected[2] = 1;
  EXPECT_EQ(dir.read("VENTREL.INI"), with_words(expected, {{24, 1}}));
}

// A flag claims no change it could not make: its message comes only after the file is written.
TEST(CommandLine, UnwritableSettingsFileTakesErrorExitFour) {
  // Flags from three different groups, including a -*s form, must all fail the same way.
  for (const char* flag : {"-sa", "-*s$", "-h+"}) {
    ScratchDir dir;
    dir.write("VENTREL.INI", sample_settings());
    ::chmod(dir.path().c_str(), 0555);
    auto result = run_ventax({flag}, RunOptions{.directory = dir.path(), .drop_privileges = true});
    ::chmod(dir.path().c_str(), 0755);
    // Root can ignore the directory mode, so a clean exit under root means the fault was never
    // staged.
    if (result.status == 0 && ::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    // Only the .ini message is printed; the flag's own message is withheld because the write
    // failed.
    EXPECT_EQ(result.out, "\nCan't open .ini file") << flag;
    EXPECT_EQ(result.status, 4) << flag;
    EXPECT_EQ(dir.read("VENTREL.INI"), sample_settings()) << flag;
  }
}

// A lone '-' among the original flags is a flag the table lacks, which does nothing: it is no
// file name, so the file named is compressed.
TEST(CommandLine, ALoneDashIsAFlagThatDoesNothing) {
  // The dash comes after and then before the -c pair, so in neither position may it be taken as
  // the file name.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-c", "CATS.TXT", "-"}, {"-", "-c", "CATS.TXT"}}) {
    ScratchDir dir;
    dir.write("VENTREL.INI", sample_settings());
    // A title line and an item line give the compress step something to convert.
    dir.write("CATS.TXT", "Lamps\r\nA-1 Brass lamp 9.95\r\n");
    auto result = run_ventax(arguments, RunOptions{.directory = dir.path()});
    const std::string label = ::testing::PrintToString(arguments);
    EXPECT_EQ(result.status, 0) << label << result.out;
    // No "Can't find" notice shows that the settings file was found and read.
    EXPECT_EQ(result.out.find("Can't find"), std::string::npos) << label << result.out;
    // Compressing leaves CATS.vx and the menu file ventrel.tl beside the source.
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"CATS.TXT", "CATS.vx", "VENTREL.INI", "ventrel.tl"}))
        << label;
  }
}

TEST(CommandLine, CompressFlagWithoutFileNamePrintsUsageAndGoesOn) {
  ScratchDir dir;
  dir.write("VENTREL.INI", sample_settings());
  auto result = run_ventax({"-c"}, RunOptions{.directory = dir.path()});
  // Only a prefix is checked, since the run goes on after the usage text.
  EXPECT_EQ(result.out.substr(0, usage_text.size()), usage_text);
}

TEST(CommandLine, ExportAndImportWithoutFileNamePrintUsageAndGoOnToTheMenu) {
  for (const char* flag : {"-e", "/I"}) {
    ScratchDir dir;
    dir.write("VENTREL.INI", sample_settings());
    auto result = run_ventax({flag}, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.out, usage_text) << flag;
    // The test run has no TERM, so after the usage text the menu refuses to start and the run
    // exits 1.
    EXPECT_EQ(result.status, 1) << flag << ": the menu needs a terminal";
    EXPECT_EQ(result.err, "VENTAX: TERM is not set; the screens need a terminal\n") << flag;
  }
}

}  // namespace
}  // namespace ventax::shell

namespace ventax::shell {
namespace {

// Standard output holds data alone: only --check's list of problems, the answers of --help,
// --version and --completion, and the original faces (the menu, the original flags) speak
// there; every other long form says everything, an error exit's message included, on standard
// error.
TEST(CommandFaces, OnlyDataAndTheOriginalFlagsUseStandardOutput) {
  // Each row pairs arguments with the stream its first command must speak on. The empty list is
  // the menu, and -c and -e are the single-letter forms, which use standard output like --check
  // and --help.
  const std::pair<std::vector<std::string>, std::ostream*> cases[] = {
      {{}, &std::cout},
      {{"-c", "a.txt"}, &std::cout},
      {{"-e", "cat"}, &std::cout},
      {{"--check", "a.txt"}, &std::cout},
      {{"--help"}, &std::cout},
      {{"--compress", "a.txt"}, &std::cerr},
      {{"--export", "cat"}, &std::cerr},
      {{"--expand", "cat"}, &std::cerr},
      {{"--import", "a.csv"}, &std::cerr},
  };
  files::DiskFileSystem file_system;
  for (const auto& [arguments, stream] : cases) {
    const CommandLine line = read_command_line(file_system, arguments);
    // The message after << is evaluated only when the assertion fails, which is exactly when
    // usage_error holds a value.
    ASSERT_FALSE(line.usage_error) << *line.usage_error;
    const OptionEntry& command = first_command(line.options);
    // Stream addresses are compared, since the expected values are the standard stream objects
    // themselves.
    EXPECT_EQ(&command.speaks(line.options).console_stream(), stream)
        << ::testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace ventax::shell
