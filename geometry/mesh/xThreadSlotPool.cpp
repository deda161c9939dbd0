/*
 * The free slots form a stack guarded by one mutex: Acquire pops from its back and Release pushes
 * onto it, so the slot released last is handed out next.
 */
#include "xThreadSlotPool.h"

#include "xGeometryLog.h"

#include <vtkMultiThreader.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

int xThreadSlotPool::SlotCountFor(int processors) { return std::clamp(processors, 1, 64); }

int xThreadSlotPool::DefaultSlotCount() {
  // VTK's multithreader counts the processors the system reports (its global default, unless
  // a caller has changed that, in which case the pool follows it).
  static const int count = SlotCountFor(vtkMultiThreader::GetGlobalDefaultNumberOfThreads());
  return count;
}

xThreadSlotPool::xThreadSlotPool() : xThreadSlotPool(DefaultSlotCount()) {}

xThreadSlotPool::xThreadSlotPool(int count) : slotCount(std::max(count, 1)) {
  freeSlots.reserve(static_cast<size_t>(slotCount));
  // Pushed in rising order, so the first Acquire of a pool of 4 gets slot 3.
  for (int i = 0; i < slotCount; ++i) freeSlots.push_back(i);
}

std::int32_t xThreadSlotPool::Acquire() {
  for (int attempt = 1;; ++attempt) {
    std::int32_t slot = -1;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
      }
    }
    // The lock is already dropped here, so neither logging nor sleeping keeps Release from
    // returning a slot. The wait has no time limit.
    if (slot >= 0) {
      if (attempt > 1) WriteGeometryLog("count " + std::to_string(attempt) + " " + std::to_string(slot));
      return slot;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void xThreadSlotPool::Release(std::int32_t slot) {
  std::lock_guard<std::mutex> lock(mutex);
  freeSlots.push_back(slot);
}
