/*
 * Picks the next asset by scanning the name list against the client's cache, and turns the
 * client's events into an outcome for the caller. Client, pool and names have to be set before
 * StartNextDownload begins the chain; end events passed to HandleEvent then carry it on. A Retry
 * outcome requests nothing by itself: the caller has to call StartNextDownload again after its
 * pause.
 */
#include "AssetDownloadState.h"

#include <algorithm>

void AssetDownloadState::SetClient(zqp::Client* client) {
  std::lock_guard<std::mutex> lock(mutex_);
  client_ = client;
}

zqp::Client* AssetDownloadState::Client() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return client_;
}

void AssetDownloadState::SetPool(const std::string& pool) {
  std::lock_guard<std::mutex> lock(mutex_);
  pool_ = pool;
}

std::string AssetDownloadState::Pool() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pool_;
}

void AssetDownloadState::AddName(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
}

std::vector<std::string> AssetDownloadState::Names() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return names_;
}

int AssetDownloadState::DownloadedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return downloadedCount_;
}

bool AssetDownloadState::AllPresent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The count is that of the last scan, so a non-empty list is not all present until
  // StartNextDownload has run.
  return names_.empty() || downloadedCount_ == int(names_.size());
}

// One lock covers all five values, so they belong to the same moment; separate getters could
// straddle an event.
AssetDownloadState::Snapshot AssetDownloadState::Take() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {names_, downloadedCount_, currentName_, progress_, speed_};
}

void AssetDownloadState::StartNextDownload() {
  std::lock_guard<std::mutex> lock(mutex_);
  StartNextLocked();
}

// The caller must hold mutex_. It is not recursive, so HandleEvent calls this and not
// StartNextDownload, which would lock it again.
void AssetDownloadState::StartNextLocked() {
  int count = 0;
  std::string next;
  // The scan goes on past the first missing name to get the full count: with A, B, C and only B
  // cached, the count is 1 and the next is A.
  for (const std::string& name : names_) {
    if (client_ && client_->isAssetFileDownloaded(pool_, name)) {
      ++count;
    } else if (next.empty()) {
      next = name;
    }
  }
  // A different asset starts with a fresh retry budget; the same one keeps its failures, so that
  // they add up to the limit.
  if (next != currentName_) {
    failures_ = 0;
    inTransfer_ = false;
  }
  downloadedCount_ = count;
  currentName_ = next;
  progress_ = 0;
  // An end event of another asset recounts but does not request the one in transfer again.
  if (!currentName_.empty() && client_ && !stopped_ && !inTransfer_) {
    inTransfer_ = true;
    client_->startAction(client_->getAssetFile(pool_, currentName_, nullptr), {}, 0);
  }
}

AssetDownloadState::Outcome AssetDownloadState::HandleEvent(const zqp::ClientAssetFileEvent& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (event.action != zqp::ActionGetAssetFile || event.pool != pool_) return Outcome::None;
  if (event.kind == zqp::EventProgress) {
    if (event.name == currentName_) {
      // The size may not be known yet: no fraction then.
      progress_ = event.bytesExpected > 0 ? float(event.bytesTransferred / event.bytesExpected) : 0.f;
      speed_ = float(event.rate);
    }
    return Outcome::None;
  }
  // Cleared before any return below, because a set flag would keep StartNextLocked from requesting
  // the asset again.
  if (event.name == currentName_) inTransfer_ = false;
  if (!event.success && event.name == currentName_ && !currentName_.empty()) {
    // A failing asset is tried again after a pause, a bounded number of times; requesting it at
    // once and forever would hammer the server and raise an error box per failure.
    if (stopped_) return Outcome::None;
    ++failures_;
    // With MaxRetries 2, the first and second failures give Retry and the third gives GiveUp.
    return failures_ > MaxRetries ? Outcome::GiveUp : Outcome::Retry;
  }
  if (stopped_) return Outcome::None;
  StartNextLocked();
  return Outcome::Finished;
}

void AssetDownloadState::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
}
