/*
 * Writes one catalog text per catalog named in a file of several catalogs, beside the input.
 * text_for is called for each record: a catalog's first record has its name checked and its text
 * started through start, which writes the title line given by title_of_ and records the text's
 * index in by_catalog_. Later records of that catalog reuse the text and count its items. commit
 * puts the texts in place in the order they were started and stops at the first that fails;
 * discard drops them all.
 */
#include "commands/import_catalogs.h"

#include <algorithm>

#include "files/find_file.h"
#include "text/cp437.h"

namespace ventax::commands {

namespace {

program::ProgramExit failed() { return program::plain_end(program::ExitStatus::failure); }

// Why a catalog's name can't name a text of its own beside the input, or nothing.
std::optional<std::string> name_problem(const std::string& name, bool faulty) {
  if (name.empty()) return "is empty";
  if (faulty) return "holds a control character or is too long";
  // "." and ".." name folders, and a '/' would put the text in a folder other than the input's.
  if (name == "." || name == ".." || name.find('/') != std::string::npos)
    return "is no plain file name";
  return std::nullopt;
}

}  // namespace

CatalogTexts::CatalogTexts(files::FileSystem& file_system, const std::string& input_name,
                           TitleOf title_of, bool force)
    : file_system_(file_system),
      input_name_(input_name),
      title_of_(std::move(title_of)),
      force_(force) {
  // "data/all.csv" gives the directory "data/"; "all.csv" leaves it empty.
  if (const std::size_t slash = input_name.rfind('/'); slash != std::string::npos)
    directory_ = input_name.substr(0, slash + 1);
}

Stop CatalogTexts::refused(std::uint64_t line, const std::string& reason) const {
  return {failed(), input_name_ + ":" + std::to_string(line) + ": " + reason + "\n", true};
}

StepEnd CatalogTexts::start(const std::string& catalog, std::uint64_t line) {
  std::string name = directory_ + text::to_utf8(catalog) + ".txt";
  const std::optional<std::string> existing = files::existing_name_ignore_case(file_system_, name);
  // The name found ignoring case also counts, so a text differing from the input only in letter
  // case is refused too.
  if (file_system_.same_name(input_name_, name) ||
      (existing && file_system_.same_name(input_name_, *existing))) {
    return refused(line, "the catalog " + text::to_utf8(catalog) + " would be written over " +
                             input_name_ + " itself; nothing written");
  }
  for (const Started& other : started_) {
    // When the text exists, the name found on disk is compared, so two catalogs landing on the
    // same existing file are refused.
    if (existing ? file_system_.same_name(other.name, *existing) : other.name == name)
      return refused(line, "the catalogs would share the text " + name + "; nothing written");
  }
  if (existing) {
    if (!force_) return Stop{failed(), *existing + " exists; add --force to replace it\n", true};
    name = *existing;
  }
  std::string title_line;
  // The title is asked before the file is started, so a stop here leaves no new text to drop.
  if (StepEnd stop = title_of_(catalog, title_line)) return stop;
  files::StartedFile output = file_system_.start_replacing(name);
  if (!output.file) return Stop{failed(), "Can't open " + name + ".\n"};
  output.file->write_text(title_line);
  // The index is taken before push_back, so it is the new entry's place.
  by_catalog_[catalog] = started_.size();
  started_.push_back({name, std::move(output.file), 0});
  return std::nullopt;
}

CatalogTexts::Text CatalogTexts::text_for(const std::string& catalog, bool faulty,
                                          std::uint64_t line) {
  if (!by_catalog_.contains(catalog)) {
    if (std::optional<std::string> problem = name_problem(catalog, faulty)) {
      return {nullptr, 0,
              refused(line, "the catalog name \"" + text::to_utf8(catalog) + "\" " + *problem +
                                ", so it can't name a catalog text; nothing written")};
    }
    if (StepEnd stop = start(catalog, line)) return {nullptr, 0, stop};
  }
  Started& text = started_[by_catalog_.at(catalog)];
  // Pre-increment: a catalog's first record gets item number 1.
  return {text.output.get(), ++text.items, std::nullopt};
}

StepEnd CatalogTexts::commit() {
  for (Started& text : started_) {
    // A failure here leaves the texts committed before it in place.
    if (files::Status committed = text.output->commit(); !committed.ok())
      return Stop{failed(), files::cant_write(text.name, committed) + "\n"};
  }
  return std::nullopt;
}

void CatalogTexts::discard() {
  for (Started& text : started_) text.output->discard();
}

std::vector<std::string> CatalogTexts::names() const {
  std::vector<std::string> names;
  for (const Started& text : started_) names.push_back(text.name);
  return names;
}

}  // namespace ventax::commands
