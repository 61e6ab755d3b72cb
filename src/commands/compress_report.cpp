/*
 * Prints the message of a failed compression, shaped for the form in use.
 */
#include "commands/compress_report.h"

#include "text/quote.h"

namespace ventax::commands {

void tell_failure(const CompressReport& report, const CompressEnd& end) {
  std::string message = end.status.message();
  // An error-exit line is left without its line end, as -c prints it.
  if (!message.empty() && !end.error_exit) message += '\n';
  // The script face drops the leading line breaks meant to follow -c's dots, ends the line, and
  // prefixes the file's name unless the message names it already, raw or escaped.
  if (report.face.is_script()) {
    message.erase(0, message.find_first_not_of('\n'));
    if (!message.empty() && !message.ends_with('\n')) message += '\n';
    const std::string shown_name = text::escaped(report.source_name);
    if (!message.empty() && message.find(report.source_name) == std::string::npos &&
        message.find(shown_name) == std::string::npos) {
      message = shown_name + ": " + message;
    }
  }
  report.bar.wipe();
  report.console << message;
}

}  // namespace ventax::commands
