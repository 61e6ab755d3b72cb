// Shows arbitrary bytes as a message would: the result must hold no control character (nor a C1
// control written in UTF-8), show the same when shown again, and come out the same when the
// bytes arrive in two pieces split anywhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/quote.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string shown = ventax::text::escaped(bytes);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto byte = static_cast<unsigned char>(shown[i]);
    if (byte < 0x20 || byte == 0x7F) std::abort();
    if (byte == 0xC2 && i + 1 < shown.size()) {
      const auto next = static_cast<unsigned char>(shown[i + 1]);
      if (next >= 0x80 && next <= 0x9F) std::abort();
    }
  }
  if (ventax::text::escaped(shown) != shown) std::abort();

  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  ventax::text::ControlEscaper escaper("");
  std::string pieces = escaper.feed(bytes.substr(0, cut));
  pieces += escaper.feed(bytes.substr(cut));
  pieces += escaper.finish();
  if (pieces != shown) std::abort();
  return 0;
}
