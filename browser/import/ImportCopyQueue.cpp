/*
 * Runs file copies on worker threads and gathers their outcomes in the order they were added. Add
 * queues a job and reserves its outcome slot, Work takes jobs in turn, and Run copies unlocked,
 * then fills the slot. One mutex guards the jobs, outcomes, finished count and closing flag.
 */
#include "ImportCopyQueue.h"

#include <algorithm>

ImportCopyQueue::ImportCopyQueue(int threads) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());  // 0: not known
  // Four threads asked for on two cores give two; zero or less gives none.
  const int count = std::max(0, cores > 0 ? std::min(threads, cores) : threads);
  for (int t = 0; t < count; ++t) threads_.emplace_back([this] { Work(); });
}

ImportCopyQueue::~ImportCopyQueue() {
  // With no workers nobody else would make the copies still queued.
  if (threads_.empty()) Wait();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ImportCopyQueue::Add(const QString& source, const QString& target, const QString& folder) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The index ties the outcome to its place, since copies may finish out of order.
    jobs_.push_back({source, target, folder, outcomes_.size()});
    outcomes_.emplace_back();
  }
  ready_.notify_one();
}

void ImportCopyQueue::Wait() {
  if (threads_.empty()) {
    for (;;) {
      Job job;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (jobs_.empty()) break;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      Run(std::move(job));
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return finished_ == outcomes_.size(); });
}

std::vector<ImportCopyOutcome> ImportCopyQueue::Take() {
  Wait();
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<ImportCopyOutcome> taken;
  taken.swap(outcomes_);
  // Reset together with the emptied list, because later jobs index from 0 again and Wait compares
  // the two counts.
  finished_ = 0;
  return taken;
}

void ImportCopyQueue::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      // Jobs left at closing are still copied: a row for each is already in the database.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Run(std::move(job));
  }
}

void ImportCopyQueue::Run(Job job) {
  ImportCopyOutcome outcome = CopyIntoStore(job.source, job.target, job.folder);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    outcomes_[job.index] = std::move(outcome);
    ++finished_;
  }
  done_.notify_all();
}
