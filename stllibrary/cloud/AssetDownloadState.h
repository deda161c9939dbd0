#pragma once
// AssetDownloadState: what a downloader dialog fetches and how far it is: the asset names of one
// pool in the caller's order, how many of them the client's asset cache holds, the asset in
// transfer, its fraction received and its rate.  Only one asset is in transfer at a time; the
// next missing one is requested when the previous transfer ends.
//
// A failed transfer is requested again after a pause, at most twice (MaxRetries); after that the
// state gives up and the dialog ends without success.  Once stopped (the dialog has closed) no
// further asset is requested.
//
// The client's worker thread writes it (HandleEvent), the GUI thread reads it; every field is
// guarded by the state's mutex, which may be held while calling the client (the client calls its
// delegates with its own locks released).

#include "zqpClient.h"

#include <mutex>
#include <string>
#include <vector>

class AssetDownloadState {
 public:
  static constexpr int MaxRetries = 2;

  // What an event asks of the dialog.
  enum class Outcome {
    None,      // nothing beyond a redraw
    Finished,  // an asset ended and the next one (if any) was requested
    Retry,     // the current asset failed; request it again after the pause
    GiveUp,    // the current asset failed more than MaxRetries times after its first try
  };

  struct Snapshot {
    std::vector<std::string> names;
    int downloadedCount = 0;
    std::string currentName;
    float progress = 0;
    float speed = 0;
  };

  void SetClient(zqp::Client* client);
  zqp::Client* Client() const;
  void SetPool(const std::string& pool);
  std::string Pool() const;
  // Appends `name` unless the list holds it already.
  void AddName(const std::string& name);
  std::vector<std::string> Names() const;
  int DownloadedCount() const;
  bool AllPresent() const;
  Snapshot Take() const;

  // Counts the names the client's asset cache holds and requests the first missing one.
  void StartNextDownload();
  // One asset-file event of the client (progress or end).
  Outcome HandleEvent(const zqp::ClientAssetFileEvent& event);
  // No further request from now on (the dialog has closed).
  void Stop();

 private:
  void StartNextLocked();

  mutable std::mutex mutex_;
  zqp::Client* client_ = nullptr;
  std::vector<std::string> names_;
  std::string pool_ = zqp::Client::POOL_STL;
  int downloadedCount_ = 0;
  std::string currentName_;
  float progress_ = 0;
  float speed_ = 0;
  int failures_ = 0;  // of the current asset
  bool inTransfer_ = false;  // the current asset was requested and has not ended
  bool stopped_ = false;
};
