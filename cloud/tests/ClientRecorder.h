#pragma once
// A cloud client delegate for tests: keeps every event it is given, in order, with the callback's
// name, and lets the test wait for one.

#include "zqpClient.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vltest::cloud {

class ClientRecorder : public zqp::ClientDelegate {
 public:
  struct Entry {
    std::string callback;  // "openSession", "list", "file", "progress", "event"
    zqp::ClientEvent base;
    zqp::ClientAssetListEvent list;
    zqp::ClientAssetFileEvent file;
  };

  void openSessionEvent(const zqp::ClientEvent& event) override { Add({"openSession", event, {}, {}}); }
  void getAssetListEvent(const zqp::ClientAssetListEvent& event) override { Add({"list", event, event, {}}); }
  void getAssetFileEvent(const zqp::ClientAssetFileEvent& event) override { Add({"file", event, {}, event}); }
  void getAssetFileProgressEvent(const zqp::ClientAssetFileEvent& event) override {
    Add({"progress", event, {}, event});
  }
  void event(const zqp::ClientEvent& event) override { Add({"event", event, {}, {}}); }

  // The first entry of `callback` for `job` (any job when 0) within 20 s.
  std::optional<Entry> Wait(const std::string& callback, std::int64_t job = 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<Entry> found;
    changed_.wait_for(lock, std::chrono::seconds(20), [&] {
      for (const Entry& entry : entries_) {
        if (entry.callback == callback && (job == 0 || entry.base.jobId == job)) {
          found = entry;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  std::vector<Entry> Entries() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }

 private:
  void Add(Entry entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};

// Runs the job and waits for its end as `callback`.
inline std::optional<ClientRecorder::Entry> RunJob(zqp::Client& client, ClientRecorder& recorder,
                                                   std::int64_t job, const std::string& callback) {
  if (!client.startAction(job, {}, 0)) return std::nullopt;
  return recorder.Wait(callback, job);
}

}  // namespace vltest::cloud
