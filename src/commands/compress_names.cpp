/*
 * Settles the names a compression works on and guards them before the source changes. name_target
 * derives the catalog's names and finds the existing source and output without regard to case;
 * refuse_misled_outputs stops outputs that would land on an input or menu file; lock_menu takes
 * the directory lock and checks the menu file. The other two work from name_target's
 * CompressTarget, so it comes first. When a refusal was already printed, the status carries an
 * empty message.
 */
#include "commands/compress_names.h"

#include "catalog/menu_file.h"
#include "commands/output_target.h"
#include "files/find_file.h"

namespace ventax::commands {

NamedTarget name_target(files::FileSystem& file_system, const std::string& source_name) {
  // reason_not_to_compress tells why the source is no catalog text; the refusal gives it after the
  // source's name.
  if (auto reason = catalog::reason_not_to_compress(source_name)) {
    return {files::Status::refused("Can't compress " + source_name + ": " + *reason), {}};
  }
  CompressTarget target{.source_name = source_name,
                        .names = catalog::catalog_names(source_name),
                        .source_path = {},
                        .output_path = {}};
  // Only a name that goes into a menu file is checked, so a reserved text keeps any name.
  if (!target.names.reserved &&
      target.names.output_name.find_first_of("\r\n") != std::string::npos) {
    return {files::Status::refused("Can't enter a file name with a line break in a menu file"), {}};
  }
  // An existing file that matches without regard to case is used, so x.txt reaches X.TXT; with no
  // match, the name as given stands.
  target.source_path =
      files::existing_name_ignore_case(file_system, source_name).value_or(source_name);
  target.output_path = files::existing_name_ignore_case(file_system, target.names.output_name)
                           .value_or(target.names.output_name);
  return {{}, std::move(target)};
}

files::Status refuse_misled_outputs(files::FileSystem& file_system, const CompressTarget& target,
                                    const std::vector<std::string>& inputs,
                                    program::Console& console) {
  std::optional<std::string> refusal =
      output_refusal(file_system, target.output_path, OutputKind::catalog, inputs);
  // The menu file is checked only when the catalog passed, so at most one refusal line is told,
  // and only for a text that has a menu file.
  if (!refusal && !target.names.reserved) {
    const std::string menu = catalog::menu_file_name(target.names);
    refusal = output_refusal(file_system,
                             files::existing_name_ignore_case(file_system, menu).value_or(menu),
                             OutputKind::menu, inputs);
  }
  if (!refusal) return {};
  console << *refusal;
  // The empty message marks the refusal as told already, so tell_failure prints nothing more.
  return files::Status::refused("");
}

files::Status lock_menu(files::FileSystem& file_system, files::DirectoryLock& lock,
                        const CompressTarget& target, program::Console& console) {
  if (target.names.reserved) return {};
  if (files::Status locked = lock_shared_file(lock, catalog::menu_file_name(target.names), console);
      !locked.ok()) {
    // A stop for a signal goes back unchanged for the caller to end the run; any other lock
    // failure is told here.
    if (locked.code() == files::Status::Code::stopped) return locked;
    console << locked.message() << "\n";
    return files::Status::refused("");
  }
  // The check comes only once the lock is held, so no other run changes the menu file between the
  // check and the update.
  return catalog::check_menu_file(file_system, target.names);
}

}  // namespace ventax::commands
