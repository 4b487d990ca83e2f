# Embeds the text table files (id TAB Dutch TAB English, UTF-8) byte for byte
# into a C++ array; the plain library parses them at first use, so blanks and
# every other character in a text survive unchanged.
set(bytes "")
foreach(in ${INPUTS})
  file(READ ${in} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," chunk "${hex}")
  string(APPEND bytes "${chunk}0x0a,\n")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from resources/texts*.tsv; do not edit.\n#include <cstddef>\nnamespace kalorvisto::detail {\nextern const unsigned char kTextTableBytes[];\nextern const std::size_t kTextTableSize;\nconst unsigned char kTextTableBytes[] = {\n${bytes}0x00};\nconst std::size_t kTextTableSize = sizeof(kTextTableBytes) - 1;\n}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
