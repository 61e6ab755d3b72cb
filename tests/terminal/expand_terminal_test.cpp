// The expand command in a pseudo-terminal: the password window shows '*' for what is typed,
// and the text is written only after the right password, with the terminal given back.
#include <gtest/gtest.h>

#include <cstring>

#include "support/run_binary.h"
#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::ScratchDir;

TEST(ExpandTerminal, AsksThePasswordInItsWindowWithStars) {
  ScratchDir dir;
  const std::string text = "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\nBrass\r\n";
  dir.write("LAMPS.TXT", text);
  ASSERT_EQ(run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
  for (const char* typed : {"lamp", "lumen"}) {
    SessionOptions options;
    options.cwd = dir.path();
    auto session =
        PtySession::run_program({VENTAX_BINARY, "--expand", "LAMPS", "--output=OUT.TXT"}, options);
    ASSERT_TRUE(session->wait_for_text("Password, Please:")) << session->screen_text();
    session->send(typed);
    ASSERT_TRUE(session->wait_for_text(std::string(std::strlen(typed), '*') + "░"))
        << session->screen_text();
    EXPECT_FALSE(session->shows(typed));
    session->send("\r");
    const bool right = std::string(typed) == "lumen";
    EXPECT_EQ(session->wait_exit(), right ? 0 : 3);
    EXPECT_FALSE(session->alternate_screen());
    EXPECT_EQ(dir.exists("OUT.TXT"), right);
    if (right) {
      EXPECT_EQ(dir.read("OUT.TXT"), text);
    }
  }
}

}  // namespace
}  // namespace ventax::terminal
