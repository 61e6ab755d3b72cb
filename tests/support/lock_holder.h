// Another process holding a directory's lock as another run of another user would (its lock
// file, created, locked and holding the process number), or only a flock on the directory itself,
// which anyone who can open it may take: it holds it from construction until destruction, and then
// removes the lock file it made, as a run that ends does.
#pragma once

#include <sys/types.h>

#include <string>

namespace ventax::testing {

class LockHolder {
 public:
  enum class Kind { run_lock, directory_flock };
  // Holds the lock on `directory` as the user `uid` (-1: as the test itself). `handed_on`: the
  // process that takes the lock starts a second one that keeps it, and ends.
  explicit LockHolder(const std::string& directory, int uid = -1, bool handed_on = false,
                      Kind kind = Kind::run_lock);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // False when the lock could not be taken at once (it is held, or the directory can't be opened
  // or, for the run's lock, written to).
  bool holding() const { return holding_; }
  // The process that took the lock.
  pid_t pid() const { return pid_; }

 private:
  std::string lock_file_;  // the run's lock file, removed at the end as a run removes it
  pid_t pid_ = -1;
  bool holding_ = false;
  bool reaped_ = false;
};

}  // namespace ventax::testing
