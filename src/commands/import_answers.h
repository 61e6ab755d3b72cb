// Where the import's answers come from and where it shows what it did: the screens (the title
// window, the mapping screen, the item echo, the price and compress questions, the report on
// the main window), or headless, from the command line, with every line on a stream. The steps
// ask an ImportAnswers and never which of the two it is.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_end.h"
#include "commands/import_command.h"
#include "delimited/field_table.h"
#include "delimited/marks.h"

namespace ventax::commands {

// The fields' marks: the map, the marks as given, and the last field they were given for.
struct FieldMarks {
  delimited::FieldMap map{};
  std::vector<std::string> marks;
  int last_field = 0;
};

class ImportAnswers {
 public:
  virtual ~ImportAnswers() = default;

  // The catalog text's title line ("title|password\r\n"), or how the import stops;
  // `json_title` is the JSON header's title, code page 437.
  struct TitleLine {
    std::string line;
    StepEnd stop;
  };
  virtual TitleLine title_line(const std::string& json_title) = 0;
  // Whether a file with these signs of standard CSV is read as such (asked only on the screens).
  virtual bool read_as_standard_form(std::string_view signs) = 0;
  // The delimiter the first line shows when it is no comma: the hint of a run without a
  // terminal then names --csv and --delimiter.
  virtual void found_delimiter(char) {}
  // The marks of the fields: `sample` is the first record, `names` the header row if any.
  virtual FieldMarks map_fields(const delimited::FieldTable& sample,
                                const delimited::FieldTable* names) = 0;

  // Before the items are written (again, when the input is read again from its start), before
  // each record is read, and with each record read: the price typed for it when no field
  // gives one and the screens ask.
  virtual void begin_items() {}
  virtual void before_record() {}
  virtual std::optional<float> show_item(const delimited::FieldTable& record,
                                         const delimited::FieldMap& map) = 0;
  // The progress bar on standard error is wanted (by this way of answering).
  virtual bool progress_bar_allowed() const = 0;
  // After the last item: the last page of the echo waits for a key.
  virtual void after_items() {}

  // Why nothing is written, shown or said; the end it gives.
  virtual Stop refuse(const std::vector<std::string>& lines) = 0;
  // An input without records; the end it gives.
  virtual Stop no_records(const std::string& line) = 0;
  // What the import lost, shown or said.
  // False when the lines could not be written (standard error full or closed).
  virtual bool tell_losses(const std::vector<std::string>& lines) = 0;
  // A note after the import.
  virtual void tell(const std::string& line) = 0;
  // Whether the catalog text is compressed next; the screens are closed before it is.
  virtual bool compress() = 0;
  virtual void close() {}
  // The end of an import that was done.
  virtual CommandEnd success() const = 0;
};

// The screens' answers. `header_problem`: why a header row gave no marks (for the message of a
// terminal that can't show the screens).
std::unique_ptr<ImportAnswers> screen_answers(const ImportContext& context,
                                              const std::string& file_name,
                                              const std::string& header_problem);
// The command line's answers: `marks` are the checked marks of fields 1, 2, 3 ...
std::unique_ptr<ImportAnswers> headless_answers(const ImportContext& context,
                                                const HeadlessImport& headless,
                                                const ImportOptions& options,
                                                std::vector<std::string> marks,
                                                int last_marked_field);

// The headless marks from --marks, or for JSON every field's place; checked with the title and
// password before anything is opened (the refusal on standard error, status 1).
// The marks of the command line, checked with its title and password; `notes` tell the
// characters of the title and password that did not become their own byte (--strict stops).
struct HeadlessMarks {
  std::vector<std::string> marks;
  int last_marked_field = 0;
  StepEnd stop;
  std::vector<std::string> notes;
};
HeadlessMarks check_headless(const HeadlessImport& headless, const ImportOptions& options);

}  // namespace ventax::commands
