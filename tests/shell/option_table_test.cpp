// The option table against what is written apart from it: the manual page and the bash
// completion must name every flag and long option the program takes.
#include "shell/option_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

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

// The words of the shell variable `name` in the completion script: local name="...".
std::set<std::string> completion_words(const std::string& script, const std::string& name) {
  const std::string start = "local " + name + "=\"";
  const std::size_t at = script.find(start);
  if (at == std::string::npos) return {};
  const std::size_t end = script.find('"', at + start.size());
  std::istringstream words(script.substr(at + start.size(), end - at - start.size()));
  std::set<std::string> out;
  for (std::string word; words >> word;) out.insert(word);
  return out;
}

// An original flag whose form is its letter alone and that has no help line: the catch-all of
// a settings letter (-s with any other third letter), which no one types on purpose.
bool catch_all(const OptionEntry& entry) {
  return entry.face == Face::original && entry.form.size() == 2 && entry.help_label.empty();
}

TEST(OptionTable, TheManualPageNamesEveryEntry) {
  const std::string manual = source_file("doc/ventax.1");
  ASSERT_FALSE(manual.empty());
  for (const OptionEntry& entry : option_table()) {
    if (entry.form.empty()) continue;
    EXPECT_NE(manual.find(roff(entry.form)), std::string::npos) << entry.form;
  }
}

TEST(OptionTable, TheCompletionOffersEveryFlagAndLongOption) {
  const std::string script = source_file("completion/ventax");
  std::set<std::string> flags = {"-?"};  // -h's other form
  std::set<std::string> long_options;
  for (const OptionEntry& entry : option_table()) {
    if (entry.form.empty() || catch_all(entry)) continue;
    if (entry.face == Face::original) {
      flags.insert(std::string(entry.form));
    } else {
      long_options.insert(std::string(entry.form) + (entry.argument == Argument::value ? "=" : ""));
    }
  }
  EXPECT_EQ(completion_words(script, "flags"), flags);
  EXPECT_EQ(completion_words(script, "long"), long_options);
}

// The values the completion offers are values the program takes (in the shell's quotes where a
// character needs them), and the encodings among them are all it takes.
TEST(OptionTable, TheCompletionOffersValuesTheProgramTakes) {
  const std::string script = source_file("completion/ventax");
  const std::set<std::string> encodings = completion_words(script, "encodings");
  EXPECT_EQ(encodings.size(), 9u);
  for (const std::string& name : encodings) EXPECT_TRUE(text::encoding_named(name)) << name;
  EXPECT_EQ(completion_words(script, "prices"), (std::set<std::string>{"number", "text"}));
  for (const std::string& price : completion_words(script, "prices")) {
    EXPECT_NO_THROW(price_option(price)) << price;
  }
  for (std::string delimiter : completion_words(script, "delimiters")) {
    if (delimiter.size() == 3 && delimiter.front() == '\'') delimiter = delimiter.substr(1, 1);
    EXPECT_NO_THROW(delimiter_named(delimiter)) << delimiter;
  }
}

}  // namespace
}  // namespace ventax::shell
