/*
 * Worker threads claim files through an atomic counter and each fills its own entry; Take waits
 * for the entry's ready flag and moves the records out. Stop joins the workers before Read
 * replaces the lists they use.
 */
#include "ImportReadAhead.h"

#include <algorithm>

ImportReadAhead::~ImportReadAhead() { Stop(); }

void ImportReadAhead::Stop() {
  next_ = static_cast<int>(files_.size());  // no file is started after this
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void ImportReadAhead::Read(const QStringList& files, int provisionalCounter) {
  Stop();
  files_ = files;
  index_.clear();
  // A path listed twice keeps its last position, so it can be taken once.
  for (int i = 0; i < files_.size(); ++i) index_.insert(files_.at(i), i);
  entries_.assign(static_cast<size_t>(files_.size()), Entry());
  ready_.assign(static_cast<size_t>(files_.size()), 0);
  next_ = 0;
  const auto work = [this, provisionalCounter] {
    for (int i = next_++; i < files_.size(); i = next_++) {
      Entry& e = entries_[static_cast<size_t>(i)];
      e.read = ReadImportRecordsFromFile(files_.at(i), false, provisionalCounter, {}, e.records);
      {
        // Set under the mutex after the entry is filled, so a Take that sees the flag also sees
        // the records.
        const std::lock_guard<std::mutex> lock(mutex_);
        ready_[static_cast<size_t>(i)] = 1;
      }
      readOne_.notify_all();
    }
  };
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // One thread per eight files, plus one, up to four and the core count: 20 files give 3 on four
  // cores.
  const int threads = std::min<int>({4, cores, static_cast<int>(files_.size() / 8) + 1});
  for (int t = 0; t < threads; ++t) threads_.emplace_back(work);
}

bool ImportReadAhead::Take(const QString& path, ImportRecords& records, bool& read) {
  const auto it = index_.find(path);
  if (it == index_.end()) return false;
  const size_t i = static_cast<size_t>(it.value());
  index_.erase(it);
  {
    std::unique_lock<std::mutex> lock(mutex_);
    readOne_.wait(lock, [this, i] { return ready_[i] != 0; });
  }
  Entry& e = entries_[i];
  read = e.read;
  if (read) records = std::move(e.records);
  e = Entry();
  return true;
}
