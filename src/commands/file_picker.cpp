/*
 * Runs the file picker as a state machine over one name window. run reads a first key: F2 goes to
 * the search, and any other key starts the typed name. The loop then dispatches take_name, search,
 * show and next until a state is picked or no_file. search fills found_ and resets current_. show
 * offers found_[current_]. next and step_back move current_ over the offered matches only. The
 * window, mask, matches and position are members, so they persist from one state to the next.
 */
#include "commands/file_picker.h"

#include <optional>
#include <vector>

#include "program/locale.h"
#include "program/program_exit.h"
#include "screen/fields.h"
#include "screen/line_input.h"
#include "text/cp437.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

using screen::Key;
using screen::Window;

constexpr int name_col = 5;  // where the name and the mask stand in the name window
constexpr int mask_width = 15;
constexpr const char* export_mask = "*.VX";
constexpr const char* name_title = "File To Process: ";
constexpr const char* name_bottom = "[ F2 To Search ]";

constexpr const char* search_help[] = {
    "[  Enter a Search Mask.  Ex: *.txt         <Enter> to Search All Files ]",
    "[                     Press Space Bar for Next File                    ]",
    "[  Ventax Will Not Search these extensions:  EXE, COM, TL, FM, BAT     ]",
};
constexpr const char* file_prompt =
    "[  Press Enter to Accept, Esc To End Search, Any Other Key For Next ]";

// In a UTF-8 locale file names are UTF-8, while the screen and typed text are code page 437:
// a typed name becomes the UTF-8 name it stands for, and a name is shown as its characters
// ('?' for those the code page lacks). Elsewhere both are the same bytes.
std::string typed_to_name(const std::string& typed) {
  return program::utf8_locale() ? text::to_utf8(typed) : typed;
}
std::string name_to_cells(const std::string& name) {
  return program::utf8_locale() ? text::to_cp437(name) : name;
}

bool is_enter(Key key) { return screen::char_code(key) == screen::chars::enter; }
bool is_esc(Key key) { return screen::char_code(key) == screen::chars::esc; }

class Picker {
 public:
  Picker(screen::Display& display, files::FileSystem& file_system, screen::Attr attr,
         PickCommand command)
      : display_(display), file_system_(file_system), command_(command), attr_(attr) {}

  std::optional<std::string> run() {
    std::optional<Window> window = display_.open_window(
        {.row = 7, .col = 30, .width = 24, .height = 1, .text_attr = attr_, .border_attr = attr_});
    // Without the name window there is nothing to ask with, so the program ends with status 1 and
    // no message.
    if (!window) program::end_program(program::ExitStatus::failure);
    window_ = std::move(*window);
    show_name_borders();
    name_.clear();
    mask_.clear();

    Key key = window_.read_key_at(0, name_col);
    State state = State::name;
    if (key == screen::keys::f2) {
      state = State::search;
    } else {
      // The first key typed becomes the first character of the name, so take_name goes on editing
      // from it.
      name_.assign(1, static_cast<char>(screen::char_code(key)));
    }
    for (;;) {
      switch (state) {
        case State::name: state = take_name(); break;
        case State::search: state = search(); break;
        case State::show: state = show(); break;
        case State::next: state = next(); break;
        case State::picked: return name_;
        case State::no_file: return std::nullopt;
      }
    }
  }

 private:
  enum class State { name, search, show, next, picked, no_file };

  void show_name_borders() {
    window_.set_title(name_title);
    window_.clear_bottom_texts();
    window_.set_bottom_text(name_bottom);
  }

  // The name line: ends the picker, or goes to the search on F2 with what was typed so far.
  State take_name() {
    window_.clear_line(0, name_col);
    // F2 leaves the window open for the search; every other end of the edit closes it.
    Key key = screen::wn_ctext(window_, name_, 1, 0, name_col, typed_name_limit);
    if (key == screen::keys::f2) return State::search;
    window_.close();
    text::clean_text(name_);
    // Esc drops whatever was typed, and so does a line that cleaning leaves empty; either way no
    // file is picked.
    if (key == screen::keys::esc || name_.empty()) {
      name_.clear();
      return State::no_file;
    }
    text::trim_blanks(name_, text::trim_both);
    name_ = typed_to_name(name_);
    return State::picked;
  }

