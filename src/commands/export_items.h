// The export's pass over the items of a catalog: each item becomes a record of the chosen form,
// and what the form can't carry back is reported item by item.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "catalog/item_reader.h"
#include "catalog/title_line.h"
#include "commands/command_end.h"
#include "commands/export_layout.h"
#include "commands/export_options.h"
#include "delimited/item_losses.h"
#include "delimited/loss_report.h"

namespace ventax::commands {

class ExportItems final : public catalog::ItemHandler {
 public:
  // Called at the end of the title line, before any item, with the line as stored; it may start
  // the records (start). A stop ends the pass.
  using AtTitle = std::function<StepEnd(const catalog::StoredTitleLine& title, ExportItems& items)>;
  // `catalog_name`: NAME.vx as the user named it. What the form loses is noted in `losses`
  // (null: nothing is noted). Without `at_title` the title line is only kept for the JSON
  // header, and the records must be started before the pass.
  ExportItems(const std::string& catalog_name, const ExportOptions& options, const ExportForm& form,
              delimited::LossReport* losses, AtTitle at_title = {});

  // The records go to `records` from here on.
  void start(ExportRecords records);

  // Why the catalog can't be written whole as asked, or nothing: a line too long to be read,
  // a character the standard form's encoding can't write (`output_shown` names the output),
  // or with --strict an item that loses text or a price --price=number could not write as a
  // number. Status 12 each.
  StepEnd check_whole(const std::string& output_shown) const;
  // Writes the JSON header (or starts the workbook's sheet) if no item did, and flushes the
  // records.
  void finish();

  // The catalog has a title or a password, which the standard form can't carry.
  bool has_catalog_data() const { return !title_text_.empty() || title_.protected_by_password(); }

  // How the pass stopped on the way (a stop from the title, an interrupt), or nothing.
  const StepEnd& stopped() const { return stop_; }
  std::uint64_t items() const { return items_; }

  // ItemHandler
  catalog::Flow title_part(std::string_view part) override;
  catalog::Flow title_end() override;
  catalog::Flow item_begin(const catalog::HeadingParts& whole, std::uint64_t line_number) override;
  catalog::Flow description_part(std::string_view text) override;
  catalog::Flow description_end() override;
  catalog::Flow item_end(std::uint64_t description_count) override;
  catalog::Flow line_too_long(std::uint64_t line_number) override;
  catalog::Flow progress_mark() override;

 private:
  std::string price_as_written(const std::string& price);
  void cut_heading_part(std::string& part);
  catalog::Flow went_well() const;
  void keep_title(std::string_view part);
  void write_json_header();

  std::string catalog_name_;
  const ExportOptions& options_;
  ExportForm form_;
  delimited::LossReport* report_;
  AtTitle at_title_;
  ExportRecords records_;
  delimited::ItemLosses losses_;
  catalog::StoredTitleLine title_;
  std::string title_text_;  // the title before the password's '|', for the JSON header
  bool title_text_ended_ = false;
  bool json_header_written_ = false;
  bool line_text_started_ = false;  // the description line has had text other than blanks
  std::uint64_t lossy_items_ = 0;
  std::uint64_t price_texts_ = 0;    // prices a workbook holds as text cells
  std::uint64_t unread_prices_ = 0;  // prices --price=number could not write as numbers
  std::uint64_t item_line_ = 0;
  // Text cut at a control byte in the item so far; the description line (1-based) being read,
  // and whether its rest is cut.
  std::vector<delimited::Loss> control_losses_;
  std::uint64_t losses_line_ = 1;
  bool line_cut_ = false;
  std::uint64_t items_ = 0;
  std::optional<std::uint64_t> too_long_line_;
  StepEnd stop_;
};

}  // namespace ventax::commands
