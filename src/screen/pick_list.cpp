#include "screen/pick_list.h"

#include <algorithm>
#include <optional>

#include "screen/keys.h"
#include "screen/screen.h"
#include "text/text.h"

namespace ventax::screen {

namespace {

constexpr Key space = 0x3920;

void close_list(PickListDefinition& definition) {
  definition.window.close();
  definition.active = false;
}

bool open_list(Display& display, const WindowLayout& layout, const PickOptions& options,
               PickListDefinition& definition) {
  definition.current = -1;
  std::optional<Window> window = display.open_window(layout);
  if (!window) return false;
  if (!options.bottom_text.empty() && layout.border == Border::double_line) {
    window->set_bottom_text(options.bottom_text, Align::centre, reversed(layout.text_attr));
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
  const char wanted = text::to_upper_ascii(static_cast<char>(char_code(key)));
  for (int index = definition.first; index <= definition.last; ++index) {
    const std::string& text = definition.items[static_cast<std::size_t>(index)].text;
    if (!text.empty() && text[0] == wanted) return index;
  }
  return -1;
}

// The selectable item at a screen cell of the list's inside: on the clicked row, the last item
// that starts at or before the column (the first on the row when none does); -1 for none.
int item_at(const PickListDefinition& definition, const MouseEvent& click) {
  const Window& window = definition.window;
  const int row = click.row - window.screen_row();
  const int col = click.col - window.screen_col();
  if (row < 0 || row >= window.height() || col < 0 || col >= window.width()) return -1;
  int found = -1;
  for (int index = definition.first; index <= definition.last; ++index) {
    const PickItem& item = definition.items[static_cast<std::size_t>(index)];
    if (item.row != row) continue;
    if (found < 0) {
      found = index;
      continue;
    }
    const PickItem& best = definition.items[static_cast<std::size_t>(found)];
    const bool item_fits = item.column <= col, best_fits = best.column <= col;
    if (item_fits ? !best_fits || item.column > best.column
                  : !best_fits && item.column < best.column) {
      found = index;
    }
  }
  return found;
}

// What a mouse report does: a press on an item highlights it, and a press on the highlighted
// one chooses it as Enter does (the key returned); the wheel moves the highlight without
// wrapping around. Nothing when the report only moved the highlight or hit no item.
std::optional<Key> mouse_key(const PickListDefinition& definition, const MouseEvent& mouse,
                             int& highlighted) {
  switch (mouse.action) {
    case MouseEvent::Action::wheel_up:
      highlighted = std::max(highlighted - 1, definition.first);
      return std::nullopt;
    case MouseEvent::Action::wheel_down:
      highlighted = std::min(highlighted + 1, definition.last);
      return std::nullopt;
    case MouseEvent::Action::press: break;
  }
  const int clicked = item_at(definition, mouse);
  if (clicked < 0) return std::nullopt;
  if (clicked != highlighted) {
    highlighted = clicked;
    return std::nullopt;
  }
  return keys::enter;
}

// Acts on one key: the list's result when the key ends the call, else nothing, the highlight
// moved as the key says.
std::optional<PickResult> act_on_key(PickListDefinition& definition, const PickOptions& options,
                                     Key key, int& highlighted) {
  switch (key) {
    case keys::esc: close_list(definition); return PickResult{};
    case keys::alt_x: return PickResult{PickOutcome::quit, 0, key};
    case keys::alt_r:
      if (options.on_settings_key) options.on_settings_key();
      break;
    case keys::enter:
    case keys::f1:
      if (options.close_on_enter) close_list(definition);
      definition.current = highlighted;
      return PickResult{key == keys::enter ? PickOutcome::chosen : PickOutcome::help,
                        definition.items[static_cast<std::size_t>(highlighted)].value, key};
    case keys::page_up:
    case keys::page_down:
    case keys::home:
    case keys::end: return PickResult{PickOutcome::paging, 0, key};
    case keys::alt_p: close_list(definition); return PickResult{PickOutcome::alt_p, 0, key};
    case keys::down:
    case keys::right:
    case space:
      highlighted = highlighted >= definition.last ? definition.first : highlighted + 1;
      break;
    case keys::up:
    case keys::left:
    case keys::del:
      highlighted = highlighted <= definition.first ? definition.last : highlighted - 1;
      break;
    default:
      if (int match = item_for_letter(definition, key); match >= 0) highlighted = match;
      break;
  }
  return std::nullopt;
}

}  // namespace

PickListDefinition make_pick_list(const std::vector<std::string>& texts) {
  PickListDefinition definition;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    definition.items.push_back({.row = static_cast<int>(k),
                                .column = 0,
                                .text = texts[k],
                                .value = static_cast<int>(k) + 1});
  }
  definition.first = 0;
  definition.last = static_cast<int>(texts.size()) - 1;
  return definition;
}

PickResult pick_list(Display& display, const WindowLayout& layout, PickListDefinition& definition,
                     const PickOptions& options) {
  const Attr text = layout.text_attr;
  const Attr highlight = reversed(text);
  if (definition.items.empty()) return {};
  if (!definition.active || !definition.window.is_open()) {
    if (!open_list(display, layout, options, definition)) return {};
  }

  int highlighted = definition.current;
  if (highlighted < definition.first || highlighted > definition.last) {
    highlighted = definition.first;
  }

  for (;;) {
    for (const PickItem& item : definition.items) {
      definition.window.write(item.row, item.column, item.text, text);
    }
    const PickItem& lit = definition.items[static_cast<std::size_t>(highlighted)];
    definition.window.write(lit.row, lit.column, lit.text, highlight);
    if (options.on_highlight) options.on_highlight(highlighted);

    const Input input = display.read_input();
    std::optional<Key> key = input.key;
    if (input.mouse) key = mouse_key(definition, *input.mouse, highlighted);
    if (!key) continue;
    if (std::optional<PickResult> result = act_on_key(definition, options, *key, highlighted)) {
      return *result;
    }
  }
}

}  // namespace ventax::screen