  State search() {
    // Export always restarts from "*.VX"; the other commands offer the previous search's mask for
    // editing.
    if (command_ == PickCommand::export_catalog) mask_ = export_mask;
    window_.clear_title();
    window_.clear_bottom_texts();
    window_.set_title("Enter Search Mask: ");

    std::optional<Window> help = display_.open_window({.row = 18,
                                                       .col = 1,
                                                       .width = 78,
                                                       .height = 3,
                                                       .text_attr = attr_,
                                                       .border_attr = attr_,
                                                       .border = screen::Border::none});
    // The help lines are optional: the search goes on without them if their window can't open.
    if (help) {
      for (int row = 0; const char* line : search_help) {
        help->write(row++, 4, line, screen::reversed(attr_));
      }
    }
    window_.clear_line(0, name_col);
    screen::TextField field{
        .row = 0, .col = name_col, .width = mask_width, .fill = ' ', .text = mask_};
    screen::edit_field(window_, field);
    mask_ = field.text;
    text::trim_blanks(mask_, text::trim_both);
    // An empty mask searches everything: "*.*" matches names with and without an extension.
    if (mask_.empty()) mask_ = "*.*";
    if (help) help->close();

    show_name_borders();
    window_.clear_line(0, name_col);
    // The mask is converted to the file-name encoding before listing. found_ therefore holds real
    // names, which show() converts back for display.
    found_ = find_matching_files(file_system_, typed_to_name(mask_));
    current_ = 0;
    // With no matches the name line comes back, keeping what was typed.
    if (found_.empty()) return State::name;
    // The first match may not be offered to this command; next() then skips to the first one that
    // is.
    return is_offered(found_[0], command_) ? State::show : State::next;
  }

  State show() {
    const std::string& file = found_[current_];
    window_.write(0, name_col, name_to_cells(file));
    std::optional<Window> prompt = display_.open_window({.row = 23,
                                                         .col = 1,
                                                         .width = 78,
                                                         .height = 1,
                                                         .text_attr = attr_,
                                                         .border_attr = attr_,
                                                         .border = screen::Border::none});
    if (prompt) prompt->write(0, 5, file_prompt, screen::reversed(attr_));
    // The wheel steps through the matches, a press on the shown name takes it; other presses do
    // nothing.
    screen::Input input;
    for (;;) {
      input = display_.read_input();
      // A key ends the wait at once; only mouse events are handled in the loop.
      if (!input.mouse) break;
      using Action = screen::MouseEvent::Action;
      // Wheel down leaves input as a mouse event with no key, so it falls through to next().
      if (input.mouse->action == Action::wheel_down) break;
      if (input.mouse->action == Action::wheel_up) {
        // Wheel up with no earlier offered match is ignored, and the wait goes on.
        if (!step_back()) continue;
        if (prompt) prompt->close();
        return State::show;
      }
      // A press anywhere on the window's row within its width counts. With screen_col 30 and width
      // 24, columns 30 to 53 take the match.
      const int col = input.mouse->col - window_.screen_col();
      if (input.mouse->row == window_.screen_row() && col >= 0 && col < window_.width()) {
        // The press is turned into Enter so that the code below picks the shown file.
        input = {screen::keys::enter, {}};
        break;
      }
    }
    if (prompt) prompt->close();
    const Key key = input.key;
    if (is_enter(key)) {
      name_ = file;
      window_.close();
      return State::picked;
    }
    if (key == screen::keys::f2) return State::search;
    if (is_esc(key)) {
      name_.clear();
      return State::name;
    }
    // Any other key moves on; when the matches run out, next() ends the picker with no file.
    return State::next;
  }

  // Back to the offered match before the current one; false when there is none.
  bool step_back() {
    // The test runs before the decrement, so earlier goes from current_ - 1 down to 0; with
    // current_ at 0 the body never runs.
    for (std::size_t earlier = current_; earlier-- > 0;) {
      if (is_offered(found_[earlier], command_)) {
        current_ = earlier;
        window_.clear_line(0, name_col);
        return true;
      }
    }
    return false;
  }

  State next() {
    do {
      // The do-while steps at least once, so the shown match is never offered again. Unoffered
      // names are passed over.
      ++current_;
    } while (current_ < found_.size() && !is_offered(found_[current_], command_));
    if (current_ >= found_.size()) {
      window_.close();
      return State::no_file;
    }
    window_.clear_line(0, name_col);
    return State::show;
  }

  screen::Display& display_;
  files::FileSystem& file_system_;
  std::string name_;
  PickCommand command_;
  screen::Attr attr_;
  Window window_;
  std::string mask_;  // kept for the whole call: a second search starts from the first's mask
  std::vector<std::string> found_;
  std::size_t current_ = 0;
};

}  // namespace

std::optional<std::string> pick_file(screen::Display& display, files::FileSystem& file_system,
                                     screen::Attr attr, PickCommand command) {
  return Picker(display, file_system, attr, command).run();
}

}  // namespace ventax::commands
