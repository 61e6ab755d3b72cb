/*
 * Streams a compressed catalog's expanded lines through a line handler that restores the title
 * line's password-shifted bytes, re-encodes every byte and passes the text to the sink in large
 * pieces. The output is put in place only when the whole pass succeeded. expand_catalog refuses an
 * output that is the catalog itself, reads the title, asks the password and shuts the display,
 * then starts the output. write_text then runs the pass under a progress bar. An interrupt, a read
 * failure or a byte with no form stops it, and the output is discarded so an existing file stays.
 */
#include "commands/expand_command.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <span>

#include "catalog/catalog_expander.h"
#include "catalog/source_text.h"
#include "commands/catalog_input.h"
#include "commands/output_target.h"
#include "commands/progress_bar.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/cp437.h"
#include "text/quote.h"

namespace ventax::commands {

namespace {

// Buffered text goes to the sink once it holds at least 65536 bytes, so memory stays bounded
// whatever the line lengths.
constexpr std::size_t chunk_size = 1 << 16;

// Writes every line as it comes, the title line's password shift removed, in the chosen
// encoding, in large pieces.
class TextWriter final : public catalog::LineHandler {
 public:
  TextWriter(files::ByteSink& sink, text::Encoding encoding) : sink_(sink), encoding_(encoding) {}

  catalog::Flow line_part(std::string_view part) override {
    if (line_number_ == 0 && !title_done_) {
      // Only the first bytes of the title line were shifted: hold them until they are all here.
      const std::size_t take =
          std::min(part.size(), catalog::shifted_title_bytes - title_prefix_.size());
      title_prefix_ += part.substr(0, take);
      part.remove_prefix(take);
      // A title line shorter than shifted_title_bytes never fills the prefix here; line_end or
      // finish unshifts and writes what was held.
      if (title_prefix_.size() < catalog::shifted_title_bytes) return catalog::Flow::go_on;
      if (!put_title_prefix()) return catalog::Flow::stop;
    }
    return put(part) ? catalog::Flow::go_on : catalog::Flow::stop;
  }
  catalog::Flow line_end(bool) override {
    // line_number_ counts ended lines, so it is the zero-based index of the line now being written
    // and names the line in the failure message.
    if (line_number_ == 0 && !title_done_ && !put_title_prefix()) return catalog::Flow::stop;
    ++line_number_;
    return catalog::Flow::go_on;
  }
  // Called at progress points during expand_lines; a pending signal ends the pass there instead of
  // after the whole catalog.
  catalog::Flow progress_mark() override {
    if (program::pending_signal() == 0) return catalog::Flow::go_on;
    stopped_ = true;
    return catalog::Flow::stop;
  }
  // An interrupt stopped the pass.
  bool stopped() const { return stopped_; }

  // Writes what is still held; false when a character has no form in the encoding.
  bool finish() {
    // A catalog ending inside its title line, with no line end, still gets its held prefix
    // written.
    if (line_number_ == 0 && !title_done_ && !put_title_prefix()) return false;
    if (!buffer_.empty()) sink_.write_text(buffer_);
    buffer_.clear();
    return !unencodable_;
  }

  std::optional<std::uint8_t> unencodable() const { return unencodable_; }
  std::uint64_t line_number() const { return line_number_; }

 private:
  bool put_title_prefix() {
    title_done_ = true;
    catalog::shift_password(
        std::span(reinterpret_cast<std::uint8_t*>(title_prefix_.data()), title_prefix_.size()),
        catalog::ShiftDirection::remove);
    const bool ok = put(title_prefix_);
    // Swapping with an empty string frees the held storage, not only the size.
    std::string().swap(title_prefix_);
    return ok;
  }

  bool put(std::string_view text) {
    // append_encoded gives npos when every byte had a form, else the index of the first that did
    // not; that byte is kept for the message.
    const std::size_t bad = text::append_encoded(buffer_, text, encoding_);
    if (bad != std::string_view::npos) {
      unencodable_ = static_cast<std::uint8_t>(text[bad]);
      return false;
    }
    if (buffer_.size() >= chunk_size) {
      sink_.write_text(buffer_);
      buffer_.clear();
    }
    return true;
  }

