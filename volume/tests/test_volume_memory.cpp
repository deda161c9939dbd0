// The volume memory keeper: a released buffer is handed out again to a volume that fits, a larger
// request gets fresh memory and frees the kept buffer, only the last released buffer is kept, and
// trimming frees it; memory that is not there gives null.

#include "VolumeMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using vl::VolumeMemory;

TEST(VolumeMemory, ReleasedBufferIsHandedOutAgainToAVolumeThatFits) {
  VolumeMemory::Trim();
  EXPECT_EQ(VolumeMemory::Acquire(0), nullptr);
  struct Case {
    const char* name;
    size_t count;
    bool same;  // the kept buffer comes back (a larger volume frees it and gets fresh memory)
  };
  for (const Case c : {Case{"equal", 1000, true}, Case{"smaller", 600, true}, Case{"larger", 1001, false}}) {
    SCOPED_TRACE(c.name);
    VolumeMemory::Trim();
    VolumeMemory::Buffer first = VolumeMemory::Acquire(1000);
    ASSERT_NE(first, nullptr);
    std::fill_n(first.get(), 1000, int16_t(7));
    const int16_t* address = first.get();
    EXPECT_EQ(VolumeMemory::KeptCount(), 0u);
    first.reset();
    EXPECT_EQ(VolumeMemory::KeptCount(), 1000u);

    VolumeMemory::Buffer again = VolumeMemory::Acquire(c.count);
    ASSERT_NE(again, nullptr);
    if (c.same) {
      EXPECT_EQ(again.get(), address);
    }
    EXPECT_EQ(VolumeMemory::KeptCount(), 0u);  // handed out, or freed for the larger volume
    std::fill_n(again.get(), c.count, int16_t(-3));  // every voxel writable
    again.reset();
    EXPECT_EQ(VolumeMemory::KeptCount(), c.same ? 1000u : c.count);
  }

  // Only the buffer released last is kept.
  VolumeMemory::Trim();
  VolumeMemory::Buffer a = VolumeMemory::Acquire(5);
  VolumeMemory::Buffer b = VolumeMemory::Acquire(6);
  a.reset();
  EXPECT_EQ(VolumeMemory::KeptCount(), 5u);
  b.reset();
  EXPECT_EQ(VolumeMemory::KeptCount(), 6u);
  VolumeMemory::Trim();
  EXPECT_EQ(VolumeMemory::KeptCount(), 0u);
}

// AddressSanitizer's allocator stops the process on a request beyond its limit instead of
// failing it, so under it only the counts no array may hold (refused before any allocator is
// asked) are tried.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VL_UNDER_ASAN 1
#endif

TEST(VolumeMemory, SizesThatCannotBeMappedGiveNull) {
  VolumeMemory::Trim();
  VolumeMemory::Acquire(100).reset();
  ASSERT_EQ(VolumeMemory::KeptCount(), 100u);
#ifdef VL_UNDER_ASAN
  const std::initializer_list<size_t> counts = {SIZE_MAX, SIZE_MAX / 2};
#else
  const std::initializer_list<size_t> counts = {SIZE_MAX, SIZE_MAX / 2, SIZE_MAX / 4};
#endif
  for (const size_t count : counts) {
    SCOPED_TRACE(count);
    EXPECT_EQ(VolumeMemory::Acquire(count), nullptr);
  }
  // A larger request frees the kept buffer first, even when its own memory is not there.
  EXPECT_EQ(VolumeMemory::KeptCount(), 0u);
  VolumeMemory::Buffer after = VolumeMemory::Acquire(100);
  EXPECT_NE(after, nullptr);
}

}  // namespace
