// The export's output: its name, and whether an existing file of that name may be replaced.
#pragma once

#include <string>

#include "commands/command_end.h"
#include "commands/export_options.h"
#include "files/file_system.h"

namespace ventax::commands {

struct ExportTarget {
  std::string path;     // the name the output is opened under ("-": standard output)
  std::string shown;    // the name as the "Can't open" message gives it
  bool exists = false;  // a file of the name beside the catalog exists (never for --output)
};

// NAME.EXT beside the catalog (NAME: the catalog's name without its extension), in the case of
// an existing file of that name if there is one.
ExportTarget name_beside(files::FileSystem& file_system, const std::string& catalog_name,
                         const std::string& extension);

// The output an export of `catalog_name` asks for: --output's exact name, else NAME.jsonl,
// NAME.csv or NAME.asc beside the catalog by the form.
ExportTarget name_output(files::FileSystem& file_system, const std::string& catalog_name,
                         const ExportOptions& options);

// The script face's refusal to replace an existing file that --output did not name:
// "NAME.csv exists; add --force to replace it", status 1; nothing when it may be written.
StepEnd refuse_to_replace(const ExportTarget& target, const ExportOptions& options);

// The catalog's name as records and JSON headers give it: its file name without folder or
// extension.
std::string catalog_label(const std::string& catalog_name);

}  // namespace ventax::commands