  files::ByteSink& sink_;
  text::Encoding encoding_;
  std::string buffer_;
  std::string title_prefix_;
  bool title_done_ = false;
  std::uint64_t line_number_ = 0;
  std::optional<std::uint8_t> unencodable_;
  bool stopped_ = false;
};

}  // namespace

const char* encoding_name(text::Encoding encoding) {
  switch (encoding) {
    case text::Encoding::cp437: return "cp437";
    case text::Encoding::utf8: return "utf-8";
    case text::Encoding::latin1: return "latin1";
    case text::Encoding::windows1252: return "windows-1252";
  }
  // Reached only for a value outside the listed enumerators.
  return "cp437";
}

std::string character_without_form(std::uint8_t byte, text::Encoding encoding) {
  const char32_t character = text::cp437_to_unicode(byte);
  std::string shown;
  text::append_utf8(shown, character);
  char code[16];
  // %04X pads to four hex digits: code point 0xE9 prints as "U+00E9".
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return "\"" + shown + "\" (" + code + "), which " + encoding_name(encoding) + " has no form for";
}

namespace {

// Writes the text of the open catalog to the output; how the command stops, or nothing.
StepEnd write_text(CatalogInput& catalog, OutputTarget& output, const ExpandOptions& options,
                   const Face& face) {
  CatalogInput::Opened opened = catalog.open();
  if (opened.stop) return opened.stop;
  TextWriter writer(output.sink(), options.encoding);
  {
    // The bar lives only in this block, so it is gone before any message below. It is hidden when
    // quiet or when the text itself goes to the terminal, and it counts 0 bytes when the size is
    // unknown.
    ProgressBar bar("Expanding " + text::escaped(catalog.name()), opened.file->size().value_or(0),
                    face.quiet() || output.to_terminal());
    ProgressSource source(*opened.file, bar);
    catalog::expand_lines(source, writer);
  }
  // The interrupt is checked first, then the read, and only then an unencodable byte.
  if (writer.stopped()) return Stop{program::interrupt_end(), {}};
  if (StepEnd stop = catalog.check_read(*opened.file)) return stop;
  if (writer.finish()) return std::nullopt;
  output.discard();
  return Stop{program::plain_end(program::ExitStatus::not_exportable),
              "Can't write " + text::escaped(output.name()) + ": line " +
                  std::to_string(writer.line_number() + 1) + " of " +
                  text::escaped(catalog.name()) + " holds " +
                  character_without_form(*writer.unencodable(), options.encoding) + "\n"};
}

}  // namespace

CommandEnd expand_catalog(files::FileSystem& file_system, program::Console& console,
                          const std::string& name, const ExpandOptions& options, const Face& face,
                          screen::Display* display, std::istream& password_input) {
  CatalogInput catalog(file_system, console, name, CatalogFailureEnd::plain);
  // With no output given, "-" is checked, as the output is.
  if (StepEnd refused =
          refuse_output_over_input(file_system, options.output.value_or("-"), catalog.path()))
    return tell(*refused, console);
  const CatalogInput::Title title = catalog.read_title();
  if (title.stop) return tell(*title.stop, console);
  catalog.ask_password(title.title, display, password_input, "--expand");
  // No window comes after the password's: the terminal is given back before any text goes to
  // it, or the text would vanish with the window's screen at the end.
  if (display != nullptr) display->shut_down();

  // The output is started only after the password was asked, so nothing is created before then.
  OutputTarget output(file_system, options.output.value_or("-"));
  if (!output.started()) return tell(output.start_failure(), console);
  if (StepEnd stop = write_text(catalog, output, options, face)) {
    output.discard();
    return tell(*stop, console);
  }
  // Only here, after every line was written, does the output take its place.
  if (StepEnd failed = output.commit()) return tell(*failed, console);
  return program::plain_end(program::ExitStatus::success);
}

}  // namespace ventax::commands
