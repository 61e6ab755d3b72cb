/*
 * Answers the export command with a console line saying it is unavailable, then ends with status
 * 1.
 */
#include "shell/pending_commands.h"

#include <ostream>

#include "program/program_exit.h"

namespace ventax::shell {

void export_catalog(App& app, const std::string&) {
  app.console << "Export is not available yet.\n";
  program::end_program(1);
}

}  // namespace ventax::shell
