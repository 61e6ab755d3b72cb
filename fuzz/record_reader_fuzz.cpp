// The delimited record reader on arbitrary bytes: nothing may crash or read past a buffer, the
// fields keep their limits, and the records do not depend on the buffer size or on whether a
// look-ahead goes back inside the buffer or by seeking; read as guessed or as named UTF-8, the
// places UTF-8 cannot take are told the same whatever the buffer size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "delimited/record_reader.h"
#include "support/memory_file.h"

using namespace ventax;

namespace {

std::vector<std::string> read_all(const std::string& bytes, std::size_t buffer_size,
                                  std::optional<delimited::Charset> asked) {
  ventax::testing::MemoryFile input(bytes);
  delimited::InputEncoding encoding = delimited::start_input(input, asked);
  delimited::RecordReader reader(input, encoding, buffer_size);
  delimited::FieldTable table;
  const delimited::FieldMap price_map =
      *delimited::parse_marks(*delimited::split_marks_option("N,D,P,1"), 3);
  std::vector<std::string> out;
  for (std::size_t guard = 0; guard <= bytes.size() + 1; ++guard) {
    delimited::ReadResult result = reader.read(table);
    std::string line =
        std::to_string(static_cast<int>(result.status)) + ":" + std::to_string(result.line);
    if (result.status == delimited::ReadStatus::record) {
      if (table.last_field_index < 0 || table.last_field_index > 15) std::abort();
      for (const std::string& field : table.fields) {
        if (field.size() > delimited::FieldTable::max_field_length) std::abort();
        line += '|' + field;
      }
      if (delimited::price_split_at_comma(table, price_map)) line += "|split";
    }
    out.push_back(line);
    if (result.status == delimited::ReadStatus::end) {
      if (reader.source().needs_restart()) return out;  // read again by the import
      for (const std::string& fault : reader.source().fault_lines("f")) out.push_back(fault);
      return out;
    }
    if (result.status == delimited::ReadStatus::input_failed) std::abort();
  }
  std::abort();  // every call reads at least one byte or ends
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (std::optional<delimited::Charset> asked :
       {std::optional<delimited::Charset>(), std::optional(delimited::Charset::utf8)}) {
    if (read_all(bytes, 16, asked) !=
        read_all(bytes, delimited::RecordReader::default_buffer_size, asked))
      std::abort();
  }
  return 0;
}
