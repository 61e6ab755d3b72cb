// The settings screens through the built program in a real terminal emulator.
#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

using testing::ScratchDir;

// A settings file whose every byte differs from its neighbours, with a help-bar text.
std::string sample_settings(const std::string& help_bar) {
  std::string bytes(724, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
  std::string field(75, '\0');
  field.replace(0, help_bar.size(), help_bar);
  return bytes.replace(564, 75, field);
}

TEST(SettingsScreens, HelpBarFlagEditsTheTextAndPrintsAfterTheScreenIsBack) {
  ScratchDir dir;
  dir.write("VENTREL.INI", sample_settings("Old text"));
  auto session = PtySession::run_program({VENTAX_BINARY, "-hb"}, {.cwd = dir.path()});
  ASSERT_TRUE(session->wait_for_text("[  Please Type Your Help Bar Information: ]"))
      << session->screen_text();
  ASSERT_TRUE(session->wait_for_text("║  Old text░░░")) << session->screen_text();
  EXPECT_EQ(session->find_row("Please Type"), 7);
  CellView field = session->cell(8, 3);
  EXPECT_EQ(field.fg, 11);  // yellow on blue
  EXPECT_EQ(field.bg, 4);

  session->send("Hello there   \r");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_FALSE(session->alternate_screen());
  EXPECT_TRUE(session->cursor().visible);
  const std::string& output = session->output();
  std::size_t message = output.find("Help Bar Set.\r\n");
  ASSERT_NE(message, std::string::npos) << output;
  EXPECT_LT(output.rfind("\x1b[?1049l"), message);  // printed on the user's own screen
  EXPECT_TRUE(session->shows("Help Bar Set."));
  EXPECT_EQ(dir.read("VENTREL.INI"), sample_settings("Hello there"));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"VENTREL.INI"});
}

}  // namespace
}  // namespace ventax::terminal
