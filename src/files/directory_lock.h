// An advisory lock (flock) on a directory, held by a run from the read of a shared file there
// (a menu file, the settings file) to the rename of its new version, so that two runs at once
// never lose each other's update. Every run of the program takes it the same way.
#pragma once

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
  // Releases the lock.
  ~DirectoryLock();

  // Locks `directory` ("" for the current one), waiting while another run holds it: `waiting`
  // is called once when the lock is not free at once; a pending interrupt ends the program
  // meanwhile. False when another run still holds it after `bound`. True without a lock when
  // the directory can't be opened or its file system has no locks: the run goes on as before.
  bool acquire(const std::string& directory, std::chrono::milliseconds bound = default_lock_wait,
               const std::function<void()>& waiting = {});

  // Locks the current directory for the shared file `name`, as the commands do: "Waiting for
  // another run to finish with NAME" on the console while another run holds it, and "Can't
  // lock NAME: another run holds it" and false when it never comes.
  bool acquire_for(std::string_view name, program::Console& console);

 private:
  int descriptor_ = -1;
};

}  // namespace ventax::files
