/*
 * Opens the import's input and settles the name of the catalog text, stopping with a status and a
 * message at the first rule that refuses. The script face opens the input first, so a file it
 * can't open or a compressed catalog is said in the failure voice before any naming check. Other
 * faces open the input only after the name is known not to be the input's own. The output name is
 * the input's with .txt in place of its extension; for the script face, an existing file of that
 * name found without regard to case is used instead, and only with force.
 */
#include "commands/import_naming.h"

#include <optional>

#include "commands/failure_voice.h"
#include "commands/output_target.h"
#include "files/find_file.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

program::ProgramExit failed() { return program::plain_end(program::ExitStatus::failure); }

// The long form says first what keeps the input from being read, in the one voice.
StepEnd open_for_script(files::FileSystem& file_system, const std::string& file_name,
                        files::OpenedFile& input) {
  // The opened file is kept in `input`, so open_import_files does not open it a second time.
  input = file_system.open_for_reading(file_name);
  if (!input.file) {
    return Stop{program::plain_end(failure_status(failure_of(input.status))),
                fault_line(file_name, input.status), true};
  }
  // Judged by the name alone, after the file has opened.
  if (names_compressed_catalog(file_name)) {
    return Stop{program::plain_end(failure_status(Failure::compressed_catalog)),
                failure_line(Failure::compressed_catalog, file_name), true};
  }
  return std::nullopt;
}

}  // namespace

ImportFiles open_import_files(files::FileSystem& file_system, const Face& face,
                              const std::string& file_name, bool force) {
  ImportFiles files;
  files::OpenedFile input;
  if (face.is_script()) {
    // A stop here returns with no input and no output name.
    if ((files.stop = open_for_script(file_system, file_name, input))) return files;
  }
  files.output_name = file_name;
  // For example, items.csv becomes items, then items.txt.
  text::strip_extension(files.output_name);
  files.output_name += ".txt";
  // --import replaces an existing text of the name in any case, under its own spelling.
  std::optional<std::string> existing;
  if (face.is_script()) existing = files::existing_name_ignore_case(file_system, files.output_name);
  // The catalog text would take the input's place: the delimited data would be lost.
  if (file_system.same_name(file_name, files.output_name) ||
      (existing && file_system.same_name(file_name, *existing))) {
    files.stop =
        Stop{failed(), "Can't import " + file_name + " into itself: its catalog text is " +
                           files.output_name +
                           ". Rename it (to a name ending in .csv, say) and import that.\n"};
    return files;
  }
  // Non-script faces open the input here; the script face already holds it.
  if (!input.file) input = file_system.open_for_reading(file_name);
  if (!input.file) {
    files.stop = Stop{failed(), "Can't open " + file_name + ".\n"};
    return files;
  }
  files.input = std::move(input.file);
  // Checks the name that will be replaced, whether the existing one or the new one, with the
  // input's name passed along.
  if (std::optional<std::string> refusal = output_refusal(
          file_system, existing.value_or(files.output_name), OutputKind::other, {file_name})) {
    files.stop = Stop{failed(), *refusal, face.is_script()};
    return files;
  }
  // Only the script face sets existing, so force matters only there, and the existing text keeps
  // its own spelling.
  if (existing) {
    if (!force) {
      files.stop = Stop{failed(), files.output_name + " exists; add --force to replace it\n", true};
      return files;
    }
    files.output_name = *existing;
  }
  return files;
}

}  // namespace ventax::commands
