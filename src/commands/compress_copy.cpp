#include "commands/compress_copy.h"

#include <cstdio>

#include "catalog/tab_expansion.h"

namespace ventax::commands {

namespace {

// The progress the copy pass shows: -c's dots for lines past `quiet_lines` (those a first pass
// already showed), and the long form's bar.
catalog::CopyProgress copy_progress(const CompressReport& report, int quiet_lines) {
  return {.lines =
              [&report, quiet_lines](int lines) {
                if (lines > quiet_lines) report.progress << '.';
              },
          .chunk =
              [&report](std::uint64_t bytes_read) {
                report.progress.flush();  // the dots show as the work goes on
                report.bar.update(bytes_read);
              }};
}

// A read failure of the source after -c's dots, on a line of its own.
files::Status read_failure(const std::string& source_name, const files::Status& failure) {
  std::string message = "\n";
  message += files::cant_read(source_name, failure);
  return files::Status::read_fault(std::move(message), failure);
}

// What stopped a pass, or ok.
files::Status copy_failure(const catalog::CopyResult& copied, const std::string& source_name) {
  switch (copied.limit) {
    case catalog::LineLimit::item_lines:
      return files::Status::limit("Too many lines in description.  Exiting on line #" +
                                  std::to_string(copied.lines) + ".");
    case catalog::LineLimit::catalog_lines:
      return files::Status::limit("\nFile too long.  Delete some items.");
    case catalog::LineLimit::none: break;
  }
  if (copied.control_byte) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", *copied.control_byte);
    return files::Status::refused("Can't compress " + source_name +
                                  ": it is no text (control byte " + byte + " on line " +
                                  std::to_string(copied.lines + 1) + ")");
  }
  if (!copied.read.ok()) return read_failure(source_name, copied.read);
  return {};
}

// The size of the open source for the progress bar (0 when it can't be told; the bar then
// shows 100%).
std::uint64_t size_for_bar(const files::InputFile& source) { return source.size().value_or(0); }

}  // namespace

OpenedSource open_source(files::FileSystem& file_system, const CompressTarget& target) {
  files::OpenedFile opened = file_system.open_for_reading(target.source_path);
  if (opened.file) return {{}, std::move(opened.file)};
  if (opened.status.missing())
    return {files::Status::not_found("Can't find " + target.source_name), nullptr};
  return {files::Status::cant_read(target.source_name, opened.status), nullptr};
}

files::Status creation_failed(const files::Status& fault, const std::string& name,
                              std::string message) {
  if (fault.refusal() == files::Status::Refusal::foreign_link ||
      fault.refusal() == files::Status::Refusal::not_regular) {
    return files::Status::cant_write(name, fault);
  }
  return files::Status::write_fault(std::move(message), fault);
}

ExpandedSource expand_source(files::FileSystem& file_system, const CompressReport& report,
                             const CompressTarget& target, int tab_width) {
  const std::string& source_name = target.source_name;
  OpenedSource source = open_source(file_system, target);
  if (!source.file) return {source.status};
  files::StartedFile copy = file_system.start_replacing(target.source_path);
  if (!copy.file) return {creation_failed(copy.status, source_name, "Can't open temporary file.")};
  report.progress << "Checking file and expanding tabs.";
  const std::uint64_t source_size = size_for_bar(*source.file);
  report.bar.start(source_name + ": checking", source_size);
  // The long form refuses a binary file before it changes anything; -c takes it as it is.
  catalog::CopyRules rules{
      .tab_width = tab_width, .may_be_utf8 = true, .refuse_control = report.face.is_script()};
  catalog::CopyResult copied = catalog::copy_expanding_tabs(*source.file, *copy.file, target.names,
                                                            rules, copy_progress(report, 0));
  if (copied.end == catalog::CopyEnd::again_as_bytes) {
    // The source is no UTF-8 after all, and a tab was expanded by characters: again by bytes.
    copy.file->discard();
    copy = file_system.start_replacing(target.source_path);
    if (!copy.file)
      return {creation_failed(copy.status, source_name, "Can't open temporary file.")};
    if (files::Status moved = source.file->seek(0); !moved.ok())
      return {read_failure(source_name, moved)};
    report.bar.start(source_name + ": checking", source_size);
    rules.may_be_utf8 = false;
    copied = catalog::copy_expanding_tabs(*source.file, *copy.file, target.names, rules,
                                          copy_progress(report, copied.lines));
  }
  if (files::Status failure = copy_failure(copied, source_name); !failure.ok()) {
    copy.file->discard();
    return {failure};
  }
  report.progress << "\n";
  // A text without tabs is left as it is: replacing it with the same bytes could only cost it
  // its owner (another user's text in a shared directory) or its other names.
  if (!copied.tab_seen) {
    copy.file->discard();
  } else if (files::Status committed = copy.file->commit(); !committed.ok()) {
    if (!copy.file->rename_failed()) return {files::Status::cant_write(source_name, committed)};
    report.console << "Can't rename file.\n";
  }
  return {{}, copied.end == catalog::CopyEnd::utf8};
}

}  // namespace ventax::commands
