#pragma once
// A lock of one byte for the per-voxel and per-label guards of the segmentation loops, where a
// std::mutex each would cost forty bytes a voxel; held only for a few additions, so spinning beats
// sleeping.  ByteSpinGuard holds one for its scope.

#include <atomic>
#include <cstdint>
#include <thread>

class ByteSpinGuard {
 public:
  explicit ByteSpinGuard(std::atomic<std::uint8_t>& lock) : lock_(lock) {
    for (int spins = 0; lock_.exchange(1, std::memory_order_acquire) != 0;) {
      while (lock_.load(std::memory_order_relaxed) != 0) {
        if (++spins > 64) std::this_thread::yield();
      }
    }
  }
  ~ByteSpinGuard() { lock_.store(0, std::memory_order_release); }
  ByteSpinGuard(const ByteSpinGuard&) = delete;
  ByteSpinGuard& operator=(const ByteSpinGuard&) = delete;

 private:
  std::atomic<std::uint8_t>& lock_;
};
