/*
 * Starts the program with fork and execv, with its output and error sent to pipes and its input
 * taken from bytes, a path or /dev/null. It then reads both pipes with poll until they close and
 * waits for the exit status. Runs as root that drop privileges use a copy made once per test
 * process, in a directory other users can reach.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace ventax::testing {

namespace {

// A copy of the program in a directory of its own under the temporary directory, open to all:
// another user may be unable to reach the build directory (a checkout in a private directory).
class ReachableCopy {
 public:
  ReachableCopy() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ventax-program-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    const std::string copy = directory_ + "/ventax";
    std::error_code failed;
    std::filesystem::copy_file(VENTAX_BINARY, copy, failed);
    // mkdtemp makes the directory 0700; it is opened to 0755 so that another user can reach the
    // copy inside.
    if (failed || ::chmod(copy.c_str(), 0755) != 0 || ::chmod(directory_.c_str(), 0755) != 0) {
      return;
    }
    path_ = copy;
  }
  ~ReachableCopy() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  ReachableCopy(const ReachableCopy&) = delete;
  ReachableCopy& operator=(const ReachableCopy&) = delete;

  // The copy's path; the program itself when the copy could not be made.
  std::string path() const { return path_.empty() ? std::string(VENTAX_BINARY) : path_; }

 private:
  std::string directory_;
  std::string path_;
};

std::string program_for(bool other_user) {
  if (!other_user) return VENTAX_BINARY;
  // Made once, on first use, and removed when the test process exits.
  static const ReachableCopy copy;
  return copy.path();
}

}  // namespace

RunResult run_ventax(const std::vector<std::string>& arguments, const RunOptions& options) {
  int out_pipe[2];
  int err_pipe[2];
  int in_pipe[2] = {-1, -1};
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return {};
  if (options.input && ::pipe(in_pipe) != 0) return {};
  const std::string program = program_for(options.drop_privileges && ::geteuid() == 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    if (!options.input_path.empty()) {
      int input = ::open(options.input_path.c_str(), O_RDONLY);
      // Exit codes 124 to 127 tell setup failures in the child apart: 124 is an input or error
      // path that can't be opened, 125 a failed drop of privileges, 126 a failed chdir, 127 a
      // failed exec.
      if (input < 0) ::_exit(124);
      ::dup2(input, 0);
    } else if (options.input) {
      ::dup2(in_pipe[0], 0);
      ::close(in_pipe[0]);
      ::close(in_pipe[1]);
    } else {
      int null_input = ::open("/dev/null", O_RDONLY);
      ::dup2(null_input, 0);
    }
    // "-" closes descriptor 2 after it was pointed at the pipe. The error path is opened without
    // O_CREAT, so it must already exist.
    if (options.error_path == "-") {
      ::close(2);
    } else if (!options.error_path.empty()) {
      const int error = ::open(options.error_path.c_str(), O_WRONLY);
      if (error < 0) ::_exit(124);
      ::dup2(error, 2);
      ::close(error);
    }
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    ::close(err_pipe[1]);
    ::setsid();  // no controlling terminal
    if (::chdir(options.directory.c_str()) != 0) ::_exit(126);
    if (!options.keep_term) ::unsetenv("TERM");
    ::setenv("LC_ALL", options.locale.c_str(), 1);
    if (options.file_size_limit >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                   static_cast<rlim_t>(options.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.memory_limit >= 0) {
      rlimit limit{static_cast<rlim_t>(options.memory_limit),
                   static_cast<rlim_t>(options.memory_limit)};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    if (options.drop_privileges && ::geteuid() == 0) {
      // The group is changed first, as setgid may fail once the user is no longer root.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
    }
    std::vector<char*> argv;
    std::string program_name = program;
    argv.push_back(program_name.data());
    // The arguments are copied so argv can hold non-const char pointers; argv[0] is the program's
    // path.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  // on_start runs before any input is written.
  if (options.on_start) options.on_start(pid);
  if (options.input) {
    // Small inputs only: they fit the pipe, so writing never waits for the child.
    ::close(in_pipe[0]);
    // A child that ends without reading must not take the test down with SIGPIPE.
    void (*previous)(int) = ::signal(SIGPIPE, SIG_IGN);
    ssize_t written = ::write(in_pipe[1], options.input->data(), options.input->size());
    (void)written;
    ::signal(SIGPIPE, previous);
    ::close(in_pipe[1]);
  }
  RunResult result;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_pipes = 2;
  char buffer[65536];
  while (open_pipes > 0) {
    // Ten seconds with neither pipe readable, or a poll error, stops collecting; the wait below
    // still waits for the child to end.
    if (::poll(fds, 2, 10000) <= 0) break;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      ssize_t count = ::read(fds[k].fd, buffer, sizeof buffer);
      // End of file or a read error closes that pipe. A hangup also sets revents, so a closed pipe
      // reaches this read.
      if (count <= 0) {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open_pipes;
        continue;
      }
      (k == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(count));
      if (k == 0 && options.on_output) options.on_output(pid, result.out);
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  // A child killed by SIGKILL (9) gives 137.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  return result;
}

}  // namespace ventax::testing
