#include "commands/output_target.h"

#include <unistd.h>

#include "commands/failure_voice.h"
#include "files/file_place.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/text.h"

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

Stop OutputTarget::start_failure() const {
  return Stop{program::plain_end(program::ExitStatus::write_fault),
              files::cant_write(name_, start_fault_) + "\n"};
}

std::string OutputTarget::name() const { return to_standard_output_ ? "standard output" : name_; }

namespace {

// The files a run shares with the main program, in the current directory.
struct SharedFile {
  const char* name;
  const char* shown;  // what the failure line calls it
};
constexpr SharedFile shared_files[] = {
    {"ventrel.ini", "settings file"},
    {"ventrel.tl", "menu file"},
    {"ventrel.fm", "menu file"},
};

// The kind of file a name is kept for (a compressed catalog, a menu file, the settings file), or
// `other` for any other name.
OutputKind kind_named(std::string_view path) {
  // The name alone, held here: split_path gives its parts as strings of their own.
  const std::string name = text::split_path(path).name;
  if (text::equals_ignore_case(name, "ventrel.ini")) return OutputKind::settings;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return OutputKind::other;
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  if (text::equals_ignore_case(extension, "vx")) return OutputKind::catalog;
  if (text::equals_ignore_case(extension, "tl") || text::equals_ignore_case(extension, "fm"))
    return OutputKind::menu;
  return OutputKind::other;
}

// What a name kept for another kind of file than the output's looks like, or nothing.
std::optional<std::string> look_alike(std::string_view name, OutputKind kind) {
  const OutputKind named = kind_named(name);
  if (named == kind) return std::nullopt;
  switch (named) {
    case OutputKind::catalog: return "a compressed catalog";
    case OutputKind::menu: return "a menu file";
    case OutputKind::settings: return "the settings file";
    case OutputKind::other: break;
  }
  return std::nullopt;
}

// The places a file is at: where its name leads, and its name itself.
bool reaches(const files::FilePlace& output, const std::string& path) {
  const std::optional<files::FilePlace> led = files::place_of(path);
  const std::optional<files::FilePlace> entry = files::entry_place_of(path);
  return (led && files::same_place(output, *led)) || (entry && files::same_place(output, *entry));
}

}  // namespace

std::optional<std::string> output_refusal(files::FileSystem& file_system, const std::string& output,
                                          OutputKind kind, const std::vector<std::string>& inputs) {
  const bool standard_output = output == "-";
  const std::string shown = standard_output ? "standard output" : output;
  const std::optional<files::FilePlace> place =
      files::place_of(standard_output ? "/dev/stdout" : output);
  if (place) {
    for (const std::string& input : inputs) {
      if (reaches(*place, input)) return failure_line(Failure::output_is_input, shown, input);
    }
    const std::optional<files::FilePlace> named =
        standard_output ? std::nullopt : files::entry_place_of(output);
    for (const SharedFile& shared : shared_files) {
      const std::string path =
          files::existing_name_ignore_case(file_system, shared.name).value_or(shared.name);
      const std::optional<files::FilePlace> entry = files::entry_place_of(path);
      if (named && entry && files::same_place(*named, *entry)) continue;  // the file it replaces
      if (reaches(*place, path)) {
        return failure_line(Failure::output_is_shared, shown,
                            std::string(shared.shown) + " " + path);
      }
    }
  }
  if (standard_output) return std::nullopt;
  // The name given to a catalog, a menu file or the settings file is the program's own choice;
  // where a link takes it is not.
  std::optional<std::string> like;
  if (kind == OutputKind::other) like = look_alike(output, kind);
  if (!like && place) like = look_alike(place->name, kind);
  if (like) return failure_line(Failure::output_misnamed, shown, *like);
  return std::nullopt;
}

StepEnd refuse_output(files::FileSystem& file_system, const std::string& output, OutputKind kind,
                      const std::vector<std::string>& inputs) {
  std::optional<std::string> refusal = output_refusal(file_system, output, kind, inputs);
  if (!refusal) return std::nullopt;
  return Stop{program::plain_end(program::ExitStatus::failure), std::move(*refusal)};
}

StepEnd refuse_output_over_input(files::FileSystem& file_system, const std::string& output,
                                 const std::string& input) {
  return refuse_output(file_system, output, OutputKind::other, {input});
}

files::Status lock_shared_file(files::DirectoryLock& lock, std::string_view name,
                               program::Console& console) {
  const files::Status locked = lock.acquire("", files::default_lock_wait, [&] {
    console << "Waiting for another run to finish with " << name << "\n";
    console.flush();
  });
  if (locked.ok() || locked.code() == files::Status::Code::stopped) return locked;
  std::string message = "Can't lock ";
  message.append(name).append(": ").append(locked.message());
  return files::Status::refused(std::move(message));
}

bool writes_to_terminal(const std::string& name) {
  return name == "-" && ::isatty(STDOUT_FILENO) != 0;
}

files::ByteSink& OutputTarget::sink() {
  if (to_standard_output_) return *standard_output_;
  return *file_;
}

StepEnd OutputTarget::commit() {
  const files::Status written = to_standard_output_ ? standard_output_->flush() : file_->commit();
  if (written.ok()) return std::nullopt;
  if (written.code() == files::Status::Code::stopped) return Stop{program::interrupt_end(), {}};
  return Stop{program::plain_end(program::ExitStatus::write_fault),
              files::cant_write(name(), written) + "\n"};
}

void OutputTarget::discard() {
  if (file_) file_->discard();
}

}  // namespace ventax::commands
