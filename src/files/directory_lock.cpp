#include "files/directory_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>

#include "program/interrupt.h"

namespace ventax::files {

namespace {

// A descriptor closed when it goes out of scope, unless released.
struct Descriptor {
  int number = -1;
  ~Descriptor() {
    if (number >= 0) ::close(number);
  }
  int release() { return std::exchange(number, -1); }
};

// The run a lock file names: its owner, and the process number written in it (0 when none).
struct Holder {
  uid_t uid = 0;
  pid_t pid = 0;
};

Holder holder_of(int descriptor, const struct stat& file) {
  Holder holder{.uid = file.st_uid, .pid = 0};
  char text[24] = {};
  const ssize_t length = ::pread(descriptor, text, sizeof text - 1, 0);
  if (length > 0) holder.pid = static_cast<pid_t>(std::strtol(text, nullptr, 10));
  if (holder.pid < 0) holder.pid = 0;
  return holder;
}

std::string describe(const Holder& holder) {
  std::string user;
  if (const passwd* entry = ::getpwuid(holder.uid)) user = entry->pw_name;
  if (user.empty()) user = std::to_string(holder.uid);
  std::string text = "user " + user;
  if (holder.pid > 0) text += " (process " + std::to_string(holder.pid) + ")";
  return text;
}

// True while the lock file of the directory is the file open as `descriptor`.
bool still_in_place(int directory, int descriptor) {
  struct stat named {};
  struct stat open {};
  return ::fstatat(directory, lock_file_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(descriptor, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

// Removes the lock file open as `descriptor`, if it is still in place.
bool remove_in_place(int directory, int descriptor) {
  return still_in_place(directory, descriptor) && ::unlinkat(directory, lock_file_name, 0) == 0;
}

enum class Outcome { taken, go_without, again, wait, refused };

struct Attempt {
  Attempt(Outcome outcome_in, int descriptor_in = -1, std::string holder_in = {})
      : outcome(outcome_in), descriptor(descriptor_in), holder(std::move(holder_in)) {}
  Outcome outcome;
  int descriptor;      // taken: the lock file, locked
  std::string holder;  // refused: who holds it
};

// The lock file that is there already, locked by someone: whose run it is and what to do.
Attempt held_by_another(int directory, int descriptor, const struct stat& file) {
  const Holder holder = holder_of(descriptor, file);
  // This process holds it through another DirectoryLock, which keeps it.
  if (holder.pid == ::getpid()) return {Outcome::go_without};
  // The run that made it has ended; whoever keeps it locked now (a process it handed it to,
  // or anyone who opened it since) is no run: it is removed and the lock made anew.
  if (holder.pid > 0 && ::kill(holder.pid, 0) != 0 && errno == ESRCH)
    return {remove_in_place(directory, descriptor) ? Outcome::again : Outcome::go_without};
  if (holder.uid != ::geteuid()) return {Outcome::refused, -1, describe(holder)};
  return {Outcome::wait};
}

// One try at the lock file of the directory open as `directory`.
Attempt try_lock(int directory) {
  constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  Descriptor file{::openat(directory, lock_file_name, O_RDWR | O_CREAT | O_EXCL | flags, 0644)};
  const bool created = file.number >= 0;
  if (!created) {
    // Another error: the user may not create files here (nothing they write here needs it).
    if (errno != EEXIST) return {Outcome::go_without};
    file.number = ::openat(directory, lock_file_name, O_RDONLY | flags);
    if (file.number < 0) return {errno == ENOENT ? Outcome::again : Outcome::go_without};
  }
  struct stat status {};
  if (::fstat(file.number, &status) != 0 || !S_ISREG(status.st_mode)) return {Outcome::go_without};
  if (::flock(file.number, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return {Outcome::go_without};  // no locks here
    return held_by_another(directory, file.number, status);
  }
  // Locked: unless it was removed or replaced meanwhile, it is the lock.
  if (!still_in_place(directory, file.number)) return {Outcome::again};
  // Left by a run that ended: made anew, so that it holds this run's number.
  if (!created)
    return {remove_in_place(directory, file.number) ? Outcome::again : Outcome::go_without};
  ::fchmod(file.number, 0644);  // whatever the umask: the process number is for all to read
  const std::string number = std::to_string(::getpid()) + "\n";
  if (::write(file.number, number.data(), number.size()) < 0) {
    // The number is what tells others whose lock it is; the lock holds without it.
  }
  return {Outcome::taken, file.release()};
}

}  // namespace

DirectoryLock::~DirectoryLock() {
  if (descriptor_ < 0) return;
  remove_in_place(directory_, descriptor_);
  ::close(descriptor_);
  ::close(directory_);
}

Status DirectoryLock::acquire(const std::string& directory, std::chrono::milliseconds bound,
                              const std::function<void()>& waiting) {
  if (held()) return {};
  const std::string name = directory.empty() ? "." : directory;
  Descriptor opened{::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (opened.number < 0) return {};
  const auto give_up = std::chrono::steady_clock::now() + bound;
  bool told = false;
  for (int tries = 0;; ++tries) {
    const Attempt attempt = try_lock(opened.number);
    if (attempt.outcome == Outcome::taken) {
      directory_ = opened.release();
      descriptor_ = attempt.descriptor;
      return {};
    }
    if (attempt.outcome == Outcome::go_without) return {};
    if (attempt.outcome == Outcome::refused) return Status::refused(attempt.holder + " holds it");
    // Made anew, or removed meanwhile: tried again at once, a few times, then as a wait.
    if (attempt.outcome == Outcome::again && tries < 8) continue;
    if (!told && waiting) waiting();
    told = true;
    if (std::chrono::steady_clock::now() >= give_up) return Status::refused("another run holds it");
    if (program::pending_signal() != 0) return Status::stopped();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (program::pending_signal() != 0) return Status::stopped();
  }
}

}  // namespace ventax::files
