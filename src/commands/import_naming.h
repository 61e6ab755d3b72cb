// The import's files: the input as the user named it and the catalog text NAME.txt beside it
// (the input's name cut at its first '.'), with the rules for replacing an existing text.
#pragma once

#include <memory>
#include <string>

#include "commands/command_end.h"
#include "commands/face.h"
#include "files/file_system.h"

namespace ventax::commands {

struct ImportFiles {
  std::unique_ptr<files::InputFile> input;
  std::string output_name;  // the catalog text to write: NAME.txt, or an existing text's name
  StepEnd stop;
};

// Opens the input and names the catalog text. The script face says first, in the one voice, an
// input that can't be opened or is a compressed catalog (by its name); it replaces an existing
// text of the name, compared without regard to case, only with `force` ("NAME.txt exists; add
// --force to replace it", status 1), and then under that text's own name. Every face refuses
// a text that would take the input's place ("Can't import FILE into itself: ...", status 1)
// and says an input it can't open as "Can't open FILE." (status 1).
ImportFiles open_import_files(files::FileSystem& file_system, const Face& face,
                              const std::string& file_name, bool force);

}  // namespace ventax::commands
