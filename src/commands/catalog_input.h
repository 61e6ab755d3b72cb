// What export and expansion share: naming and opening the compressed catalog a user asked for,
// reading its title line, and asking for its password.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/title_line.h"
#include "commands/command_end.h"
#include "files/file_system.h"
#include "program/console.h"
#include "screen/display.h"

namespace ventax::commands {

// How a command ends when its catalog is missing or unreadable. Both end with status 2.
enum class CatalogFailureEnd {
  error_exit,  // "Can't find NAME.vx" or "Can't read NAME.vx: reason", then the error exit,
               // which adds "Error during code expansion" (-e)
  plain,       // the long forms: the one voice of failure_voice.h ("VENTAX: NAME.vx: reason")
};

class CatalogInput {
 public:
  // `name` with or without an extension: it is cut at its first '.' and ".vx" is appended; the
  // file is found without regard to case.
  CatalogInput(files::FileSystem& file_system, program::Console& console, const std::string& name,
               CatalogFailureEnd failure_end);

  // NAME.vx, as formed from the user's name.
  const std::string& name() const { return name_; }

  // The catalog's path: the existing file found without regard to case, or NAME.vx.
  std::string path();

  // Opens the catalog, or says why not.
  files::OpenedFile try_open();

  // The catalog open, or how the command stops: a missing or unreadable catalog as
  // CatalogFailureEnd says.
  struct Opened {
    std::unique_ptr<files::InputFile> file;
    StepEnd stop;
  };
  Opened open();
  // How the command stops for a catalog that can't be read (an interrupt: the signal's end,
  // nothing told).
  Stop reading_failure(const files::Status& fault) const;
  // The stop when reading the file failed on the way, or nothing.
  StepEnd check_read(const files::InputFile& file) const;

  // Decodes the catalog only as far as the end of its title line.
  struct Title {
    catalog::StoredTitleLine title;
    StepEnd stop;
  };
  Title read_title();

  // As check_password below; for the long forms a protected catalog whose password would be
  // read from `password_input` when that holds nothing at all ends the program with the
  // no_password failure ("... echo PASSWORD | ventax COMMAND NAME.vx", status 3). With
  // `name_on_failure` (one catalog among several) a wrong answer is "VENTAX: NAME.vx: Password
  // Failure" instead of the plain line, status 3 all the same.
  void ask_password(const catalog::StoredTitleLine& title, screen::Display* display,
                    std::istream& password_input, std::string_view command,
                    bool name_on_failure = false);

 private:
  files::FileSystem& file_system_;
  program::Console& console_;
  std::string name_;
  CatalogFailureEnd failure_end_;
};

// Asks for the password of a catalog whose title line holds a '|'; the prompt ends the program
// when the answer is wrong (see check_catalog_password). Returns at once for a catalog without
// one.
void check_password(const catalog::StoredTitleLine& title, screen::Display* display,
                    std::istream& password_input, program::Console& console);

}  // namespace ventax::commands
