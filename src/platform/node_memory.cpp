#include "platform/node_memory.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kalorvisto {
namespace {

// Blocks from this size on start on a huge-page boundary and are advised
// for huge pages; smaller ones come from the ordinary heap.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeFrom = 4 * kHugePage;

}  // namespace

void* AllocateNodeMemory(std::size_t bytes) {
  if (bytes < kHugeFrom) return ::operator new(bytes);
  void* p = ::operator new(bytes, std::align_val_t{kHugePage});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: where the system refuses, the block stays on small pages.
  (void)madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return p;
}

void FreeNodeMemory(void* p, std::size_t bytes) noexcept {
  if (bytes < kHugeFrom) ::operator delete(p);
  else ::operator delete(p, std::align_val_t{kHugePage});
}

}  // namespace kalorvisto
