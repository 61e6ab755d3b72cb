// Another process holding the flock on a directory, as another run or another user would: it
// holds it from construction until destruction.
#pragma once

#include <sys/types.h>

#include <string>

namespace ventax::testing {

class LockHolder {
 public:
  // Holds the lock on `directory` as the user `uid` (-1: as the test itself). `handed_on`: the
  // process that takes the lock starts a second one that keeps it, and ends.
  explicit LockHolder(const std::string& directory, int uid = -1, bool handed_on = false);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // False when the lock could not be taken at once (it is held, or the directory can't be opened).
  bool holding() const { return holding_; }
  // The process that took the lock.
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
  bool reaped_ = false;
};

}  // namespace ventax::testing
