// A small ICU data package, linked into the static program in place of ICU's
// own (libicudata.a, 31 MB).
//
// What the program asks of ICU is character properties (general category,
// East Asian width, white space, case mapping), which ICU compiles into its
// common library, and grapheme cluster boundaries and emoji properties, which
// live in the data package: the character break rules (brkitr/char.brk, with
// the two resource tables that name them) and uemoji.icu. The rest of the
// package (locales, collation, conversion tables, other break rules and
// dictionaries) the program never reads; a static link would still copy it
// into the binary, two thirds of its size, and a cold start would read it from
// disk along with the code around it. So the build makes a package of those
// few items out of the installed one (cmake/icu_small_data.cmake, about 36 KB)
// and it is included here under the name ICU looks for.

#include <unicode/utypes.h>

#define TOVREL_STRING2(x) #x
#define TOVREL_STRING(x) TOVREL_STRING2(x)
#define TOVREL_DATA_SYMBOL TOVREL_STRING(U_ICUDATA_ENTRY_POINT)

// ICU's common data format wants 16-byte alignment.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl " TOVREL_DATA_SYMBOL
    "\n"
    ".type " TOVREL_DATA_SYMBOL ", @object\n" TOVREL_DATA_SYMBOL
    ":\n"
    ".incbin \"" TOVREL_ICU_SMALL_DATA
    "\"\n"
    ".previous\n");
