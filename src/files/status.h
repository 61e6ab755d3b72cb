// What an operation of the lower layers (files/, catalog/, delimited/) came to: success, or a
// code saying what kind of failure it was and a message for the user. Commands decide what a
// failure means for the run; lower layers never print and never end the program.
//
// The file system's own failures carry the errno (or the refusal) that tells why, and a
// message that is the reason alone ("Permission denied"), since only the caller knows the name
// the user gave. A caller names the file with cant_read or cant_write: the message is then
// whole (no line end) and names what failed, "Can't read ventrel.tl: Permission denied", and
// the errno and refusal stay, so that a planted link or a full disk can still be told apart.
#pragma once

#include <string>
#include <string_view>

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

  // Why the file system turned a path away when no errno tells it.
  enum class Refusal {
    none,
    not_regular,   // the path names something other than an ordinary file
    too_large,     // the file is larger than the reader takes
    foreign_link,  // a link owned by another user in a shared directory
  };

  Status() = default;  // success

  static Status not_found(std::string message) { return {Code::not_found, std::move(message)}; }
  // A failure whose account (errno and refusal) is that of `cause`.
  static Status read_fault(std::string message) { return {Code::read_fault, std::move(message)}; }
  static Status read_fault(std::string message, const Status& cause) {
    return {Code::read_fault, std::move(message), cause.error_, cause.refusal_};
  }
  static Status write_fault(std::string message) { return {Code::write_fault, std::move(message)}; }
  static Status write_fault(std::string message, const Status& cause) {
    return {Code::write_fault, std::move(message), cause.error_, cause.refusal_};
  }
  static Status limit(std::string message) { return {Code::limit, std::move(message)}; }
  static Status refused(std::string message) { return {Code::refused, std::move(message)}; }
  static Status stopped() { return {Code::stopped, "stopped"}; }

  // The file system's failure to open, read or look at a file: not_found when `error` is
  // ENOENT (only a path that does not exist is missing), read_fault for any other errno or a
  // refusal. The message is the reason.
  static Status reading(int error);
  static Status reading(Refusal refusal);
  // The file system's failure to create, write or put in place a file: write_fault.
  static Status writing(int error);
  static Status writing(Refusal refusal);

  // "Can't read NAME: reason" (not_found when the failure is a missing file) and "Can't write
  // NAME: reason", from the file system's failure to open, read or start replacing NAME.
  static Status cant_read(std::string_view name, const Status& failure);
  static Status cant_write(std::string_view name, const Status& failure);

  bool ok() const { return code_ == Code::ok; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }

  // The errno of a failure of the file system, 0 when none told it.
  int error() const { return error_; }
  Refusal refusal() const { return refusal_; }
  // Only a path that does not exist (ENOENT) is missing.
  bool missing() const;
  // "Permission denied", "Is a directory", "not a regular file" ...; "unknown error" for a
  // failure that left no errno.
  std::string reason() const;

 private:
  Status(Code code, std::string message, int error = 0, Refusal refusal = Refusal::none)
      : code_(code), message_(std::move(message)), error_(error), refusal_(refusal) {}

  Code code_ = Code::ok;
  std::string message_;
  int error_ = 0;
  Refusal refusal_ = Refusal::none;
};

// What a failure that left no errno is told as.
inline constexpr std::string_view unknown_reason = "unknown error";

// The messages for a file that can't be read or written, without a line end: "Can't read NAME:
// Permission denied", "Can't write NAME: No space left on device". NAME is shown by the quoting
// rule of text/quote.h (control characters as visible escapes). An errno of 0 is told as
// `unknown` (never as "Success").
std::string cant_read(std::string_view name, const Status& failure);
std::string cant_read(std::string_view name, int error, std::string_view unknown = unknown_reason);
std::string cant_write(std::string_view name, const Status& failure);
std::string cant_write(std::string_view name, int error, std::string_view unknown = unknown_reason);

}  // namespace ventax::files
