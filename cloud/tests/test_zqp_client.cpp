// The cloud client against the test's HTTPS asset service: the login's result codes, the refusal
// of untrusted, mismatched and plain-HTTP servers (nothing sent, nothing written), the asset list
// and downloads compared with the served files, the cache's notion of "downloaded", and unsafe
// asset names.

#include "AssetServer.h"
#include "ClientRecorder.h"
#include "TSimpleLogger.h"
#include "TestSupport.h"
#include "TinyHttpServer.h"
#include "zqpClient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>

namespace {

using vltest::cloud::AssetServer;
using vltest::cloud::ClientRecorder;
using vltest::cloud::RunJob;

QByteArray Pattern(int size, char seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) bytes[i] = char(seed + (i * 131) % 251);
  return bytes;
}

QByteArray ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below `folder`, the asset indexes left out.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.endsWith(".json")) files << path;
  }
  return files;
}

// A client that trusts the server's certificate, with its asset cache in `cache`, logged in.
bool LogIn(zqp::Client& client, ClientRecorder& recorder, const AssetServer& server, const QString& cache) {
  client.setCAFile(server.CaFile());
  client.setAssetCacheRootPath(cache.toStdString());
  const auto login = RunJob(client, recorder,
                            client.openSession(AssetServer::kUser, AssetServer::kPassword, server.Address(), nullptr),
                            "openSession");
  return login && login->base.success;
}

TEST(ZqpClientLogin, ResultCodesFollowTheServersAnswer) {
  AssetServer server;
  ASSERT_TRUE(server.Started());
  const struct {
    const char* name;
    const char* user;
    const char* password;
    bool closedPort;
    bool success;
    int code;
  } cases[] = {{"accepted", AssetServer::kUser, AssetServer::kPassword, false, true, 0},
               {"wrong password", AssetServer::kUser, "pa\"ss\\word", false, false, 2},
               {"forbidden", "status-403", "", false, false, 2},
               {"server error", "status-500", "", false, false, 500},
               {"no session id", "no-session", "", false, false, 3},
               {"closed port", AssetServer::kUser, AssetServer::kPassword, true, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string address = c.closedPort
                                    ? "https://127.0.0.1:" + std::to_string(vltest::cloud::ClosedPort()) + "/api/"
                                    : server.Address();
    ClientRecorder recorder;
    zqp::Client client;
    client.setCAFile(server.CaFile());
    client.addDelegate(&recorder);
    int seen = 0;
    const std::int64_t job = client.openSession(c.user, c.password, address, &seen);
    EXPECT_FALSE(client.startAction(job + 100, {}, 0));
    std::vector<std::string> order;
    std::mutex orderLock;
    ASSERT_TRUE(client.startAction(
        job,
        [&](const zqp::ClientEvent& event) {
          std::lock_guard<std::mutex> lock(orderLock);
          order.push_back(event.jobId == job ? "completion" : "other");
        },
        0));
    const auto end = recorder.Wait("event", job);
    ASSERT_TRUE(end);
    const auto login = recorder.Wait("openSession", job);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->base.success, c.success);
    EXPECT_EQ(login->base.resultCode, c.code);
    EXPECT_EQ(login->base.client, &client);
    EXPECT_EQ(login->base.userData, &seen);
    EXPECT_EQ(login->base.kind, zqp::EventEnd);
    EXPECT_EQ(login->base.action, zqp::ActionOpenSession);
    EXPECT_EQ(order, std::vector<std::string>{"completion"});
    // The job's own callback, then the completion, then `event`.
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].callback, "openSession");
    EXPECT_EQ(entries[1].callback, "event");
    EXPECT_EQ(client.isSessionOpen(), c.success);
    EXPECT_EQ(client.serverAddress(), address);
    EXPECT_EQ(client.terminateSession(), c.success);
    EXPECT_FALSE(client.isSessionOpen());
    client.removeDelegate(&recorder);
  }
}

