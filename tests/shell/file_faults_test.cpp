// Every read and write fault of the files the program replaces (the settings file, the menu
// files, the catalog source text, the converted text and its backup) ends the command with a
// clear message and leaves every file as it was: no file lost, emptied or left half-written,
// and no temporary file behind.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "commands/compress_command.h"
#include "commands/convert_command.h"
#include "program/console.h"
#include "program/program_exit.h"
#include "shell/app.h"
#include "shell/settings.h"
#include "shell/test_app.h"
#include "support/faulty_file_system.h"
#include "support/sample_settings.h"

namespace ventax::shell {
namespace {

using testing::InScratchDir;
using ventax::testing::Fault;
using ventax::testing::FaultAt;
using ventax::testing::FaultyFileSystem;

using Files = std::map<std::string, std::string>;

// Snapshots the directory as name-to-content pairs, so comparing before and after catches any file
// added, removed or changed.
Files files_in(const InScratchDir& scratch) {
  Files files;
  for (const std::string& name : scratch.dir.names()) files[name] = scratch.dir.read(name);
  return files;
}

// A title line, an item line and a line with a tab, so compressing has tabs to expand.
const std::string source = "Lamps | pw\r\n~A-1 Brass lamp 12.95\r\nTall\tand bright\r\n";
// The menu already names OLD.vx, which the setup also creates, so any change to either shows in
// the snapshot.
const std::string menu = "Old | OLD.vx\r\nShades | SHADES.vx\r\n";

TEST(FileFaults, CompressStopsOnAnyFaultOfItsFilesAndChangesNothing) {
  struct Case {
    const char* what;
    Fault fault;
    std::string out;
    int status;
  };
  const std::string checking = "Checking file and expanding tabs.";
  // Each Fault names a file, the step that fails and an errno; the text after the colon is the
  // standard description of that errno. The checking line appears only for read and write faults
  // on LAMPS.TXT. A failed create on LAMPS.TXT is reported as the temporary file.
  const Case cases[] = {
      {"source unreadable",
       {"LAMPS.TXT", FaultAt::open, 0, EACCES},
       "Can't read LAMPS.TXT: Permission denied\n",
       1},
      {"source read error",
       {"LAMPS.TXT", FaultAt::read, 20, EIO},
       checking + "\nCan't read LAMPS.TXT: Input/output error\n",
       1},
      {"menu file unreadable",
       {"ventrel.tl", FaultAt::open, 0, EACCES},
       "Can't read ventrel.tl: Permission denied\n",
       1},
      {"menu file read error",
       {"ventrel.tl", FaultAt::read, 5, EIO},
       "Can't read ventrel.tl: Input/output error\n",
       1},
      {"expanded copy can't be made",
       {"LAMPS.TXT", FaultAt::create, 0, EACCES},
       "Can't open temporary file.\n",
       1},
      {"expanded copy hits a full disk",
       {"LAMPS.TXT", FaultAt::write, 10, ENOSPC},
       checking + "\nCan't write LAMPS.TXT: No space left on device\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InScratchDir scratch;
    scratch.dir.write("LAMPS.TXT", source);
    scratch.dir.write("ventrel.tl", menu);
    scratch.dir.write("OLD.vx", "x");
    const Files before = files_in(scratch);
    FaultyFileSystem file_system({c.fault});
    std::ostringstream out;
    program::Console console(out);
    // ending_of captures how end_with ended the program. ASSERT_TRUE requires that it did end, and
    // every row expects status 1.
    auto end = testing::ending_of([&] {
      program::end_with(commands::compress_catalog(file_system, console, "LAMPS.TXT", 0));
    });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, c.status);
    EXPECT_EQ(out.str(), c.out);
    // The whole directory must match the snapshot, so even a leftover temporary file fails.
    EXPECT_EQ(files_in(scratch), before);
  }
}

TEST(FileFaults, AFaultOfTheMenuFileAfterCompressingKeepsTheOldMenu) {
  // Faults on creating, writing or committing the new menu file, after the catalog has been
  // compressed.
  for (FaultAt at : {FaultAt::create, FaultAt::write, FaultAt::commit}) {
    InScratchDir scratch;
    scratch.dir.write("LAMPS.TXT", source);
    scratch.dir.write("ventrel.tl", menu);
    scratch.dir.write("OLD.vx", "x");
    FaultyFileSystem file_system({{"ventrel.tl", at, 4, ENOSPC}});
    std::ostringstream out;
    program::Console console(out);
    auto end = testing::ending_of([&] {
      program::end_with(commands::compress_catalog(file_system, console, "LAMPS.TXT", 0));
    });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 1);
    EXPECT_TRUE(end->error_exit);
    // The message ends the output, and the end is an error exit.
    EXPECT_TRUE(out.str().ends_with("\nCan't open ventrel.tl")) << out.str();
    // The old menu text stays while LAMPS.vx is kept, so only the menu update is lost.
    EXPECT_EQ(scratch.dir.read("ventrel.tl"), menu);
    EXPECT_EQ(scratch.dir.names(),
              (std::vector<std::string>{"LAMPS.TXT", "LAMPS.vx", "OLD.vx", "ventrel.tl"}));
  }
}

TEST(FileFaults, AnUnreadableSettingsFileIsNeverOverwritten) {
  const std::string settings = ventax::testing::patterned_settings();
  const Fault faults[] = {{"VENTREL.INI", FaultAt::open, 0, EACCES},
                          {"VENTREL.INI", FaultAt::read, 100, EIO}};
  const char* messages[] = {"Can't read VENTREL.INI: Permission denied\n",
                            "Can't read VENTREL.INI: Input/output error\n"};
  for (int k = 0; k < 2; ++k) {
    InScratchDir scratch;
    scratch.dir.write("VENTREL.INI", settings);
    FaultyFileSystem file_system({faults[k]});
    testing::TestApp t;
    App app(t.console, t.d.display, file_system);
    // The load result is kept on the app, which store_settings is given below.
    app.settings_load = load_settings(file_system, app.settings, app.console);
    EXPECT_EQ(app.settings_load, SettingsLoad::unreadable);
    EXPECT_EQ(t.out.str(), messages[k]);
    // A change gives the store something to write. It must still end with status 4 and leave the
    // file and directory as they were.
    app.settings.set(Setting::address_style, 1);
    auto end = testing::ending_of([&] { store_settings(app); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 4);
    EXPECT_EQ(scratch.dir.read("VENTREL.INI"), settings);
    EXPECT_EQ(scratch.dir.names(), std::vector<std::string>{"VENTREL.INI"});
  }
}

TEST(FileFaults, ASettingsFileThatCantBeWrittenStaysWhole) {
  const std::string settings = ventax::testing::patterned_settings();
  for (FaultAt at : {FaultAt::create, FaultAt::write, FaultAt::commit}) {
    InScratchDir scratch;
    scratch.dir.write("VENTREL.INI", settings);
    FaultyFileSystem file_system({{"VENTREL.INI", at, 100, ENOSPC}});
    SettingsRecord record;
    // A default SettingsRecord is written. Whatever its bytes, a failed create, write or commit
    // ends with status 4 and the patterned file stays whole.
    auto end = testing::ending_of([&] { save_settings(file_system, record); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 4);
    EXPECT_EQ(scratch.dir.read("VENTREL.INI"), settings);
    EXPECT_EQ(scratch.dir.names(), std::vector<std::string>{"VENTREL.INI"});
  }
}

TEST(FileFaults, ConversionKeepsTheOldTextAndTheEarlierBackupOnAnyFault) {
  const std::string old_text = "Lamps\r\nA-1 Lamp 9.95\r\nBrass\r\n\r\n\r\n\r\n";
  struct Case {
    Fault fault;
    std::string failure;
  };
  const Case cases[] = {
      {{"OLD.TXT", FaultAt::open, 0, EACCES}, "Can't read OLD.TXT: Permission denied"},
      {{"OLD.TXT", FaultAt::read, 10, EIO}, "Can't read OLD.TXT: Input/output error"},
      {{"OLD.TXT", FaultAt::create, 0, EACCES}, "Can't write OLD.TXT: Permission denied"},
      {{"OLD.TXT", FaultAt::write, 10, ENOSPC}, "Can't write OLD.TXT: No space left on device"},
      // keeping the earlier backup aside, naming the old text as the backup, renaming it
      {{"OLD.BAK", FaultAt::link, 0, EIO}, "Can't write OLD.BAK: Input/output error"},
      {{"OLD.TXT", FaultAt::link, 0, EPERM}, "Can't write OLD.BAK: Operation not permitted"},
      {{"OLD.BAK", FaultAt::rename, 0, EIO}, "Can't write OLD.BAK: Input/output error"},
      // the last step, the new text taking its place, fails after the backup was renamed
      {{"OLD.TXT", FaultAt::commit, 0, EIO}, "Can't write OLD.TXT: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    InScratchDir scratch;
    scratch.dir.write("OLD.TXT", old_text);
    scratch.dir.write("OLD.BAK", "earlier backup");
    const Files before = files_in(scratch);
    FaultyFileSystem file_system({c.fault});
    const commands::ConvertResult result = commands::convert_v1_text(file_system, "OLD.TXT");
    EXPECT_FALSE(result.converted);
    // The message carries no trailing newline.
    EXPECT_EQ(result.status.message(), c.failure);
    // Even after the commit fault, when the backup was already renamed, the snapshot must match.
    // So both the earlier backup and the old text end up in place, and no extra file remains.
    EXPECT_EQ(files_in(scratch), before);
  }
}

}  // namespace
}  // namespace ventax::shell
