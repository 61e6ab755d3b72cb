/*
 * Forks a child that takes the lock and reports back with one byte over a pipe. The constructor
 * therefore returns only once the lock is held or the child gave up. The destructor kills the
 * child's whole process group, which also takes down a keeper started with handed_on.
 */
#include "support/lock_holder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace ventax::testing {

namespace {

// Takes the lock as a run does; the descriptor that keeps it, or -1.
int take_lock(const std::string& directory, LockHolder::Kind kind) {
  const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  // A directory flock is taken on the directory's own descriptor. O_EXCL below makes an existing
  // lock file a failure.
  if (folder < 0 || kind == LockHolder::Kind::directory_flock) return folder;
  const int file = ::openat(folder, ".ventax.lock", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  // fchmod sets 0644 whatever the umask is.
  if (file < 0 || ::fchmod(file, 0644) != 0) return -1;
  const std::string number = std::to_string(::getpid()) + "\n";
  if (::write(file, number.data(), number.size()) != static_cast<ssize_t>(number.size())) return -1;
  return file;
}

}  // namespace

LockHolder::LockHolder(const std::string& directory, int uid, bool handed_on, Kind kind)
    : lock_file_(kind == Kind::run_lock ? directory + "/.ventax.lock" : "") {
  int ready[2];
  if (::pipe(ready) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);  // one group, killed as a whole
    ::close(ready[0]);
    // The group is changed first, because once the user is changed the process may no longer be
    // allowed to change its group.
    if (uid >= 0 &&
        (::setgid(static_cast<gid_t>(uid)) != 0 || ::setuid(static_cast<uid_t>(uid)) != 0))
      ::_exit(1);
    const int descriptor = take_lock(directory, kind);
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
  // A child that exits without writing closes the last write end, so this read sees end of file
  // and holding_ stays false.
  holding_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1;
  ::close(ready[0]);
  if (handed_on && pid_ > 0) {
    ::waitpid(pid_, nullptr, 0);  // the taker is gone, not a zombie
    reaped_ = true;
  }
}

LockHolder::~LockHolder() {
  if (pid_ <= 0) return;
  if (holding_ && !lock_file_.empty()) ::unlink(lock_file_.c_str());  // as a run lets it go
  ::kill(-pid_, SIGKILL);
  if (!reaped_) ::waitpid(pid_, nullptr, 0);
}

}  // namespace ventax::testing
