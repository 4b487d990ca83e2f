/*
 * Builds the lines of the limits window and supplies the two memory figures, in bytes, that its
 * last lines show.
 */
#include "shell/limits_text.h"

#include <malloc.h>
#include <unistd.h>

#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

std::vector<std::string> LimitsLines(uint64_t physicalMemory, uint64_t usedMemory) {
  // Parentheses matter: braces would make a string of two characters.
  const std::string hyphens(78, '-');
  return {
      Txt(412),
      hyphens,
      Txt(413) + "10",
      Txt(414) + "25",
      Txt(415) + "50",
      Txt(416) + "50",
      Txt(417) + FormatNumber(MaxFireDuration, 8, 8, 2),
      Txt(418) + "25000000",
      Txt(419) + "50",
      hyphens,
      "",
      Txt(420),
      Txt(421),
      "",
      std::string(78, '='),
      Txt(422) + std::to_string(physicalMemory),
      Txt(423) + std::to_string(usedMemory),
  };
}

uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 on failure, which the unsigned casts below would turn into a huge size.
  if (pages <= 0 || size <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

uint64_t UsedMemoryBytes() {
  const struct mallinfo2 info = mallinfo2();
  // Large blocks are mapped outside the heap arena and counted apart, hence the sum.
  return static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
}

}  // namespace kalorvisto
