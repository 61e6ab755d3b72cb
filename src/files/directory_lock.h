// An advisory lock on a directory, held by a run from before it writes anything there to the
// rename of the new version of a shared file there (a menu file, the settings file), so that two
// runs at once never lose each other's update.
//
// The lock is a file, ".ventax.lock", that the run creates in the directory, keeps locked (flock)
// with its process number inside, and removes when it lets the lock go. Only a user who may
// create files in the directory can take it, so nobody who can't change the directory's files
// can hold up a run; the file's owner tells whose run holds it. A lock file whose run has ended
// (killed outright) is taken over. A run takes the lock once, in one place, and hands the held
// lock to what it calls: nothing asks the kernel who holds a lock.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "files/status.h"

namespace ventax::files {

inline constexpr std::chrono::milliseconds default_lock_wait{30000};
inline constexpr const char* lock_file_name = ".ventax.lock";

class DirectoryLock {
 public:
  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  // Lets the lock go when this object took it: the lock file is removed, then unlocked.
  ~DirectoryLock();

  // Locks `directory` ("" for the current one). Success at once when this object holds it
  // already. While the user's own other run holds it, waits: `waiting` is called once when the
  // lock is not free at once, and a signal the program records stops the wait (stopped). Refused
  // ("another run holds it") when that run still holds it after `bound`, and at once ("user
  // NAME (process PID) holds it") when another user's run holds it. Success without taking the
  // lock when the user may not create files in the directory (nothing they could write there
  // needs it), when the directory can't be opened, when its file system has no locks, when
  // something other than an ordinary file has the lock file's name, and when this process holds
  // the lock through another DirectoryLock (that one keeps it): the run goes on as before.
  Status acquire(const std::string& directory, std::chrono::milliseconds bound = default_lock_wait,
                 const std::function<void()>& waiting = {});

  // True while this object holds the lock.
  bool held() const { return descriptor_ >= 0; }

 private:
  int directory_ = -1;   // the locked directory, while this object holds the lock
  int descriptor_ = -1;  // its lock file, while this object holds the lock
};

}  // namespace ventax::files
