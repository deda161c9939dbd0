/*
 * One worker thread drains a deque: Post appends under the mutex and wakes it, and the destructor
 * sets the stop flag under that mutex before joining.
 */
#include "ZQPBackgroundServiceHandler.h"

ZQPBackgroundServiceHandler::ZQPBackgroundServiceHandler(zqp::Client* client, const QString& folder)
    : client_(client), folder_(folder) {
  thread_ = std::thread([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (stop_) return;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      // The lock is released while the task runs, so a task may itself call Post without
      // deadlocking.
      lock.unlock();
      task();
      lock.lock();
    }
  });
  if (client_) client_->addDelegate(this);
}

ZQPBackgroundServiceHandler::~ZQPBackgroundServiceHandler() {
  if (client_) client_->removeDelegate(this);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    tasks_.clear();
  }
  wake_.notify_all();
  // A task already running is finished first.
  thread_.join();
}

void ZQPBackgroundServiceHandler::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}
