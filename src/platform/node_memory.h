#pragma once
// Memory for arrays of one value per mesh node. New elements of trivial
// types are left unwritten, so that a large array can be sized without
// touching its pages: the threads that work on it then write (and so first
// touch) each their own part, instead of one thread clearing it all first.
//
// An array of 2 MB or more starts on a 2 MB boundary and asks the system
// for pages of that size where it offers them: the sweeps across planes
// and rows touch a new small page every few thousand nodes, more pages than
// the address caches of a core hold on a big mesh, and a run on one or two
// threads then spends up to a sixth of its time loop walking page tables.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kalorvisto {

// The bytes that node arrays hold now and the most they held since the
// last ResetNodeMemoryPeak: what a calculation's large arrays come to at
// their peak, counted alike on every system.
struct NodeMemoryTally {
  std::atomic<int64_t> now{0}, peak{0};
  void Add(int64_t bytes) {
    const int64_t held = now.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t seen = peak.load(std::memory_order_relaxed);
    while (held > seen && !peak.compare_exchange_weak(seen, held, std::memory_order_relaxed)) {
    }
  }
};
inline NodeMemoryTally& NodeMemory() {
  static NodeMemoryTally tally;
  return tally;
}
// Starts a new peak from what the arrays hold now.
inline void ResetNodeMemoryPeak() {
  NodeMemory().peak.store(NodeMemory().now.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

template <class T>
struct UninitializedAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  static constexpr size_t kLargePage = size_t{2} << 20;
  T* allocate(size_t n) {
    // Room to round the bytes up to whole large pages without overflow.
    if (n > (SIZE_MAX - kLargePage) / sizeof(T)) throw std::bad_array_new_length();
    const size_t bytes = n * sizeof(T);
    if (bytes < kLargePage) {
      T* small = std::allocator<T>::allocate(n);
      NodeMemory().Add(static_cast<int64_t>(bytes));
      return small;
    }
    const size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* p = std::aligned_alloc(kLargePage, whole);
    if (!p) throw std::bad_alloc();
    NodeMemory().Add(static_cast<int64_t>(bytes));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: where the system has no such pages, small ones serve.
    // The last, partly used 2 MB stay in small pages, so that an array
    // backs no more memory than it uses (a row of results just over 2 MB
    // would otherwise take 4).
    madvise(p, bytes / kLargePage * kLargePage, MADV_HUGEPAGE);
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept {
    NodeMemory().Add(-static_cast<int64_t>(n * sizeof(T)));
    if (n * sizeof(T) < kLargePage) std::allocator<T>::deallocate(p, n);
    else std::free(p);
  }
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};
template <class T, class U>
bool operator==(const UninitializedAllocator<T>&, const UninitializedAllocator<U>&) noexcept {
  return true;
}

// An array of one value per node; resize leaves new elements unwritten.
template <class T>
using NodeVector = std::vector<T, UninitializedAllocator<T>>;

}  // namespace kalorvisto
