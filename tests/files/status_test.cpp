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

}  // namespace
}  // namespace ventax::files
