// A part of a workbook read as XML through expat, chunk by chunk, calling a handler per element
// and per piece of text. Element and attribute names come as their local names (the part after
// any namespace prefix); an attribute of a namespace (r:id) is asked for with its namespace.
//
// What the workbook's XML never needs is refused (Status::refused) rather than taken in: a
// document type declaration (so no entity is ever declared or expanded), elements nested
// deeper than 64, and a single token (a tag with its attributes, a comment) longer than
// token_limit bytes, which expat would otherwise hold whole. Memory thus stays within the
// chunk, the token limit and the depth.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "files/status.h"
#include "workbook/zip_archive.h"

namespace ventax::workbook {

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // `attributes` holds name, value pairs ending with a null pointer, as expat gives them.
  virtual void start(std::string_view name, const char** attributes) = 0;
  virtual void end(std::string_view name) = 0;
  virtual void text(std::string_view) {}
};

// The value of an attribute by its local name; `in_namespace`: only one with a namespace
// (r:id), else only one without. Null when there is none.
const char* attribute(const char** attributes, std::string_view name, bool in_namespace = false);

class XmlPart {
 public:
  static constexpr std::size_t chunk_size = 16 * 1024;
  static constexpr std::size_t default_token_limit = 1024 * 1024;
  static constexpr int depth_limit = 64;

  XmlPart(ZipPart& part, XmlHandler& handler, std::size_t token_limit = default_token_limit);
  ~XmlPart();
  XmlPart(const XmlPart&) = delete;
  XmlPart& operator=(const XmlPart&) = delete;

  // Parses the next chunk: true while there is more to parse, false at the end of the part
  // or at a failure (status()).
  bool step();
  // Parses to the end.
  files::Status parse_all();
  // Stops the parsing from inside a handler with a failure.
  void stop(files::Status status);
  const files::Status& status() const { return status_; }

 private:
  struct Callbacks;
  ZipPart& part_;
  XmlHandler& handler_;
  std::size_t token_limit_;
  void* parser_ = nullptr;
  files::Status status_;
  bool ended_ = false;
  int depth_ = 0;
  std::uint64_t fed_ = 0;
  std::uint64_t last_event_ = 0;
  std::unique_ptr<std::uint8_t[]> chunk_;
};

}  // namespace ventax::workbook
