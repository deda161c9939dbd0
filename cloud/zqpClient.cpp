#include "zqpClient.h"

#include "zqpClientJob.h"
#include "zqpTransfer.h"

#include "ThreadLog.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>

namespace zqp {

const char* const Client::POOL_STL = "stl";
const char* const Client::POOL_GUIDE_FILES = "guidefiles";

namespace {

// Transfers the worker runs at once; more wait their turn in priority order.
constexpr size_t kMaxTransfers = 4;

void MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

Client::Client() {
  static CurlGlobal global;
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { Work(); });
}

Client::~Client() {
  stop_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_.notify_all();
  }
  curl_multi_wakeup(multi_);
  if (worker_.joinable()) worker_.join();
  curl_multi_cleanup(multi_);
}

void Client::addDelegate(ClientDelegate* delegate) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::find(pendingAdds_.begin(), pendingAdds_.end(), delegate) == pendingAdds_.end()) {
    pendingAdds_.push_back(delegate);
  }
  wake_.notify_all();
}

void Client::removeDelegate(ClientDelegate* delegate) {
  // Waits for a call into any delegate on the worker; on the worker itself (a callback removing
  // its own delegate) the lock is taken again and the rest of that round skips the delegate.
  std::lock_guard<std::recursive_mutex> dispatching(dispatch_);
  std::lock_guard<std::mutex> lock(mutex_);
  pendingAdds_.erase(std::remove(pendingAdds_.begin(), pendingAdds_.end(), delegate), pendingAdds_.end());
  delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
}

void Client::ApplyDelegateChanges() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (ClientDelegate* delegate : pendingAdds_) {
    if (std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end()) delegates_.push_back(delegate);
  }
  pendingAdds_.clear();
}

bool Client::IsRegistered(ClientDelegate* delegate) {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

void Client::Dispatch(const std::function<void(ClientDelegate&)>& call) {
  std::lock_guard<std::recursive_mutex> dispatching(dispatch_);
  std::vector<ClientDelegate*> snapshot;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    snapshot = delegates_;
  }
  for (ClientDelegate* delegate : snapshot) {
    if (IsRegistered(delegate)) call(*delegate);
  }
}

void Client::setCacheRootPath(const std::string& path) {
  MakeFolder(path);
  std::lock_guard<std::mutex> lock(mutex_);
  cacheRoot_ = path;
  cacheFolder_ = user_.empty() ? path : path + "/" + user_;
}

void Client::setAssetCacheRootPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!assets_.Open(path)) GlobalLogFromAnyThread("CLOUD: the asset cache folder could not be made");
}

void Client::openOfflineCache(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  cacheFolder_ = cacheRoot_ + "/" + name;
  MakeFolder(cacheFolder_);
}

std::string Client::cacheFolder() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cacheFolder_;
}

std::string Client::assetCacheFolder() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return assets_.Root();
}

void Client::setCAFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  caFile_ = path;
}

std::int64_t Client::Prepare(std::unique_ptr<Job> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (job->action == ActionOpenSession) {
    if (!job->server.empty()) server_ = job->server;
    job->server = server_;
  }
  job->id = nextJob_++;
  const std::int64_t id = job->id;
  prepared_.push_back(std::move(job));
  return id;
}

std::int64_t Client::openSession(const std::string& user, const std::string& password, const std::string& server,
                                 void* userData) {
  auto job = std::make_unique<Job>();
  job->action = ActionOpenSession;
  job->user = user;
  job->password = password;
  job->server = server;
  job->userData = userData;
  return Prepare(std::move(job));
}

std::int64_t Client::getAssetList(const std::string& pool, void* userData) {
  auto job = std::make_unique<Job>();
  job->action = ActionGetAssetList;
  job->pool = pool;
  job->userData = userData;
  return Prepare(std::move(job));
}

std::int64_t Client::getAssetFile(const std::string& pool, const std::string& name, void* userData) {
  auto job = std::make_unique<Job>();
  job->action = ActionGetAssetFile;
  job->pool = pool;
  job->name = name;
  job->userData = userData;
  return Prepare(std::move(job));
}

