#pragma once
// The owner-only copies of a folder import, made on a few threads while the import files the
// next files: made one after another on the filing thread, the copies were most of the filing's
// time.  The targets are still chosen in order on the filing thread; only the copying itself
// runs here.

#include "ImportStore.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class ImportCopyQueue {
 public:
  // With no threads every copy is made on the waiting thread, in Wait or Take.
  explicit ImportCopyQueue(int threads = 4);
  // Waits for every copy still running; outcomes not yet taken are dropped.
  ~ImportCopyQueue();
  ImportCopyQueue(const ImportCopyQueue&) = delete;
  ImportCopyQueue& operator=(const ImportCopyQueue&) = delete;

  // Copies `source` to `target` in `folder` (which exists) as StoreImportRecords would.
  void Add(const QString& source, const QString& target, const QString& folder);
  // Returns when every copy added so far is made.
  void Wait();
  // Waits, then hands out the outcomes of the copies added so far in the order they were added
  // (each once).
  std::vector<ImportCopyOutcome> Take();

 private:
  struct Job {
    QString source;
    QString target;
    QString folder;
    size_t index = 0;  // into outcomes_
  };
  void Work();
  // Makes the job on the calling thread; called unlocked.
  void Run(Job job);

  std::mutex mutex_;
  std::condition_variable ready_;  // a job was added, or the queue closes
  std::condition_variable done_;   // a copy was made
  std::deque<Job> jobs_;
  std::vector<ImportCopyOutcome> outcomes_;  // of the jobs added since the last Take, in order
  size_t finished_ = 0;                      // of those jobs
  bool closing_ = false;
  std::vector<std::thread> threads_;
};
