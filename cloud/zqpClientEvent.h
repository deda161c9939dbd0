#pragma once
// The records the cloud client hands to its delegates: ClientEvent, the events derived from it and
// AssetFile, one asset of a pool.  All are plain values; the browser copies them into queued Qt
// signals, so they must stay copyable and own everything they carry.

#include <cstdint>
#include <string>
#include <vector>

namespace zqp {

class Client;

// The action of a job, as ClientEvent::action reports it.
enum ClientAction : std::int32_t {
  ActionNone = 0,
  ActionOpenSession = 1,
  ActionGetAssetList = 18,
  ActionGetAssetFile = 19,
};

// ClientEvent::kind: a job's last event, or one of the progress events before it.
enum ClientEventKind : std::int32_t { EventProgress = 0, EventEnd = 1 };

// ClientEvent::resultCode.  The login also reports a server error by its HTTP status.
enum ClientResult : std::int32_t {
  ResultOk = 0,
  ResultUnreachable = 1,  // no request could be made, the server or its certificate failed
  ResultUnauthorized = 2, // the login (or the session) was refused
  ResultFailed = 3,       // any other failure; the default
  ResultCannotStore = 5,  // a downloaded file could not be moved into place
};

struct ClientEvent {
  std::int64_t jobId = 0;
  std::int32_t action = ActionNone;
  std::int32_t kind = EventProgress;
  // Progress events only: bytes expected and transferred so far, and bytes per second, sampled
  // again once at least a whole second has passed since the last sample.
  double bytesExpected = 0;
  double bytesTransferred = 0;
  double rate = 0;
  bool success = false;  // never set in a progress event
  std::int32_t resultCode = ResultFailed;
  void* userData = nullptr;  // as given with the request
  Client* client = nullptr;
};

// One asset of a pool as the server lists it: its name, its size in bytes and its last change
// (seconds since 1970, UTC).
struct AssetFile {
  std::string name;
  std::int64_t size = 0;
  std::int64_t date = 0;
};

// The end of a getAssetList job: the pool and its list as the client now holds it (the earlier
// list when the request failed).
struct ClientAssetListEvent : ClientEvent {
  std::string pool;
  std::vector<AssetFile> assets;
};

// Progress and end of a getAssetFile job: the pool, the asset and the cache file it goes to.
struct ClientAssetFileEvent : ClientEvent {
  std::string pool;
  std::string name;
  std::string localPath;
};

// The project, chat and sharing jobs are not offered by this client; their events keep their
// places in the delegate interface.
struct ClientProjectListEvent : ClientEvent {};
struct ClientProjectFileEvent : ClientEvent {};
struct ClientChatGetEvent : ClientEvent {};
struct ClientAddProjectFileShareEvent : ClientEvent {};

}  // namespace zqp
