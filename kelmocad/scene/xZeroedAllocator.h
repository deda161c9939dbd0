#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

// An allocator for vectors of plain numbers whose new elements start as all zero bytes: the memory
// comes from calloc, so a large block is fresh zero pages that nobody writes until they are used,
// and value-initialised elements are left as those zero bytes instead of being cleared again.
// Only new memory is zero: a resize that grows a vector within its capacity keeps what the
// dropped elements held, so such a vector is made anew (or assigned a value) rather than resized.
template <typename T>
struct xZeroedAllocator {
  static_assert(std::is_trivially_copyable<T>::value, "zero bytes must be a valid value");
  using value_type = T;

  xZeroedAllocator() = default;
  template <typename U>
  xZeroedAllocator(const xZeroedAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n == 0) n = 1;
    void* memory = std::calloc(n, sizeof(T));
    if (!memory) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }

  // No arguments: the element keeps the zero bytes it was allocated with.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const xZeroedAllocator<U>&) const noexcept { return true; }
  template <typename U>
  bool operator!=(const xZeroedAllocator<U>&) const noexcept { return false; }
};
