// The catalog texts of a file that holds several catalogs (as an export of several catalogs
// into one file writes it: in CSV its first column, in JSON Lines each item's "catalog" member
// naming the record's catalog): one NAME.txt per catalog beside the input, each started at its
// first record with its title line and put in place together after the last record.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_end.h"
#include "commands/face.h"
#include "files/file_system.h"

namespace ventax::commands {

class CatalogTexts {
 public:
  // Gives the title line a catalog's text starts with (the catalog's name in code page 437),
  // or a stop.
  using TitleOf = std::function<StepEnd(const std::string& catalog, std::string& line)>;

  // `input_name`: the file read; `force`: an existing text of a name is replaced (as --force
  // does for one catalog).
  CatalogTexts(files::FileSystem& file_system, const std::string& input_name, TitleOf title_of,
               bool force);

  // The text of the catalog named `catalog` (code page 437, as read; `faulty`: it held a
  // control character or was cut) for the record at `line`: started at the catalog's first
  // record. A stop when the name can be no file name of its own ("FILE:LINE: the catalog name
  // ... can't name a catalog text"), its text exists without --force, or would be the input
  // itself, or can't be started.
  struct Text {
    files::OutputFile* output = nullptr;
    std::int64_t item_number = 0;  // the record's item number within its catalog
    StepEnd stop;
  };
  Text text_for(const std::string& catalog, bool faulty, std::uint64_t line);

  // Puts every text in place, in the order the catalogs came; a stop for the first that can't
  // be (those before it stay in place).
  StepEnd commit();
  // Drops every text started.
  void discard();
  // The texts' names, in the order the catalogs came.
  std::vector<std::string> names() const;

 private:
  struct Started {
    std::string name;
    std::unique_ptr<files::OutputFile> output;
    std::int64_t items = 0;
  };
  Stop refused(std::uint64_t line, const std::string& reason) const;
  StepEnd start(const std::string& catalog, std::uint64_t line);

  files::FileSystem& file_system_;
  std::string input_name_;
  std::string directory_;  // the input's folder with its '/', or nothing
  TitleOf title_of_;
  bool force_;
  std::vector<Started> started_;
  std::map<std::string, std::size_t> by_catalog_;
};

}  // namespace ventax::commands
