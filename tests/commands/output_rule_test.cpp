// The one rule for every command that writes: an output that leads, through links or by a name
// in another case, to one of the run's inputs, to the settings file or to a menu file is refused
// before anything is written, in every command and form alike; and a CSV, JSON, classic or text
// output never takes the name of a catalog, a menu file or the settings file, --force or not, nor
// does one of these lead to a name kept for another of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunResult;
using testing::ScratchDir;

const std::string catalog = "Lamps\r\n~A-1 Brass lamp 12.95\r\nTall\r\n";

// Every entry of the directory: a file's bytes, a link's target.
std::map<std::string, std::string> entries(const ScratchDir& dir) {
  std::map<std::string, std::string> found;
  for (const std::string& name : dir.names()) {
    char target[4096];
    const ssize_t length = ::readlink(dir.file(name).c_str(), target, sizeof target);
    found[name] = length >= 0 ? "-> " + std::string(target, static_cast<std::size_t>(length))
                              : dir.read(name);
  }
  return found;
}

// A settings file, PLAIN.vx compressed from PLAIN.TXT (so ventrel.tl names it), two catalog
// texts and a delimited file.
void fixture(const ScratchDir& dir) {
  dir.write("VENTREL.INI", std::string(724, 'S'));
  dir.write("PLAIN.TXT", "Plain\r\n~P-1 Lamp 1.00\r\n");
  ASSERT_EQ(run_ventax({"-c", "PLAIN.TXT"}, {.directory = dir.path()}).status, 0);
  dir.write("A.TXT", catalog);
  dir.write("B.TXT", catalog);
  dir.write("B.vx", "an older catalog");
  dir.write("data.csv", "D-1,Desk,2.00\r\n");
}

