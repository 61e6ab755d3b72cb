/*
 * Two shell helpers on App: saving the settings record under the directory lock, and the pick-list
 * options that open the settings panel.
 */
#include "shell/app.h"

#include "program/program_exit.h"
#include "shell/settings_panel.h"

namespace ventax::shell {

bool store_settings(App& app) {
  // The run ends here, before the lock is taken, when the file was unreadable at start-up.
  if (app.settings_load == SettingsLoad::unreadable)
    program::error_exit(program::ExitStatus::settings_file);
  files::DirectoryLock lock;
  lock_settings_file(lock, app.console);
  return save_settings_changes(app.file_system, app.console, app.settings, app.settings_as_read,
                               lock);
}

screen::PickOptions list_options(App& app) {
  screen::PickOptions options;
  // The lambda captures app by reference, so the options must not outlive the App.
  options.on_settings_key = [&app] { show_settings_panel(app); };
  return options;
}

}  // namespace ventax::shell
