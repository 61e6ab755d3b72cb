/*
 * Compresses the source into the new version of the catalog. The source is opened, wrapped in a
 * UTF-8 to code page 437 translation when asked, and its title line is read and its password
 * shifted. A ShiftedTitleSource then hands the title and the rest of the source to
 * catalog::encode, whose callback prints -c's dots and moves the progress bar. The output is
 * committed only after the source was read without fault, so a failure at any step leaves the old
 * catalog in place.
 */
#include "commands/compress_encoding.h"

#include <optional>

#include "catalog/source_encoding.h"
#include "catalog/source_text.h"
#include "commands/compress_copy.h"
#include "commands/compress_title.h"

namespace ventax::commands {

namespace {

// The totals -c prints, and what became '?', told even in quiet runs: a loss is never silent.
void tell_totals(const CompressReport& report, const catalog::EncodeTotals& totals,
                 std::uint64_t replaced) {
  // An empty source reads no bytes, so -c then prints no totals.
  if (totals.bytes_read > 0) {
    report.progress << "\nOriginal File: " << totals.bytes_read << " bytes\n"
                    << "Compressed File: " << totals.bytes_written << " bytes\n";
  }
  // The count goes to the console rather than to progress, so quiet runs still see it; a count of
  // one takes the singular.
  if (replaced > 0) {
    report.console << replaced << (replaced == 1 ? " character" : " characters")
                   << " without a code page 437 form stored as '?'.\n";
  }
}

}  // namespace

EncodedCatalog write_compressed_catalog(files::FileSystem& file_system,
                                        const CompressReport& report, const CompressTarget& target,
                                        bool utf8) {
  const std::string& source_name = target.source_name;
  OpenedSource source = open_source(file_system, target);
  // open_source has already shaped the message of a missing or unreadable source, so it is
  // returned as it is.
  if (!source.file) return {source.status};
  std::optional<catalog::Utf8ToCp437Source> translated;
  // The translation reads from the opened file, so source.file must stay alive until encoding
  // ends; both live to the end of this function.
  if (utf8) translated.emplace(*source.file);
  files::ByteSource& text =
      translated ? static_cast<files::ByteSource&>(*translated) : *source.file;
  report.progress << "Looking for security code.\n";
  std::vector<std::uint8_t> title = read_title_line(text);
  // The title is read before the output is started, so the shift works on the bytes the catalog
  // will store; -c's line shows only when shift_password reports that it shifted.
  if (catalog::shift_password(title, catalog::ShiftDirection::apply))
    report.progress << "Encrypting security code.\n";

  // Nothing replaces target.output_path until commit, so the old catalog stays through every
  // return before it.
  files::StartedFile output = file_system.start_replacing(target.output_path);
  if (!output.file)
    return {creation_failed(output.status, target.names.output_name, "??? " + source_name)};
  // The title, already taken from `text`, is put back in front of it here, so the encoder sees the
  // whole source.
  ShiftedTitleSource input(std::move(title), text, report.progress);
  report.progress << "\nCompressing: .";
  // The bar's total is the source's size on disk, or 0 when that size is unknown.
  report.bar.start(source_name + ": compressing", source.file->size().value_or(0));
  const catalog::EncodeTotals totals =
      catalog::encode(input, *output.file, [&report](std::uint64_t bytes_read) {
        report.progress << '.';
        report.bar.update(bytes_read);
      });
  // The bar is set to the full count read, whatever the callback last reported.
  report.bar.update(totals.bytes_read);
  report.bar.wipe();
  tell_totals(report, totals, translated ? translated->replaced() : 0);
  // A read fault found only after encoding still stops the commit, so a truncated source never
  // replaces the catalog.
  if (const files::Status read = source.file->status(); !read.ok())
    return {files::Status::read_fault(files::cant_read(source_name, read), read)};
  if (const files::Status committed = output.file->commit(); !committed.ok())
    return {files::Status::cant_write(target.names.output_name, committed)};
  return {{}, totals};
}

}  // namespace ventax::commands