TEST(ZqpClientLogin, UntrustedMismatchedOrPlainServersGetNothing) {
  vltest::App();  // the worker's log entries are written on the application's thread
  const TSimpleLogger* log = CreateGlobalLogger("cloud-test-log.txt");
  AssetServer server;
  AssetServer otherHost("assets.example.org");
  ASSERT_TRUE(server.Started() && otherHost.Started());
  server.AddAsset("stl", "Alpha", Pattern(1000, 'a'));
  vltest::cloud::TinyHttpServer plain(200, R"({"success":true,"session_id":"s"})");
  const struct {
    const char* name;
    std::string address;
    std::string caFile;
  } cases[] = {{"system CAs only", server.Address(), ""},
               {"certificate of another host", otherHost.Address(), otherHost.CaFile()},
               {"http://", plain.Address(), server.CaFile()},
               {"HTTP:// in capitals", "HTTP" + plain.Address().substr(4), server.CaFile()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir cache;
    ClientRecorder recorder;
    zqp::Client client;
    client.addDelegate(&recorder);
    client.setCAFile(c.caFile);
    client.setAssetCacheRootPath(cache.path().toStdString());
    const auto login =
        RunJob(client, recorder, client.openSession(AssetServer::kUser, AssetServer::kPassword, c.address, nullptr),
               "openSession");
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->base.success);
    EXPECT_EQ(login->base.resultCode, 1);
    EXPECT_FALSE(client.isSessionOpen());
    // Without a session the asset calls are not made either.
    const auto list = RunJob(client, recorder, client.getAssetList("stl", nullptr), "list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->base.resultCode, 1);
    const auto file = RunJob(client, recorder, client.getAssetFile("stl", "Alpha", nullptr), "file");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->base.resultCode, 1);
    EXPECT_TRUE(FilesBelow(cache.path()).isEmpty()) << FilesBelow(cache.path()).join(", ").toStdString();
    client.removeDelegate(&recorder);
  }
  // Not one byte went to the plain server: the password never left in clear.
  EXPECT_TRUE(plain.Requests().empty());
  // The refusal is logged; the password is not.
  ASSERT_TRUE(vltest::ProcessUntil([&] {
    QFile file(log->Path());
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("not https://");
  }));
  QFile file(log->Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("CLOUD: the request failed"));  // the certificate failures
  EXPECT_FALSE(text.contains(AssetServer::kPassword));
  EXPECT_TRUE(server.Requests().isEmpty()) << server.Requests().join(", ").toStdString();
}

