#pragma once
// BackgroundTaskQueue: runs pairs of work (a task and its completion) on one worker thread of its
// own, strictly in the order they were queued; the completion runs right after its task, on the
// same thread, before the next task.  Work that the cloud client's callbacks start (unpacking a
// downloaded collection, then asking for a fresh asset list) runs here, off the client's worker
// and the GUI thread.
//
// The idle worker waits on a condition variable for at most 200 ms, so new work starts at once.
// Destruction drains: the running item and everything still queued (also items queued by the
// draining work itself) run before the destructor returns.  Never destroy the queue from inside
// its own work (the worker cannot join itself).  A task or completion that throws is logged and
// the queue goes on with the next item.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

class BackgroundTaskQueue {
 public:
  using Callable = std::function<void()>;

  // Starts the worker.
  BackgroundTaskQueue();
  // Drains the queue and joins the worker.
  ~BackgroundTaskQueue();
  BackgroundTaskQueue(const BackgroundTaskQueue&) = delete;
  BackgroundTaskQueue& operator=(const BackgroundTaskQueue&) = delete;

  // Appends the pair; both must be set.  From any thread, also from inside queued work; never
  // waits for the worker.
  void Enqueue(Callable task, Callable completion);

 private:
  using Item = std::pair<Callable, Callable>;
  void Run();
  bool TakeFront(Item* item);
  static void RunItem(Item& item);

  std::deque<Item> items_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread worker_;
  std::atomic<bool> running_{true};
};
