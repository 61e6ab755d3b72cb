// Generated catalogs out through every export form and back in through the import that reads
// that form: each item comes back as it was, or the export or the import reported its line; and
// --strict either writes the items exactly as they were or writes nothing and says why. The
// catalog texts the import writes are read by a small model of the catalog's heading and
// description lines here, not by the program's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/catalog_generator.h"
#include "support/layout_model.h"
#include "support/programs.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::GeneratedCatalog;
using testing::GeneratedItem;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

struct Item {
  std::string order_number, title, price;
  std::vector<std::string> lines;
  bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Item& item) {
  out << "{" << item.order_number << "|" << item.title << "|" << item.price;
  for (const std::string& line : item.lines) out << "|" << line;
  return out << "}";
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Empty description lines at the end of an item are the empty fields every record has: the
// forms do not promise them back.
Item settled(Item item) {
  while (!item.lines.empty() && item.lines.back().empty()) item.lines.pop_back();
  return item;
}

// A catalog text as its reader takes it: the title line, then heading lines that start with '~'
// (the order number up to the first blank, the price after the last, the title between) each
// followed by its description lines, trailing blanks gone.
std::vector<Item> read_catalog_text(const std::string& text) {
  std::vector<Item> items;
  bool title_line = true;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.erase(line.find_last_not_of(' ') + 1);
    if (title_line) {
      title_line = false;
      continue;
    }
    if (line.starts_with("~")) {
      Item item;
      const std::size_t first_blank = line.find(' ');
      const std::size_t last_blank = line.rfind(' ');
      item.order_number = line.substr(1, first_blank - 1);
      if (first_blank != std::string::npos) {
        item.price = line.substr(last_blank + 1);
        item.title = trimmed(line.substr(first_blank, last_blank - first_blank));
      }
      items.push_back(item);
    } else if (!items.empty()) {
      items.back().lines.push_back(line);
    }
  }
  return items;
}

// The line each record of a delimited file starts on (1 for the first), quoted line breaks
// inside a record counted.
std::vector<int> record_lines(const std::string& bytes) {
  std::vector<int> starts;
  int line = 1;
  bool quoted = false;
  bool at_start = true;
  for (const char c : bytes) {
    if (at_start && c != '\r' && c != '\n') {
      starts.push_back(line);
      at_start = false;
    }
    if (c == '"') quoted = !quoted;
    if (c == '\n') {
      ++line;
      if (!quoted) at_start = true;
    }
  }
  return starts;
}

// The lines of `file` that reports name: "Line 4 of GEN.vx: ..." from the export and the classic
// import's refusals ("Line 4 of L1.asc."), "s.csv:4: ..." from the import, and the classic
// import's summaries "L1.asc: ... in 2 records (lines 4, 9)".
std::set<int> reported_lines(const std::string& err, const std::string& file) {
  std::set<int> lines;
  for (std::size_t at = 0; at < err.size();) {
    std::size_t end = err.find('\n', at);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(at, end - at);
    at = end + 1;
    if (line.starts_with(file + ":") && line.size() > file.size() + 1 &&
        std::isdigit(static_cast<unsigned char>(line[file.size() + 1]))) {
      lines.insert(std::stoi(line.substr(file.size() + 1)));
    } else if (line.starts_with("Line ") && line.find(" of " + file) != std::string::npos) {
      lines.insert(std::stoi(line.substr(5)));
    } else if (line.starts_with(file + ": ") && line.ends_with(")")) {
      const std::size_t open = line.rfind(" (line");
      if (open == std::string::npos) continue;
      std::string list = line.substr(line.find(' ', open + 2) + 1);
      for (std::size_t k = 0; k < list.size();) {
        if (std::isdigit(static_cast<unsigned char>(list[k]))) {
          lines.insert(std::stoi(list.substr(k)));
        }
        const std::size_t comma = list.find(", ", k);
        k = comma == std::string::npos ? list.size() : comma + 2;
      }
    }
  }
  return lines;
}

struct Form {
  std::string file;
  std::vector<std::string> export_flags;
  std::vector<std::string> import_flags;
  int first_record_line = 0;  // which record of the file holds the first item (the header's 1)
  bool price_number = false;
};

