// The script form's progress bar: on a terminal it shows on standard error as the work goes on
// and is wiped at its end; --quiet shows none, and neither does standard error into a pipe or
// data going to the same terminal.
#include <gtest/gtest.h>

#include <algorithm>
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

// On a narrow terminal the bar fits the width and never wraps: the note after it still starts
// on the first row. Below the narrowest bar nothing is drawn.
TEST(ScriptFaceTerminal, TheBarFitsANarrowTerminal) {
  struct Case {
    int cols;
    const char* first_line;  // the first drawing, as the terminal shows it
  };
  const Case cases[] = {{30, "big.txt:... [          ]   0%"}, {17, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cols);
    ScratchDir dir;
    dir.write("big.txt", large_text());
    auto session = PtySession::run_program({VENTAX_BINARY, "--compress", "big.txt"},
                                           {.cols = c.cols, .cwd = dir.path()});
    ASSERT_EQ(session->wait_exit(30s), 0) << session->output();
    const std::string& out = session->output();
    if (c.first_line) {
      EXPECT_TRUE(out.starts_with(std::string("\r") + c.first_line)) << out.substr(0, 200);
      EXPECT_NE(out.find("\rbig.txt:... [##########] 100%"), std::string::npos);
    } else {
      EXPECT_EQ(out.find('%'), std::string::npos) << out.substr(0, 200);
    }
    EXPECT_EQ(session->find_row("%"), -1) << session->screen_text();
    EXPECT_EQ(session->find_row("big.txt: "), 0) << session->screen_text();
  }
}

// A catalog text of about 2 MB in items of short lines, as manual.txt (no line limit).
std::string large_catalog() {
  std::mt19937 random(5);
  std::string text = "Manual\r\n";
  for (int item = 1; text.size() < (2u << 20); ++item) {
    text += "~N" + std::to_string(item) + " Heading " + std::to_string(item) + " 1.00\r\n";
    for (int line = 0; line < 5; ++line) {
      for (int k = 0; k < 60; ++k) text += static_cast<char>('a' + random() % 26);
      text += "\r\n";
    }
  }
  return text;
}

// Runs a shell command line in the terminal (standard input, output and error on it unless the
// line sends them elsewhere) and returns what reached the terminal.
std::string on_terminal(const ScratchDir& dir, const std::string& command_line) {
  auto session = PtySession::run_program({"/bin/sh", "-c", command_line},
                                         {.env = {{"VENTAX", VENTAX_BINARY}}, .cwd = dir.path()});
  EXPECT_EQ(session->wait_exit(30s), 0) << command_line << "\n" << session->output();
  return session->output();
}

TEST(ScriptFaceTerminal, ExportAndExpandShowTheBarOnlyOnATerminalAndNotWhenQuiet) {
  ScratchDir dir;
  dir.write("VENTREL.INI", std::string(724, '\0'));
  dir.write("manual.txt", large_catalog());
  {
    auto compress = PtySession::run_program({VENTAX_BINARY, "--compress", "manual.txt", "--quiet"},
                                            {.cwd = dir.path()});
    ASSERT_EQ(compress->wait_exit(30s), 0) << compress->output();
  }
  struct Case {
    const char* command;
    const char* bar;
    const char* note;
  } cases[] = {
      {"--export manual --csv --force", "\rExporting manual.vx [",
       "manual.csv: CSV carries no catalog title or password; those of manual.vx are left out "
       "(--json carries the title and the protection)\r\n"
       "Exported 6249 items to manual.csv\r\n"},
      {"--expand manual --output=manual.out", "\rExpanding manual.vx [", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string command = std::string("\"$VENTAX\" ") + c.command;
    const std::string shown = on_terminal(dir, command);
    EXPECT_TRUE(shown.starts_with(std::string(c.bar) + "                              ]   0%"))
        << shown.substr(0, 200);
    EXPECT_NE(shown.find(std::string(c.bar) + "##############################] 100%"),
              std::string::npos);
    // Wiped at the end: blanks over the bar, then the note on a clean line.
    EXPECT_TRUE(shown.ends_with("\r" + std::string(c.note))) << shown.substr(shown.size() - 200);
    EXPECT_EQ(on_terminal(dir, command + " --quiet"), "");
    // Standard error into a pipe (read back here through cat): the note alone.
    EXPECT_EQ(on_terminal(dir, command + " 2>&1 | cat"), c.note);
  }
  // Data on the terminal itself: a bar would land between its lines.
  dir.write("small.txt", "Small\r\n~1 Lamp 2.00\r\nBrass\r\n");
  ASSERT_EQ(on_terminal(dir, "\"$VENTAX\" --compress small.txt --quiet"), "");
  EXPECT_EQ(on_terminal(dir, "\"$VENTAX\" --expand small"),
            "Small\r\r\n~1 Lamp 2.00\r\r\nBrass\r\r\n");
  EXPECT_EQ(on_terminal(dir, "\"$VENTAX\" --export small --csv --no-header --output=-"),
            "1,Lamp,2.00,Brass,,,,,,,,,,,\r\r\n"
            "standard output: CSV carries no catalog title or password; those of small.vx are left "
            "out (--json carries the title and the protection)\r\n"
            "Exported 1 item to standard output\r\n");
}

TEST(ScriptFaceTerminal, ImportShowsTheBarOnlyOnATerminalAndNotWhenQuiet) {
  ScratchDir dir;
  dir.write("VENTREL.INI", std::string(724, '\0'));
  std::string records = "number,title,price,line\r\n";
  for (int item = 1; records.size() < (2u << 20); ++item) {
    records +=
        "N" + std::to_string(item) + ",\"Lamp, brass\",1.00," + std::string(60, 'x') + "\r\n";
  }
  dir.write("big.csv", records);
  const std::string command =
      "\"$VENTAX\" --import big.csv --csv --header --marks=N,D,P,1 --title=Big";
  const std::string shown = on_terminal(dir, command);
  EXPECT_TRUE(shown.starts_with("\rImporting big.csv [                              ]   0%"))
      << shown.substr(0, 200);
  EXPECT_NE(shown.find("\rImporting big.csv [#"), std::string::npos);
  EXPECT_TRUE(shown.ends_with("\rImporting big.csv [##############################] 100%\r" +
                              std::string(55, ' ') + "\r"))
      << shown.substr(shown.size() - 200);
  // big.txt exists from here on.
  EXPECT_EQ(on_terminal(dir, command + " --force --quiet"), "");
  EXPECT_EQ(on_terminal(dir, command + " --force 2>&1 | cat"), "");
  EXPECT_TRUE(dir.read("big.txt").starts_with("Big\r\n~N1   Lamp, brass "));
  // An error after the bar began starts on a clean line.
  dir.write("bad.csv", records + "\"open\r\n");
  auto session = PtySession::run_program(
      {VENTAX_BINARY, "--import", "bad.csv", "--csv", "--header", "--marks=N,D,P,1", "--title=Big"},
      {.cwd = dir.path()});
  EXPECT_EQ(session->wait_exit(30s), 10);
  EXPECT_TRUE(session->output().ends_with(
      std::string(55, ' ') +
      "\rbad.csv:" + std::to_string(std::count(records.begin(), records.end(), '\n') + 1) +
      ": a quoted field is not closed before the end of the file\r\n"))
      << session->output().substr(session->output().size() - 300);
}

}  // namespace
}  // namespace ventax::terminal
