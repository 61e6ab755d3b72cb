/*
 * Console passes each piece through its escaper after calling the before-output hook.
 * EscapingStream swaps a stream's buffer for one that escapes each piece and forwards it to the
 * old buffer. It restores the old buffer when it goes.
 */
#include "program/console.h"

#include <ostream>

namespace ventax::program {

Console::~Console() {
  // finish hands on whatever feed held back, so the last bytes written are not lost.
  const std::string held = escaper_.finish();
  if (!held.empty()) out_.write(held.data(), static_cast<std::streamsize>(held.size()));
}

Console& Console::operator<<(std::string_view text) {
  if (before_output_) before_output_();
  const std::string shown = escaper_.feed(text);
  out_.write(shown.data(), static_cast<std::streamsize>(shown.size()));
  return *this;
}

void Console::flush() { out_.flush(); }

EscapingStream::EscapingStream(std::ostream& stream) : stream_(stream), buffer_(stream.rdbuf()) {
  // From here on, everything written to the stream goes through Buffer.
  stream_.rdbuf(&buffer_);
}

EscapingStream::~EscapingStream() {
  // The order matters. The flush pushes the stream's pending output through Buffer, finish
  // releases the held bytes, and only then is the old buffer put back.
  stream_.flush();
  buffer_.finish();
  stream_.rdbuf(buffer_.next());
}

bool EscapingStream::Buffer::put(std::string_view piece) {
  const std::string shown = escaper_.feed(piece);
  const auto size = static_cast<std::streamsize>(shown.size());
  return next_->sputn(shown.data(), size) == size;
}

EscapingStream::Buffer::int_type EscapingStream::Buffer::overflow(int_type c) {
  // An eof argument is only a flush request; returning not_eof reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return put(std::string_view(&byte, 1)) ? c : traits_type::eof();
}

std::streamsize EscapingStream::Buffer::xsputn(const char* text, std::streamsize count) {
  // A failed forward reports 0 bytes written, so the stream marks itself bad.
  return put(std::string_view(text, static_cast<std::size_t>(count))) ? count : 0;
}

int EscapingStream::Buffer::sync() { return next_->pubsync(); }

void EscapingStream::Buffer::finish() {
  const std::string held = escaper_.finish();
  next_->sputn(held.data(), static_cast<std::streamsize>(held.size()));
  next_->pubsync();
}

}  // namespace ventax::program
