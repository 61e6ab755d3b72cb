// The option table against what is written apart from it: the manual page must name every flag
// and long option the program takes, and the values the completion offers must be taken.
#include "shell/option_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "shell/command_line.h"
#include "text/encodings.h"

namespace ventax::shell {
namespace {

// A file of the source tree; this file's name is relative to the build directory, where the
// program is built, when the compiler was given it so.
std::string source_file(const std::string& relative) {
  std::filesystem::path self = __FILE__;
  if (self.is_relative()) self = std::filesystem::path(VENTAX_BINARY).parent_path() / self;
  const std::filesystem::path root = self.parent_path().parent_path().parent_path();
  std::ifstream in(root / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A form as roff writes it: every '-' escaped.
std::string roff(std::string_view form) {
  std::string out;
  for (const char c : form) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(OptionTable, TheManualPageNamesEveryEntry) {
  const std::string manual = source_file("doc/ventax.1");
  ASSERT_FALSE(manual.empty());
  for (const OptionEntry& entry : option_table()) {
    if (entry.form.empty()) continue;
    EXPECT_NE(manual.find(roff(entry.form)), std::string::npos) << entry.form;
  }
}

// The words of a value list as the shell reads them: '|' stands in single quotes.
std::vector<std::string> words(std::string_view values) {
  std::vector<std::string> out;
  std::istringstream in{std::string(values)};
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Every value the completion offers is one the program takes: the command line with it is
// read without a usage error.
TEST(OptionTable, TheCompletionOffersValuesTheProgramTakes) {
  files::DiskFileSystem file_system;
  const auto refusal = [&file_system](const std::vector<std::string>& arguments) {
    return read_command_line(file_system, arguments).usage_error.value_or("");
  };
  int offered = 0;
  for (const OptionEntry& entry : option_table()) {
    std::vector<std::string> values = words(entry.values);
    if (entry.completes == Values::encodings) {
      const std::vector<std::string_view> names = text::encoding_names();
      values.assign(names.begin(), names.end());
    }
    if (entry.completes == Values::word_list) values = {"N,D,P,X,1,,12"};
    for (const std::string& value : values) {
      ++offered;
      const std::string option = std::string(entry.form) + "=" + value;
      if (entry.stands_alone) {
        EXPECT_EQ(refusal({option}), "") << option;
      } else {
        // The first long command that takes the option, in the standard form it may need.
        const OptionEntry* command = nullptr;
        for (const OptionEntry& taker : option_table()) {
          if (command == nullptr && is_command(taker) && taker.face == Face::long_form &&
              entry.commands.has(taker.id)) {
            command = &taker;
          }
        }
        ASSERT_NE(command, nullptr) << option;
        EXPECT_EQ(refusal({std::string(command->form), "name", "--csv", option}), "") << option;
      }
    }
  }
  EXPECT_GE(offered, 15);
  // The list holds what the program takes and nothing else.
  EXPECT_NE(refusal({"--import", "a.csv", "--csv", "--encoding=utf-16"}), "");
  EXPECT_NE(refusal({"--completion=zsh"}), "");
}

}  // namespace
}  // namespace ventax::shell
