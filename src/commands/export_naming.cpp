/*
 * Picks the export's output name beside the catalog or from --output, decides whether an existing
 * file blocks it, and gives the catalog's short name for records and headers.
 */
#include "commands/export_naming.h"

#include "files/find_file.h"
#include "text/text.h"

namespace ventax::commands {

ExportTarget name_beside(files::FileSystem& file_system, const std::string& catalog_name,
                         const std::string& extension) {
  std::string base = catalog_name;
  text::strip_extension(base);
  ExportTarget target;
  target.shown = base + extension;
  const std::optional<std::string> existing =
      files::existing_name_ignore_case(file_system, target.shown);
  // The path takes an existing file's own case while shown keeps the built name: for shop.vx and
  // .csv with SHOP.CSV present, shown is shop.csv and path SHOP.CSV.
  target.path = existing.value_or(target.shown);
  target.exists = existing.has_value();
  return target;
}

ExportTarget name_output(files::FileSystem& file_system, const std::string& catalog_name,
                         const ExportOptions& options) {
  // --output is used as given and never counts as existing, so refuse_to_replace lets it through.
  if (options.output) return {*options.output, *options.output, false};
  return name_beside(file_system, catalog_name,
                     options.json       ? ".jsonl"
                     : options.xlsx     ? ".xlsx"
                     : options.standard ? ".csv"
                                        : ".asc");
}

StepEnd refuse_to_replace(const ExportTarget& target, const ExportOptions& options) {
  if (options.output || options.force || !target.exists) return std::nullopt;
  return Stop{program::plain_end(program::ExitStatus::failure),
              target.path + " exists; add --force to replace it\n"};
}

std::string catalog_label(const std::string& catalog_name) {
  std::string name = catalog_name;
  text::strip_extension(name);
  if (const std::size_t slash = name.rfind('/'); slash != std::string::npos)
    name.erase(0, slash + 1);
  return name;
}

}  // namespace ventax::commands
