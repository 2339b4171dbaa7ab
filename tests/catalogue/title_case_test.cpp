#include "catalogue/title_case.hpp"

#include <gtest/gtest.h>

#include <string>

namespace catalogue {
namespace {

struct TitleCase {
  const char* input;
  const char* expected;
};

TEST(TitleCase, GroupNamesBecomeCategoryNames) {
  const TitleCase cases[] = {
      // ASCII words, separators and inner marks
      {"system", "System"},
      {"SYSTEM", "System"},
      {"dev-tools", "Dev-Tools"},
      {"gaming apps", "Gaming Apps"},
      {"2fa", "2Fa"},
      {"my_apps", "My_apps"},
      {"v1.2 tools", "V1.2 Tools"},
      {"a..b", "A..B"},
      {"general", "General"},
      {"don't STOP", "Don't Stop"},
      {"a/b,c;d(e)f^g`h", "A/B,C;D(E)F^G`H"},
      {"x:y::z", "X:y::Z"},
      // Unicode letters, simple mappings only
      {"élan vital", "Élan Vital"},
      {"ÖL-FELD", "Öl-Feld"},
      {"straße", "Straße"},
      {"ǆungla", "ǅungla"},                            // title case differs from upper case
      {"DİYARBAKIR istanbul", "Diyarbakir Istanbul"},  // no Turkish rules
      {"don’t", "Don’t"},                              // U+2019 is an inner mark
      {"日本 apps", "日本 Apps"},
      {"שלום apps", "שלום Apps"},
      // Greek final sigma: only where the sigma ends a word
      {"ΟΔΟΣ ΟΔΟΣ", "Οδος Οδος"},
      {"ΣΑΣ", "Σας"},
      {"ΟΔΟΣΟΣ", "Οδοσος"},
      {"ΟΣ-ΟΣ", "Ος-Ος"},
      {"ΟΣ\u0301Α", "Οσ\u0301α"},  // a combining mark does not end the word
      // Combining marks continue the word
      {"E\u0301COLE", "E\u0301cole"},
      {"\u0301abc", "\u0301Abc"},
      // Bytes that are not UTF-8 are kept and break words
      {"a\xff"
       "bc",
       "A\xff"
       "Bc"},
      {"AB\xc3", "Ab\xc3"},
      {"", ""},
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(titleCase(c.input), c.expected) << c.input;
  }
}

}  // namespace
}  // namespace catalogue
