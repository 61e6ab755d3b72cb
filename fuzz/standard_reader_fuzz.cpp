// The standard CSV reader on arbitrary bytes: nothing may crash or read past a buffer, the
// fields keep their limits, every call makes progress, and the records do not depend on the
// buffer size, read as guessed or as named UTF-8 (with the places UTF-8 cannot take). The first
// byte picks the delimiter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "delimited/standard_reader.h"
#include "support/memory_file.h"

using namespace ventax;

namespace {

std::vector<std::string> read_all(const std::string& bytes, char delimiter, std::size_t buffer_size,
                                  std::optional<delimited::Charset> asked) {
  ventax::testing::MemoryFile input(bytes);
  delimited::StandardReader reader(
      input, delimited::start_input(input, asked, delimited::Charset::windows1252), delimiter,
      buffer_size);
  delimited::FieldTable table;
  std::vector<std::string> out;
  for (std::size_t guard = 0; guard <= bytes.size() + 1; ++guard) {
    delimited::ReadResult result = reader.read(table);
    std::string line =
        std::to_string(static_cast<int>(result.status)) + ":" + std::to_string(result.line);
    if (reader.source().needs_restart()) {
      if (!reader.rewind()) std::abort();
      out.clear();
      continue;
    }
    if (result.status == delimited::ReadStatus::record) {
      if (table.last_field_index < 0 || table.last_field_index > 14) std::abort();
      line += ":" + std::to_string(table.field_count);
      for (const std::string& field : table.fields) {
        if (field.size() > delimited::FieldTable::kept_length) std::abort();
        line += '|' + field;
      }
    }
    out.push_back(line);
    if (result.status != delimited::ReadStatus::record) {
      for (const std::string& fault : reader.source().fault_lines("f")) out.push_back(fault);
      return out;
    }
  }
  std::abort();  // every record takes at least one byte
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char delimiter =
      data[0] == '"' || data[0] == '\n' || data[0] == '\r' ? ',' : static_cast<char>(data[0]);
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (std::optional<delimited::Charset> asked :
       {std::optional<delimited::Charset>(), std::optional(delimited::Charset::utf8)}) {
    if (read_all(bytes, delimiter, 16, asked) !=
        read_all(bytes, delimiter, delimited::RecordReader::default_buffer_size, asked))
      std::abort();
  }
  return 0;
}
