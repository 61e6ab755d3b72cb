/*
 * Gives each kind of failure one status and one line, and ends the program with them. failure_of
 * sorts a file fault into one of three kinds. failure_line builds the text from the kind, the name
 * and a detail. fail writes that line and then ends the program, so it never returns.
 * names_compressed_catalog tests a name's extension only.
 */
#include "commands/failure_voice.h"

#include "program/program_exit.h"
#include "text/quote.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

constexpr std::string_view program_name = "VENTAX";

}  // namespace

// Every enumerator has a case; the return after the switch covers a value outside the enum.
program::ExitStatus failure_status(Failure kind) {
  switch (kind) {
    case Failure::missing:
    case Failure::not_regular:
    case Failure::unreadable: return program::ExitStatus::read_fault;
    case Failure::no_password: return program::ExitStatus::password_failure;
    case Failure::compressed_catalog:
    case Failure::no_records:
    case Failure::output_is_input:
    case Failure::output_is_shared:
    case Failure::output_misnamed:
    case Failure::usage: return program::ExitStatus::failure;
  }
  return program::ExitStatus::failure;
}

Failure failure_of(const files::Status& fault) {
  if (fault.missing()) return Failure::missing;
  if (fault.refusal() == files::Status::Refusal::not_regular) return Failure::not_regular;
  return Failure::unreadable;
}

std::string failure_line(Failure kind, std::string_view name, std::string_view detail) {
  std::string line(program_name);
  line += ": ";
  // A usage line shows the fault as given, with no escaping and no name prefix, and always adds
  // the help hint.
  if (kind == Failure::usage) {
    line.append(name).append("\nTry 'ventax --help' for more information.\n");
    return line;
  }
  // The name is escaped once and reused, so the suggested --expand command shows the same form as
  // the line's prefix.
  const std::string shown = text::escaped(name);
  line += shown + ": ";
  switch (kind) {
    case Failure::missing: line += "No such file or directory"; break;
    case Failure::not_regular: line += "not a regular file"; break;
    case Failure::unreadable: line += detail; break;
    case Failure::compressed_catalog:
      line += "a compressed catalog, not a text; 'ventax --expand " + shown + "' gives its text";
      break;
    case Failure::no_records: line += "no records; nothing written"; break;
    case Failure::no_password:
      line +=
          "protected by a password, and standard input gave none; give it there: echo "
          "PASSWORD | ventax ";
      // detail is the command here, so "--expand" and "cat.vx" give "echo PASSWORD | ventax
      // --expand cat.vx".
      line.append(detail).append(" ").append(shown);
      break;
    case Failure::output_is_input:
      line += "the output is the input " + text::escaped(detail) + " itself; nothing written";
      break;
    case Failure::output_is_shared:
      line += "the output is the " + text::escaped(detail) + "; nothing written";
      break;
    case Failure::output_misnamed:
      line.append("named like ")
          .append(detail)
          .append(", which this output is not; nothing written");
      break;
    case Failure::usage: break;
  }
  return line + "\n";
}

std::string fault_line(std::string_view name, const files::Status& fault) {
  return failure_line(failure_of(fault), name, fault.reason());
}

void fail(program::Console& messages, Failure kind, std::string_view name,
          std::string_view detail) {
  // The line is written before the program ends, because end_program does not return.
  messages << failure_line(kind, name, detail);
  program::end_program(failure_status(kind));
}

void fail(program::Console& messages, std::string_view name, const files::Status& fault) {
  messages << fault_line(name, fault);
  program::end_program(failure_status(failure_of(fault)));
}

bool names_compressed_catalog(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // The dot must come after the last slash: "old.d/cat" has dot 3 and slash 5, so it has no
  // extension; "a/b.VX" gives "VX", which matches.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return false;
  }
  return text::equals_ignore_case(name.substr(dot + 1), "vx");
}

}  // namespace ventax::commands
