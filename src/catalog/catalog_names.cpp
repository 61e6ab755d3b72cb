/*
 * Derives from a source file's name the compressed output name and the flags that choose which
 * check limits apply. It also gives a reason to refuse names that must not be compressed at all.
 * is_reserved_name and the refusals compare names ignoring case.
 */
#include "catalog/catalog_names.h"

#include <array>

#include "text/text.h"

namespace ventax::catalog {

// Expects the name without extension, as catalog_names passes it after stripping.
bool is_reserved_name(std::string_view base_name) {
  static constexpr std::array<std::string_view, 9> reserved = {
      "vxhlp", "first", "firste", "header", "headere", "vxoshlp", "orderinf", "exit", "total"};
  for (std::string_view name : reserved) {
    if (text::equals_ignore_case(base_name, name)) return true;
  }
  return false;
}

std::optional<std::string> reason_not_to_compress(std::string_view source_name) {
  if (text::equals_ignore_case(text::get_extension(source_name), "vx")) {
    return "it is a compressed catalog";
  }
  const std::string name = text::split_path(source_name).name;
  if (text::equals_ignore_case(name, "ventrel.ini")) return "it is the settings file";
  if (text::equals_ignore_case(name, "ventrel.tl") ||
      text::equals_ignore_case(name, "ventrel.fm")) {
    return "it is a menu file";
  }
  // The compressed catalog's name ends at the first '.', so garden.2027.txt and
  // garden.2028.txt would silently share garden.vx and its menu entry.
  if (const std::size_t first = name.find('.');
      first != std::string::npos && name.find('.', first + 1) != std::string::npos) {
    return "its name holds more than one '.' (it would share " + name.substr(0, first) +
           ".vx and its menu entry with other texts)";
  }
  return std::nullopt;
}

CatalogNames catalog_names(std::string_view source_name) {
  CatalogNames names;
  names.base_name = std::string(source_name);
  // For example, garden.txt gives base garden and output garden.vx. The order-form flag reads the
  // extension of the unstripped name.
  text::strip_extension(names.base_name);
  names.output_name = names.base_name + ".vx";
  names.order_form = text::equals_ignore_case(text::get_extension(source_name), "frm");
  names.reserved = is_reserved_name(names.base_name);
  names.manual = text::equals_ignore_case(names.output_name, "manual.vx");
  return names;
}

}  // namespace ventax::catalog
