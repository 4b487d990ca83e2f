#pragma once
// Memory for arrays of one value per mesh node. New elements of trivial
// types are left unwritten, so that a large array can be sized without
// touching its pages: the threads that work on it then write (and so first
// touch) each their own part, instead of one thread clearing it all first.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kalorvisto {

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