std::vector<Form> forms() {
  std::vector<Form> list = {
      {"s.csv", {"--csv"}, {"--csv", "--header"}, 1},
      {"a.csv", {"--csv", "-a"}, {"--csv", "--header"}, 1},
      {"n.csv", {"--csv", "--price=number"}, {"--csv", "--header"}, 1, true},
      {"j.jsonl", {"--json"}, {"--json"}, 1},
      {"jn.jsonl", {"--json", "--price=number"}, {"--json"}, 1, true},
  };
  for (int layout = 1; layout <= 8; ++layout) {
    for (const bool one_field : {false, true}) {
      std::string marks = "--marks=N,D,P,1";
      if (!one_field) {
        for (int k = 2; k <= 12; ++k) marks += "," + std::to_string(k);
      }
      list.push_back({"L" + std::to_string(layout) + (one_field ? "a" : "") + ".asc",
                      testing::layout_flags(testing::model_layout(layout, one_field)),
                      {marks, "--encoding=cp437"}});
    }
  }
  return list;
}

std::string stem(const std::string& file) { return file.substr(0, file.find('.')); }

// Imports `file` as `form` reads it, and checks each item against `expected`: back as it was, or
// reported with its line by the import or (`export_lines`, heading lines) by the export. Then
// --strict on a copy: exactly the items the file holds (all but those the export reported), or
// nothing written and a reason. `whole`: the file is a standard form VENTAX wrote from a
// catalog the check accepts (headings up to 79 characters included), which the import takes
// back without a report.
void check_import(const ScratchDir& dir, const Form& form, const std::string& file,
                  const std::vector<Item>& expected, const std::vector<int>& heading_lines,
                  const std::set<int>& export_lines, bool whole = false) {
  SCOPED_TRACE(file);
  auto run = [&](std::vector<std::string> arguments) {
    return testing::run_ventax(arguments, RunOptions{.directory = dir.path()});
  };
  // --verbose: every reported line is named, however many records a kind of loss has.
  std::vector<std::string> arguments = {"--import", file, "--quiet", "--verbose"};
  arguments.insert(arguments.end(), form.import_flags.begin(), form.import_flags.end());
  const RunResult imported = run(arguments);
  // JSON Lines hold one record a line, their quotation marks escaped; the classic reader ends a
  // record at every line end, an unclosed quotation mark or not (an order number that starts
  // with one leaves the rest of its line quoted in a standard reader's view).
  const std::string bytes = dir.read(file);
  std::vector<int> starts = record_lines(bytes);
  if (file.ends_with(".jsonl") || file.ends_with(".asc")) {
    starts.clear();
    for (int k = 1; k <= static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')); ++k)
      starts.push_back(k);
  }
  const std::set<int> import_lines = reported_lines(imported.err, file);
  if (whole) {
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(import_lines.empty()) << imported.err;
  }
  auto reported = [&](std::size_t i) {
    const std::size_t record = i + static_cast<std::size_t>(form.first_record_line);
    return export_lines.contains(heading_lines[i]) ||
           (record < starts.size() && import_lines.contains(starts[record]));
  };
  const std::string text_name = stem(file) + ".txt";
  if (imported.status != 0) {
    // A refusal writes nothing and names at least one line.
    EXPECT_FALSE(dir.exists(text_name)) << imported.err;
    EXPECT_FALSE(import_lines.empty()) << imported.err;
  } else {
    const std::vector<Item> back = read_catalog_text(dir.read(text_name));
    ASSERT_EQ(back.size(), expected.size()) << imported.err;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (reported(i)) continue;
      EXPECT_EQ(settled(back[i]), settled(expected[i]))
          << "item at line " << heading_lines[i] << " changed without a report\n"
          << imported.err;
    }
  }

  const std::string copy = "S" + file;
  dir.write(copy, dir.read(file));
  arguments[1] = copy;
  arguments.push_back("--strict");
  const RunResult strict = run(arguments);
  const std::string strict_text = stem(copy) + ".txt";
  if (strict.status == 0) {
    std::vector<Item> back = read_catalog_text(dir.read(strict_text));
    ASSERT_EQ(back.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // What the export already lost the file does not hold: the import can't see it.
      if (export_lines.contains(heading_lines[i])) continue;
      EXPECT_EQ(settled(back[i]), settled(expected[i]))
          << "--strict wrote a changed item at line " << heading_lines[i];
    }
  } else {
    EXPECT_FALSE(dir.exists(strict_text)) << strict.err;
    EXPECT_NE(strict.err, "");
  }
}

