#include "files/directory_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "program/console.h"
#include "program/interrupt.h"

namespace ventax::files {

namespace {

struct Process {
  pid_t pid = 0;
  uid_t uid = 0;
  std::vector<gid_t> groups;  // the effective group first
  bool ended = false;         // the process that took the lock has ended; another holds it now
};

// The process holding a flock on the file (device, inode), from the kernel's list of locks;
// nullopt when it can't be told (no such list, a holder outside this run's view).
std::optional<Process> flock_holder(dev_t device, ino_t inode) {
  std::ifstream locks("/proc/locks");
  std::string line;
  std::optional<pid_t> pid;
  while (!pid && std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, file;
    long holder = 0;
    if (!(fields >> number >> kind) || kind != "FLOCK") continue;  // also skips "->" waiters
    if (!(fields >> mode >> access >> holder >> file) || holder <= 0) continue;
    unsigned major_number = 0, minor_number = 0;
    unsigned long long file_inode = 0;
    if (std::sscanf(file.c_str(), "%x:%x:%llu", &major_number, &minor_number, &file_inode) != 3)
      continue;
    if (makedev(major_number, minor_number) == device && file_inode == inode)
      pid = static_cast<pid_t>(holder);
  }
  if (!pid) return std::nullopt;
  Process process;
  process.pid = *pid;
  if (::kill(*pid, 0) != 0 && errno == ESRCH) {
    process.ended = true;
    return process;
  }
  std::ifstream status("/proc/" + std::to_string(*pid) + "/status");
  bool have_uid = false;
  bool have_gid = false;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    unsigned long real = 0, effective = 0;
    if (key == "Uid:" && fields >> real >> effective) {
      process.uid = static_cast<uid_t>(effective);
      have_uid = true;
    } else if (key == "Gid:" && fields >> real >> effective) {
      process.groups.insert(process.groups.begin(), static_cast<gid_t>(effective));
      have_gid = true;
    } else if (key == "Groups:") {
      for (unsigned long group = 0; fields >> group;)
        process.groups.push_back(static_cast<gid_t>(group));
    }
  }
  if (!have_uid || !have_gid) return std::nullopt;
  return process;
}

// Whether the process may create, rename and remove files in the directory.
bool may_write(const Process& process, const struct stat& directory) {
  if (process.uid == 0) return true;
  if (process.uid == directory.st_uid) return (directory.st_mode & S_IWUSR) != 0;
  if (std::find(process.groups.begin(), process.groups.end(), directory.st_gid) !=
      process.groups.end())
    return (directory.st_mode & S_IWGRP) != 0;
  return (directory.st_mode & S_IWOTH) != 0;
}

// A descriptor closed when it goes out of scope, unless released.
struct Descriptor {
  int number = -1;
  ~Descriptor() {
    if (number >= 0) ::close(number);
  }
  int release() { return std::exchange(number, -1); }
};

std::string describe(const Process& process) {
  std::string user;
  if (const passwd* entry = ::getpwuid(process.uid)) user = entry->pw_name;
  if (user.empty()) user = std::to_string(process.uid);
  return "user " + user + " (process " + std::to_string(process.pid) + ")";
}

}  // namespace

DirectoryLock::~DirectoryLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

Status DirectoryLock::acquire(const std::string& directory, std::chrono::milliseconds bound,
                              const std::function<void()>& waiting) {
  const std::string name = directory.empty() ? "." : directory;
  Descriptor descriptor{::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  struct stat status {};
  if (descriptor.number < 0 || ::fstat(descriptor.number, &status) != 0) return {};
  const auto give_up = std::chrono::steady_clock::now() + bound;
  bool told = false;
  while (::flock(descriptor.number, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR)
      return {};  // no locks here (some network file systems)
    const std::optional<Process> holder = flock_holder(status.st_dev, status.st_ino);
    // This process holds it already, through the descriptor of another lock.
    if (holder && holder->pid == ::getpid()) return {};
    // A run of the program takes the lock itself and never hands it on: a lock whose taker
    // has ended is no run's.
    if (holder && holder->ended) return {};
    if (holder && holder->uid != ::geteuid()) {
      if (!may_write(*holder, status)) return {};  // it can't change what the lock guards
      return Status::refused(describe(*holder) + " holds it");
    }
    if (!told && waiting) waiting();
    told = true;
    if (std::chrono::steady_clock::now() >= give_up) return Status::refused("another run holds it");
    program::check_interrupt();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    program::check_interrupt();
  }
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = descriptor.release();
  return {};
}

Status DirectoryLock::acquire_for(std::string_view name, program::Console& console) {
  const Status locked = acquire("", default_lock_wait, [&] {
    console << "Waiting for another run to finish with " << name << "\n";
    console.flush();
  });
  if (locked.ok()) return {};
  std::string message = "Can't lock ";
  message.append(name).append(": ").append(locked.message());
  return Status::refused(std::move(message));
}

}  // namespace ventax::files
