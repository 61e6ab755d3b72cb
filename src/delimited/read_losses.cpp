/*
 * Counts read losses by kind and turns the counts into report lines. note counts each record once
 * per kind, and keeps its place only up to places_kept unless keep_all was called. any_loss asks
 * whether any kind other than header_row_again was counted. lines writes one line per counted
 * kind, using records_at for the count and the kept places.
 */
#include "delimited/read_losses.h"

#include <algorithm>

#include "text/stored_text.h"

namespace ventax::delimited {

namespace {

std::string records_at(std::uint64_t count, const std::vector<ReadLossPlace>& places) {
  std::string text = std::to_string(count) + (count == 1 ? " record (line" : " records (lines");
  for (std::size_t k = 0; k < places.size(); ++k) {
    text += k == 0 ? " " : ", ";
    text += std::to_string(places[k].line);
    if (places[k].field > 0) {
      text += " field ";
      text += std::to_string(places[k].field);
    }
    if (places[k].character != 0) {
      text += ' ';
      text += text::code_point(places[k].character);
    }
  }
  if (count > places.size()) text += ", ...";
  return text + ")";
}

}  // namespace

void ReadLosses::note(ReadLossPlace place) {
  Kind& kind = kinds_[index(place.kind)];
  // One place per record and kind.
  if (!kind.places.empty() && kind.places.back().line == place.line) return;
  ++kind.count;
  // count always grows, but the place list stops at places_kept (5) unless keep_all was called;
  // records_at uses that gap to add ", ...".
  if (keep_all_ || kind.places.size() < places_kept) kind.places.push_back(std::move(place));
}

bool ReadLosses::any_loss() const {
  for (std::size_t k = 0; k < read_loss_kinds; ++k) {
    // header_row_again is a note and not a loss, so a file whose only noted kind is a repeated
    // header row has no loss.
    if (k != index(ReadLoss::header_row_again) && kinds_[k].count > 0) return true;
  }
  return false;
}

std::vector<std::string> ReadLosses::lines(std::string_view file_name) const {
  std::vector<std::string> lines;
  const auto tell = [&](ReadLoss loss, std::string_view what) {
    const Kind& kind = kinds_[index(loss)];
    if (kind.count == 0) return;
    lines.push_back(std::string(file_name) + ": " + std::string(what) + " in " +
                    records_at(kind.count, kind.places));
  };
  // The wording follows set_marked_fields: 4 fields from the header give "fields past the 4 names
  // of the header row".
  const std::string marked =
      std::to_string(marked_fields_) + (from_header_ ? " names of the header row" : " marks");
  tell(ReadLoss::more_fields_than_marks,
       "fields past the " + marked + " were written as description lines");
  tell(ReadLoss::control_cut,
       "a control character (a tab, say) ended a field's text and what followed it was dropped");
  tell(ReadLoss::tab_as_blank, "a tab inside a field became a blank");
  tell(ReadLoss::control_dropped, "a control character inside a field was left out");
  tell(ReadLoss::empty_order_number,
       "empty order numbers were written as a no-break space (byte 255), so that the title "
       "stays the title,");
  // Unknown members get their own line because it names them: each distinct name among the kept
  // places once, in the order first seen.
  if (const Kind& kind = kinds_[index(ReadLoss::unknown_member)]; kind.count > 0) {
    std::vector<std::string_view> names;
    std::string line(file_name);
    line += ": members the import does not know (";
    for (const ReadLossPlace& place : kind.places) {
      if (std::find(names.begin(), names.end(), place.name) != names.end()) continue;
      if (!names.empty()) line += ", ";
      names.push_back(place.name);
      line += place.name;
    }
    line += ") were ignored in ";
    line += records_at(kind.count, kind.places);
    lines.push_back(std::move(line));
  }
  // The header note comes last, after every loss.
  tell(ReadLoss::header_row_again, "the header row came again and was skipped");
  return lines;
}

}  // namespace ventax::delimited
