// The expander's progress window in a pseudo-terminal while the catalog's bytes are slow to come:
// what was drawn reaches the terminal before the program waits for the next read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "commands/export_command.h"
#include "files/file_system.h"
#include "program/interrupt.h"
#include "screen/curses_terminal.h"
#include "screen/display.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

// The disk's files, but a read past `hold_after` bytes of a file is held until `gate` gives a byte
// (or closes): a read stalled part-way, as on a slow disk.
class HeldReads final : public files::FileSystem {
 public:
  // `before_reading` as the program's file system has it: the display shows what is pending.
  HeldReads(int gate, std::size_t hold_after, std::function<void()> before_reading)
      : disk_(std::move(before_reading)), gate_(gate), hold_after_(hold_after) {}

  files::OpenedFile open_for_reading(const std::string& path) override {
    files::OpenedFile opened = disk_.open_for_reading(path);
    if (opened.file)
      opened.file = std::make_unique<HeldFile>(std::move(opened.file), gate_, hold_after_);
    return opened;
  }
  files::StartedFile start_replacing(const std::string& path) override {
    return disk_.start_replacing(path);
  }
  files::LinkedFile link_aside(const std::string& path, const std::string& prefix) override {
    return disk_.link_aside(path, prefix);
  }
  files::Status rename_file(const std::string& from, const std::string& to) override {
    return disk_.rename_file(from, to);
  }
  files::Status remove_file(const std::string& path) override { return disk_.remove_file(path); }
  files::DirectoryListing list_directory(const std::string& directory) override {
    return disk_.list_directory(directory);
  }
  files::PathStatus status(const std::string& path) override { return disk_.status(path); }
  files::FoundName find_ignoring_case(const std::string& path) override {
    return disk_.find_ignoring_case(path);
  }
  bool same_file(const std::string& first, const std::string& second) override {
    return disk_.same_file(first, second);
  }
  bool same_name(const std::string& first, const std::string& second) override {
    return disk_.same_name(first, second);
  }

 private:
  class HeldFile final : public files::InputFile {
   public:
    HeldFile(std::unique_ptr<files::InputFile> file, int gate, std::size_t hold_after)
        : file_(std::move(file)), gate_(gate), hold_after_(hold_after) {}
    // The disk's bytes in small pieces; past `hold_after` bytes, a wait as if the read itself
    // were slow to return.
    std::size_t read(std::span<std::uint8_t> buffer) override {
      const std::size_t count =
          file_->read(buffer.first(std::min<std::size_t>(buffer.size(), 256)));
      delivered_ += count;
      if (delivered_ > hold_after_) {
        char byte = 0;
        if (::read(gate_, &byte, 1) != 1) return 0;
      }
      return count;
    }
    files::Status seek(std::uint64_t offset) override { return file_->seek(offset); }
    files::Status status() const override { return file_->status(); }

   private:
    std::unique_ptr<files::InputFile> file_;
    int gate_;
    std::size_t hold_after_;
    std::size_t delivered_ = 0;
  };

  files::DiskFileSystem disk_;
  int gate_;
  std::size_t hold_after_;
};

TEST(ProgressWindow, TitleAndMarksShowWhileTheCatalogIsStillBeingRead) {
  testing::ScratchDir dir;
  dir.write("VENTREL.INI", std::string(724, '\0'));
  // A manual (no length limit) whose compressed form is larger than the expander's 64 KB input
  // buffer: the read is held when the buffer is filled a second time, after hundreds of lines.
  std::mt19937 random(7);
  std::string text = "Manual\r\n";
  for (int item = 0; item < 250; ++item) {
    text += "~M-" + std::to_string(item) + " Part 1.00\r\n";
    for (int line = 0; line < 10; ++line) {
      for (int word = 0; word < 8; ++word) text += "w" + std::to_string(random() % 100000) + " ";
      text += "\r\n";
    }
  }
  dir.write("manual.txt", text);
  ASSERT_EQ(testing::run_ventax({"-c", "manual.txt"}, {.directory = dir.path()}).status, 0);
  ASSERT_GT(std::filesystem::file_size(dir.file("manual.vx")), 70000u);
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  auto session = PtySession::run_function(
      [&]() -> int {
        ::close(gate[1]);
        program::install_signal_handlers();
        screen::Display display(std::make_unique<screen::CursesTerminal>());
        program::Console console(std::cout);
        HeldReads held(gate[0], (64 << 10) + 1024, [&display] { display.show_pending(); });
        std::istringstream no_password;
        commands::ExportScreens screens;
        screens.display = &display;
        program::end_with(
            commands::export_catalog(held, console, "manual", {}, screens, no_password));
      },
      {.cwd = dir.path()});
  ::close(gate[0]);
  EXPECT_TRUE(session->wait_for_text("Reading and Expanding Catalog Data", 3s))
      << session->screen_text();
  // A mark is drawn every 15 lines.
  EXPECT_TRUE(
      session->wait_until([&] { return session->row_text(12).find('.') != std::string::npos; }, 3s))
      << session->screen_text();
  ::close(gate[1]);
}

}  // namespace
}  // namespace ventax::terminal
