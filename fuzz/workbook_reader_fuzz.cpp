// The workbook reader on arbitrary bytes, and on arbitrary sheet XML inside a well-formed
// workbook (the first byte chooses which): nothing may crash or read past a buffer, the fields
// keep their limits and every sheet read ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "delimited/field_table.h"
#include "support/memory_file.h"
#include "workbook/workbook_reader.h"

using namespace ventax;

namespace {

// Walks every sheet the workbook lists; a workbook that fails to open ends the run, and a sheet
// that fails to start is skipped. The price column is set after each start_sheet and before its
// rows are read.
void read_all(const std::string& bytes) {
  ventax::testing::MemoryFile input(bytes);
  workbook::WorkbookReader reader(input);
  if (!reader.open().ok()) return;
  for (std::size_t sheet = 0; sheet < reader.sheets().size(); ++sheet) {
    if (!reader.start_sheet(sheet).ok()) continue;
    reader.set_price_column(2);
    delimited::FieldTable table;
    for (std::uint64_t rows = 0;; ++rows) {
      const workbook::RowRead read = reader.read(table);
      if (read.status != workbook::RowStatus::record) break;
      // Every record must keep last_field_index within 0 to 14, and each field within kept_length.
      if (table.last_field_index < 0 || table.last_field_index > 14) std::abort();
      for (const std::string& field : table.fields)
        if (field.size() > delimited::FieldTable::kept_length) std::abort();
      // More rows than input bytes means a read that no longer consumes input, so the loop is
      // stopped there instead of running forever.
      if (rows > bytes.size()) std::abort();  // every row takes some bytes
    }
  }
}

// A stored (uncompressed) zip archive of the parts, as bytes, with their CRCs.
std::uint32_t crc32(const std::string& data) {
  // Bitwise reflected CRC-32 as zip stores it: start from all ones, invert at the end. 0u - (crc &
  // 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is XORed in only
  // then, with no branch.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : data) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put(std::string& out, std::uint32_t value, int bytes) {
  // Little-endian, low byte first: put(out, 0x0102, 2) appends 0x02 then 0x01. Higher bytes beyond
  // `bytes` are dropped.
  for (int k = 0; k < bytes; ++k) out += static_cast<char>(value >> (8 * k));
}

// Each part is written as a local header, its name and its raw data. A matching central directory
// entry, which carries the local header's offset, is gathered separately and appended after all
// parts, followed by the end record.
std::string stored_zip(const std::pair<std::string, std::string> (&parts)[4]) {
  std::string out;
  std::string directory;
  for (const auto& [name, data] : parts) {
    // Taken before the header is written, so it points at the header's signature.
    const auto offset = static_cast<std::uint32_t>(out.size());
    const auto size = static_cast<std::uint32_t>(data.size());
    const std::uint32_t crc = crc32(data);
    // Version 20, no flags, method 0 (stored) and zero time and date. Since data is stored, the
    // compressed and uncompressed sizes are equal.
    put(out, 0x04034b50, 4);
    put(out, 20, 2);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, 0, 4);
    put(out, crc, 4);
    put(out, size, 4);
    put(out, size, 4);
    put(out, static_cast<std::uint32_t>(name.size()), 2);
    put(out, 0, 2);
    out += name + data;
    put(directory, 0x02014b50, 4);
    put(directory, 20, 2);
    put(directory, 20, 2);
    put(directory, 0, 2);
    put(directory, 0, 2);
    put(directory, 0, 4);
    put(directory, crc, 4);
    put(directory, size, 4);
    put(directory, size, 4);
    put(directory, static_cast<std::uint32_t>(name.size()), 2);
    put(directory, 0, 2);
    put(directory, 0, 2);
    put(directory, 0, 2);
    put(directory, 0, 2);
    put(directory, 0, 4);
    put(directory, offset, 4);
    directory += name;
  }
  const auto directory_at = static_cast<std::uint32_t>(out.size());
  out += directory;
  put(out, 0x06054b50, 4);
  put(out, 0, 2);
  put(out, 0, 2);
  // The entry count on this disk and in total, both fixed at 4 to match the parts array.
  put(out, 4, 2);
  put(out, 4, 2);
  put(out, static_cast<std::uint32_t>(directory.size()), 4);
  put(out, directory_at, 4);
  put(out, 0, 2);
  return out;
}

}  // namespace

// An even first byte feeds the rest as a whole file. An odd one makes it the only sheet of a
// minimal workbook: the package relationships point to xl/workbook.xml, its one sheet uses id a,
// and the workbook's relationships map a to s.xml beside it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    read_all(rest);
    return 0;
  }
  const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::pair<std::string, std::string> parts[4] = {
      {"_rels/.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + r +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns:r=\"" + r +
                              "\"><sheets><sheet name=\"S\" r:id=\"a\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + r +
                                         "/worksheet\" Target=\"s.xml\"/></Relationships>"},
      {"xl/s.xml", rest},
  };
  read_all(stored_zip(parts));
  return 0;
}
