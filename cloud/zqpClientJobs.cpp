// The client's three jobs (login, asset list, asset file): how each request is made on the
// worker and how its answer becomes the job's event.

#include "zqpClient.h"
#include "zqpClientJob.h"
#include "zqpTransfer.h"

#include "ThreadLog.h"

#include <curl/curl.h>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace zqp {

namespace fs = std::filesystem;

namespace {

// A JSON text, built by hand so that the password is in no buffer the job cannot wipe.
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

void Log(const std::string& text) { GlobalLogFromAnyThread(QString::fromStdString("CLOUD: " + text)); }

// The session id of a login answer ({"success": true, "session_id": "..."}); empty when there is
// none; `refused` set when the answer says "success": false.
std::string SessionIdOf(const std::string& body, bool* refused) {
  Json::CharReaderBuilder builder;
  std::istringstream in(body);
  Json::Value answer;
  std::string errors;
  *refused = false;
  if (!Json::parseFromStream(builder, in, &answer, &errors) || !answer.isObject()) return {};
  if (answer["success"].isBool() && !answer["success"].asBool()) {
    *refused = true;
    return {};
  }
  return answer["session_id"].isString() ? answer["session_id"].asString() : std::string();
}

bool IsRefusal(long status) { return status == 401 || status == 403; }
bool IsSuccess(long status) { return status >= 200 && status < 300; }

}  // namespace

ClientEvent Client::BaseEvent(const Job& job) {
  ClientEvent event;
  event.jobId = job.id;
  event.action = job.action;
  event.kind = EventEnd;
  event.userData = job.userData;
  event.client = this;
  return event;
}

bool Client::Begin(Running& running) {
  Job& job = *running.job;
  std::string server, session, body;
  TransferOptions options;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    server = job.action == ActionOpenSession ? job.server : server_;
    session = sessionId_;
    options.caFile = caFile_;
    options.connectSeconds = connectTimeout_;
    options.totalSeconds = job.action == ActionGetAssetFile ? 0 : totalTimeout_;
    if (job.action == ActionGetAssetFile) {
      running.target = assets_.PathOf(job.pool, job.name);
      if (!running.target.empty()) running.temporary = assets_.MakeTemporary(job.pool);
    }
  }
  if (!IsHttpsAddress(server)) {
    // Never in clear: neither the password nor a session id goes to such an address.
    Log("refused to contact a server address that is not https://; nothing was sent");
    return false;
  }
  if (!server.empty() && server.back() != '/') server += '/';
  std::string call;
  switch (job.action) {
    case ActionOpenSession:
      call = "login";
      body = "{\"username\":" + JsonText(job.user) + ",\"password\":" + JsonText(job.password) + "}";
      std::fill(job.password.begin(), job.password.end(), '\0');
      break;
    case ActionGetAssetList:
    case ActionGetAssetFile:
      if (session.empty()) {
        Log("no session; the asset request was not sent");
        return false;
      }
      if (job.action == ActionGetAssetList) {
        call = "asset/list";
        body = "{\"session_id\":" + JsonText(session) + ",\"pool\":" + JsonText(job.pool) + "}";
        break;
      }
      if (running.target.empty() || running.temporary.empty()) {
        Log("an asset whose name is not a plain file name, or no asset cache: not downloaded");
        return false;
      }
      call = "asset/file";
      body = "{\"session_id\":" + JsonText(session) + ",\"pool\":" + JsonText(job.pool) +
             ",\"name\":" + JsonText(job.name) + "}";
      break;
    default:
      return false;
  }
  std::fill(session.begin(), session.end(), '\0');
  running.transfer = std::make_unique<Transfer>(server + call, std::move(body), options, running.temporary);
  return running.transfer->Ready();
}

void Client::Finish(Running& running, int code) {
  Job& job = *running.job;
  if (code != kNotSent && code != CURLE_OK && !(running.transfer && running.transfer->WriteFailed())) {
    Log(std::string("the request failed: ") + curl_easy_strerror(CURLcode(code)));
  }
  switch (job.action) {
    case ActionOpenSession: {
      ClientEvent event = BaseEvent(job);
      FinishLogin(job, running.transfer.get(), code, event);
      End(job, event, [&event](ClientDelegate& delegate) { delegate.openSessionEvent(event); });
      break;
    }
    case ActionGetAssetList: {
      ClientAssetListEvent event;
      static_cast<ClientEvent&>(event) = BaseEvent(job);
      FinishList(job, running.transfer.get(), code, event);
      End(job, event, [&event](ClientDelegate& delegate) { delegate.getAssetListEvent(event); });
      break;
    }
    case ActionGetAssetFile: {
      ClientAssetFileEvent event;
      static_cast<ClientEvent&>(event) = BaseEvent(job);
      FinishFile(running, code, event);
      End(job, event, [&event](ClientDelegate& delegate) { delegate.getAssetFileEvent(event); });
      break;
    }
    default:
      break;
  }
}

