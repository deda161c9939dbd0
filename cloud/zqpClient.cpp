#include "zqpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>

namespace zqp {

const char* const Client::POOL_STL = "stl";

struct Client::Job {
  enum class Kind { Login };
  Kind kind = Kind::Login;
  std::int64_t id = 0;
  int priority = 0;
  std::string user, password, server;
  void* userData = nullptr;
  std::function<void(const ClientEvent&)> completion;
  ~Job() {
    // The password leaves memory with the job.
    std::fill(password.begin(), password.end(), '\0');
  }
};

namespace {

void MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
}

std::string JsonText(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

size_t Collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

int Progress(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// The session id of a login answer: "session_id", "sessionId" or "token" of a JSON object.
std::string SessionIdOf(const std::string& body) {
  static const std::regex pattern(R"re("(session_id|sessionId|token)"\s*:\s*"([^"]+)")re");
  std::smatch match;
  return std::regex_search(body, match, pattern) ? match[2].str() : std::string();
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

Client::Client() {
  static CurlGlobal global;
  worker_ = std::thread([this] { Work(); });
}

Client::~Client() {
  stop_ = true;
  abort_ = true;
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Client::addDelegate(ClientDelegate* delegate) {
  std::lock_guard<std::mutex> lock(mutex_);
  delegateChanges_.emplace_back(delegate, true);
  wake_.notify_all();
}

void Client::removeDelegate(ClientDelegate* delegate) {
  std::lock_guard<std::recursive_mutex> dispatching(dispatch_);
  std::lock_guard<std::mutex> lock(mutex_);
  delegateChanges_.emplace_back(delegate, false);
  delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
  wake_.notify_all();
}

std::vector<ClientDelegate*> Client::Delegates() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [delegate, add] : delegateChanges_) {
    const auto found = std::find(delegates_.begin(), delegates_.end(), delegate);
    if (add && found == delegates_.end()) delegates_.push_back(delegate);
    if (!add && found != delegates_.end()) delegates_.erase(found);
  }
  delegateChanges_.clear();
  return delegates_;
}

void Client::setCacheRootPath(const std::string& path) {
  MakeFolder(path);
  std::lock_guard<std::mutex> lock(mutex_);
  cacheRoot_ = path;
  cacheFolder_ = user_.empty() ? path : path + "/" + user_;
}

void Client::setAssetCacheRootPath(const std::string& path) {
  MakeFolder(path);
  std::lock_guard<std::mutex> lock(mutex_);
  assetCacheRoot_ = path;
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
  return assetCacheRoot_;
}

std::int64_t Client::openSession(const std::string& user, const std::string& password, const std::string& server,
                                 void* userData) {
  auto job = std::make_unique<Job>();
  job->kind = Job::Kind::Login;
  job->user = user;
  job->password = password;
  job->userData = userData;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!server.empty()) server_ = server;
  job->server = server_;
  job->id = nextJob_++;
  const std::int64_t id = job->id;
  queued_.push_back(std::move(job));
  return id;
}

bool Client::startAction(std::int64_t jobId, std::function<void(const ClientEvent&)> completion, int priority) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found =
      std::find_if(queued_.begin(), queued_.end(), [jobId](const std::unique_ptr<Job>& job) { return job->id == jobId; });
  if (found == queued_.end()) return false;
  (*found)->completion = std::move(completion);
  (*found)->priority = priority;
  auto job = std::move(*found);
  queued_.erase(found);
  const auto place = std::find_if(runnable_.begin(), runnable_.end(),
                                  [priority](const std::unique_ptr<Job>& other) { return other->priority < priority; });
  runnable_.insert(place, std::move(job));
  abort_ = false;
  wake_.notify_all();
  return true;
}

bool Client::terminateSession() {
  std::lock_guard<std::mutex> lock(mutex_);
  const bool open = !sessionId_.empty();
  queued_.clear();
  runnable_.clear();
  abort_ = true;
  user_.clear();
  sessionId_.clear();
  cacheFolder_ = cacheRoot_;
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

void Client::setTimeouts(long connectSeconds, long totalSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  connectTimeout_ = connectSeconds;
  totalTimeout_ = totalSeconds;
}

void Client::Work() {
  while (!stop_) {
    std::unique_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait_for(lock, std::chrono::milliseconds(200),
                     [this] { return stop_ || !runnable_.empty() || !delegateChanges_.empty(); });
      if (stop_) return;
      if (!runnable_.empty()) {
        job = std::move(runnable_.front());
        runnable_.pop_front();
      }
    }
    Delegates();  // the delegate changes of this round
    if (job) RunLogin(*job);
  }
}

void Client::RunLogin(Job& job) {
  ClientEvent event;
  event.client = this;
  event.jobId = job.id;
  long connectTimeout = 10, totalTimeout = 30;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    connectTimeout = connectTimeout_;
    totalTimeout = totalTimeout_;
  }
  std::string body = "{\"username\":" + JsonText(job.user) + ",\"password\":" + JsonText(job.password) + "}";
  std::string answer;
  long status = 0;
  CURLcode code = CURLE_FAILED_INIT;
  if (CURL* curl = curl_easy_init()) {
    std::string url = job.server;
    if (!url.empty() && url.back() != '/') url += '/';
    url += "login";
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, totalTimeout);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort_);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
  }
  std::fill(body.begin(), body.end(), '\0');
  if (code != CURLE_OK) {
    event.resultCode = ResultUnreachable;
  } else if (status == 401 || status == 403) {
    event.resultCode = ResultUnauthorized;
  } else if (status < 200 || status >= 300) {
    event.resultCode = int(status);
  } else {
    const std::string session = SessionIdOf(answer);
    if (session.empty()) {
      event.resultCode = ResultBadAnswer;
    } else {
      std::lock_guard<std::mutex> lock(mutex_);
      sessionId_ = session;
      user_ = job.user;
      if (!cacheRoot_.empty()) {
        cacheFolder_ = cacheRoot_ + "/" + user_;
        MakeFolder(cacheFolder_);
      }
      event.success = true;
      event.resultCode = ResultOk;
    }
  }
  if (stop_) return;
  std::lock_guard<std::recursive_mutex> dispatching(dispatch_);
  for (ClientDelegate* delegate : Delegates()) delegate->onOpenSessionEvent(event);
  if (job.completion) job.completion(event);
}

}  // namespace zqp
