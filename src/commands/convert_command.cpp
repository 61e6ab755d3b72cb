#include "commands/convert_command.h"

#include <vector>

#include "catalog/old_text.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

constexpr std::size_t chunk_size = 1 << 16;

ConvertResult failed(std::string message) {
  return {false, files::Status::refused(std::move(message))};
}

// The old text becomes the backup as a second name of the same file (its owner and mode stay)
// and the new text takes its place. An earlier backup is kept under a hidden name until the new
// text is in place, and put back when that fails; a backup name that is not there yet gives no
// second name.
ConvertResult put_in_place(files::FileSystem& file_system, const std::string& name,
                           const std::string& path, const std::string& backup,
                           files::OutputFile& new_file) {
  files::LinkedFile keep = file_system.link_aside(backup, ".ventax-keep-");
  if (keep.name.empty() && !keep.status.missing()) {
    return failed(files::cant_write(backup, keep.status));
  }
  const std::string kept = keep.name;
  auto undo_backup = [&] {
    if (kept.empty()) return true;
    return file_system.rename_file(kept, backup).ok();
  };
  files::LinkedFile old_link = file_system.link_aside(path, ".ventax-link-");
  if (old_link.name.empty()) {
    if (!kept.empty()) file_system.remove_file(kept);
    return failed(files::cant_write(backup, old_link.status));
  }
  if (files::Status renamed = file_system.rename_file(old_link.name, backup); !renamed.ok()) {
    file_system.remove_file(old_link.name);
    if (!kept.empty()) file_system.remove_file(kept);
    return failed(files::cant_write(backup, renamed));
  }
  if (files::Status committed = new_file.commit(); !committed.ok()) {
    std::string failure = files::cant_write(name, committed);
    if (kept.empty()) {
      file_system.remove_file(backup);  // a second name of the old text, which stays
    } else if (!undo_backup()) {
      failure += "; the earlier backup is kept as " + kept;
    }
    return failed(failure);
  }
  if (!kept.empty()) file_system.remove_file(kept);
  return {true, {}};
}

}  // namespace

std::string backup_name(const std::string& name) {
  std::string backup = name;
  text::strip_extension(backup);
  return backup + ".BAK";
}

ConvertResult convert_v1_text(files::FileSystem& file_system, const std::string& name) {
  const std::string path = files::existing_name_ignore_case(file_system, name).value_or(name);
  files::OpenedFile old_file = file_system.open_for_reading(path);
  if (old_file.status.missing()) return {};
  if (!old_file.file) return failed(files::cant_read(name, old_file.status));
  const std::string backup =
      files::existing_name_ignore_case(file_system, backup_name(name)).value_or(backup_name(name));
  if (file_system.same_file(path, backup)) return {};  // X.BAK would be its own backup

  // The new text, streamed from the old one, complete before anything is renamed.
  files::StartedFile new_file = file_system.start_replacing(path);
  if (!new_file.file) return failed(files::cant_write(name, new_file.status));
  catalog::V1Converter converter(*new_file.file);
  std::vector<std::uint8_t> chunk(chunk_size);
  while (std::size_t count = old_file.file->read(chunk)) {
    converter.feed(std::string_view(reinterpret_cast<const char*>(chunk.data()), count));
    if (converter.already_converted()) return failed(name + " is already in the current format");
  }
  if (const files::Status read = old_file.file->status(); !read.ok()) {
    if (read.code() == files::Status::Code::stopped) return {false, read};
    return failed(files::cant_read(name, read));
  }
  converter.end();
  if (files::Status finished = new_file.file->finish(); !finished.ok())
    return failed(files::cant_write(name, finished));
  // A signal that came after the last read still stops the conversion before anything moves.
  if (program::pending_signal() != 0) return {false, files::Status::stopped()};

  return put_in_place(file_system, name, path, backup, *new_file.file);
}

std::optional<program::ProgramExit> convert_in_window(files::FileSystem& file_system,
                                                      screen::Window& window,
                                                      const std::string& name) {
  window.clear();
  window.clear_bottom_texts();
  const ConvertResult result = convert_v1_text(file_system, name);
  if (result.status.code() == files::Status::Code::stopped) return program::interrupt_end();
  if (!result.status.ok()) {
    window.set_bottom_text("[ " + result.status.message() + " ]");
  } else if (result.converted) {
    window.set_bottom_text("[ " + name + " converted; old text kept as " + backup_name(name) +
                           " ]");
  }
  return std::nullopt;
}

}  // namespace ventax::commands
