/*
 * Shows a keyboard-driven list of items in a screen window and returns what the user picked.
 * make_pick_list builds a definition whose items sit one per row with 1-based values. pick_list
 * opens the window when the definition has none, then redraws and reads keys until a key ends the
 * call. The definition keeps the window, its active flag and the highlighted index between calls,
 * so a list left open is reused and resumes on the same item.
 */
#include "shell/pick_list.h"

#include "screen/keys.h"
#include "screen/screen.h"
#include "shell/error_exit.h"
#include "shell/main_menu.h"
#include "shell/settings_panel.h"

namespace ventax::shell {

namespace {

using screen::Key;
namespace keys = screen::keys;

constexpr const char* layout_list_title = "[ Pick An Ascii Database Format ]";
// Space moves the highlight down, like the arrow keys.
constexpr Key space = 0x3920;

void close_list(PickListDefinition& definition) {
  definition.window.close();
  definition.active = false;
}

bool open_list(App& app, int style, const screen::WindowLayout& layout, screen::Attr highlight,
               PickListDefinition& definition) {
  // -1 lies outside first..last, so pick_list starts on the first item.
  definition.current = -1;
  std::optional<screen::Window> window = app.display.open_window(layout);
  if (!window) return false;
  // The bottom title appears only in pick-list mode 2 and on a bordered list.
  if (app.pick_list_mode == 2 && style == pick_style_bordered) {
    window->set_bottom_text(layout_list_title, screen::Align::centre, highlight);
  }
  definition.window = std::move(*window);
  definition.active = true;
  for (const PickItem& item : definition.items) {
    definition.window.write(item.row, item.column, item.text, layout.text_attr);
  }
  return true;
}

// The first selectable item whose text starts with the key's character, a lower-case letter
// taken as upper case; -1 for none.
int item_for_letter(const PickListDefinition& definition, Key key) {
  auto wanted = screen::char_code(key);
  if (wanted >= 'a' && wanted <= 'z') wanted = static_cast<std::uint8_t>(wanted - 'a' + 'A');
  for (int index = definition.first; index <= definition.last; ++index) {
    const std::string& text = definition.items[static_cast<std::size_t>(index)].text;
    if (!text.empty() && static_cast<std::uint8_t>(text[0]) == wanted) return index;
  }
  return -1;
}

}  // namespace

PickListDefinition make_pick_list(const std::vector<std::string>& texts) {
  PickListDefinition definition;
  // Row and value follow the index: {"A","B"} gives rows 0 and 1, values 1 and 2, first 0 and last
  // 1.
  for (std::size_t k = 0; k < texts.size(); ++k) {
    definition.items.push_back({.row = static_cast<int>(k), .column = 0, .text = texts[k],
                                .value = static_cast<int>(k) + 1});
  }
  definition.first = 0;
  definition.last = static_cast<int>(texts.size()) - 1;
  return definition;
}

int pick_list(App& app, int style, int row, int col, int width, int height, int text_attr,
              int border_attr, PickListDefinition& definition, int close_flag) {
  const auto text = static_cast<screen::Attr>(text_attr);
  const screen::Attr highlight = screen::reversed(text);
  // An empty list returns before any window opens.
  if (definition.items.empty()) return pick_escape;
  // An open, active list keeps its window and its stored highlight.
  if (!definition.active || !definition.window.is_open()) {
    screen::WindowLayout layout{
        .row = row, .col = col, .width = width, .height = height, .text_attr = text,
        .border_attr = static_cast<screen::Attr>(border_attr),
        .border = style == pick_style_bordered ? screen::Border::double_line
                                               : screen::Border::none};
    if (!open_list(app, style, layout, highlight, definition)) return pick_escape;
  }

  int highlighted = definition.current;
  // A highlight outside the range, such as the -1 left by open_list, falls back to the first item.
  if (highlighted < definition.first || highlighted > definition.last) {
    highlighted = definition.first;
  }

  for (;;) {
    // Every item is repainted plain on each pass, which clears the previous highlight before the
    // new one is drawn.
    for (const PickItem& item : definition.items) {
      definition.window.write(item.row, item.column, item.text, text);
    }
    const PickItem& lit = definition.items[static_cast<std::size_t>(highlighted)];
    definition.window.write(lit.row, lit.column, lit.text, highlight);
    // show_item_help takes the item's 1-based number.
    if (app.pick_list_mode == 1) show_item_help(app, highlighted + 1);

    const Key key = app.display.read_key();
    switch (key) {
      case keys::esc:
        close_list(definition);
        return pick_escape;
      case keys::alt_x:
        error_exit(0);
      case keys::alt_r:
        show_settings_panel(app);
        break;
      case keys::enter:
      case keys::f1:
        // When close_flag is not 1, the window stays open and active, so the next call reuses it.
        if (close_flag == 1) close_list(definition);
        definition.current = highlighted;
        // F1 stores the highlight, like Enter, so a later call resumes on the same item.
        return key == keys::enter ? lit.value : pick_help;
      case keys::page_up:
      case keys::page_down:
      case keys::home:
      case keys::end:
        // Paging keys come back as their raw key code, with the window still open and the
        // highlight not stored.
        return key;
      case keys::alt_p:
        close_list(definition);
        return pick_alt_p;
      case keys::down:
      case keys::right:
      case space:
        // The highlight wraps: with first 0 and last 2, moving down from 2 lands on 0.
        highlighted = highlighted >= definition.last ? definition.first : highlighted + 1;
        break;
      case keys::up:
      case keys::left:
      case keys::del:
        highlighted = highlighted <= definition.first ? definition.last : highlighted - 1;
        break;
      default:
        // A letter with no matching item leaves the highlight where it is.
        if (int match = item_for_letter(definition, key); match >= 0) highlighted = match;
        break;
    }
  }
}

}  // namespace ventax::shell
