// The import command: turns a comma-delimited file into catalog source text, one item per
// record, after the user maps its fields onto order number, description title, price and
// description lines; then offers to compress the new text.
//
// On a terminal it asks for the title and password, shows the mapping screen with the first
// record as a sample, echoes every item, asks for a price when no field gives one, and asks
// whether to compress. Headless (marks given, for scripts) no window opens: the marks, title,
// password and the compress answer come from the caller, and unmapped prices are 0.00.
//
// The catalog text NAME.txt (the input's name cut at its first '.') is written beside its
// place and put there in one step after the last record, so that Esc, a reader error, Ctrl-C
// or a kill leave an earlier NAME.txt (and an input of that name) as it was.
//
// With --csv the file is read as standard CSV (delimited/standard_reader.h): a record that
// can't be written whole (a text too long for its line, a field no mark takes, a control
// character) is told with its line, and then nothing is written (status 1). The classic reader
// tells at the end what it dropped or split. Both tell each text written in another form so
// that a catalog reader takes it back whole (delimited/item_mapping.h: an item mark starting a
// description line, a blank inside an order number or price). With --strict any such report
// ends in status 1 with nothing written. Without --encoding the input is UTF-8 while it is valid
// UTF-8, else code page 437 (Windows-1252 with --csv, which says so in one note line).
//
// Returns how the program ends (the shell ends it): 0 after an import, or the compress
// callback's end; 1 when a file can't be opened ("Can't open %s.\n"; --import says an input that
// can't be opened in the one voice for the script face) or written, or headless marks,
// a headless title (over 30 characters or with a '|') or password (over 20) are refused (the
// reason on standard error, before anything is opened); 9 and 10 for the reader's errors, whose
// message is followed by the line of the record ("\nLine 12 of FILE.\n"); 0 on Esc in the mapping
// screen (the mapping screen ends the program there itself). Without a terminal and without
// headless marks: "VENTAX: REASON; to import without one, give the marks: ventax -i FILE
// --marks=LIST" on standard error, status 1, with nothing written.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "commands/command_end.h"
#include "commands/face.h"
#include "delimited/input_encoding.h"
#include "files/file_system.h"
#include "program/console.h"
#include "screen/display.h"

namespace ventax::commands {

// What a headless import is told instead of asking.
struct HeadlessImport {
  // The marks of fields 1, 2, 3 ... separated by commas; nothing: with --csv --header, the
  // names of the header row when they are those --export --csv writes (else the screens ask).
  std::optional<std::string> marks;
  std::string title;  // as typed on the command line (UTF-8 or code page 437)
  std::string password;
  bool compress = false;
};

// How to read the input (the options --csv, --header, --delimiter=, --encoding=, --wrap,
// --strict).
struct ImportOptions {
  bool csv = false;     // the standard reader instead of the classic one
  bool header = false;  // with csv: the first record names the fields
  char delimiter = ',';
  // Without --delimiter, csv finds the delimiter from the first line (delimited/delimiter_guess.h)
  // and says so in a note when it is not a comma.
  bool delimiter_given = false;
  // Nothing: UTF-8 while valid, else Windows-1252 with csv and code page 437 without.
  std::optional<delimited::Charset> encoding;
  bool wrap = false;  // with csv: long description text goes on in the next lines
  // Any loss of the readers, text written in another form, or place the encoding can't take,
  // ends in status 1 with nothing written.
  bool strict = false;
  // --verbose: every loss is told, one line each, before the summary.
  bool verbose = false;
  bool force = false;  // --import: replace an existing catalog text
  // --json: JSON Lines as --export --json writes them (delimited/json_lines_reader.h), without
  // marks; the header's title unless --title gives one.
  bool json = false;
};

struct ImportContext {
  files::FileSystem& file_system;
  program::Console& console;
  std::ostream& errors;  // standard error: the headless hint for refused marks
  // The run's face. The import opens its screens only where the face allows windows and no
  // headless answers were given. The script face (--import):
  // - a headless run shows a progress bar on standard error while it reads the records, when
  //   that is a terminal and the face is not quiet; a quiet face drops the note of the guessed
  //   encoding (the count of characters that became '?' is told even so);
  // - an existing catalog text of the output's name, compared without regard to case, is
  //   replaced only with ImportOptions::force ("NAME.txt exists; add --force to replace it" on
  //   standard error, status 1, nothing written); with force that file is the one replaced. -i
  //   and the menu replace NAME.txt as they always did;
  // - the input's failures are said in the one voice of failure_voice.h, on standard error: a
  //   file that can't be opened, a compressed catalog (by its name), and an input without
  //   records (no bytes, only a header row or a JSON header): "no records; nothing written",
  //   status 1.
  const Face& face;
  screen::Display& display;
  // The attribute of the command's windows and entry fields, taken when the command starts.
  screen::Attr attr;
  // Opens the full-screen main window unless it is open, and returns it.
  std::function<screen::Window&()> main_window;
  // Compresses the catalog text of this name; its end is the import's.
  std::function<CommandEnd(const std::string& text_name)> compress;
  // The menu's import: a file with signs of standard CSV (a header row, doubled quotation
  // marks, quoted line breaks) brings, after the title window, the offer to read it as
  // standard CSV, with the header row's names on the mapping screen.
  bool offer_standard_form = false;
};

// The hint for marks the mapping screen refuses, on the main window's bottom border (headless,
// the refusal names the mark and the rule).
inline constexpr const char* marks_hint = "Choose N (umber), D (escription), P (rice), or 1-12";

// Imports `file_name` (the name as given) in its steps; how the program ends.
CommandEnd run_import(const ImportContext& context, const std::string& file_name,
                      const std::optional<HeadlessImport>& headless,
                      const ImportOptions& options = {});

}  // namespace ventax::commands