// Writes items given as fields (code page 437 bytes, 0x1F after each field, 0x1E after each
// item) as a standard CSV file with a header and as JSON Lines, with Python's csv and json;
// byte 1 stands for a decomposed "e" with its grave accent, byte 2 for a curly quotation mark.
const char* const write_script =
    "import csv, json, sys\n"
    "data = open('items.bin', 'rb').read().decode('cp437')\n"
    "data = data.replace('\\x01', 'e\\u0300').replace('\\x02', '\\u201c')\n"
    "items = [r.split('\\x1f')[:-1] for r in data.split('\\x1e')[:-1]]\n"
    "with open('e.csv', 'w', newline='', encoding='utf-8') as f:\n"
    "  w = csv.writer(f)\n"
    "  w.writerow(['order_number', 'title', 'price'] + ['description_%d' % k for k in "
    "range(1, 13)])\n"
    "  for i in items: w.writerow(i[:3] + i[3:] + [''] * (12 - len(i[3:])))\n"
    "with open('ej.jsonl', 'w', encoding='utf-8') as f:\n"
    "  f.write(json.dumps({'catalog': 'E', 'title': 'Edited'}, ensure_ascii=False) + '\\n')\n"
    "  for i in items:\n"
    "    f.write(json.dumps({'order_number': i[0], 'title': i[1], 'price': i[2], "
    "'description': i[3:]}, ensure_ascii=False) + '\\n')\n";

void check_catalog(std::uint32_t seed, bool troubles) {
  SCOPED_TRACE("seed " + std::to_string(seed) + (troubles ? "" : ", plain texts"));
  const GeneratedCatalog catalog = testing::generate_catalog(seed, {.troubles = troubles});
  ScratchDir dir;
  dir.write("VENTREL.INI", std::string(724, '\0'));
  dir.write("GEN.TXT", catalog.text);
  auto run = [&](std::vector<std::string> arguments) {
    return testing::run_ventax(arguments, RunOptions{.directory = dir.path()});
  };
  const RunResult made = run({"-c", "GEN.TXT"});
  ASSERT_EQ(made.status, 0) << made.out << catalog.text;

  std::vector<int> heading_lines;
  for (const GeneratedItem& item : catalog.items) heading_lines.push_back(item.heading_line);

  for (const Form& form : forms()) {
    std::vector<std::string> arguments = {"--export", "GEN", "--quiet", "--verbose",
                                          "--output=" + form.file};
    arguments.insert(arguments.end(), form.export_flags.begin(), form.export_flags.end());
    const RunResult exported = run(arguments);
    ASSERT_EQ(exported.status, 0) << form.file << exported.err;
    std::vector<Item> expected;
    for (const GeneratedItem& item : catalog.items) {
      const bool as_number = form.price_number && item.price_number.has_value();
      expected.push_back(
          {item.order_number, item.title, as_number ? *item.price_number : item.price, item.lines});
    }
    check_import(dir, form, form.file, expected, heading_lines,
                 reported_lines(exported.err, "GEN.vx"), !form.file.ends_with(".asc"));
  }

  // Files edited elsewhere: order numbers and prices with blanks inside, description lines
  // starting with '~', which the catalog text cannot carry as they stand; empty order numbers,
  // control bytes, typographic and decomposed characters. A decomposed accent is its letter and
  // no change; the others are changes the import must tell.
  std::mt19937 random(seed);
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
  };
  std::vector<Item> edited;
  std::string bytes;
  for (const GeneratedItem& generated : catalog.items) {
    Item item{generated.order_number, generated.title, generated.price, generated.lines};
    if (item.order_number.size() > 1 && chance(10)) {
      item.order_number.insert(item.order_number.size() / 2, " ");
    }
    if (chance(10)) item.price = "call us";
    if (!item.lines.empty() && item.lines.front().size() < 79 && chance(10))
      item.lines.front() = "~" + item.lines.front();
    if (chance(8)) item.order_number.clear();
    if (!item.lines.empty() && chance(10))
      item.lines.back() +=
          "\x1B"
          "x";
    Item written = item;
    if (chance(10)) {
      written.title += " caf\x01";
      item.title += " caf\x8A";
    }
    if (chance(10)) {
      written.title += " \x02q";
      item.title += " \"q";
    }
    item.title = trimmed(item.title);
    for (const std::string& field : {written.order_number, written.title, written.price}) {
      bytes += field + '\x1f';
    }
    for (const std::string& line : written.lines) bytes += line + '\x1f';
    bytes += '\x1e';
    edited.push_back(item);
  }
  dir.write("items.bin", bytes);
  dir.write("write.py", write_script);
  ASSERT_EQ(std::system(("cd '" + dir.path() + "' && python3 write.py").c_str()), 0);
  check_import(dir, forms()[0], "e.csv", edited, heading_lines, {});
  check_import(dir, forms()[3], "ej.jsonl", edited, heading_lines, {});
}

