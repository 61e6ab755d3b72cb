#include "transfer/convert_v1.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "files/atomic_file.h"
#include "files/find_file.h"
#include "shell/interrupt.h"
#include "text/text.h"

namespace ventax::transfer {

namespace {

constexpr std::size_t piece_size = 259;

// The next piece of text: up to and including its LF, at most 259 bytes.
std::string_view next_piece(std::string_view& text) {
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
  std::string converted(next_piece(old_text));
  int position = 0;
  while (!old_text.empty()) {
    std::string line(next_piece(old_text));
    text::clean_text(line);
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
  text::strip_extension(backup);
  return backup + ".BAK";
}

bool convert_v1_text(const std::string& name) {
  const std::string path = files::existing_name_ignore_case(name).value_or(name);
  if (!files::is_regular_file(path)) return false;
  std::ifstream old_file(path, std::ios::binary);
  std::string old_text(std::istreambuf_iterator<char>(old_file), {});
  if (old_file.bad()) return false;
  shell::check_interrupt();

  const std::string backup =
      files::existing_name_ignore_case(backup_name(name)).value_or(backup_name(name));
  if (same_file(path, backup)) return false;  // X.BAK would be its own backup
  files::AtomicFile backup_file;
  files::AtomicFile new_file;
  if (!backup_file.open(backup) ||
      !new_file.open(path)) {
    return false;
  }
  backup_file.write(old_text);
  new_file.write(convert_v1_bytes(old_text));
  shell::check_interrupt();
  return backup_file.commit() && new_file.commit();
}

}  // namespace ventax::transfer
