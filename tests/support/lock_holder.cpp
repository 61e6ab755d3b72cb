#include "support/lock_holder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ventax::testing {

LockHolder::LockHolder(const std::string& directory, int uid, bool handed_on) {
  int ready[2];
  if (::pipe(ready) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);  // one group, killed as a whole
    ::close(ready[0]);
    if (uid >= 0 &&
        (::setgid(static_cast<gid_t>(uid)) != 0 || ::setuid(static_cast<uid_t>(uid)) != 0))
      ::_exit(1);
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0 || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
    if (handed_on) {
      const pid_t keeper = ::fork();
      if (keeper != 0) ::_exit(keeper < 0 ? 1 : 0);
    }
    const char held = 1;
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char held = 0;
  holding_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1;
  ::close(ready[0]);
  if (handed_on && pid_ > 0) {
    ::waitpid(pid_, nullptr, 0);  // the taker is gone, not a zombie
    reaped_ = true;
  }
}

LockHolder::~LockHolder() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  if (!reaped_) ::waitpid(pid_, nullptr, 0);
}

}  // namespace ventax::testing
