// What an operation of the lower layers (files/, catalog/, delimited/) came to: success, or a
// code saying what kind of failure it was and a message for the user. The message is whole (no
// line end) and names what failed: "Can't read ventrel.tl: Permission denied". A failure that
// came from the file system keeps its FileFault, so that a caller can still tell a planted link
// or a full disk apart. Commands decide what a failure means for the run; lower layers never
// print and never end the program.
#pragma once

#include <string>
#include <string_view>

#include "files/file_system.h"

namespace ventax::files {

class Status {
 public:
  enum class Code {
    ok,
    not_found,    // a file that does not exist
    read_fault,   // a file that exists but can't be read
    write_fault,  // a file that can't be created, written or put in place
    limit,        // more than a format holds
    refused,      // what must not be done (a name, another run's lock, a binary file)
    stopped,      // an interrupt asked the operation to stop
  };

  Status() = default;  // success

  static Status not_found(std::string message) { return {Code::not_found, std::move(message)}; }
  static Status read_fault(std::string message, FileFault fault = {}) {
    return {Code::read_fault, std::move(message), fault};
  }
  static Status write_fault(std::string message, FileFault fault = {}) {
    return {Code::write_fault, std::move(message), fault};
  }
  static Status limit(std::string message) { return {Code::limit, std::move(message)}; }
  static Status refused(std::string message) { return {Code::refused, std::move(message)}; }
  static Status stopped() { return {Code::stopped, "stopped"}; }

  // "Can't read NAME: reason" (not_found when the fault says the file is missing) and "Can't
  // write NAME: reason", from the fault of an open, a read or the start of a replacement.
  static Status cant_read(std::string_view name, const FileFault& fault);
  static Status cant_write(std::string_view name, const FileFault& fault);

  bool ok() const { return code_ == Code::ok; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  // The file system's account of the failure; no failure for a status that did not come from
  // it.
  const FileFault& fault() const { return fault_; }

 private:
  Status(Code code, std::string message, FileFault fault = {})
      : code_(code), message_(std::move(message)), fault_(fault) {}

  Code code_ = Code::ok;
  std::string message_;
  FileFault fault_;
};

}  // namespace ventax::files
