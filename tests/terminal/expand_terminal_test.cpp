// The expand command in a pseudo-terminal: the password window shows '*' for what is typed,
// and the text is written only after the right password, with the terminal given back.
#include <gtest/gtest.h>

#include <termios.h>

#include <cstring>
#include <string>
#include <vector>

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

// Data for the terminal itself comes after the password window has given the terminal back:
// written while the window's screen was up, it would vanish with that screen at the end.
TEST(ExpandTerminal, DataOnTheTerminalStaysAfterThePasswordWindow) {
  ScratchDir dir;
  dir.write("LAMPS.TXT", "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\nBrass\r\n");
  ASSERT_EQ(run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
  const std::vector<std::string> commands[] = {
      {VENTAX_BINARY, "--expand", "LAMPS"},
      {VENTAX_BINARY, "--export", "LAMPS", "--csv", "--no-header", "--output=-"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[1]);
    SessionOptions options;
    options.cwd = dir.path();
    auto session = PtySession::run_program(command, options);
    ASSERT_TRUE(session->wait_for_text("Password, Please:")) << session->screen_text();
    session->send("lumen\r");
    EXPECT_EQ(session->wait_exit(), 0);
    EXPECT_FALSE(session->alternate_screen());
    EXPECT_TRUE(session->shows("Desk lamp")) << session->screen_text();
    EXPECT_FALSE(session->shows("Password, Please:")) << session->screen_text();
  }
}

// A script run in a terminal pipes the password: the long forms take it from standard input and
// open no window, where -e keeps the original's window.
TEST(ExpandTerminal, APipedPasswordIsTheAnswerOfTheLongForms) {
  ScratchDir dir;
  dir.write("LAMPS.TXT", "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\nBrass\r\n");
  ASSERT_EQ(run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
  const std::string ventax = VENTAX_BINARY;
  for (const std::string& command :
       {"echo lumen | " + ventax + " --expand LAMPS --output=OUT.TXT",
        "echo lumen | " + ventax + " --export LAMPS --csv --output=OUT.csv"}) {
    SCOPED_TRACE(command);
    SessionOptions options;
    options.cwd = dir.path();
    auto session = PtySession::run_program({"/bin/sh", "-c", command}, options);
    EXPECT_EQ(session->wait_exit(), 0) << session->screen_text();
    EXPECT_FALSE(session->shows("Password, Please:")) << session->screen_text();
  }
  EXPECT_EQ(dir.read("OUT.TXT"), "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\nBrass\r\n");
  EXPECT_TRUE(dir.exists("OUT.csv"));
}

// Where the windows can't be drawn (TERM=dumb, a terminal too small) the password is asked on
// the terminal with echo off: the prompt shows, nothing typed does, and every way out, Ctrl-C
// included, gives the terminal its echo back.
TEST(ExpandTerminal, WithoutWindowsAsksOnTheTerminalWithoutEcho) {
  ScratchDir dir;
  const std::string text = "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\n";
  dir.write("LAMPS.TXT", text);
  ASSERT_EQ(run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
  struct Case {
    const char* why;
    std::string term;
    int rows;
    std::string typed;
    int status;
  };
  const Case cases[] = {
      {"right, TERM=dumb", "dumb", 25, "lumen\r", 0},
      {"wrong, TERM=dumb", "dumb", 25, "lamp\r", 3},
      {"right, a terminal too small", "xterm", 20, "lumen\r", 0},
      {"Ctrl-C", "dumb", 25, "lum\x03", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    dir.write("OUT.TXT", "earlier");
    SessionOptions options;
    options.cwd = dir.path();
    options.term = c.term;
    options.rows = c.rows;
    auto session =
        PtySession::run_program({VENTAX_BINARY, "--expand", "LAMPS", "--output=OUT.TXT"}, options);
    ASSERT_TRUE(session->wait_for_text("Password: ")) << session->screen_text();
    session->send(c.typed);
    EXPECT_EQ(session->wait_exit(), c.status) << session->output();
    EXPECT_EQ(session->output().find("lum"), std::string::npos) << session->output();
    EXPECT_EQ(session->output().find("lamp"), std::string::npos) << session->output();
    EXPECT_NE(session->modes().c_lflag & ECHO, 0u);
    EXPECT_EQ(dir.read("OUT.TXT"), c.status == 0 ? text : "earlier");
  }
}

}  // namespace
}  // namespace ventax::terminal
