#pragma once
// xThreadSlotPool: numbered slots 0 .. N-1 (N the logical processors, at most 64) that parallel
// loop bodies take one per sub-range, to index per-thread query buffers (of a locator, say).
// Size parallel loops by GetSlotCount right after construction: grain ceil(n / N + 1).
//
// Acquire waits until a slot is free; when it had to try more than once, the installed wait
// logger hears of it (the CAD module writes it to its log).

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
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

  // Receives "count <attempt> <slot>" when Acquire needed more than one attempt; empty removes.
  static void SetWaitLogger(std::function<void(const std::string&)> logger);

 private:
  std::mutex mutex;
  std::vector<std::int32_t> freeSlots;
  int slotCount = 1;
};
