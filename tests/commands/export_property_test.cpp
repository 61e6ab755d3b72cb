// Generated catalogs through compress and every export form: each item comes back whole from the
// file, as Python's csv module reads it, or the export reported it as lost. The classic records
// are also compared byte for byte with the independent model of the layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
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

using Record = std::vector<std::string>;

// Reads every file named and prints its records in code page 437 (the catalog's bytes): fields
// ended by 0x1F, records by 0x1E, files by 0x1D. The standard form is read by the csv module in
// its default dialect; a classic file line by line (its records never span lines) with the
// blanks after each comma skipped.
const char* const read_script =
    "import csv, sys\n"
    "out = sys.stdout.buffer\n"
    "for name in sys.argv[1:]:\n"
    "  if name.endswith('.csv'):\n"
    "    with open(name, newline='', encoding='utf-8') as f:\n"
    "      rows, codec = list(csv.reader(f)), 'cp437'\n"
    "  else:\n"
    "    text = open(name, 'rb').read().decode('latin-1')\n"
    "    lines = text.split('\\r\\n')[:-1]\n"
    "    rows = [next(csv.reader([l], skipinitialspace=True)) for l in lines]\n"
    "    codec = 'latin-1'\n"
    "  for row in rows:\n"
    "    out.write(b''.join(f.encode(codec) + b'\\x1f' for f in row) + b'\\x1e')\n"
    "  out.write(b'\\x1d')\n";

std::vector<std::vector<Record>> read_files(const ScratchDir& dir,
                                            const std::vector<std::string>& names) {
  std::string command = "cd '" + dir.path() + "' && python3 read.py";
  for (const std::string& name : names) command += " " + name;
  std::string text;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe != nullptr) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      text.append(buffer, n);
    }
    ::pclose(pipe);
  }
  std::vector<std::vector<Record>> files(1);
  Record row;
  std::string field;
  for (const char c : text) {
    if (c == '\x1f') {
      row.push_back(field);
      field.clear();
    } else if (c == '\x1e') {
      files.back().push_back(row);
      row.clear();
    } else if (c == '\x1d') {
      files.emplace_back();
    } else {
      field += c;
    }
  }
  files.pop_back();
  return files;
}

std::string without_outer_blanks(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> without_trailing_empty_lines(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string joined(const std::vector<std::string>& lines, const std::string& between) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) text += (k == 0 ? "" : between) + lines[k];
  return text;
}

// Whether the classic reader gives the item back from the record Python read: every field as
// the item holds it once its outer blanks go (the reader's clean-up), none longer than the 77
// characters a field of that reader holds; with one field, the description holding the item's
// lines (empty ones at the end aside) as one line. A sixteenth field the reader drops.
bool classic_reader_gets_back(const GeneratedItem& item, Record record, bool one_field) {
  // The empty-fields layouts end a record with a comma: an empty sixteenth field, dropped.
  if (record.size() == 16 && record.back().empty()) record.pop_back();
  if (record.size() != (one_field ? 4u : 15u)) return false;
  Record expected = {item.order_number, item.title, item.price};
  if (one_field) {
    const std::vector<std::string> lines = without_trailing_empty_lines(item.lines);
    if (lines.size() > 1 || record[3].size() > 77) return false;
    expected.push_back(lines.empty() ? "" : lines[0]);
  } else {
    for (std::size_t k = 0; k < 12; ++k)
      expected.push_back(k < item.lines.size() ? item.lines[k] : "");
  }
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const std::string read = without_outer_blanks(record[k]);
    if (read != expected[k] || read.size() > 77) return false;
  }
  return true;
}

// The heading lines the export reported as lost, one line each with --verbose.
std::set<int> reported_lines(const std::string& err) {
  std::set<int> lines;
  const std::string mark = ": the export loses ";
  for (std::size_t at = 0; at < err.size();) {
    const std::size_t end = err.find('\n', at);
    const std::string line = err.substr(at, end - at);
    if (line.starts_with("GEN.vx:") && line.find(mark) != std::string::npos) {
      lines.insert(std::stoi(line.substr(7)));
    }
    at = end == std::string::npos ? err.size() : end + 1;
  }
  return lines;
}

