#include "files/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace ventax::files {
namespace {

TEST(FileFailureMessages, NameTheFileAndATrueReason) {
  struct Case {
    std::string message, expected;
  };
  const Case cases[] = {
      {cant_read("A.TXT", FileFault{.error = EACCES}), "Can't read A.TXT: Permission denied"},
      {cant_write("A.vx", ENOSPC), "Can't write A.vx: No space left on device"},
      {cant_read("ventrel.tl", FileFault{.not_regular = true}),
       "Can't read ventrel.tl: not a regular file"},
      // A failure that left no errno must not be told as "Success".
      {cant_read("A.TXT", FileFault{}), "Can't read A.TXT: unknown error"},
      {cant_write("A.TXT", 0), "Can't write A.TXT: unknown error"},
      {cant_read("A.ASC", 0, "it can't be read again"), "Can't read A.ASC: it can't be read again"},
      {cant_read("A.ASC", EIO, "it can't be read again"), "Can't read A.ASC: Input/output error"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, c.expected);
}

}  // namespace
}  // namespace ventax::files
