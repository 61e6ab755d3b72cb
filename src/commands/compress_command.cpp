#include "commands/compress_command.h"

#include <iostream>

#include "commands/compress_copy.h"
#include "commands/compress_encoding.h"
#include "commands/compress_menu.h"
#include "commands/compress_names.h"
#include "commands/failure_voice.h"
#include "commands/progress_bar.h"
#include "files/directory_lock.h"
#include "files/find_file.h"
#include "files/listing_cache.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

// A compressed catalog that a file of the run wrote.
struct WrittenCatalog {
  std::string source_name;
  catalog::CatalogNames names;
  std::string output_path;
};

// The compressed catalogs the run wrote so far.
using WrittenCatalogs = std::vector<WrittenCatalog>;

// Refuses a target whose catalog an earlier file of the run wrote: its name without regard to
// case, or the same file under another name.
files::Status refuse_rewrite(files::FileSystem& file_system, const CompressTarget& target,
                             const WrittenCatalogs& written) {
  for (const WrittenCatalog& earlier : written) {
    if (text::equals_ignore_case(earlier.names.output_name, target.names.output_name) ||
        file_system.same_file(earlier.output_path, target.output_path)) {
      return files::Status::refused("Can't compress " + target.source_name + ": " +
                                    earlier.output_path + " was written from " +
                                    earlier.source_name + " earlier in this run");
    }
  }
  return {};
}

// Compresses one file in its steps; the first failure ends it. A catalog written is added to
// `written`.
CompressEnd compress(files::FileSystem& file_system, const CompressReport& report, int tab_width,
                     const std::vector<std::string>& inputs, WrittenCatalogs& written) {
  const NamedTarget named = name_target(file_system, report.source_name);
  if (!named.status.ok()) return {named.status};
  const CompressTarget& target = named.target;
  if (files::Status refused = refuse_rewrite(file_system, target, written); !refused.ok())
    return {refused};
  if (files::Status misled = refuse_misled_outputs(file_system, target, inputs, report.console);
      !misled.ok())
    return {misled};
  // Another run's menu update, or a menu file that can't be read, must stop the command before
  // the source changes: the lock is held from here to the menu file's new version.
  files::DirectoryLock lock;
  if (files::Status locked = lock_menu(file_system, lock, target, report.console); !locked.ok())
    return {locked};
  const ExpandedSource expanded = expand_source(file_system, report, target, tab_width);
  if (!expanded.status.ok()) return {expanded.status};
  const EncodedCatalog encoded =
      write_compressed_catalog(file_system, report, target, expanded.utf8);
  if (!encoded.status.ok()) return {encoded.status};
  written.push_back({target.source_name, target.names, target.output_path});
  if (CompressEnd entered = enter_in_menu(file_system, report, target, expanded.utf8);
      !entered.status.ok())
    return entered;
  program::check_interrupt();  // an interrupt that came at the very end is not a success
  if (report.face.is_script() && !report.face.quiet()) {
    report.console << report.source_name << ": " << encoded.totals.bytes_read
                   << " bytes, compressed to " << encoded.totals.bytes_written << " bytes in "
                   << target.output_path << "\n";
  }
  return {};
}

// How one file of the run ended: its end, and the status it gives the run.
struct FileEnd {
  CompressEnd end;
  program::ExitStatus status = program::ExitStatus::success;
};

// The graver of two statuses: a file that can't be read outweighs another failure.
program::ExitStatus graver(program::ExitStatus one, program::ExitStatus other) {
  return program::to_int(other) > program::to_int(one) ? other : one;
}

// The long form's failures of the source itself, in the one voice, before anything is locked
// or changed: a source that can't be opened, a compressed catalog (by its name), a source with
// no bytes (no records). The failure, or nothing; `fault` is then the open's fault.
std::optional<Failure> source_failure(files::FileSystem& file_system,
                                      const std::string& source_name, files::Status& fault) {
  const std::string path =
      files::existing_name_ignore_case(file_system, source_name).value_or(source_name);
  const files::OpenedFile opened = file_system.open_for_reading(path);
  if (!opened.file) {
    fault = opened.status;
    return failure_of(opened.status);
  }
  if (names_compressed_catalog(path)) return Failure::compressed_catalog;
  if (opened.file->size() == 0) return Failure::no_records;
  return std::nullopt;
}

// Compresses one file; how it ended, its failure told.
FileEnd compress_one(files::FileSystem& file_system, program::Console& console,
                     const std::string& source_name, int tab_width, const Face& face,
                     const std::vector<std::string>& inputs, WrittenCatalogs& written) {
  if (face.is_script()) {
    files::Status fault;
    if (const std::optional<Failure> failure = source_failure(file_system, source_name, fault)) {
      console << failure_line(*failure, source_name, fault.reason());
      return {{files::Status::refused("")}, failure_status(*failure)};
    }
  }
  std::ostream nowhere(nullptr);
  program::Console silent(nowhere);
  ProgressBar bar(std::cerr, face.is_script() && progress_bar_wanted(face.quiet()));
  const CompressReport report{.console = console,
                              .progress = face.is_script() ? silent : console,
                              .face = face,
                              .bar = bar,
                              .source_name = source_name};
  CompressEnd end = compress(file_system, report, tab_width, inputs, written);
  // Reading stops when a signal comes (files::Status::stopped): the run ends as the signal
  // asks, without the failure that stopping caused.
  if (!end.status.ok()) program::check_interrupt();
  if (!end.status.ok()) {
    tell_failure(report, end);
    return {end, program::ExitStatus::failure};
  }
  return {end};
}

}  // namespace

namespace {

// The source and what else the run read.
std::vector<std::string> inputs_of(const std::string& source_name,
                                   const std::vector<std::string>& also_read) {
  std::vector<std::string> inputs{source_name};
  inputs.insert(inputs.end(), also_read.begin(), also_read.end());
  return inputs;
}

}  // namespace

program::ExitStatus compress_file(files::FileSystem& file_system, program::Console& console,
                                  const std::string& source_name, int tab_width, const Face& face,
                                  const std::vector<std::string>& also_read) {
  WrittenCatalogs written;
  return compress_one(file_system, console, source_name, tab_width, face,
                      inputs_of(source_name, also_read), written)
      .status;
}

program::ExitStatus compress_files(files::FileSystem& file_system, program::Console& console,
                                   const std::vector<std::string>& source_names, int tab_width,
                                   const Face& face) {
  WrittenCatalogs written;
  program::ExitStatus status = program::ExitStatus::success;
  // Each file's names are looked up without regard to case: the directory is read once.
  files::ListingCache listed(file_system);
  for (const std::string& source_name : source_names) {
    status = graver(
        status,
        compress_one(listed, console, source_name, tab_width, face, source_names, written).status);
  }
  return status;
}

program::ProgramExit compress_catalog(files::FileSystem& file_system, program::Console& console,
                                      const std::string& source_name, int tab_width,
                                      const std::vector<std::string>& also_read) {
  WrittenCatalogs written;
  const CompressEnd end =
      compress_one(file_system, console, source_name, tab_width, Face::original(false),
                   inputs_of(source_name, also_read), written)
          .end;
  if (end.status.ok()) return program::plain_end(program::ExitStatus::success);
  if (end.error_exit) return program::error_end(program::ExitStatus::failure);
  return program::plain_end(program::ExitStatus::failure);
}

}  // namespace ventax::commands
