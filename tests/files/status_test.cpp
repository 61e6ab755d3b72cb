#include "files/status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace ventax::files {
namespace {

// A fault of the file system keeps its account, and the code tells a missing file apart from
// one that can't be read.
TEST(Status, FaultsBecomeStatusesThatKeepThem) {
  struct Case {
    Status status;
    Status::Code code;
    std::string message;
  };
  const Case cases[] = {
      {Status::cant_read("a.txt", Status::reading(ENOENT)), Status::Code::not_found,
       "Can't read a.txt: No such file or directory"},
      {Status::cant_read("a.txt", Status::reading(EACCES)), Status::Code::read_fault,
       "Can't read a.txt: Permission denied"},
      {Status::cant_write("a.vx", Status::writing(Status::Refusal::foreign_link)),
       Status::Code::write_fault,
       "Can't write a.vx: a link owned by another user in a shared directory"},
      {Status::cant_write("a.vx", Status::writing(ENOSPC)), Status::Code::write_fault,
       "Can't write a.vx: No space left on device"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.status.ok());
    EXPECT_EQ(c.status.code(), c.code);
    EXPECT_EQ(c.status.message(), c.message);
  }
  EXPECT_EQ(cases[0].status.error(), ENOENT);
  EXPECT_EQ(cases[3].status.error(), ENOSPC);
  EXPECT_EQ(cases[3].status.refusal(), Status::Refusal::none);
  EXPECT_EQ(cases[2].status.refusal(), Status::Refusal::foreign_link);
  EXPECT_TRUE(Status().ok());
  EXPECT_EQ(Status::limit("Too many").error(), 0);
  EXPECT_EQ(Status::limit("Too many").refusal(), Status::Refusal::none);
}

// The file system's own failures: the code says which way the file was used, and only ENOENT
// is a missing file, whichever way.
TEST(Status, FileSystemFailuresKeepTheirErrnoAndOnlyENOENTIsMissing) {
  struct Case {
    Status status;
    Status::Code code;
    bool missing;
    std::string reason;
  };
  const Case cases[] = {
      {Status::reading(ENOENT), Status::Code::not_found, true, "No such file or directory"},
      {Status::reading(ENOTDIR), Status::Code::read_fault, false, "Not a directory"},
      {Status::reading(Status::Refusal::too_large), Status::Code::read_fault, false, "too large"},
      {Status::reading(0), Status::Code::read_fault, false, "unknown error"},
      {Status::writing(ENOENT), Status::Code::write_fault, true, "No such file or directory"},
      {Status::writing(Status::Refusal::not_regular), Status::Code::write_fault, false,
       "not a regular file"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.status.ok()) << c.reason;
    EXPECT_EQ(c.status.code(), c.code) << c.reason;
    EXPECT_EQ(c.status.missing(), c.missing) << c.reason;
    EXPECT_EQ(c.status.message(), c.reason);
    EXPECT_EQ(c.status.reason(), c.reason);
  }
  // Naming the file keeps the account and the code of a missing file.
  const Status named = Status::cant_read("b.txt", Status::writing(ENOENT));
  EXPECT_EQ(named.code(), Status::Code::not_found);
  EXPECT_EQ(named.error(), ENOENT);
  EXPECT_EQ(named.message(), "Can't read b.txt: No such file or directory");
  EXPECT_FALSE(Status::limit("Too many").missing());
}

}  // namespace
}  // namespace ventax::files
