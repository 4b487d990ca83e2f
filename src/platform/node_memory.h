#pragma once
// Memory for arrays of one value per mesh node. New elements of trivial
// types are left unwritten, so that a large array can be sized without
// touching its pages: the threads that work on it then write (and so first
// touch) each their own part. A large block is asked for on huge pages where
// the system gives them on request: its first touch and every later pass
// over it then take a fraction of the page faults and address-translation
// misses.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kalorvisto {

// A block of `bytes` for a node array, and its release (with the same size).
void* AllocateNodeMemory(std::size_t bytes);
void FreeNodeMemory(void* p, std::size_t bytes) noexcept;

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
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateNodeMemory(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeNodeMemory(p, n * sizeof(T)); }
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
