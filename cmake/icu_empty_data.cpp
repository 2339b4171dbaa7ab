// An empty ICU data package, linked into the static program in place of ICU's
// own (libicudata.a, 31 MB).
//
// What the program asks of ICU is character properties: general category,
// East Asian width, white space, case mapping. ICU compiles those tables into
// its common library; the data package holds what the program never reads
// (locales, collation, conversion tables, break rules and dictionaries). A
// static link would still copy the whole package into the binary, two thirds
// of its size, and a cold start would read it from disk along with the code
// around it. A lookup in this package finds nothing, as in an ICU built
// without data.

#include <unicode/udata.h>
#include <unicode/utypes.h>

#include <cstddef>
#include <cstdint>

namespace {

// The layout of ICU's common data format: a header of `headerSize` bytes (the
// two magic bytes and the data's UDataInfo, padded), then the table of
// contents: its entry count, a reserved word and the entries.
struct EmptyCommonData {
  std::uint16_t headerSize;
  std::uint8_t magic1;
  std::uint8_t magic2;
  UDataInfo info;
  std::uint8_t padding[8];
  std::uint32_t count;
  std::uint32_t reserved;
  std::uint32_t firstEntry[2];  // never read: the count is 0
};

static_assert(offsetof(EmptyCommonData, count) == 32, "the header is 32 bytes");

}  // namespace

extern "C" U_EXPORT const EmptyCommonData U_ICUDATA_ENTRY_POINT = {
    32,
    0xda,
    0x27,
    {sizeof(UDataInfo),
     0,
     U_IS_BIG_ENDIAN,
     U_CHARSET_FAMILY,
     U_SIZEOF_UCHAR,
     0,
     {'C', 'm', 'n', 'D'},
     {1, 0, 0, 0},
     {0, 0, 0, 0}},
    {},
    0,
    0,
    {0, 0},
};
