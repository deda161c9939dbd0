#include "ImportReadAhead.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void ImportReadAhead::Read(const QStringList& files, int provisionalCounter) {
  entries_.clear();
  std::vector<Entry> results(static_cast<size_t>(files.size()));
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int i = next++; i < files.size(); i = next++) {
      Entry& e = results[static_cast<size_t>(i)];
      e.read = ReadImportRecordsFromFile(files.at(i), false, provisionalCounter, {}, e.records);
    }
  };
  const int threads = std::min<int>({4, std::max(1, static_cast<int>(std::thread::hardware_concurrency())),
                                     static_cast<int>(files.size() / 8) + 1});
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  for (int i = 0; i < files.size(); ++i) entries_.insert(files.at(i), std::move(results[static_cast<size_t>(i)]));
}

bool ImportReadAhead::Take(const QString& path, ImportRecords& records, bool& read) {
  const auto it = entries_.find(path);
  if (it == entries_.end()) return false;
  read = it->read;
  if (read) records = std::move(it->records);
  entries_.erase(it);
  return true;
}
