#pragma once
// xThreadSlotPool: numbered slots 0 .. N-1 that the chunks of one parallel loop take, one per
// chunk, to index per-thread scratch buffers (of a locator, say).  N is VTK's default thread
// count (the logical processors, at most 64), counted once per process.  Make one pool per
// parallel operation, size the per-slot buffers by GetSlotCount, and let every chunk Acquire at
// its start and Release the same slot at its end; the pool must outlive the loop.
//
// Acquire waits in 10 ms steps until a slot is free; when it had to try more than once, the
// geometry log (xGeometryLog.h) receives "count <attempts> <slot>".  Release does not check its slot: releasing one that is not held is the caller's error.

#include <cstdint>
#include <mutex>
#include <vector>

class xThreadSlotPool {
 public:
  xThreadSlotPool();
  xThreadSlotPool(const xThreadSlotPool&) = delete;
  xThreadSlotPool& operator=(const xThreadSlotPool&) = delete;

  int GetSlotCount() const { return slotCount; }
  std::int32_t Acquire();
  void Release(std::int32_t slot);
  // The grain that gives each slot about one sub-range of n items.
  long long Grain(long long n) const { return n / slotCount + 1; }

  // Reductions push their slot back and merge their result under this one lock.
  std::mutex& Mutex() { return mutex; }
  std::vector<std::int32_t>& FreeSlots() { return freeSlots; }

  // The slot count of every pool: the logical processors clamped to 1..64, counted once.
  static int DefaultSlotCount();
  // The slot count for a machine with that many logical processors.
  static int SlotCountFor(int processors);

 protected:
  // A pool of a chosen size, for tests of the waiting on small machines.
  explicit xThreadSlotPool(int count);

 private:
  std::mutex mutex;
  std::vector<std::int32_t> freeSlots;
  int slotCount = 1;
};
