// UTF-8 where people meet the program: arguments, console lines, typed text and file names are
// translated to and from the code page 437 bytes the files hold, in a UTF-8 locale only.
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/sample_settings.h"
#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::ScratchDir;

// The settings word at `offset` as its two bytes.
std::string word_at(const std::string& settings, std::size_t offset) {
  return settings.substr(offset, 2);
}

TEST(Utf8Edges, ArgumentsGiveTheirCodePage437Characters) {
  struct Case {
    const char* locale;
    std::string argument;
    std::string stored;  // the word's two bytes, low first
  };
  const Case cases[] = {
      {"C.UTF-8", "-*s£", "\x9c\xff"},             // U+00A3 is 156, stored signed
      {"C.UTF-8", "-*sé", "\x82\xff"},             // U+00E9 is 130
      {"C.UTF-8", "-*s½", "\xab\xff"},             // U+00BD is 171
      {"C.UTF-8", "-*s€", std::string("?\0", 2)},  // no code page 437 form
      {"C.UTF-8", "-*s\xe9", "\xe9\xff"},          // not UTF-8: the byte as it is
      {"C.UTF-8", "-*s$", std::string("$\0", 2)},
      {"C.UTF-8", "-ds·", "\xfa\xff"},  // U+00B7 is 250
      {"C", "-*s£", "\xc2\xff"},        // elsewhere nothing changes: the first byte
      {"C", "-ds·", "\xc2\xff"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("VENTREL.INI", testing::patterned_settings());
    auto result = run_ventax({c.argument}, RunOptions{.directory = dir.path(), .locale = c.locale});
    EXPECT_EQ(result.status, 0) << c.argument;
    const std::size_t offset = c.argument[1] == 'd' ? 40 : 32;
    EXPECT_EQ(word_at(dir.read("VENTREL.INI"), offset), c.stored) << c.locale << " " << c.argument;
  }
}

TEST(Utf8Edges, AStoredCharacterPrintsAsUtf8OnAUtf8TerminalOnly) {
  ScratchDir dir;
  dir.write("VENTREL.INI", testing::patterned_settings());
  auto piped = run_ventax({"-*a156"}, RunOptions{.directory = dir.path(), .locale = "C.UTF-8"});
  EXPECT_EQ(piped.out, "Currency Character is: \x9c\n");

  SessionOptions options;
  options.cwd = dir.path();
  auto session = PtySession::run_program({VENTAX_BINARY, "-*a156"}, options);
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_NE(session->output().find("Currency Character is: \xc2\xa3"), std::string::npos)
      << session->output();
}

TEST(Utf8Edges, TextFieldsTakeCharactersThatHaveACodePage437Form) {
  ScratchDir dir;
  dir.write("VENTREL.INI", testing::with_help_bar(testing::patterned_settings(), ""));
  SessionOptions options;
  options.cwd = dir.path();
  auto session = PtySession::run_program({VENTAX_BINARY, "-hb"}, options);
  ASSERT_TRUE(session->wait_for_text("Please Type Your Help Bar")) << session->screen_text();
  session->send("Café £5€\r");  // the euro sign has no code page 437 form and is not typed
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(dir.read("VENTREL.INI"), testing::with_help_bar(testing::patterned_settings(),
                                                            "Caf\x82 \x9c"
                                                            "5"));
}

TEST(Utf8Edges, ThePickerShowsAndOpensUtf8FileNames) {
  ScratchDir dir;
  dir.write("VENTREL.INI", testing::with_words(testing::patterned_settings(), {{0, 7}, {2, 1}}));
  dir.write("lámpara.txt", "Lámparas\r\n~L-1 Lámpara 9.95\r\n");
  dir.write("ñu.txt", "Ñus\r\n~N-1 Ñu 1.00\r\n");
  SessionOptions options;
  options.cwd = dir.path();
  {
    auto session = PtySession::run_program({VENTAX_BINARY}, options);
    ASSERT_TRUE(session->wait_for_text("File Compression")) << session->screen_text();
    session->send("\r");
    ASSERT_TRUE(session->wait_for_text("File To Process:")) << session->screen_text();
    session->send("\x1bOQ");  // F2
    ASSERT_TRUE(session->wait_for_text("Enter Search Mask:")) << session->screen_text();
    session->send("*.txt\r");
    ASSERT_TRUE(session->wait_for_text("lámpara.txt")) << session->screen_text();
    session->send("\r");
    EXPECT_EQ(session->wait_exit(), 0);
  }
  EXPECT_TRUE(dir.exists("lámpara.vx"));
  {
    auto session = PtySession::run_program({VENTAX_BINARY}, options);
    ASSERT_TRUE(session->wait_for_text("File Compression")) << session->screen_text();
    session->send("\r");
    ASSERT_TRUE(session->wait_for_text("File To Process:")) << session->screen_text();
    session->send("ñu.txt\r");
    EXPECT_EQ(session->wait_exit(), 0);
  }
  EXPECT_TRUE(dir.exists("ñu.vx"));
}

}  // namespace
}  // namespace ventax::terminal