bool Client::startAction(std::int64_t jobId, std::function<void(const ClientEvent&)> completion, Priority priority) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = std::find_if(prepared_.begin(), prepared_.end(),
                                    [jobId](const std::unique_ptr<Job>& job) { return job->id == jobId; });
    if (found == prepared_.end()) return false;
    (*found)->completion = std::move(completion);
    (*found)->priority = priority;
    auto job = std::move(*found);
    prepared_.erase(found);
    const auto place = std::find_if(runnable_.begin(), runnable_.end(),
                                    [priority](const std::unique_ptr<Job>& other) { return other->priority < priority; });
    runnable_.insert(place, std::move(job));
    wake_.notify_all();
  }
  curl_multi_wakeup(multi_);
  return true;
}

bool Client::terminateSession() {
  bool open = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    open = !sessionId_.empty();
    prepared_.clear();
    runnable_.clear();
    ++abortGeneration_;
    user_.clear();
    sessionId_.clear();
    cacheFolder_ = cacheRoot_;
    wake_.notify_all();
  }
  curl_multi_wakeup(multi_);
  return open;
}

bool Client::isSessionOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !sessionId_.empty();
}

std::string Client::serverAddress() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return server_;
}

std::vector<AssetFile> Client::getLoadedAssetList(const std::string& pool) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return assets_.List(pool);
}

bool Client::isAssetFileDownloaded(const std::string& pool, const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return assets_.IsDownloaded(pool, name);
}

std::string Client::assetFilePath(const std::string& pool, const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return assets_.PathOf(pool, name);
}

void Client::forgetAssetFile(const std::string& pool, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  assets_.Forget(pool, name);
}

void Client::setTimeouts(long connectSeconds, long totalSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  connectTimeout_ = connectSeconds;
  totalTimeout_ = totalSeconds;
}

void Client::Work() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::vector<std::unique_ptr<Running>> running;
  std::uint64_t generation = 0;
  while (!stop_) {
    std::vector<std::unique_ptr<Job>> starting;
    bool aborted = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (running.empty()) {
        wake_.wait_for(lock, std::chrono::milliseconds(200), [&] {
          return stop_ || !runnable_.empty() || !pendingAdds_.empty() || abortGeneration_ != generation;
        });
      }
      if (stop_) break;
      aborted = abortGeneration_ != generation;
      generation = abortGeneration_;
      while (running.size() + starting.size() < kMaxTransfers && !runnable_.empty()) {
        starting.push_back(std::move(runnable_.front()));
        runnable_.pop_front();
      }
    }
    // Registrations made before this round see every event of the jobs it starts.
    ApplyDelegateChanges();
    if (aborted) DropRunning(running);
    for (auto& job : starting) {
      auto run = std::make_unique<Running>();
      run->job = std::move(job);
      if (!Begin(*run)) {
        Finish(*run, kNotSent);
        continue;
      }
      curl_multi_add_handle(multi, run->transfer->Handle());
      running.push_back(std::move(run));
    }
    if (running.empty()) continue;
    int active = 0;
    curl_multi_perform(multi, &active);
    for (auto& run : running) Progress(*run);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* handle = message->easy_handle;
      const CURLcode code = message->data.result;
      const auto found = std::find_if(running.begin(), running.end(), [handle](const std::unique_ptr<Running>& run) {
        return run->transfer->Handle() == handle;
      });
      if (found == running.end()) continue;
      std::unique_ptr<Running> done = std::move(*found);
      running.erase(found);
      curl_multi_remove_handle(multi, handle);
      Finish(*done, int(code));
    }
    if (!running.empty()) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  DropRunning(running);
}

void Client::DropRunning(std::vector<std::unique_ptr<Running>>& running) {
  for (auto& run : running) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), run->transfer->Handle());
    run->transfer.reset();
    if (!run->temporary.empty()) {
      std::error_code error;
      std::filesystem::remove(run->temporary, error);
    }
  }
  running.clear();
}

void Client::End(Job& job, const ClientEvent& event, const std::function<void(ClientDelegate&)>& own) {
  if (stop_) return;
  Dispatch(own);
  if (job.completion) job.completion(event);
  Dispatch([&event](ClientDelegate& delegate) { delegate.event(event); });
}

}  // namespace zqp
