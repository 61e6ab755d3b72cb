// A form: text fields in one window, edited in turn and then confirmed.
#pragma once

#include <span>
#include <string_view>

#include "screen/fields.h"

namespace ventax::screen {

inline constexpr std::string_view form_confirm_text =
    "[Press ENTER to Accept, any other key to Edit]";

// Shows every field, then edits them in order: Enter, Tab and Down go on to the next field,
// Up and Shift-Tab back to the previous one (the first stays the first); Esc in a field cancels
// at once. After the last field the confirm text stands on a one-row window (black on light
// grey) at the start of the bottom screen row: Enter accepts, Esc cancels, any other key edits
// again from the first field. A mouse press on a field's prompt or input area moves to that
// field, also while the confirm text stands. Returns keys::enter when accepted, keys::esc when
// cancelled; the fields keep their texts (each exactly its width) either way.
Key run_form(Window& window, std::span<TextField> fields);

}  // namespace ventax::screen