TEST(ZqpClientAssets, DownloadsMatchTheServedFilesAndFollowTheirDateAndSize) {
  AssetServer server;
  ASSERT_TRUE(server.Started());
  const QByteArray alpha = Pattern(3 * 1024 * 1024 + 17, 'a');
  const QByteArray beta = Pattern(10, 'b');
  server.AddAsset("stl", "Alpha", alpha, 1700000000);
  server.AddAsset("stl", "Beta Implants", beta, 1700000100);
  server.AddAsset("guidefiles", "Guide", Pattern(5, 'g'));
  QTemporaryDir cache;
  {
    ClientRecorder recorder;
    zqp::Client client;
    client.addDelegate(&recorder);
    ASSERT_TRUE(LogIn(client, recorder, server, cache.path()));
    EXPECT_FALSE(client.isAssetFileDownloaded("stl", "Alpha"));

    const auto list = RunJob(client, recorder, client.getAssetList("stl", nullptr), "list");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->base.success);
    EXPECT_EQ(list->base.action, zqp::ActionGetAssetList);
    EXPECT_EQ(list->list.pool, "stl");
    ASSERT_EQ(list->list.assets.size(), 2u);
    EXPECT_EQ(list->list.assets[0].name, "Alpha");
    EXPECT_EQ(list->list.assets[0].size, alpha.size());
    EXPECT_EQ(list->list.assets[0].date, 1700000000);
    EXPECT_EQ(list->list.assets[1].name, "Beta Implants");
    EXPECT_EQ(client.getLoadedAssetList("stl").size(), 2u);
    EXPECT_TRUE(client.getLoadedAssetList("guidefiles").empty());

    for (const char* name : {"Alpha", "Beta Implants"}) {
      SCOPED_TRACE(name);
      const auto file = RunJob(client, recorder, client.getAssetFile("stl", name, nullptr), "file");
      ASSERT_TRUE(file);
      EXPECT_TRUE(file->base.success);
      EXPECT_EQ(file->base.resultCode, 0);
      EXPECT_EQ(file->file.name, name);
      EXPECT_EQ(file->file.localPath, cache.path().toStdString() + "/stl/" + name);
      EXPECT_EQ(ReadAll(file->file.localPath), std::string(name) == "Alpha" ? alpha : beta);
      EXPECT_TRUE(client.isAssetFileDownloaded("stl", name));
    }
    // The large download reported its progress, never beyond its size, and no success.
    int progress = 0;
    for (const auto& entry : recorder.Entries()) {
      if (entry.callback != "progress" || entry.file.name != "Alpha") continue;
      ++progress;
      EXPECT_EQ(entry.base.kind, zqp::EventProgress);
      EXPECT_FALSE(entry.base.success);
      EXPECT_LE(entry.base.bytesTransferred, alpha.size());
      EXPECT_GE(entry.base.rate, 0);
    }
    EXPECT_GT(progress, 0);
    // Nothing is left half-written beside the cache.
    EXPECT_TRUE(QDir(cache.path() + "/.partial").entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A new date on the server: the copy is old until downloaded again.
    server.SetDate("stl", "Alpha", 1700005000);
    ASSERT_TRUE(RunJob(client, recorder, client.getAssetList("stl", nullptr), "list"));
    EXPECT_FALSE(client.isAssetFileDownloaded("stl", "Alpha"));
    EXPECT_TRUE(client.isAssetFileDownloaded("stl", "Beta Implants"));
    ASSERT_TRUE(RunJob(client, recorder, client.getAssetFile("stl", "Alpha", nullptr), "file")->base.success);
    EXPECT_TRUE(client.isAssetFileDownloaded("stl", "Alpha"));
    // Another size with the same date: old as well.
    server.AddAsset("stl", "Beta Implants", beta + "more", 1700000100);
    ASSERT_TRUE(RunJob(client, recorder, client.getAssetList("stl", nullptr), "list"));
    EXPECT_FALSE(client.isAssetFileDownloaded("stl", "Beta Implants"));
    client.removeDelegate(&recorder);
  }
  // A new client on the same cache knows the lists and the downloads without the server; a
  // downloaded file that is gone counts as missing.
  zqp::Client again;
  again.setAssetCacheRootPath(cache.path().toStdString());
  EXPECT_EQ(again.getLoadedAssetList("stl").size(), 2u);
  EXPECT_TRUE(again.isAssetFileDownloaded("stl", "Alpha"));
  EXPECT_FALSE(again.isAssetFileDownloaded("stl", "Beta Implants"));
  QFile::remove(cache.path() + "/stl/Alpha");
  EXPECT_FALSE(again.isAssetFileDownloaded("stl", "Alpha"));
}

