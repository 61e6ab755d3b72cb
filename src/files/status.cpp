/*
 * Builds the codes and messages of Status. The reading and writing factories keep the errno or
 * refusal and take the bare reason as their message. cant_read and cant_write then put the escaped
 * name in front while keeping that errno and refusal, so callers can still tell the causes apart.
 */
#include "files/status.h"

#include <cerrno>
#include <cstring>

#include "text/quote.h"

namespace ventax::files {

namespace {

// The name goes through text::escaped, so a control character in it can't reach the terminal. For
// example, "Can't read ", a.tl and "Permission denied" give "Can't read a.tl: Permission denied".
std::string line(std::string_view action, std::string_view name, std::string_view reason) {
  std::string message(action);
  message.append(text::escaped(name)).append(": ").append(reason);
  return message;
}

// An errno of 0 gives `unknown`, because strerror(0) would describe success.
std::string errno_reason(int error, std::string_view unknown) {
  return error == 0 ? std::string(unknown) : std::strerror(error);
}

}  // namespace

Status Status::reading(int error) {
  // Only ENOENT makes a missing file; EACCES, for example, gives read_fault.
  Status status(error == ENOENT ? Code::not_found : Code::read_fault, {}, error);
  status.message_ = status.reason();
  return status;
}

Status Status::reading(Refusal refusal) {
  Status status(Code::read_fault, {}, 0, refusal);
  status.message_ = status.reason();
  return status;
}

Status Status::writing(int error) {
  Status status(Code::write_fault, {}, error);
  status.message_ = status.reason();
  return status;
}

Status Status::writing(Refusal refusal) {
  Status status(Code::write_fault, {}, 0, refusal);
  status.message_ = status.reason();
  return status;
}

// The code depends on the failure's errno, not on its code, so a refusal always gives read_fault.
Status Status::cant_read(std::string_view name, const Status& failure) {
  return {failure.missing() ? Code::not_found : Code::read_fault, files::cant_read(name, failure),
          failure.error_, failure.refusal_};
}

Status Status::cant_write(std::string_view name, const Status& failure) {
  return {Code::write_fault, files::cant_write(name, failure), failure.error_, failure.refusal_};
}

bool Status::missing() const { return error_ == ENOENT; }

std::string Status::reason() const {
  // Refusals are made with errno 0, so a refusal's text takes precedence over the errno.
  switch (refusal_) {
    case Refusal::not_regular: return "not a regular file";
    case Refusal::too_large: return "too large";
    case Refusal::foreign_link: return "a link owned by another user in a shared directory";
    case Refusal::none: break;
  }
  return errno_reason(error_, unknown_reason);
}

std::string cant_read(std::string_view name, const Status& failure) {
  return line("Can't read ", name, failure.reason());
}

std::string cant_read(std::string_view name, int error, std::string_view unknown) {
  return line("Can't read ", name, errno_reason(error, unknown));
}

std::string cant_write(std::string_view name, const Status& failure) {
  return line("Can't write ", name, failure.reason());
}

std::string cant_write(std::string_view name, int error, std::string_view unknown) {
  return line("Can't write ", name, errno_reason(error, unknown));
}

}  // namespace ventax::files
