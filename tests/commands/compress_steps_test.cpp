// The compress command's failures between its steps, in process over a file system that fails
// where it is told to: the exact console lines of both forms, how the program ends, and the
// files left behind.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "commands/compress_command.h"
#include "program/console.h"
#include "program/program_exit.h"
#include "shell/test_app.h"
#include "support/faulty_file_system.h"

namespace ventax::commands {
namespace {

using shell::testing::ending_of;
using shell::testing::InScratchDir;
using testing::Fault;
using testing::FaultAt;
using testing::FaultyFileSystem;

const std::string source = "Lamps | pw\r\n~A-1 Brass lamp 12.95\r\nTall\tand bright\r\n";
const std::string expanded = "Lamps | pw\r\n~A-1 Brass lamp 12.95\r\nTall    and bright\r\n";
const std::string menu = "Old | OLD.vx\r\n";
const std::string lines_before_encoding =
    "Checking file and expanding tabs.\nLooking for security code.\nEncrypting security code.\n";

// The compressed catalog can't be made or written: the source keeps its expanded text (it was
// put in place before), the old catalog and the menu stay, and no new file is left behind.
TEST(CompressSteps, AFaultOfTheCompressedCatalogKeepsTheOldOneAndTheMenu) {
  struct Case {
    const char* what;
    Fault fault;
    std::string out;             // -c
    std::string script_message;  // --compress
  };
  const Case cases[] = {
      {"can't be created",
       {"LAMPS.vx", FaultAt::create, 0, EACCES},
       lines_before_encoding + "??? LAMPS.TXT\n",
       "??? LAMPS.TXT\n"},
      {"disk full",
       {"LAMPS.vx", FaultAt::write, 5, ENOSPC},
       lines_before_encoding +
           "\nCompressing: ..\nOriginal File: 55 bytes\nCompressed File: 59 bytes\n"
           "Can't write LAMPS.vx: No space left on device\n",
       "LAMPS.TXT: Can't write LAMPS.vx: No space left on device\n"},
      {"can't be put in place",
       {"LAMPS.vx", FaultAt::commit, 0, EIO},
       lines_before_encoding +
           "\nCompressing: ..\nOriginal File: 55 bytes\nCompressed File: 59 bytes\n"
           "Can't write LAMPS.vx: Input/output error\n",
       "LAMPS.TXT: Can't write LAMPS.vx: Input/output error\n"},
  };
  for (const Case& c : cases) {
    for (bool script : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (script ? " --compress" : " -c"));
      InScratchDir scratch;
      scratch.dir.write("LAMPS.TXT", source);
      scratch.dir.write("LAMPS.vx", "old catalog");
      scratch.dir.write("ventrel.tl", menu);
      FaultyFileSystem file_system({c.fault});
      std::ostringstream out;
      program::Console console(out);
      if (script) {
        EXPECT_EQ(compress_file(file_system, console, "LAMPS.TXT", 0, Face::script(false, false)),
                  program::ExitStatus::failure);
        EXPECT_EQ(out.str(), c.script_message);
      } else {
        auto end = ending_of(
            [&] { program::end_with(compress_catalog(file_system, console, "LAMPS.TXT", 0)); });
        ASSERT_TRUE(end);
        EXPECT_EQ(end->status, 1);
        EXPECT_FALSE(end->error_exit);
        EXPECT_EQ(out.str(), c.out);
      }
      EXPECT_EQ(scratch.dir.read("LAMPS.TXT"), expanded);
      EXPECT_EQ(scratch.dir.read("LAMPS.vx"), "old catalog");
      EXPECT_EQ(scratch.dir.read("ventrel.tl"), menu);
      EXPECT_EQ(scratch.dir.names(),
                (std::vector<std::string>{"LAMPS.TXT", "LAMPS.vx", "ventrel.tl"}));
    }
  }
}

// The menu file can't be replaced after the catalog was written: -c ends through the error
// exit with the original's line; --compress says which file it was about. The entries of gone
// catalogs are told as dropped even so.
TEST(CompressSteps, AMenuFileThatCantBeReplacedEndsMinusCThroughTheErrorExit) {
  for (bool script : {false, true}) {
    SCOPED_TRACE(script ? "--compress" : "-c");
    const std::string removed =
        "Removing \"Old\" From The Menu:\n Catalog File \"OLD.vx\" Not Found\n";
    InScratchDir scratch;
    scratch.dir.write("LAMPS.TXT", expanded);
    scratch.dir.write("ventrel.tl", menu);
    FaultyFileSystem file_system({{"ventrel.tl", FaultAt::create, 0, EACCES}});
    std::ostringstream out;
    program::Console console(out);
    if (script) {
      EXPECT_EQ(compress_file(file_system, console, "LAMPS.TXT", 0, Face::script(false, true)),
                program::ExitStatus::failure);
      EXPECT_EQ(out.str(), removed + "LAMPS.TXT: Can't open ventrel.tl\n");
    } else {
      auto end = ending_of(
          [&] { program::end_with(compress_catalog(file_system, console, "LAMPS.TXT", 0)); });
      ASSERT_TRUE(end);
      EXPECT_EQ(end->status, 1);
      EXPECT_TRUE(end->error_exit);
      EXPECT_EQ(out.str(), lines_before_encoding +
                               "\nCompressing: ..\nOriginal File: 55 bytes\nCompressed File: 59 "
                               "bytes\n" +
                               removed + "\nCan't open ventrel.tl");
    }
    EXPECT_EQ(scratch.dir.read("ventrel.tl"), menu);
    EXPECT_EQ(scratch.dir.names(),
              (std::vector<std::string>{"LAMPS.TXT", "LAMPS.vx", "ventrel.tl"}));
  }
}

}  // namespace
}  // namespace ventax::commands
