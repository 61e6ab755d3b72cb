/*
 * Drives expat over one zip part, one 16 KiB chunk at a time: step() reads the chunk from the
 * ZipPart and feeds it to the parser, and expat calls back into Callbacks, which pass local names
 * and text on to the XmlHandler. Every callback records the byte offset of its event, so step()
 * can tell how many fed bytes belong to a token not yet finished. A handler or callback ends the
 * parsing through stop(), which keeps the first failure and halts expat; step() then reports that
 * failure rather than a well-formedness error.
 */
#include "workbook/xml_part.h"

#include <expat.h>

#include <cstring>

namespace ventax::workbook {

namespace {

// Names come as "namespace local" (expat's namespace processing with a blank between).
std::string_view local_name(const char* name, bool* in_namespace = nullptr) {
  // Expat joins the namespace and the local name with the ' ' given to XML_ParserCreateNS, so the
  // text after the last blank is the local name; a name with no blank had no namespace.
  const std::string_view whole(name);
  const std::size_t blank = whole.rfind(' ');
  if (in_namespace != nullptr) *in_namespace = blank != std::string_view::npos;
  return blank == std::string_view::npos ? whole : whole.substr(blank + 1);
}

}  // namespace

const char* attribute(const char** attributes, std::string_view name, bool in_namespace) {
  // A match needs both the local name and the namespace flag to agree, so asking for "id" without
  // a namespace never returns r:id.
  for (; attributes[0] != nullptr; attributes += 2) {
    bool has_namespace = false;
    if (local_name(attributes[0], &has_namespace) == name && has_namespace == in_namespace)
      return attributes[1];
  }
  return nullptr;
}

struct XmlPart::Callbacks {
  static XmlPart& self(void* data) { return *static_cast<XmlPart*>(data); }
  // XML_GetCurrentByteIndex counts from the start of the whole part, the same origin as fed_, so
  // fed_ minus this is what has been fed since the last event began.
  static void seen(XmlPart& part) {
    part.last_event_ =
        static_cast<std::uint64_t>(XML_GetCurrentByteIndex(static_cast<XML_Parser>(part.parser_)));
  }
  static void start(void* data, const char* name, const char** attributes) {
    XmlPart& part = self(data);
    seen(part);
    // The depth is raised before the check, so the 65th nested start is refused and never reaches
    // the handler.
    if (++part.depth_ > depth_limit) {
      part.stop(files::Status::refused(part.part_.name() + " nests elements deeper than " +
                                       std::to_string(depth_limit)));
      return;
    }
    part.handler_.start(local_name(name), attributes);
  }
  static void end(void* data, const char* name) {
    XmlPart& part = self(data);
    seen(part);
    --part.depth_;
    part.handler_.end(local_name(name));
  }
  static void text(void* data, const char* text, int length) {
    XmlPart& part = self(data);
    seen(part);
    part.handler_.text(std::string_view(text, static_cast<std::size_t>(length)));
  }
  // Comments and processing instructions reach no handler, but they still move last_event_ so
  // their bytes are not counted against the token limit.
  static void other(void* data, const char*) { seen(self(data)); }
  static void instruction(void* data, const char*, const char*) { seen(self(data)); }
  // The declaration is refused where it starts, so nothing it declares is taken in.
  static void doctype(void* data, const char*, const char*, const char*, int) {
    XmlPart& part = self(data);
    part.stop(files::Status::refused(part.part_.name() +
                                     " holds a document type declaration, which is not taken"));
  }
};

XmlPart::XmlPart(ZipPart& part, XmlHandler& handler, std::size_t token_limit)
    : part_(part), handler_(handler), token_limit_(token_limit) {
  // The blank separator is what local_name splits on.
  XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
  parser_ = parser;
  // With no parser, status_ is already a failure, so step() returns before it uses parser_ or the
  // chunk that was never allocated.
  if (parser == nullptr) {
    status_ = files::Status::limit("no memory for an XML parser");
    return;
  }
  chunk_ = std::make_unique<std::uint8_t[]>(chunk_size);
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, &Callbacks::start, &Callbacks::end);
  XML_SetCharacterDataHandler(parser, &Callbacks::text);
  XML_SetCommentHandler(parser, &Callbacks::other);
  XML_SetProcessingInstructionHandler(parser, &Callbacks::instruction);
  XML_SetStartDoctypeDeclHandler(parser, &Callbacks::doctype);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlPart::~XmlPart() {
  if (parser_ != nullptr) XML_ParserFree(static_cast<XML_Parser>(parser_));
}

void XmlPart::stop(files::Status status) {
  // Only the first failure is kept; XML_FALSE makes the stop final rather than resumable.
  if (status_.ok()) status_ = std::move(status);
  XML_StopParser(static_cast<XML_Parser>(parser_), XML_FALSE);
}

bool XmlPart::step() {
  if (!status_.ok() || ended_) return false;
  // A failed read of the part is reported in place of anything expat would say about the bytes it
  // did not get.
  const std::size_t got = part_.read(std::span(chunk_.get(), chunk_size));
  if (!part_.status().ok()) {
    status_ = part_.status();
    return false;
  }
  // A zero read is the end: the last XML_Parse call is marked final so that expat reports an
  // unclosed document.
  ended_ = got == 0;
  fed_ += got;
  auto* parser = static_cast<XML_Parser>(parser_);
  const XML_Status parsed = XML_Parse(parser, reinterpret_cast<const char*>(chunk_.get()),
                                      static_cast<int>(got), ended_ ? XML_TRUE : XML_FALSE);
  // After stop() in a callback, XML_Parse returns an error; status_ is already set, so that
  // failure is kept instead of being reported as malformed XML.
  if (!status_.ok()) return false;
  if (parsed != XML_STATUS_OK) {
    status_ = files::Status::read_fault(part_.name() + " is not well-formed XML (line " +
                                        std::to_string(XML_GetCurrentLineNumber(parser)) +
                                        "): " + XML_ErrorString(XML_GetErrorCode(parser)));
    return false;
  }
  // With the 1 MiB default, a tag whose attributes run for 2 MiB produces no event, so about 64
  // chunks past its start the gap passes the limit and the part is refused before expat holds all
  // of it.
  if (fed_ - last_event_ > token_limit_) {
    status_ = files::Status::refused(part_.name() + " holds an XML token longer than " +
                                     std::to_string(token_limit_) + " bytes");
    return false;
  }
  return !ended_;
}

files::Status XmlPart::parse_all() {
  while (step()) {
  }
  return status_;
}

}  // namespace ventax::workbook