TEST(ZqpClientAssets, UnsafeNamesAndFailedDownloadsWriteNothing) {
  AssetServer server;
  ASSERT_TRUE(server.Started());
  server.AddAsset("stl", "Alpha", Pattern(100, 'a'));
  server.AddAsset("stl", "Broken", Pattern(100, 'b'));
  server.FailDownload("stl", "Broken", 500);
  server.AddListedNames("stl", {"../evil", "a/b", "a\\b", ".", ".."});
  QTemporaryDir cache;
  ClientRecorder recorder;
  zqp::Client client;
  client.addDelegate(&recorder);
  ASSERT_TRUE(LogIn(client, recorder, server, cache.path()));
  const auto list = RunJob(client, recorder, client.getAssetList("stl", nullptr), "list");
  ASSERT_TRUE(list && list->base.success);
  // Names that are not one plain file name never reach the list.
  std::vector<std::string> names;
  for (const auto& asset : client.getLoadedAssetList("stl")) names.push_back(asset.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Broken"}));

  const struct {
    const char* pool;
    const char* name;
    int code;
  } cases[] = {{"stl", "../evil", 1}, {"stl", "a/b", 1}, {"stl", "..", 1},   {"stl", "", 1},
               {"../x", "Alpha", 1},  {"stl", "Broken", 3}, {"stl", "Missing", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pool) + " " + c.name);
    const auto file = RunJob(client, recorder, client.getAssetFile(c.pool, c.name, nullptr), "file");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->base.success);
    EXPECT_EQ(file->base.resultCode, c.code);
    EXPECT_FALSE(client.isAssetFileDownloaded(c.pool, c.name));
  }
  EXPECT_TRUE(FilesBelow(cache.path()).isEmpty()) << FilesBelow(cache.path()).join(", ").toStdString();
  EXPECT_TRUE(FilesBelow(QFileInfo(cache.path()).path() + "/evil").isEmpty());
  // A good download after the failures still lands.
  EXPECT_TRUE(RunJob(client, recorder, client.getAssetFile("stl", "Alpha", nullptr), "file")->base.success);
  client.removeDelegate(&recorder);
}

// A delegate that counts its calls and holds each one a moment, so that a removal from another
// thread meets a running call.
class SlowDelegate : public zqp::ClientDelegate {
 public:
  void getAssetFileProgressEvent(const zqp::ClientAssetFileEvent&) override { Call(); }
  void getAssetFileEvent(const zqp::ClientAssetFileEvent&) override { Call(); }
  void event(const zqp::ClientEvent&) override { Call(); }
  std::atomic<int> calls{0};
  std::atomic<bool> inside{false};
  std::atomic<bool> removed{false};
  std::atomic<bool> calledAfterRemoval{false};

 private:
  void Call() {
    if (removed) calledAfterRemoval = true;
    inside = true;
    ++calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    inside = false;
  }
};

// Removes itself from inside its first callback.
class SelfRemovingDelegate : public zqp::ClientDelegate {
 public:
  explicit SelfRemovingDelegate(zqp::Client& client) : client_(client) {}
  void getAssetFileEvent(const zqp::ClientAssetFileEvent&) override {
    ++calls;
    client_.removeDelegate(this);
  }
  void event(const zqp::ClientEvent&) override { ++calls; }
  std::atomic<int> calls{0};

 private:
  zqp::Client& client_;
};

TEST(ZqpClientThreads, ARemovedDelegateIsNeverCalledAgain) {
  AssetServer server;
  ASSERT_TRUE(server.Started());
  server.AddAsset("stl", "Alpha", Pattern(4 * 1024 * 1024, 'a'));
  QTemporaryDir cache;
  ClientRecorder recorder;
  zqp::Client client;
  client.addDelegate(&recorder);
  ASSERT_TRUE(LogIn(client, recorder, server, cache.path()));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto slow = std::make_unique<SlowDelegate>();
    SelfRemovingDelegate self(client);
    client.addDelegate(slow.get());
    client.addDelegate(slow.get());  // one registration
    client.addDelegate(&self);
    recorder.Clear();
    const std::int64_t job = client.getAssetFile("stl", "Alpha", nullptr);
    ASSERT_TRUE(client.startAction(job, {}, 0));
    // Remove while the progress calls run (or right at the end of the job).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (slow->calls < 1 + round && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    client.removeDelegate(slow.get());
    slow->removed = true;
    EXPECT_FALSE(slow->inside);
    ASSERT_TRUE(recorder.Wait("event", job));
    EXPECT_FALSE(slow->calledAfterRemoval);
    slow.reset();  // destroyed right after its removal, as the browser does
    // The self-removing delegate got its file event and not the `event` after it.
    EXPECT_EQ(self.calls, 1);
  }
  client.removeDelegate(&recorder);
}

}  // namespace