void check_catalog(std::uint32_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  const GeneratedCatalog catalog = testing::generate_catalog(seed);
  ScratchDir dir;
  dir.write("VENTREL.INI", std::string(724, '\0'));
  dir.write("GEN.TXT", catalog.text);
  dir.write("read.py", read_script);
  auto run = [&](std::vector<std::string> arguments) {
    return testing::run_ventax(arguments, RunOptions{.directory = dir.path()});
  };
  const RunResult made = run({"-c", "GEN.TXT"});
  ASSERT_EQ(made.status, 0) << made.out << catalog.text;

  struct Export {
    std::string file;
    std::vector<std::string> flags;
    int layout = 0;  // 1 to 8; 0 for the standard form
    bool one_field = false;
    RunResult result = {};
  };
  std::vector<Export> exports = {
      {"s.csv", {"--csv"}},
      {"a.csv", {"--csv", "-a"}, 0, true},
      {"n.csv", {"--csv", "--price=number"}},
  };
  for (int layout = 1; layout <= 8; ++layout) {
    for (const bool one_field : {false, true}) {
      const testing::ModelLayout model = testing::model_layout(layout, one_field);
      exports.push_back({"L" + std::to_string(layout) + (one_field ? "a" : "") + ".asc",
                         testing::layout_flags(model), layout, one_field});
    }
  }
  std::vector<std::string> names;
  for (Export& e : exports) {
    std::vector<std::string> arguments = {"--export", "GEN", "--quiet", "--verbose",
                                          "--output=" + e.file};
    arguments.insert(arguments.end(), e.flags.begin(), e.flags.end());
    e.result = run(arguments);
    ASSERT_EQ(e.result.status, 0) << e.file << e.result.err;
    names.push_back(e.file);
  }
  const std::vector<std::vector<Record>> files = read_files(dir, names);
  ASSERT_EQ(files.size(), exports.size());

  for (std::size_t f = 0; f < exports.size(); ++f) {
    const Export& e = exports[f];
    SCOPED_TRACE(e.file);
    const std::vector<Record>& records = files[f];
    if (e.layout == 0) {
      // The standard form: header, then every item whole; nothing lost, so nothing reported
      // but prices that are no number.
      ASSERT_EQ(records.size(), catalog.items.size() + 1);
      std::string expected_err;
      std::vector<int> not_numbers;
      std::vector<int> two_ways;
      for (std::size_t i = 0; i < catalog.items.size(); ++i) {
        const GeneratedItem& item = catalog.items[i];
        std::string price = item.price;
        if (e.file == "n.csv") {
          if (item.price_number) {
            price = *item.price_number;
          } else {
            const bool ambiguous = item.price_report.starts_with(" may be");
            expected_err += "GEN.vx:" + std::to_string(item.heading_line) + ": the price \"" +
                            item.price + "\"" +
                            (ambiguous ? " may be read two ways\n" : " is not a number\n");
            (ambiguous ? two_ways : not_numbers).push_back(item.heading_line);
          }
        }
        Record expected = {item.order_number, item.title, price};
        if (e.one_field) {
          expected.push_back(joined(item.lines, "\n"));
        } else {
          for (std::size_t k = 0; k < 12; ++k) {
            expected.push_back(k < item.lines.size() ? item.lines[k] : "");
          }
        }
        EXPECT_EQ(records[i + 1], expected) << "item at line " << item.heading_line;
      }
      const auto summary = [&](const std::vector<int>& lines, const std::string& what) {
        if (lines.empty()) return;
        const std::size_t n = lines.size();
        expected_err += "GEN.vx: " + std::to_string(n) + (n == 1 ? " item has" : " items have") +
                        " a price that " + what + " (line" + (n == 1 ? " " : "s ");
        for (std::size_t k = 0; k < std::min<std::size_t>(n, 3); ++k) {
          expected_err += (k == 0 ? "" : ", ") + std::to_string(lines[k]);
        }
        expected_err += std::string(n > 3 ? ", ...)" : ")") + "; written as it stands\n";
      };
      summary(not_numbers, "is not a number");
      summary(two_ways, "may be read two ways");
      // Prices are ASCII here, so the report's UTF-8 is the catalog's bytes.
      EXPECT_EQ(e.result.err, expected_err);
      continue;
    }
    // A classic layout: the bytes the layout always wrote (leading blanks gone), and each item
    // either read back whole or reported.
    std::vector<testing::ModelItem> written;
    for (const GeneratedItem& item : catalog.items) {
      testing::ModelItem model{item.order_number, item.title, item.price, {}};
      for (const std::string& line : item.lines) model.lines.push_back(without_outer_blanks(line));
      written.push_back(model);
    }
    EXPECT_EQ(dir.read(e.file),
              testing::classic_records(written, testing::model_layout(e.layout, e.one_field)));
    ASSERT_EQ(records.size(), catalog.items.size());
    const std::set<int> reported = reported_lines(e.result.err);
    for (std::size_t i = 0; i < catalog.items.size(); ++i) {
      const GeneratedItem& item = catalog.items[i];
      if (reported.contains(item.heading_line)) continue;
      EXPECT_TRUE(classic_reader_gets_back(item, records[i], e.one_field))
          << "item at line " << item.heading_line << " lost without a report:\n"
          << ::testing::PrintToString(records[i]) << "\n"
          << e.result.err;
    }
  }
}

TEST(ExportProperty, GeneratedCatalogsComeBackWholeOrAreReported) {
  if (!testing::have_program("python3")) GTEST_SKIP() << "python3 is missing";
  // Fixed seeds (4207961269 once showed the sixteenth field of the empty-fields layouts), and
  // one new seed per run, printed with any failure.
  std::vector<std::uint32_t> seeds = {1, 2, 3, 4207961269u};
  seeds.push_back(std::random_device()());
  for (const std::uint32_t seed : seeds) check_catalog(seed);
}

}  // namespace
}  // namespace ventax::commands
