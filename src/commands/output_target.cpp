#include "commands/output_target.h"

#include <unistd.h>

#include "commands/failure_voice.h"
#include "program/program_exit.h"

namespace ventax::commands {

OutputTarget::OutputTarget(files::FileSystem& file_system, const std::string& name)
    : name_(name), to_standard_output_(name == "-") {
  if (to_standard_output_) {
    standard_output_ = std::make_unique<files::DescriptorSink>(STDOUT_FILENO);
    return;
  }
  files::StartedFile started = file_system.start_replacing(name_);
  file_ = std::move(started.file);
  start_fault_ = started.status;
}

void OutputTarget::fail_to_start(program::Console& console) {
  console << files::cant_write(name_, start_fault_) + "\n";
  program::end_program(program::ExitStatus::write_fault);
}

std::string OutputTarget::name() const { return to_standard_output_ ? "standard output" : name_; }

void refuse_output_over_input(files::FileSystem& file_system, program::Console& console,
                              const std::string& output, const std::string& input) {
  const std::string path = output == "-" ? "/dev/stdout" : output;
  if (!file_system.same_file(path, input)) return;
  fail(console, Failure::output_is_input, output == "-" ? "standard output" : output, input);
}

bool writes_to_terminal(const std::string& name) {
  return name == "-" && ::isatty(STDOUT_FILENO) != 0;
}

files::ByteSink& OutputTarget::sink() {
  if (to_standard_output_) return *standard_output_;
  return *file_;
}

void OutputTarget::commit(program::Console& console) {
  const files::Status written = to_standard_output_ ? standard_output_->flush() : file_->commit();
  if (written.ok()) return;
  console << files::cant_write(name(), written) + "\n";
  program::end_program(program::ExitStatus::write_fault);
}

void OutputTarget::discard() {
  if (file_) file_->discard();
}

}  // namespace ventax::commands
