#pragma once
// zqp::Client: the client of the cloud asset service.  It keeps a session (user name, session id,
// server address), an asset cache and a job queue that one worker thread of its own works through
// on a libcurl multi handle, several transfers at a time.  Every job is prepared first (its id is
// returned) and sent only once startAction hands it on; the outcome reaches the registered
// delegates on the worker thread: the job's own callback, then the job's completion, then every
// delegate's `event`.
//
// The service is REST over HTTPS with JSON; the server address ends with "/" (".../api/"):
//   POST <server>login       {"username", "password"}        -> {"success": true, "session_id": "..."}
//   POST <server>asset/list  {"session_id", "pool"}          -> {"success": true, "assets":
//                                                               [{"name", "size", "date"}, ...]}
//   POST <server>asset/file  {"session_id", "pool", "name"}  -> the file's bytes (200), with its
//                                                               Last-Modified date
// "size" is in bytes, "date" in seconds since 1970 (UTC).  A refused request answers 401 or 403;
// any other failure a status that is not 2xx or "success": false.
//
// Result codes (ClientEvent::resultCode): 0 success; 1 no request could be made (not an https://
// address, no session, an unsafe asset name, the server unreachable, its certificate not trusted
// or not made for its host); 2 the login or the session was refused; 3 any other failure (a
// failed login reports the HTTP status instead); 5 a download could not be moved into place.
//
// Security: only https:// addresses are contacted, with the peer's certificate and host name
// always verified (system CAs, or setCAFile); the password is sent once in the login's body,
// then wiped, and neither it nor the session id is logged.
//
// Delegates: addDelegate takes effect at the worker's next round; removeDelegate returns only once
// no call into that delegate is running (a callback may remove its own delegate), so the caller
// may destroy it right after.

#include "zqpAssetCache.h"
#include "zqpClientDelegate.h"
#include "zqpClientEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zqp {

class Transfer;
using Priority = int;

class Client {
 public:
  static const char* const POOL_STL;          // "stl": the STL library collections
  static const char* const POOL_GUIDE_FILES;  // "guidefiles"

  // Starts the worker thread.
  Client();
  // Stops the worker (running transfers are aborted) and joins it.
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  void addDelegate(ClientDelegate* delegate);
  void removeDelegate(ClientDelegate* delegate);

  // Creates the folder and makes it the cache root (a logged-in user's cache is its sub-folder).
  void setCacheRootPath(const std::string& path);
  // Creates the folder, makes it the asset-cache root and loads the asset lists kept there.
  void setAssetCacheRootPath(const std::string& path);
  // The cache moves to "<cache root>/<name>" for use without a session.
  void openOfflineCache(const std::string& name);
  std::string cacheFolder() const;
  std::string assetCacheFolder() const;
  // The certificate authorities (a PEM file) the server's certificate must come from; empty: the
  // system's.  Verification itself is never turned off.
  void setCAFile(const std::string& path);

  // Prepares a login; a non-empty address becomes the server address first.
  std::int64_t openSession(const std::string& user, const std::string& password, const std::string& server,
                           void* userData);
  // Prepares the request for a pool's asset list (action 18).
  std::int64_t getAssetList(const std::string& pool, void* userData);
  // Prepares the download of one asset into its cache file (action 19).
  std::int64_t getAssetFile(const std::string& pool, const std::string& name, void* userData);
  // Hands the prepared job on to the worker with its completion (may be empty) and priority
  // (higher first); false when no prepared job has that id.
  bool startAction(std::int64_t jobId, std::function<void(const ClientEvent&)> completion, Priority priority);
  // Aborts and frees the prepared and waiting jobs and the running transfers (they send no
  // events), forgets the user name and the session id; true when a session was open.
  bool terminateSession();
  bool isSessionOpen() const;
  std::string serverAddress() const;

  // The pool's list as last loaded (from the server or the asset cache); empty when none.
  std::vector<AssetFile> getLoadedAssetList(const std::string& pool) const;
  // False when the cache holds no download of the asset (or its file is gone); true when the
  // loaded list does not name the asset; otherwise true only when the stored date and the file's
  // size match the list.
  bool isAssetFileDownloaded(const std::string& pool, const std::string& name) const;
  // The cache file an asset downloads to; empty when a name is unsafe or no asset cache is set.
  std::string assetFilePath(const std::string& pool, const std::string& name) const;
  // Drops the cache's record of an asset, so that it counts as not downloaded (for example when
  // the downloaded file turned out unusable).
  void forgetAssetFile(const std::string& pool, const std::string& name);

  // Seconds a request may take to connect and, in all (downloads: as long as data flows).
  void setTimeouts(long connectSeconds, long totalSeconds);

 private:
  struct Job;
  struct Running;
  void Work();
  std::int64_t Prepare(std::unique_ptr<Job> job);
  // Makes the job's transfer; false (the job ends with code 1) when no request can be made.
  bool Begin(Running& running);
  void Finish(Running& running, int code);
  void FinishLogin(Job& job, const Transfer* transfer, int code, ClientEvent& event);
  void FinishList(Job& job, const Transfer* transfer, int code, ClientAssetListEvent& event);
  void FinishFile(Running& running, int code, ClientAssetFileEvent& event);
  void End(Job& job, const ClientEvent& event, const std::function<void(ClientDelegate&)>& own);
  void Progress(Running& running);
  void DropRunning(std::vector<std::unique_ptr<Running>>& running);
  ClientEvent BaseEvent(const Job& job);
  // Calls `call` on every registered delegate, none after its removal.
  void Dispatch(const std::function<void(ClientDelegate&)>& call);
  void ApplyDelegateChanges();
  bool IsRegistered(ClientDelegate* delegate);

  mutable std::mutex mutex_;
  // Held while events reach the delegates, so that removeDelegate can wait for a running call.
  std::recursive_mutex dispatch_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Job>> prepared_;
  std::deque<std::unique_ptr<Job>> runnable_;
  std::vector<ClientDelegate*> delegates_;
  std::vector<ClientDelegate*> pendingAdds_;  // registered at the worker's next round
  AssetCache assets_;
  std::string cacheRoot_, cacheFolder_, caFile_;
  std::string server_, user_, sessionId_;
  std::int64_t nextJob_ = 1;
  long connectTimeout_ = 10;
  long totalTimeout_ = 30;
  std::uint64_t abortGeneration_ = 0;  // raised by terminateSession: running transfers end
  std::atomic<bool> stop_{false};
  void* multi_ = nullptr;  // the libcurl multi handle
  std::thread worker_;
};

}  // namespace zqp
