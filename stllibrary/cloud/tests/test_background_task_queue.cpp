// The background task queue: order of tasks and completions, the drain on destruction (also of
// work queued while draining), concurrent enqueues and a task that throws.

#include "BackgroundTaskQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What ran, in order, from any thread.
class Journal {
 public:
  void Add(const std::string& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(entry);
  }
  // Returns a copy made under the lock, so a test can read the result while another thread may
  // still be adding.
  std::vector<std::string> Entries() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

// A gate a task waits at until the test opens it.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Reports its arrival before it blocks. The wait gives up the mutex, which lets WaitReached and
  // Open take it. Nothing sets open_ back to false, so a Pass after Open returns at once.
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  // The flag makes this work when the task reached the gate before the test began to wait; the
  // notification alone would be missed.
  void WaitReached() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return reached_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  bool reached_ = false;
};

TEST(BackgroundTaskQueueThreads, AnIdleQueueEndsPromptlyAndRunsNothing) {
  const auto start = std::chrono::steady_clock::now();
  { BackgroundTaskQueue queue; }
  // The queue was destroyed at the closing brace above, so the measured time covers its
  // construction and its whole teardown.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(BackgroundTaskQueueThreads, DestructionRunsTheRunningItemAndEverythingQueuedInOrder) {
  Journal journal;
  Gate gate;
  auto queue = std::make_unique<BackgroundTaskQueue>();
  BackgroundTaskQueue* draining = queue.get();  // unique_ptr::reset clears the pointer first
  queue->Enqueue(
      [&] {
        gate.Pass();
        journal.Add("task 0");
      },
      [&] { journal.Add("done 0"); });
  // Without this wait the destruction could begin before task 0 was picked up, and no item would
  // be running at that point.
  gate.WaitReached();
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    // The text n is captured by value because the task runs after this loop pass has ended.
    queue->Enqueue([&journal, n] { journal.Add("task " + n); },
                   [&journal, draining, n] {
                     journal.Add("done " + n);
                     // Work queued by a completion while the queue drains still runs.
                     if (n == "3") {
                       // By now queue is already null, so the raw pointer is the way in; the
                       // object still exists because its destructor is waiting for this work.
                       draining->Enqueue([&journal] { journal.Add("task 4"); }, [&journal] { journal.Add("done 4"); });
                     }
                   });
  }
  // Another thread has to open the gate, as reset() blocks this one while task 0 waits there. The
  // 50 ms let reset() begin first.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.Open();
  });
  queue.reset();  // blocks until all ran
  opener.join();
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"task 0", "done 0", "task 1", "done 1", "task 2", "done 2",
                                                         "task 3", "done 3", "task 4", "done 4"}));
}

TEST(BackgroundTaskQueueThreads, ConcurrentEnqueuesKeepEachPairTogetherAndEachThreadsOrder) {
  Journal journal;
  constexpr int kPerThread = 200;
  {
    BackgroundTaskQueue queue;
    auto producer = [&](char who) {
      for (int i = 0; i < kPerThread; ++i) {
        const std::string id = std::string(1, who) + std::to_string(i);
        queue.Enqueue([&journal, id] { journal.Add("task " + id); }, [&journal, id] { journal.Add("done " + id); });
      }
    };
    std::thread a(producer, 'a');
    std::thread b(producer, 'b');
    a.join();
    b.join();
  }
  const auto entries = journal.Entries();
  // Two threads times 200 ids times two entries is 800. This has to be an ASSERT because the loop
  // below reads entries[i + 1].
  ASSERT_EQ(entries.size(), size_t(4 * kPerThread));
  int next[2] = {0, 0};
  for (size_t i = 0; i < entries.size(); i += 2) {
    // Cuts off the five characters of "task ": "task a17" gives "a17", so who is 0 and the number
    // is 17.
    const std::string id = entries[i].substr(5);
    EXPECT_EQ(entries[i], "task " + id);
    EXPECT_EQ(entries[i + 1], "done " + id);
    const int who = id[0] - 'a';
    // Each producer's numbers must count up from 0 without gaps, while the two producers may
    // interleave freely.
    EXPECT_EQ(std::stoi(id.substr(1)), next[who]++);
  }
}

TEST(BackgroundTaskQueueThreads, AThrowingTaskDoesNotStopTheQueue) {
  Journal journal;
  {
    BackgroundTaskQueue queue;
    queue.Enqueue([] { throw std::runtime_error("bad archive"); }, [&] { journal.Add("done 1"); });
    // An int is not a std::exception, so a handler for that type alone would not catch this one.
    queue.Enqueue([&] { journal.Add("task 2"); }, [] { throw 7; });
    queue.Enqueue([&] { journal.Add("task 3"); }, [&] { journal.Add("done 3"); });
  }
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"done 1", "task 2", "task 3", "done 3"}));
}

}  // namespace
