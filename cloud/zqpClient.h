#pragma once
// zqp::Client: the client of the cloud asset service.  It keeps a session (user name, session id,
// server address) and a job queue that one worker thread of its own works through; the outcome of
// each job reaches the registered delegates on that worker thread.
//
// So far the login job: an HTTP POST of the user name and password as JSON to the server address
// followed by "login".  Its result code: 0 success, 1 the server was not reachable (no connection,
// a time-out), 2 the user name or password was refused (401, 403), otherwise the HTTP status (or
// 3 for an answer without a session id).  The password is sent and then forgotten; it is never
// logged.
//
// Jobs are queued by the calls that make them (openSession) and run once startAction hands them
// on; terminateSession aborts queued jobs and the running transfer.
//
// zqp::Client, QKelmoZQPDelegate, ZQPBackgroundServiceHandler, TGlobalSTLAssetUpdaterDialog,
// TProjectSTLAssetDownloaderDialog: the least the browser's asset login uses: the client with
// its worker thread and the HTTP login (libcurl; codes 1 unreachable, 2 refused, else the HTTP
// status), the delegate as Qt signals, a task thread; the library update check reads stl.list of
// the asset cache and the project check the STLLibrary leaves of a .stlinfo; no downloads yet.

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

class Client;

struct ClientEvent {
  bool success = false;
  int resultCode = 0;
  Client* client = nullptr;
  std::int64_t jobId = 0;
};

struct Asset {
  std::string pool;  // Client::POOL_STL for the STL libraries
  std::string name;
};

struct ClientAssetFileEvent : ClientEvent {
  Asset asset;
  std::string localPath;
  double progress = 0;
};

// Receives the client's events, on the client's worker thread.
class ClientDelegate {
 public:
  virtual ~ClientDelegate() = default;
  virtual void onOpenSessionEvent(const ClientEvent&) {}
  virtual void onGetAssetFileEvent(const ClientAssetFileEvent&) {}
};

class Client {
 public:
  static const char* const POOL_STL;
  enum Result { ResultOk = 0, ResultUnreachable = 1, ResultUnauthorized = 2, ResultBadAnswer = 3 };

  // Starts the worker thread.
  Client();
  // Stops the worker (a running transfer is aborted) and joins it.
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Registration is applied by the worker at its next round; a removal also at once, after any
  // call into the delegate that is running has returned.
  void addDelegate(ClientDelegate* delegate);
  void removeDelegate(ClientDelegate* delegate);

  // Creates the folder and makes it the cache root (a logged-in user's cache is its sub-folder).
  void setCacheRootPath(const std::string& path);
  // Creates the folder and makes it the asset-cache root.
  void setAssetCacheRootPath(const std::string& path);
  // The cache moves to "<cache root>/<name>" for use without a session.
  void openOfflineCache(const std::string& name);
  std::string cacheFolder() const;
  std::string assetCacheFolder() const;

  // Queues a login job and returns its id; a non-empty address becomes the server address first.
  std::int64_t openSession(const std::string& user, const std::string& password, const std::string& server,
                           void* userData);
  // Hands the queued job on to the worker with its completion (may be empty) and priority
  // (higher first); false when no queued job has that id.
  bool startAction(std::int64_t jobId, std::function<void(const ClientEvent&)> completion, int priority);
  // Aborts and frees the queued jobs, forgets the user name and the session id; true when a
  // session was open.
  bool terminateSession();
  bool isSessionOpen() const;
  std::string serverAddress() const;

  // Seconds a login may take to connect and, in all, to finish.
  void setTimeouts(long connectSeconds, long totalSeconds);

 private:
  struct Job;
  void Work();
  void RunLogin(Job& job);
  std::vector<ClientDelegate*> Delegates();

  mutable std::mutex mutex_;
  // Held while events reach the delegates: once removeDelegate returns, no call into the removed
  // delegate runs or follows.
  std::recursive_mutex dispatch_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Job>> queued_;    // made, not yet started
  std::deque<std::unique_ptr<Job>> runnable_;  // started, waiting for the worker
  std::vector<ClientDelegate*> delegates_;
  std::vector<std::pair<ClientDelegate*, bool>> delegateChanges_;
  std::string cacheRoot_, assetCacheRoot_, cacheFolder_;
  std::string server_, user_, sessionId_;
  std::int64_t nextJob_ = 1;
  long connectTimeout_ = 10;
  long totalTimeout_ = 30;
  std::atomic<bool> stop_{false};
  std::atomic<bool> abort_{false};
  std::thread worker_;
};

}  // namespace zqp
