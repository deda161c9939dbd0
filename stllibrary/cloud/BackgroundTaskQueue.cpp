#include "BackgroundTaskQueue.h"

#include "ThreadLog.h"

#include <chrono>
#include <exception>

BackgroundTaskQueue::BackgroundTaskQueue() { worker_ = std::thread([this] { Run(); }); }

BackgroundTaskQueue::~BackgroundTaskQueue() {
  {
    // Under the lock, so that a worker about to wait cannot miss the change.
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }
  wake_.notify_all();
  worker_.join();
}

void BackgroundTaskQueue::Enqueue(Callable task, Callable completion) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.emplace_back(std::move(task), std::move(completion));
  }
  wake_.notify_one();
}

bool BackgroundTaskQueue::TakeFront(Item* item) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (items_.empty()) return false;
  *item = std::move(items_.front());
  items_.pop_front();
  return true;
}

namespace {

// An exception must not end the worker (and with it the process); the rest of the queue runs.
void RunGuarded(const BackgroundTaskQueue::Callable& work, const char* what) {
  try {
    work();
  } catch (const std::exception& error) {
    GlobalLogFromAnyThread(QString("%1 failed: %2").arg(what, error.what()));
  } catch (...) {
    GlobalLogFromAnyThread(QString("%1 failed").arg(what));
  }
}

}  // namespace

void BackgroundTaskQueue::RunItem(Item& item) {
  RunGuarded(item.first, "Background task");
  RunGuarded(item.second, "Background task completion");
  item = Item();
}

void BackgroundTaskQueue::Run() {
  Item item;
  while (running_) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return !running_ || !items_.empty(); });
    }
    if (!running_) break;
    if (TakeFront(&item)) RunItem(item);
  }
  while (TakeFront(&item)) RunItem(item);
}