// The first line of a catalog text split at its bar: the title and the password, blanks around
// each gone ("Title | secret" gives {"Title", "secret"}; no bar, no password).
std::pair<std::string, std::string> title_line(const std::string& text) {
  std::string line = text.substr(0, text.find("\r\n"));
  const std::size_t bar = line.find('|');
  if (bar == std::string::npos) return {trimmed(line), ""};
  return {trimmed(line.substr(0, bar)), trimmed(line.substr(bar + 1))};
}

std::vector<Item> items_of(const GeneratedCatalog& catalog) {
  std::vector<Item> items;
  for (const GeneratedItem& item : catalog.items)
    items.push_back({item.order_number, item.title, item.price, item.lines});
  return items;
}

// Two generated catalogs exported into one file and imported back: one text per catalog, named
// after it, each with its catalog's items (or the export or the import named the line), and
// from JSON Lines each with its catalog's title. A protected catalog's JSON Lines are refused
// without --password, nothing written; with it the title line holds the password again.
TEST(RoundTripProperty, SeveralCatalogsAndAProtectedOneComeBackEach) {
  for (const std::uint32_t seed : {11u, 12u, 13u, std::random_device()()}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const GeneratedCatalog catalogs[] = {testing::generate_catalog(seed),
                                         testing::generate_catalog(seed + 1000)};
    const std::string names[] = {"A", "B"};
    ScratchDir dir;
    dir.write("VENTREL.INI", std::string(724, '\0'));
    std::filesystem::create_directory(dir.file("back"));
    auto run = [&](std::vector<std::string> arguments, const std::string& input = "") {
      return testing::run_ventax(arguments, RunOptions{.directory = dir.path(), .input = input});
    };
    for (int c = 0; c < 2; ++c) {
      dir.write(names[c] + ".TXT", catalogs[c].text);
      ASSERT_EQ(run({"-c", names[c] + ".TXT"}).status, 0);
    }

    for (const bool json : {false, true}) {
      const std::string file = json ? "all.jsonl" : "all.csv";
      SCOPED_TRACE(file);
      std::vector<std::string> arguments = {"--export", "A",         "B",
                                            "--quiet",  "--verbose", "--output=" + file};
      arguments.push_back(json ? "--json" : "--csv");
      const RunResult exported = run(arguments);
      ASSERT_EQ(exported.status, 0) << exported.err;
      // Imported beside a copy in back/, where no catalog text of the same name is.
      dir.write("back/" + file, dir.read(file));
      arguments = {"--import", "back/" + file, "--quiet", "--verbose", "--force"};
      if (json) {
        arguments.push_back("--json");
      } else {
        arguments.insert(arguments.end(), {"--csv", "--header"});
      }
      const RunResult imported = run(arguments);
      const std::set<int> import_lines = reported_lines(imported.err, "back/" + file);
      if (imported.status != 0) {
        EXPECT_FALSE(dir.exists("back/A.txt") || dir.exists("back/B.txt")) << imported.err;
        EXPECT_FALSE(import_lines.empty()) << imported.err;
        continue;
      }
      // The line of each item in the file: CSV has its header first and a record may span
      // lines; JSON Lines have one line a record and a header line before each catalog's items.
      const std::string bytes = dir.read(file);
      std::vector<int> starts = record_lines(bytes);
      int record = 1;
      for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(names[c]);
        if (json) ++record;
        const std::string text = dir.read("back/" + names[c] + ".txt");
        if (json) {
          EXPECT_EQ(title_line(text), std::make_pair(catalogs[c].title, std::string()));
        }
        const std::set<int> export_lines = reported_lines(exported.err, names[c] + ".vx");
        const std::vector<Item> expected = items_of(catalogs[c]);
        const std::vector<Item> back = read_catalog_text(text);
        ASSERT_EQ(back.size(), expected.size()) << imported.err;
        for (std::size_t i = 0; i < expected.size(); ++i, ++record) {
          const int line = json ? record : starts[static_cast<std::size_t>(record)];
          if (export_lines.contains(catalogs[c].items[i].heading_line) ||
              import_lines.contains(line))
            continue;
          EXPECT_EQ(settled(back[i]), settled(expected[i]))
              << "item at line " << line << " changed without a report\n"
              << imported.err;
        }
      }
    }

    // A protected catalog: the export asks for its password on standard input.
    const std::string password = "Pw" + std::to_string(seed % 1000);
    std::string text = catalogs[0].text;
    text.insert(text.find("\r\n"), " | " + password);
    dir.write("P.TXT", text);
    ASSERT_EQ(run({"-c", "P.TXT"}).status, 0);
    const RunResult exported = run(
        {"--export", "P", "--json", "--output=p.jsonl", "--quiet", "--verbose"}, password + "\n");
    ASSERT_EQ(exported.status, 0) << exported.err;
    dir.write("back/p.jsonl", dir.read("p.jsonl"));
    const RunResult refused = run({"--import", "back/p.jsonl", "--json"});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err, "");
    EXPECT_FALSE(dir.exists("back/p.txt"));
    const RunResult imported = run(
        {"--import", "back/p.jsonl", "--json", "--quiet", "--verbose", "--password=" + password});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::string back_text = dir.read("back/p.txt");
    EXPECT_EQ(title_line(back_text), std::make_pair(catalogs[0].title, password));
    const std::set<int> export_lines = reported_lines(exported.err, "P.vx");
    const std::set<int> import_lines = reported_lines(imported.err, "back/p.jsonl");
    const std::vector<Item> expected = items_of(catalogs[0]);
    const std::vector<Item> back = read_catalog_text(back_text);
    ASSERT_EQ(back.size(), expected.size()) << imported.err;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // The header is line 1, each item a line of its own after it.
      if (export_lines.contains(catalogs[0].items[i].heading_line) ||
          import_lines.contains(static_cast<int>(i) + 2))
        continue;
      EXPECT_EQ(settled(back[i]), settled(expected[i])) << imported.err;
    }
  }
}

TEST(RoundTripProperty, ItemsComeBackWholeOrAreReported) {
  if (!testing::have_program("python3")) GTEST_SKIP() << "python3 is missing";
  // Fixed seeds, and one new seed per run, printed with any failure. Plain texts (no quotation
  // marks, commas, leading blanks or long lines) are what the classic layouts carry, so their
  // imports, --strict included, are reached with items to compare.
  std::vector<std::uint32_t> seeds = {1, 2, 3, 4, 5, 191770694};
  // The fixed seeds reach heading lines of the full 79 characters.
  int full_headings = 0;
  for (const std::uint32_t seed : seeds) {
    const std::string text = testing::generate_catalog(seed).text;
    for (std::size_t at = 0; (at = text.find("\r\n~", at)) != std::string::npos; at += 2)
      if (text.find("\r\n", at + 2) - (at + 2) == 79) ++full_headings;
  }
  EXPECT_GT(full_headings, 0);
  seeds.push_back(std::random_device()());
  for (const std::uint32_t seed : seeds) check_catalog(seed, true);
  for (const std::uint32_t seed : {6u, 7u, seeds.back()}) check_catalog(seed, false);
}

}  // namespace
}  // namespace ventax::commands
