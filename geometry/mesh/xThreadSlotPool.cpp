#include "xThreadSlotPool.h"

#include <algorithm>
#include <thread>

namespace {
std::function<void(const std::string&)>& WaitLogger() {
  static std::function<void(const std::string&)> logger;
  return logger;
}
}  // namespace

void xThreadSlotPool::SetWaitLogger(std::function<void(const std::string&)> logger) {
  WaitLogger() = std::move(logger);
}

xThreadSlotPool::xThreadSlotPool() {
  slotCount = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
  freeSlots.reserve(slotCount);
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
    if (slot >= 0) {
      if (attempt > 1 && WaitLogger()) {
        WaitLogger()("count " + std::to_string(attempt) + " " + std::to_string(slot));
      }
      return slot;
    }
    std::this_thread::yield();
  }
}

void xThreadSlotPool::Release(std::int32_t slot) {
  std::lock_guard<std::mutex> lock(mutex);
  freeSlots.push_back(slot);
}
