#include "program/console.h"

#include <ostream>

namespace ventax::program {

Console& Console::operator<<(std::string_view text) {
  if (before_output_) before_output_();
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  return *this;
}

void Console::flush() { out_.flush(); }

}  // namespace ventax::program
