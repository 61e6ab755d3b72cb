#include "files/status.h"

namespace ventax::files {

Status Status::cant_read(std::string_view name, const FileFault& fault) {
  return {fault.missing() ? Code::not_found : Code::read_fault, files::cant_read(name, fault),
          fault};
}

Status Status::cant_write(std::string_view name, const FileFault& fault) {
  return {Code::write_fault, files::cant_write(name, fault), fault};
}

}  // namespace ventax::files
