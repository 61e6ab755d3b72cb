#include "text/look_alike.h"

namespace ventax::text {

std::string_view look_alike(char32_t character) {
  switch (character) {
    case 0x2018:  // left single quotation mark
    case 0x2019:  // right single quotation mark, the apostrophe of word processors
    case 0x201A:  // single low-9 quotation mark
    case 0x201B:  // single high-reversed-9 quotation mark
    case 0x2032:  // prime
      return "'";
    case 0x201C:  // left double quotation mark
    case 0x201D:  // right double quotation mark
    case 0x201E:  // double low-9 quotation mark
    case 0x201F:  // double high-reversed-9 quotation mark
    case 0x2033:  // double prime
      return "\"";
    case 0x2010:  // hyphen
    case 0x2011:  // non-breaking hyphen
    case 0x2012:  // figure dash
    case 0x2013:  // en dash
    case 0x2014:  // em dash
    case 0x2015:  // horizontal bar
    case 0x2212:  // minus sign
      return "-";
    case 0x2026: return "...";
    case 0x2039: return "<";
    case 0x203A: return ">";
    default: break;
  }
  // En quad to hair space, the narrow no-break space and the medium mathematical space.
  if ((character >= 0x2000 && character <= 0x200A) || character == 0x202F || character == 0x205F)
    return " ";
  return {};
}

}  // namespace ventax::text
