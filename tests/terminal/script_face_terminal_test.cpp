// The script form's progress bar: on a terminal it shows on standard error as the work goes on
// and is wiped at its end; --quiet shows none. (Into a pipe or file it never shows: the command
// tests compare standard error whole.)
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

using testing::ScratchDir;

// A catalog text of about 2 MB in a few long lines, slow enough to compress that the bar moves.
std::string large_text() {
  std::mt19937 random(3);
  std::string text = "Big\r\n~1 Item 1.00\r\n";
  while (text.size() < (2u << 20)) {
    for (int k = 0; k < 8000; ++k) text += static_cast<char>('a' + random() % 26);
    text += "\r\n~2 Item 2.00\r\n";
  }
  return text;
}

TEST(ScriptFaceTerminal, CompressShowsAProgressBarOnlyOnATerminalAndNotWhenQuiet) {
  for (bool quiet : {false, true}) {
    ScratchDir dir;
    dir.write("big.txt", large_text());
    std::vector<std::string> argv = {VENTAX_BINARY, "--compress", "big.txt"};
    if (quiet) argv.push_back("--quiet");
    auto session = PtySession::run_program(argv, {.cwd = dir.path()});
    ASSERT_EQ(session->wait_exit(30s), 0) << session->output();
    const std::string& out = session->output();
    if (quiet) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_TRUE(out.starts_with("\rbig.txt: checking [")) << out.substr(0, 200);
      EXPECT_NE(out.find("\rbig.txt: compressing [##############################] 100%"),
                std::string::npos);
      // The bar is wiped: only the note is left on the screen.
      EXPECT_EQ(session->find_row("%"), -1) << session->screen_text();
      EXPECT_EQ(session->find_row("big.txt: " + std::to_string(dir.read("big.txt").size()) +
                                  " bytes, compressed to"),
                0)
          << session->screen_text();
    }
  }
}

}  // namespace
}  // namespace ventax::terminal
