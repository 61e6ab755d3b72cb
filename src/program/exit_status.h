// The statuses the program ends with. The numbers are what users' scripts and the main
// program see, so several names share one number: each name says why the program ends there.
// A signal other than SIGINT ends the program with 128 + its number, which has no name.
#pragma once

namespace ventax::program {

enum class ExitStatus : int {
  success = 0,
  // A refused or failed command. Through the error exit it leaves the last picture visible.
  failure = 1,
  // The export's end after "Done!": the original program's status, kept for its callers.
  export_done = 1,
  // Ctrl-C; the error exit's "Error during code expansion", which export also ends with when it
  // cannot find or read its catalog; --expand's missing catalog; --check's unreadable file.
  interrupted = 2,
  expansion_error = 2,
  missing_catalog = 2,
  read_fault = 2,
  // "Can't open .tl file"; a wrong password for export and --expand.
  tl_file = 3,
  password_failure = 3,
  // "Can't open .ini file": the settings file cannot be read or written.
  settings_file = 4,
  cannot_open_file = 5,
  // Writing an output file or standard output failed (a full disk, a closed pipe).
  write_fault = 6,
  no_catalog_files = 7,
  too_many_catalog_files = 8,
  // The record reader's two errors.
  too_many_fields = 9,
  database_error = 10,
  out_of_memory = 11,
  // Export and --expand: the catalog can't be written as asked (a character with no form in
  // the chosen encoding, a heading line far too long to be one); nothing is written.
  not_exportable = 12,
};

constexpr int to_int(ExitStatus status) { return static_cast<int>(status); }

}  // namespace ventax::program
