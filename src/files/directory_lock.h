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

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "files/status.h"

// Declared only: files/ uses program/ privately, so that the layers above it reach program/ only
// through a link of their own.
namespace ventax::program {
class Console;
}  // namespace ventax::program

namespace ventax::files {

inline constexpr std::chrono::milliseconds default_lock_wait{30000};

class DirectoryLock {
 public:
  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  // Releases the lock when this object took it.
  ~DirectoryLock();

  // Locks `directory` ("" for the current one). While the user's own other run holds it,
  // waits: `waiting` is called once when the lock is not free at once, and a pending interrupt
  // ends the program meanwhile. Refused ("another run holds it") when that run still holds it
  // after `bound`, and at once ("user NAME (process PID) holds it") when another user who may
  // write to the directory holds it. Success without taking the lock when the holder can't
  // write to the directory, when the directory can't be opened, when its file system has no
  // locks, and when this process already holds it through another DirectoryLock (that one
  // keeps it until it is released): the run goes on as before.
  Status acquire(const std::string& directory, std::chrono::milliseconds bound = default_lock_wait,
                 const std::function<void()>& waiting = {});

  // Locks the current directory for the shared file `name`, as the commands do: "Waiting for
  // another run to finish with NAME" on the console while the user's other run holds it.
  // Refused, "Can't lock NAME: another run holds it" or "Can't lock NAME: user U (process P)
  // holds it", when it can't be had; the caller tells it.
  Status acquire_for(std::string_view name, program::Console& console);

 private:
  int descriptor_ = -1;  // the locked directory, when this object took the lock
};

}  // namespace ventax::files
