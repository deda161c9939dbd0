#include "xThreadSlotPool.h"

#include "xGeometryLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// A pool of a chosen size, as on a smaller machine.
class SizedPool : public xThreadSlotPool {
 public:
  explicit SizedPool(int count) : xThreadSlotPool(count) {}
};

// Collects the wait lines for the life of the test.
struct WaitLines {
  std::mutex mutex;
  std::vector<std::string> lines;
  WaitLines() {
    SetGeometryLogger([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back(line);
    });
  }
  ~WaitLines() { SetGeometryLogger({}); }
};

}  // namespace

TEST(ThreadSlotPool, SlotCountIsTheProcessorCountUpTo64) {
  EXPECT_EQ(xThreadSlotPool::SlotCountFor(1), 1);
  EXPECT_EQ(xThreadSlotPool::SlotCountFor(8), 8);
  EXPECT_EQ(xThreadSlotPool::SlotCountFor(96), 64);
  EXPECT_EQ(xThreadSlotPool::SlotCountFor(0), 1);
  const int n = xThreadSlotPool::DefaultSlotCount();
  EXPECT_EQ(n, xThreadSlotPool::SlotCountFor(static_cast<int>(std::thread::hardware_concurrency())));
  EXPECT_EQ(xThreadSlotPool().GetSlotCount(), n);
}

TEST(ThreadSlotPool, HandsOutTheHighestFreeSlotFirstAndTakesBackTheLastReleased) {
  WaitLines log;
  SizedPool pool(4);
  EXPECT_EQ(pool.Acquire(), 3);
  EXPECT_EQ(pool.Acquire(), 2);
  EXPECT_EQ(pool.Acquire(), 1);
  pool.Release(2);
  EXPECT_EQ(pool.Acquire(), 2);
  EXPECT_EQ(pool.Acquire(), 0);
  EXPECT_TRUE(log.lines.empty()) << "slots that were free at once leave no trace";
}

// One slot and two threads: the second waits until the first gives slot 0 back, gets it and
// reports how many attempts it took.
TEST(ThreadSlotPoolThreads, ASecondChunkWaitsForTheOnlySlotAndLogsItsAttempts) {
  WaitLines log;
  SizedPool pool(1);
  ASSERT_EQ(pool.Acquire(), 0);
  std::atomic<int> second{-1};
  std::thread waiter([&] { second = pool.Acquire(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(35));
  EXPECT_EQ(second.load(), -1) << "no slot was free";
  pool.Release(0);
  waiter.join();
  EXPECT_EQ(second.load(), 0);
  std::lock_guard<std::mutex> lock(log.mutex);
  ASSERT_EQ(log.lines.size(), 1u);
  const std::string& line = log.lines.front();
  ASSERT_EQ(line.rfind("count ", 0), 0u) << line;
  const int attempts = std::stoi(line.substr(6));
  EXPECT_GE(attempts, 2);
  EXPECT_EQ(line, "count " + std::to_string(attempts) + " 0");
}

// Many threads taking and giving back slots of a small pool: no slot is ever held twice, and
// all come back.
TEST(ThreadSlotPoolThreads, NoSlotIsHeldByTwoChunksAtOnce) {
  WaitLines log;
  SizedPool pool(3);
  std::vector<std::atomic<int>> holders(3);
  for (auto& h : holders) h = 0;
  std::atomic<bool> clash{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const int slot = pool.Acquire();
        if (slot < 0 || slot >= 3 || holders[static_cast<size_t>(slot)].fetch_add(1) != 0) clash = true;
        std::this_thread::yield();
        holders[static_cast<size_t>(slot)].fetch_sub(1);
        pool.Release(slot);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(clash.load());
  std::lock_guard<std::mutex> lock(pool.Mutex());
  const std::set<int> back(pool.FreeSlots().begin(), pool.FreeSlots().end());
  EXPECT_EQ(back, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(pool.FreeSlots().size(), 3u);
}
