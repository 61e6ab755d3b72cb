/*
 * Finds a workbook's parts by following its relationship files: the package relationships point to
 * the workbook part, whose own relationships give the shared strings, the styles and each sheet's
 * part. Relationships and WorkbookPart are XML handlers that only collect attributes; read_index
 * parses three parts in a fixed order, each needing the one before.
 */
#include "workbook/workbook_index.h"

#include <map>

#include "workbook/xml_part.h"

namespace ventax::workbook {

namespace {

// Relationships: the target of each id, and the first target of each type's last word
// ("officeDocument", "worksheet", "sharedStrings", "styles").
struct Relationships final : XmlHandler {
  std::map<std::string, std::string> targets;
  std::map<std::string, std::string> types;
  std::map<std::string, std::string> by_type;
  void start(std::string_view name, const char** attributes) override {
    if (name != "Relationship") return;
    const char* id = attribute(attributes, "Id");
    const char* target = attribute(attributes, "Target");
    const char* type = attribute(attributes, "Type");
    if (id == nullptr || target == nullptr || type == nullptr) return;
    std::string kind(type);
    // The word after the type's last '/'; a type without '/' stays whole, since npos + 1 is 0.
    kind = kind.substr(kind.rfind('/') + 1);
    targets[id] = target;
    types[id] = kind;
    // emplace leaves an existing key alone, so by_type keeps the first target of each type, while
    // targets and types keep the last of a repeated id.
    by_type.emplace(kind, target);
  }
  void end(std::string_view) override {}
};

struct WorkbookPart final : XmlHandler {
  struct Sheet {
    std::string name;
    std::string id;
    bool hidden;
  };
  std::vector<Sheet> sheets;
  bool from_1904 = false;
  void start(std::string_view name, const char** attributes) override {
    if (name == "sheet") {
      const char* sheet_name = attribute(attributes, "name");
      const char* id = attribute(attributes, "id", true);
      const char* state = attribute(attributes, "state");
      if (sheet_name != nullptr && id != nullptr)
        sheets.push_back(
            {sheet_name, id, state != nullptr && std::string_view(state) != "visible"});
    } else if (name == "workbookPr") {
      const char* date1904 = attribute(attributes, "date1904");
      // Set on each workbookPr, so the last one wins; any value other than 1 or true means the
      // 1900 system.
      from_1904 = date1904 != nullptr &&
                  (std::string_view(date1904) == "1" || std::string_view(date1904) == "true");
    }
  }
  void end(std::string_view) override {}
};

files::Status parse(ZipArchive& archive, const std::string& name, XmlHandler& handler) {
  std::unique_ptr<ZipPart> part = archive.part(name);
  if (!part) return files::Status::read_fault("not a workbook (no " + name + ")");
  if (!part->status().ok()) return part->status();
  XmlPart xml(*part, handler);
  return xml.parse_all();
}

std::string folder_of(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  // "xl/workbook.xml" gives "xl/"; a name without '/' gives an empty folder.
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// The relationships part of a part: xl/workbook.xml has xl/_rels/workbook.xml.rels.
std::string relationships_of(const std::string& part) {
  const std::string folder = folder_of(part);
  return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

}  // namespace

std::string resolve_target(const std::string& folder, const std::string& target) {
  // A target starting with '/' is taken from the archive's root, with that slash removed.
  if (target.starts_with('/')) return target.substr(1);
  std::string base = folder;
  std::string rest = target;
  while (rest.starts_with("../")) {
    // Each "../" drops the last folder of base: "xl/worksheets/" with "../styles.xml" gives
    // "xl/styles.xml"; at the root base stays empty.
    rest.erase(0, 3);
    if (!base.empty()) base.pop_back();
    const std::size_t slash = base.rfind('/');
    base = slash == std::string::npos ? "" : base.substr(0, slash + 1);
  }
  while (rest.starts_with("./")) rest.erase(0, 2);
  return base + rest;
}

files::Status read_index(ZipArchive& archive, WorkbookIndex& index) {
  Relationships package;
  if (files::Status status = parse(archive, "_rels/.rels", package); !status.ok()) return status;
  const auto document = package.by_type.find("officeDocument");
  // Without an officeDocument relationship, xl/workbook.xml is tried.
  const std::string workbook =
      document == package.by_type.end() ? "xl/workbook.xml" : resolve_target("", document->second);
  WorkbookPart sheets;
  if (files::Status status = parse(archive, workbook, sheets); !status.ok()) return status;
  Relationships parts;
  if (files::Status status = parse(archive, relationships_of(workbook), parts); !status.ok())
    return status;
  const std::string folder = folder_of(workbook);
  // Reset only after all three parts parsed, so a failure in any of them leaves the index as it
  // was; a missing sheet part below fails after the index was reset and partly filled.
  index = {};
  index.from_1904 = sheets.from_1904;
  if (const auto found = parts.by_type.find("sharedStrings"); found != parts.by_type.end())
    index.shared_strings = resolve_target(folder, found->second);
  if (const auto found = parts.by_type.find("styles"); found != parts.by_type.end())
    index.styles = resolve_target(folder, found->second);
  for (const WorkbookPart::Sheet& sheet : sheets.sheets) {
    const auto target = parts.targets.find(sheet.id);
    if (target == parts.targets.end()) continue;
    // The id was found in targets, so types holds it too and [] adds no entry.
    if (parts.types[sheet.id] != "worksheet") continue;  // a chart sheet holds no cells
    const std::string part = resolve_target(folder, target->second);
    if (!archive.has(part))
      return files::Status::read_fault("not a workbook (the sheet " + sheet.name + " has no " +
                                       part + ")");
    index.sheets.push_back({sheet.name, part, sheet.hidden});
  }
  return {};
}

}  // namespace ventax::workbook