TEST(OutputRule, AnOutputLeadingToAnInputOrASharedFileIsRefusedAlike) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, target (replacing a file)
    std::vector<std::string> arguments;
    std::string said;  // standard output and standard error, in that order
    int status;
    std::set<std::string> changed = {};  // entries the run may write: every other stays
  };
  const std::string nothing = "; nothing written\n";
  const Case cases[] = {
      {"-c, the catalog a link to its source",
       {{"A.vx", "A.TXT"}},
       {"-c", "A.TXT"},
       "VENTAX: A.vx: the output is the input A.TXT itself" + nothing,
       1},
      {"--compress, the same",
       {{"A.vx", "A.TXT"}},
       {"--compress", "A.TXT"},
       "VENTAX: A.vx: the output is the input A.TXT itself" + nothing,
       1},
      {"--compress, the catalog a link to the settings file",
       {{"A.vx", "VENTREL.INI"}},
       {"--compress", "A.TXT"},
       "VENTAX: A.vx: the output is the settings file VENTREL.INI" + nothing,
       1},
      {"-c, the catalog a dangling link to the menu file's name in capitals",
       {{"A.vx", "VENTREL.TL"}},
       {"-c", "A.TXT"},
       "VENTAX: A.vx: the output is the menu file ventrel.tl" + nothing,
       1},
      {"-c, the menu file a link to the source",
       {{"ventrel.tl", "A.TXT"}},
       {"-c", "A.TXT"},
       "VENTAX: ventrel.tl: the output is the input A.TXT itself" + nothing,
       1},
      {"--compress of two, the first catalog a link to the second source: that one still done",
       {{"A.vx", "B.TXT"}},
       {"--compress", "--quiet", "A.TXT", "B.TXT"},
       "VENTAX: A.vx: the output is the input B.TXT itself" + nothing,
       1,
       {"B.vx", "ventrel.tl"}},
      {"-sa, the settings file a link to the menu file",
       {{"VENTREL.INI", "ventrel.tl"}},
       {"-sa"},
       "VENTAX: VENTREL.INI: the output is the menu file ventrel.tl" + nothing +
           "\nCan't open .ini file",
       4},
      {"-c, the menu file a link to another catalog",
       {{"ventrel.tl", "B.vx"}},
       {"-c", "A.TXT"},
       "VENTAX: ventrel.tl: named like a compressed catalog, which this output is not" + nothing,
       1},
      {"-sa, the settings file a link to a catalog",
       {{"VENTREL.INI", "B.vx"}},
       {"-sa"},
       "VENTAX: VENTREL.INI: named like a compressed catalog, which this output is not" + nothing +
           "\nCan't open .ini file",
       4},
      {"-e, its NAME.asc a link to the settings file",
       {{"PLAIN.asc", "VENTREL.INI"}},
       {"-e", "PLAIN", "-o"},
       "VENTAX: PLAIN.asc: the output is the settings file VENTREL.INI" + nothing,
       1},
      {"--import, its NAME.txt a link to the menu file",
       {{"data.txt", "ventrel.tl"}},
       {"--import", "data.csv", "--marks=N,D,P", "--title=Desks", "--force"},
       "VENTAX: data.txt: the output is the menu file ventrel.tl" + nothing,
       1},
      {"--import --compress, the catalog a link to the import's input",
       {{"data.vx", "data.csv"}},
       {"--import", "data.csv", "--marks=N,D,P", "--title=Desks", "--compress"},
       "VENTAX: data.vx: the output is the input data.csv itself" + nothing,
       1,
       {"data.txt"}},
      {"--export, a CSV named like a catalog",
       {},
       {"--export", "PLAIN", "--csv", "--output=b.VX", "--force"},
       "VENTAX: b.VX: named like a compressed catalog, which this output is not" + nothing,
       1},
      {"--export, a CSV that leads to another catalog",
       {{"out.csv", "B.vx"}},
       {"--export", "PLAIN", "--csv", "--output=out.csv", "--force"},
       "VENTAX: out.csv: named like a compressed catalog, which this output is not" + nothing,
       1},
      {"--export, JSON Lines named like a menu file",
       {},
       {"--export", "PLAIN", "--json", "--output=orders.Fm"},
       "VENTAX: orders.Fm: named like a menu file, which this output is not" + nothing,
       1},
      {"--export, a classic layout named like a menu file",
       {},
       {"--export", "PLAIN", "-o", "--output=x.tl", "--force"},
       "VENTAX: x.tl: named like a menu file, which this output is not" + nothing,
       1},
      {"--expand, text named like the settings file",
       {},
       {"--expand", "PLAIN", "--output=Ventrel.Ini"},
       "VENTAX: Ventrel.Ini: named like the settings file, which this output is not" + nothing,
       1},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(fixture(dir));
    for (const auto& [name, target] : c.links) {
      ::unlink(dir.file(name).c_str());
      ASSERT_EQ(::symlink(target.c_str(), dir.file(name).c_str()), 0) << c.what;
    }
    const auto before = entries(dir);
    const RunResult result = run_ventax(c.arguments, {.directory = dir.path()});
    EXPECT_EQ(result.out + result.err, c.said) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    auto after = entries(dir);
    for (const std::string& name : c.changed) {
      EXPECT_TRUE(after.count(name)) << c.what << ": " << name;
      after.erase(name);
    }
    auto kept = before;
    for (const std::string& name : c.changed) kept.erase(name);
    EXPECT_EQ(after, kept) << c.what;
  }
}

// A link NAME.vx to another compressed catalog is written through, as it always was.
TEST(OutputRule, ACatalogLinkedToAnotherCatalogIsWrittenThrough) {
  ScratchDir plain;
  plain.write("A.TXT", catalog);
  ASSERT_EQ(run_ventax({"-c", "A.TXT"}, {.directory = plain.path()}).status, 0);
  ScratchDir dir;
  ASSERT_NO_FATAL_FAILURE(fixture(dir));
  ASSERT_EQ(::symlink("B.vx", dir.file("A.vx").c_str()), 0);
  const RunResult result =
      run_ventax({"--compress", "--quiet", "A.TXT"}, {.directory = dir.path()});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("B.vx"), plain.read("A.vx"));
  EXPECT_EQ(dir.read("A.TXT"), catalog);
  EXPECT_EQ(dir.read("ventrel.tl"), "Lamps | A.vx\r\nPlain | PLAIN.vx\r\n");
}

}  // namespace
}  // namespace ventax::commands
