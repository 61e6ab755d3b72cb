#include "files/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "program/interrupt.h"

namespace ventax::files {

DirectoryLock::~DirectoryLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool DirectoryLock::acquire(const std::string& directory, std::chrono::milliseconds bound,
                            const std::function<void()>& waiting) {
  const std::string name = directory.empty() ? "." : directory;
  descriptor_ = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) return true;
  const auto give_up = std::chrono::steady_clock::now() + bound;
  bool told = false;
  for (;;) {
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR)
      return true;  // no locks here (some network file systems)
    if (!told && waiting) waiting();
    told = true;
    if (std::chrono::steady_clock::now() >= give_up) {
      ::close(descriptor_);
      descriptor_ = -1;
      return false;
    }
    program::check_interrupt();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    program::check_interrupt();
  }
}

bool DirectoryLock::acquire_for(std::string_view name, program::Console& console) {
  const bool locked = acquire("", default_lock_wait, [&] {
    console << "Waiting for another run to finish with " << name << "\n";
    console.flush();
  });
  if (!locked) console << "Can't lock " << name << ": another run holds it\n";
  return locked;
}

}  // namespace ventax::files
