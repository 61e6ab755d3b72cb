/*
 * Converts old catalog text to the current source text while streaming. V1Converter cuts its input
 * into pieces of up to 259 bytes, each ending at an LF or at that limit; it writes the first
 * piece, the title, unchanged, and makes each fifth piece after it a heading marked with '~'.
 * convert_v1_text feeds it a file chunk by chunk into a replacement file, then moves the old text
 * to its backup name before committing. feed may come any number of times, end once after it; a
 * '~' where the first heading comes marks text already converted and stops all output.
 */
#include "commands/convert_v1.h"

#include <sys/stat.h>

#include <vector>

#include "catalog/source_text.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

// An old line longer than this is split into several pieces, each counted as a line of its own in
// the cycle of five.
constexpr std::size_t piece_size = 259;
// Old text has its tab stops every 8 columns, counted from the start of each piece.
constexpr int tab_stop = 8;
constexpr std::size_t chunk_size = 1 << 16;

// Two names are one file when they share device and inode; a name that can't be stat'ed counts as
// another file.
bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool name_exists(const std::string& path) {
  struct stat status {};
  // lstat also sees a dangling link, so a backup name held by a link is still set aside.
  return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

void V1Converter::feed(std::string_view bytes) {
  while (!bytes.empty() && !already_converted_) {
    std::size_t room = piece_size - piece_.size();
    // Only the room left in the piece is searched, so an LF beyond it is left for a later piece.
    std::size_t end = bytes.substr(0, room).find('\n');
    // With 250 bytes held, room is 9: an LF at index 3 takes 4 bytes; with no LF in the next 9
    // bytes, 9 are taken and the piece, now 259 bytes, is handed on.
    std::size_t take = end == std::string_view::npos ? std::min(room, bytes.size()) : end + 1;
    piece_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (piece_.back() == '\n' || piece_.size() == piece_size) take_piece();
  }
}

void V1Converter::end() {
  // A last line without an LF is still converted; nothing is written once the text was found
  // already converted.
  if (!piece_.empty() && !already_converted_) take_piece();
}

void V1Converter::take_piece() {
  if (!title_done_) {
    out_.write_text(piece_);
    title_done_ = true;
  } else {
    // Only the first heading's place is checked: a '~' there means the text is already in the
    // current format.
    if (position_ == 0 && !headings_seen_ && piece_.starts_with('~')) {
      already_converted_ = true;
      piece_.clear();
      return;
    }
    // Tabs are expanded per piece, so the part of a line split at 259 bytes starts its tab stops
    // afresh.
    std::string line = catalog::expand_tabs(piece_, tab_stop);
    text::clean_text(line);
    // Position 0 of each cycle of five is a heading, written even when empty, while other empty
    // lines are dropped: pieces after the title at positions 0,1,2,3,4,0 give a heading, four
    // lines and a heading.
    if (position_ == 0) {
      out_.write_text("~" + line + "\r\n");
      headings_seen_ = true;
    } else if (!line.empty()) {
      out_.write_text(line + "\r\n");
    }
    position_ = (position_ + 1) % 5;
  }
  piece_.clear();
}

// Converts a whole text held in memory with one feed and one end.
std::string convert_v1_bytes(std::string_view old_text) {
  files::VectorSink sink;
  V1Converter converter(sink);
  converter.feed(old_text);
  converter.end();
  return std::string(sink.data.begin(), sink.data.end());
}

std::string backup_name(const std::string& name) {
  std::string backup = name;
  text::strip_extension(backup);
  return backup + ".BAK";
}

ConvertResult convert_v1_text(files::FileSystem& file_system, const std::string& name) {
  const std::string path = files::existing_name_ignore_case(name).value_or(name);
  files::OpenedFile old_file = file_system.open_for_reading(path);
  if (old_file.fault.missing()) return {};
  if (!old_file.file) return {false, files::cant_read(name, old_file.fault)};
  const std::string backup =
      files::existing_name_ignore_case(backup_name(name)).value_or(backup_name(name));
  // Converting X.BAK would move it onto itself, so it is left alone.
  if (same_file(path, backup)) return {};  // X.BAK would be its own backup

  // The new text, streamed from the old one, complete before anything is renamed.
  files::StartedFile new_file = file_system.start_replacing(path);
  if (!new_file.file) return {false, files::cant_write(name, new_file.fault)};
  V1Converter converter(*new_file.file);
  std::vector<std::uint8_t> chunk(chunk_size);
  while (std::size_t count = old_file.file->read(chunk)) {
    converter.feed(std::string_view(reinterpret_cast<const char*>(chunk.data()), count));
    // The check follows each chunk, so text already converted stops after the first chunk, with
    // the rest unread.
    if (converter.already_converted()) return {false, name + " is already in the current format"};
  }
  if (old_file.file->error() != 0) {
    return {false, files::cant_read(name, old_file.file->error())};
  }
  converter.end();
  if (!new_file.file->finish()) return {false, files::cant_write(name, new_file.file->error())};
  // A pending signal is looked at only once the new text is complete and before any name changes.
  program::check_interrupt();

  // The old text becomes the backup as a second name of the same file (its owner and mode
  // stay). An earlier backup is kept under a hidden name until the new text is in place, and
  // put back when that fails.
  std::string kept;
  // With no earlier backup, kept stays empty and undo_backup has nothing to restore.
  if (name_exists(backup)) {
    files::LinkedFile keep = file_system.link_aside(backup, ".ventax-keep-");
    if (keep.name.empty()) return {false, files::cant_write(backup, keep.error)};
    kept = keep.name;
  }
  auto undo_backup = [&] {
    if (kept.empty()) return true;
    return file_system.rename_file(kept, backup) == 0;
  };
  // A second name for the old text lets it take the backup name by rename while it keeps its own
  // name until the commit.
  files::LinkedFile old_link = file_system.link_aside(path, ".ventax-link-");
  if (old_link.name.empty()) {
    if (!kept.empty()) file_system.remove_file(kept);
    return {false, files::cant_write(backup, old_link.error)};
  }
  // The rename puts the old text over an earlier backup in one step; that backup was linked aside
  // above.
  if (int error = file_system.rename_file(old_link.name, backup)) {
    file_system.remove_file(old_link.name);
    if (!kept.empty()) file_system.remove_file(kept);
    return {false, files::cant_write(backup, error)};
  }
  // If the commit fails the old text still has its own name, so removing the backup that was only
  // its second name loses nothing; an earlier backup is renamed back.
  if (!new_file.file->commit()) {
    std::string failure = files::cant_write(name, new_file.file->error());
    if (kept.empty()) {
      file_system.remove_file(backup);  // a second name of the old text, which stays
    } else if (!undo_backup()) {
      failure += "; the earlier backup is kept as " + kept;
    }
    return {false, failure};
  }
  // The earlier backup's hidden name is removed only once the new text is in place.
  if (!kept.empty()) file_system.remove_file(kept);
  return {true, {}};
}

}  // namespace ventax::commands
