// Arbitrary bytes through the catalog check, as a catalog, an order form and the manual, with
// two tab widths: every problem must name a line and column inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "catalog/catalog_check.h"
#include "files/byte_stream.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ventax;
  for (const char* name : {"CAT.TXT", "FORM.FRM", "manual.txt"}) {
    for (int tab_width : {0, 3}) {
      ventax::testing::MemoryFile source(std::span(data, size));
      std::uint64_t reported = 0;
      const std::uint64_t count = catalog::check_catalog(
          source, catalog::catalog_names(name), tab_width,
          [&](const catalog::CatalogProblem& problem) {
            if (problem.line == 0 || problem.column == 0 || problem.message.empty()) std::abort();
            if (problem.line > size + 2) std::abort();
            ++reported;
          });
      if (count != reported) std::abort();
    }
  }
  return 0;
}
