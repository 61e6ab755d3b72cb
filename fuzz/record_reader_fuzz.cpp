// The delimited record reader on arbitrary bytes: nothing may crash or read past a buffer, the
// fields keep their limits, and the records do not depend on the buffer size or on whether a
// look-ahead goes back inside the buffer or by seeking.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "delimited/record_reader.h"
#include "support/memory_file.h"

using namespace ventax;

namespace {

std::vector<std::string> read_all(const std::string& bytes, std::size_t buffer_size) {
  ventax::testing::MemoryFile input(bytes);
  delimited::InputEncoding encoding = delimited::start_input(input);
  delimited::RecordReader reader(input, encoding, buffer_size);
  delimited::FieldTable table;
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
    }
    out.push_back(line);
    if (result.status == delimited::ReadStatus::end) return out;
    if (result.status == delimited::ReadStatus::input_failed) std::abort();
  }
  std::abort();  // every call reads at least one byte or ends
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (read_all(bytes, 16) != read_all(bytes, delimited::RecordReader::default_buffer_size))
    std::abort();
  return 0;
}
