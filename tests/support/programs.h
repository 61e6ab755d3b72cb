// The programs the tests take as judges of the files VENTAX writes for others (python3, sqlite3,
// jq, ssconvert): a test whose judge is missing says so and is skipped, never passed.
#pragma once

#include <cstdlib>
#include <string>

namespace ventax::testing {

// Whether `name` is a program on the PATH.
inline bool have_program(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace ventax::testing
