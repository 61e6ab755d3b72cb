// An advisory lock (flock) on a directory, held by a run from before it writes anything there
// to the rename of the new version of a shared file there (a menu file, the settings file), so
// that two runs at once never lose each other's update. Every run of the program takes it the
// same way.
//
// Anyone who can open a directory can flock it, so a lock is heeded only when its holder may
// change the directory's files: a holder who can't write to the directory is passed by (it
// can't change what the lock guards), as is a lock whose taker has ended (a run never hands its
// lock to another process), the user's own other run is waited for, and another user who may
// write there (a shared directory) is named at once instead of waited for.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "program/console.h"

namespace ventax::files {

inline constexpr std::chrono::milliseconds default_lock_wait{30000};

class DirectoryLock {
 public:
  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  // Releases the lock (a nested one: when the outermost holder in the run releases it).
  ~DirectoryLock();

  // Locks `directory` ("" for the current one). A lock this run already holds there is shared
  // (nested) at once. While the user's own other run holds it, waits: `waiting` is called once
  // when the lock is not free at once, and a pending interrupt ends the program meanwhile.
  // False when that run still holds it after `bound`, or at once when another user who may
  // write to the directory holds it (holder() then names them). True without a lock when the
  // holder can't write to the directory, when the directory can't be opened, or when its file
  // system has no locks: the run goes on as before.
  bool acquire(const std::string& directory, std::chrono::milliseconds bound = default_lock_wait,
               const std::function<void()>& waiting = {});

  // After a refusal because another user holds the lock: "user NAME (process PID)"; else empty.
  const std::string& holder() const { return holder_; }

  // Locks the current directory for the shared file `name`, as the commands do: "Waiting for
  // another run to finish with NAME" on the console while the user's other run holds it;
  // "Can't lock NAME: another run holds it" or "Can't lock NAME: user U (process P) holds it"
  // and false when it can't be had.
  bool acquire_for(std::string_view name, program::Console& console);

 private:
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool held_ = false;
  std::string holder_;
};

}  // namespace ventax::files
