/*
 * Checks how a catalog's source path maps to its names and marks, using three functions, each
 * driven by a table of cases whose failures report the source path. catalog_names gives the output
 * name, ending ".vx", and the base name. It also flags order forms, reserved names and the manual.
 * is_reserved_name matches whole names in any case, and reason_not_to_compress gives the reason a
 * source may not be compressed, or nothing.
 */
#include "catalog/catalog_names.h"

#include <gtest/gtest.h>

namespace ventax::catalog {
namespace {

TEST(CatalogNames, FormsTheOutputNameAndMarksSpecialCatalogs) {
  struct Case {
    const char* source;
    const char* output;
    const char* base;
    bool order_form, reserved, manual;
  };
  // The base name drops everything from the first '.' of the last path part, as "lamps.txt.bak"
  // gives "lamps", while dots in directory parts stay. The reserved and manual marks come only for
  // names without a directory: "First.txt" is reserved, "help/first.txt" is not.
  const Case cases[] = {
      {"LAMPS.TXT", "LAMPS.vx", "LAMPS", false, false, false},
      {"lamps", "lamps.vx", "lamps", false, false, false},
      {"lamps.txt.bak", "lamps.vx", "lamps", false, false, false},
      {"./old.dir/lamps.txt", "./old.dir/lamps.vx", "./old.dir/lamps", false, false, false},
      {"order.FRM", "order.vx", "order", true, false, false},
      {"order.frmx", "order.vx", "order", true, false, false},  // extensions count 3 letters
      {"order.fr", "order.vx", "order", false, false, false},
      {"First.txt", "First.vx", "First", false, true, false},
      {"TOTAL", "TOTAL.vx", "TOTAL", false, true, false},
      {"help/first.txt", "help/first.vx", "help/first", false, false, false},
      {"Manual.txt", "Manual.vx", "Manual", false, false, true},
      {"docs/manual.txt", "docs/manual.vx", "docs/manual", false, false, false},
  };
  for (const Case& c : cases) {
    const CatalogNames names = catalog_names(c.source);
    EXPECT_EQ(names.output_name, c.output) << c.source;
    EXPECT_EQ(names.base_name, c.base) << c.source;
    EXPECT_EQ(names.order_form, c.order_form) << c.source;
    EXPECT_EQ(names.reserved, c.reserved) << c.source;
    EXPECT_EQ(names.manual, c.manual) << c.source;
  }
}

TEST(CatalogNames, ReservedNamesAreExactWholeNamesInAnyCase) {
  // "firste" and "headere" are reserved but "firstee" and "totals" are not, so a prefix never
  // matches; an extension or a directory part also stops a match.
  for (const char* name :
       {"vxhlp", "FIRST", "firste", "Header", "headere", "vxoshlp", "orderinf", "exit", "total"}) {
    EXPECT_TRUE(is_reserved_name(name)) << name;
  }
  for (const char* name : {"", "firs", "firstee", "totals", "exit.vx", "dir/exit"}) {
    EXPECT_FALSE(is_reserved_name(name)) << name;
  }
}

TEST(CatalogNames, RefusesCompressedCatalogsAndTheSharedFiles) {
  struct Case {
    const char* source;
    std::optional<std::string> reason;
  };
  // No reason means the source may be compressed. "lamps.vxt" passes because only the exact
  // extension "vx" counts, and "ventrel.txt" passes though "ventrel.ini.txt" does not.
  const Case cases[] = {
      {"lamps.txt", std::nullopt},
      {"lamps.VX", "it is a compressed catalog"},
      {"dir/lamps.vx", "it is a compressed catalog"},
      {"lamps.vxt", std::nullopt},
      {"VENTREL.INI", "it is the settings file"},
      {"../shop/ventrel.ini", "it is the settings file"},
      {"ventrel.TL", "it is a menu file"},
      {"shop/Ventrel.fm", "it is a menu file"},
      {"ventrel.txt", std::nullopt},
      {"ventrel.ini.txt",
       "its name holds more than one '.' (it would share ventrel.vx and its menu entry with "
       "other texts)"},
  };
  for (const Case& c : cases) EXPECT_EQ(reason_not_to_compress(c.source), c.reason) << c.source;
}

}  // namespace
}  // namespace ventax::catalog