void Client::FinishLogin(Job& job, const Transfer* transfer, int code, ClientEvent& event) {
  if (code != CURLE_OK || !transfer) {
    event.resultCode = ResultUnreachable;
    return;
  }
  const long status = transfer->Status();
  if (IsRefusal(status)) {
    event.resultCode = ResultUnauthorized;
    return;
  }
  if (!IsSuccess(status)) {
    event.resultCode = int(status);
    return;
  }
  bool refused = false;
  const std::string session = SessionIdOf(transfer->Answer(), &refused);
  if (session.empty()) {
    event.resultCode = refused ? ResultUnauthorized : ResultFailed;
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  sessionId_ = session;
  user_ = job.user;
  if (!cacheRoot_.empty()) {
    cacheFolder_ = cacheRoot_ + "/" + user_;
    std::error_code error;
    fs::create_directories(cacheFolder_, error);
  }
  event.success = true;
  event.resultCode = ResultOk;
}

void Client::FinishList(Job& job, const Transfer* transfer, int code, ClientAssetListEvent& event) {
  event.pool = job.pool;
  std::vector<AssetFile> listed;
  if (code != CURLE_OK || !transfer) {
    event.resultCode = ResultUnreachable;
  } else if (IsRefusal(transfer->Status())) {
    event.resultCode = ResultUnauthorized;
  } else if (!IsSuccess(transfer->Status()) || !ParseAssetListAnswer(transfer->Answer(), &listed)) {
    event.resultCode = ResultFailed;
    Log("the asset list answer was not usable");
  } else {
    event.success = true;
    event.resultCode = ResultOk;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (event.success) assets_.SetList(job.pool, std::move(listed));
  event.assets = assets_.List(job.pool);
}

void Client::FinishFile(Running& running, int code, ClientAssetFileEvent& event) {
  Job& job = *running.job;
  event.pool = job.pool;
  event.name = job.name;
  event.localPath = running.target;
  Transfer* transfer = running.transfer.get();
  const bool written = transfer && transfer->CloseFile();
  if (code != CURLE_OK || !transfer) {
    event.resultCode = transfer && transfer->WriteFailed() ? ResultCannotStore : ResultUnreachable;
  } else if (IsRefusal(transfer->Status())) {
    event.resultCode = ResultUnauthorized;
  } else if (transfer->Status() != 200) {
    event.resultCode = ResultFailed;
  } else if (!written) {
    event.resultCode = ResultCannotStore;
  } else {
    std::error_code error;
    fs::rename(running.temporary, running.target, error);
    if (error) {
      event.resultCode = ResultCannotStore;
      Log("a downloaded asset could not be moved into the asset cache");
    } else {
      running.temporary.clear();
      event.success = true;
      event.resultCode = ResultOk;
    }
  }
  if (!running.temporary.empty()) {
    std::error_code error;
    fs::remove(running.temporary, error);
    running.temporary.clear();
  }
  if (!event.success) return;
  std::error_code error;
  AssetFile stored;
  stored.name = job.name;
  stored.size = std::int64_t(fs::file_size(running.target, error));
  std::lock_guard<std::mutex> lock(mutex_);
  // The server's date of the file; without one, the date its list gave.
  const std::int64_t served = transfer->FileTime();
  const auto listed = assets_.Listed(job.pool, job.name);
  stored.date = served >= 0 ? served : (listed ? listed->date : 0);
  assets_.Record(job.pool, stored);
}

void Client::Progress(Running& running) {
  if (running.job->action != ActionGetAssetFile || !running.transfer) return;
  const double received = running.transfer->BytesReceived();
  const auto now = Running::Clock::now();
  // As often as data arrives, but not more than twenty times a second: each event becomes a
  // queued Qt signal.
  if (received == running.reportedBytes || now - running.lastReport < std::chrono::milliseconds(50)) return;
  const double seconds = std::chrono::duration<double>(now - running.sampleTime).count();
  if (seconds >= 1.0) {
    running.rate = (received - running.sampleBytes) / seconds;
    running.sampleTime = now;
    running.sampleBytes = received;
  }
  running.reportedBytes = received;
  running.lastReport = now;
  ClientAssetFileEvent event;
  static_cast<ClientEvent&>(event) = BaseEvent(*running.job);
  event.kind = EventProgress;
  event.bytesExpected = running.transfer->BytesExpected();
  event.bytesTransferred = received;
  event.rate = running.rate;
  event.pool = running.job->pool;
  event.name = running.job->name;
  event.localPath = running.target;
  Dispatch([&event](ClientDelegate& delegate) { delegate.getAssetFileProgressEvent(event); });
}

}  // namespace zqp
