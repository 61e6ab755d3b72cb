/*
 * Rewrites an old catalog text file into the current source text and keeps the old bytes under a
 * backup name. convert_v1_bytes cuts the old text into pieces with next_piece and rebuilds it item
 * by item. convert_v1_text reads the file, starts both replacement files, writes them, and commits
 * neither until both have been written and finished.
 */
#include "transfer/convert_v1.h"

#include <sys/stat.h>

#include <cstring>
#include <limits>

#include "files/find_file.h"
#include "program/interrupt.h"
#include "text/text.h"

namespace ventax::transfer {

namespace {

constexpr std::size_t piece_size = 259;

// The next piece of text: up to and including its LF, at most 259 bytes.
std::string_view next_piece(std::string_view& text) {
  // A line longer than 259 bytes is split: a 300-byte line with its LF gives a 259-byte piece and
  // then a 41-byte piece, and the caller takes each as a line.
  std::size_t end = text.find('\n');
  std::size_t size = end == std::string_view::npos ? text.size() : end + 1;
  size = std::min(size, piece_size);
  std::string_view piece = text.substr(0, size);
  text.remove_prefix(size);
  return piece;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::string convert_v1_bytes(std::string_view old_text) {
  // The title is copied as it stands, line end included and not cleaned; every later piece is
  // cleaned, which turns its CR and LF into blanks that the trim removes, so CR LF is added back
  // below.
  std::string converted(next_piece(old_text));
  int position = 0;
  while (!old_text.empty()) {
    std::string line(next_piece(old_text));
    text::clean_text(line);
    // Position 0 of each five-line item is the heading and is written even when empty; the other
    // four are dropped when empty. Example: "Lamp", "Red", "", "", "" gives "~Lamp" and "Red".
    if (position == 0) {
      converted += "~" + line + "\r\n";
    } else if (!line.empty()) {
      converted += line + "\r\n";
    }
    position = (position + 1) % 5;
  }
  return converted;
}

std::string backup_name(const std::string& name) {
  std::string backup = name;
  // DATA.TXT gives DATA.BAK, and DATA gives DATA.BAK too.
  text::strip_extension(backup);
  return backup + ".BAK";
}

ConvertResult convert_v1_text(files::FileSystem& file_system, const std::string& name) {
  const std::string path = files::existing_name_ignore_case(name).value_or(name);
  files::WholeFile old_file =
      files::read_file(file_system, path, std::numeric_limits<std::size_t>::max());
  if (old_file.fault.missing()) return {};
  if (old_file.fault.failed()) return {false, "Can't read " + name + ": " + old_file.fault.reason()};
  program::check_interrupt();

  const std::string backup =
      files::existing_name_ignore_case(backup_name(name)).value_or(backup_name(name));
  // stat fails for a backup that doesn't exist yet, so this holds only when both names reach the
  // same device and inode.
  if (same_file(path, backup)) return {};  // X.BAK would be its own backup
  files::StartedFile backup_file = file_system.start_replacing(backup);
  files::StartedFile new_file = file_system.start_replacing(path);
  const std::string cant_write = "Can't write " + name + ": ";
  // Both replacements are started before either is checked; the messages name the file as the
  // caller gave it, not the matched path.
  if (!backup_file.file) return {false, cant_write + std::strerror(backup_file.error)};
  if (!new_file.file) return {false, cant_write + std::strerror(new_file.error)};
  backup_file.file->write_text(old_file.bytes);
  new_file.file->write_text(convert_v1_bytes(old_file.bytes));
  program::check_interrupt();
  // Both new files are complete before either takes its place.
  for (files::OutputFile* file : {backup_file.file.get(), new_file.file.get()}) {
    if (!file->finish()) return {false, cant_write + std::strerror(file->error())};
  }
  for (files::OutputFile* file : {backup_file.file.get(), new_file.file.get()}) {
    if (!file->commit()) return {false, cant_write + std::strerror(file->error())};
  }
  return {true, {}};
}

}  // namespace ventax::transfer
