// Runs the built program as a child process in a directory, without a terminal, and collects
// what it wrote and how it ended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ventax::testing {

struct RunResult {
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error
  int status = -1;  // exit status, or 128 + signal number when killed by a signal
};

struct RunOptions {
  std::string directory = ".";
  bool keep_term = false;     // TERM is removed unless this is set
  long file_size_limit = -1;  // bytes a file may grow to (a full disk), -1 for none
  // Run as nobody when started as root: a copy of the program in a place open to all is run.
  bool drop_privileges = false;
  std::string locale = "C";  // LC_ALL
  // Standard input: these bytes, or /dev/null when nothing is given.
  std::optional<std::string> input = {};
  // Standard input opened from this path instead (a device, a FIFO), when not empty.
  std::string input_path = {};
  // Standard error opened for writing to this path (/dev/full) instead of collected, when not
  // empty; "-" leaves it closed.
  std::string error_path = {};
  // Bytes of address space the child may use (RLIMIT_AS), -1 for no limit.
  long memory_limit = -1;
  // Called with the child's pid as soon as it is started.
  std::function<void(int pid)> on_start = {};
  // Called with the child's pid and each new piece of its standard output, while it runs.
  std::function<void(int pid, const std::string& out_so_far)> on_output = {};
};

RunResult run_ventax(const std::vector<std::string>& arguments, const RunOptions& options);

}  // namespace ventax::testing
