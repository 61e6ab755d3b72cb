// Arbitrary bytes as old catalog text, fed whole and in chunks of sizes the input picks: the
// conversion is the same whatever the chunks; the title line comes through as it stands; after
// it every line ends with CR LF and holds no control byte, tab or outer blank (a heading's blank
// after its '~' aside); a text already in the current format gives its title line alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalog/old_text.h"
#include "files/byte_stream.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

// The converted text, fed in chunks whose sizes the input's bytes give in turn.
std::string converted_in_chunks(std::string_view text, bool& already_converted) {
  ventax::files::VectorSink sink;
  ventax::catalog::V1Converter converter(sink);
  std::size_t at = 0;
  for (std::size_t k = 0; at < text.size(); ++k) {
    const std::size_t chunk = 1 + static_cast<unsigned char>(text[k % text.size()]) % 300;
    converter.feed(text.substr(at, chunk));
    at += chunk;
  }
  converter.end();
  already_converted = converter.already_converted();
  return std::string(sink.data.begin(), sink.data.end());
}

void check_line(std::string_view line) {
  require(!line.empty());
  for (const char byte : line) {
    const auto value = static_cast<unsigned char>(byte);
    require(value >= 32 && value != 127);
  }
  require(line.back() != ' ');
  if (line.front() != '~') require(line.front() != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string whole = ventax::catalog::convert_v1_bytes(text);
  bool already_converted = false;
  require(converted_in_chunks(text, already_converted) == whole);

  // The title line: up to its LF, at most 259 bytes, unchanged.
  std::size_t title_end = std::min<std::size_t>(text.find('\n'), 258) + 1;
  title_end = std::min(title_end, text.size());
  require(std::string_view(whole).substr(0, title_end) == text.substr(0, title_end));
  std::string_view rest = std::string_view(whole).substr(title_end);
  if (already_converted) require(rest.empty());
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    require(end != std::string_view::npos);
    check_line(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  return 0;
}
