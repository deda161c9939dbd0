// The browser's background cloud handler against the test's HTTPS asset service: the lists it
// asks for after a login, the unpack of a downloaded STL collection on its own queue followed by a
// fresh STL list, what a failed download, a guide file, an unsafe name or a failed unpack do, and
// the drain of a running unpack when the handler goes.

#include "../../../cloud/tests/AssetServer.h"
#include "../../../cloud/tests/ClientRecorder.h"
#include "ZQPBackgroundServiceHandler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using vltest::cloud::AssetServer;
using vltest::cloud::ClientRecorder;
using vltest::cloud::RunJob;

// Records the unpacks it is asked for; copies the archive into the target as "archive.bin".
struct FakeUnpacker {
  std::mutex mutex;
  std::vector<std::pair<QString, QString>> calls;
  bool result = true;
  std::atomic<int> delayMs{0};
  ZQPBackgroundServiceHandler::Unpacker Function() {
    return [this](const QString& archive, const QString& target) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
      QFile::copy(archive, target + "/archive.bin");
      std::lock_guard<std::mutex> lock(mutex);
      calls.emplace_back(archive, target);
      return result;
    };
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls.size();
  }
};

struct HandlerRig {
  AssetServer server;
  QTemporaryDir data, cache;
  ClientRecorder recorder;
  zqp::Client client;
  QString Folder() const { return data.path() + "/"; }
  bool LogIn() {
    client.setCAFile(server.CaFile());
    client.setAssetCacheRootPath(cache.path().toStdString());
    client.addDelegate(&recorder);
    const auto login = RunJob(
        client, recorder, client.openSession(AssetServer::kUser, AssetServer::kPassword, server.Address(), nullptr),
        "openSession");
    return login && login->base.success;
  }
  // The list events of `pool` so far.
  std::vector<ClientRecorder::Entry> Lists(const std::string& pool) {
    std::vector<ClientRecorder::Entry> lists;
    for (auto& entry : recorder.Entries()) {
      if (entry.callback == "list" && entry.list.pool == pool) lists.push_back(entry);
    }
    return lists;
  }
};

bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(ZqpBackgroundHandlerThreads, ALoginAsksForTheStlListAndThenTheGuideFiles) {
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    HandlerRig setup;
    ASSERT_TRUE(setup.server.Started());
    ZQPBackgroundServiceHandler handler(&setup.client, setup.Folder());
    setup.client.setCAFile(setup.server.CaFile());
    setup.client.addDelegate(&setup.recorder);
    ASSERT_TRUE(RunJob(setup.client, setup.recorder,
                       setup.client.openSession(AssetServer::kUser, accepted ? AssetServer::kPassword : "wrong",
                                                setup.server.Address(), nullptr),
                       "openSession"));
    if (accepted) {
      ASSERT_TRUE(WaitFor([&] { return setup.Lists("stl").size() == 1 && setup.Lists("guidefiles").size() == 1; }));
      EXPECT_LT(setup.Lists("stl")[0].base.jobId, setup.Lists("guidefiles")[0].base.jobId);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_EQ(setup.server.Requests(), QStringList{"login "});
    }
    setup.client.removeDelegate(&setup.recorder);
  }
}

TEST(ZqpBackgroundHandlerThreads, AnStlDownloadIsUnpackedOnTheQueueThenTheListIsAskedFor) {
  HandlerRig setup;
  ASSERT_TRUE(setup.server.Started());
  const QByteArray archive = "PK-not-really-a-zip";
  setup.server.AddAsset("stl", "Alpha", archive);
  setup.server.AddAsset("stl", "Broken", "x");
  setup.server.FailDownload("stl", "Broken", 500);
  setup.server.AddAsset("guidefiles", "Guide", "guide");
  ASSERT_TRUE(setup.LogIn());
  FakeUnpacker unpacker;
  auto handler = std::make_unique<ZQPBackgroundServiceHandler>(&setup.client, setup.Folder(), unpacker.Function());

  // A good STL collection: into stldb/Alpha (the library folder is made), then one STL list.
  ASSERT_TRUE(RunJob(setup.client, setup.recorder, setup.client.getAssetFile("stl", "Alpha", nullptr), "file"));
  ASSERT_TRUE(WaitFor([&] { return setup.Lists("stl").size() == 1; }));
  ASSERT_EQ(unpacker.Count(), 1u);
  const QString target = QDir(setup.Folder() + "stldb/Alpha").absolutePath();
  EXPECT_EQ(unpacker.calls[0].second, target);
  EXPECT_EQ(unpacker.calls[0].first.toStdString(), setup.client.assetFilePath("stl", "Alpha"));
  QFile copied(target + "/archive.bin");
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_EQ(copied.readAll(), archive);
  EXPECT_TRUE(setup.client.isAssetFileDownloaded("stl", "Alpha"));

  // A failed STL download: no unpack, the list at once.
  ASSERT_TRUE(RunJob(setup.client, setup.recorder, setup.client.getAssetFile("stl", "Broken", nullptr), "file"));
  ASSERT_TRUE(WaitFor([&] { return setup.Lists("stl").size() == 2; }));
  EXPECT_EQ(unpacker.Count(), 1u);

  // Guide files are neither unpacked nor followed by a list.
  ASSERT_TRUE(RunJob(setup.client, setup.recorder, setup.client.getAssetFile("guidefiles", "Guide", nullptr), "file"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(unpacker.Count(), 1u);
  EXPECT_EQ(setup.Lists("stl").size(), 2u);
  EXPECT_TRUE(setup.Lists("guidefiles").empty());

  // A failed unpack: the collection no longer counts as downloaded.
  unpacker.result = false;
  ASSERT_TRUE(RunJob(setup.client, setup.recorder, setup.client.getAssetFile("stl", "Alpha", nullptr), "file"));
  ASSERT_TRUE(WaitFor([&] { return setup.Lists("stl").size() == 3; }));
  EXPECT_EQ(unpacker.Count(), 2u);
  EXPECT_FALSE(setup.client.isAssetFileDownloaded("stl", "Alpha"));

  // The handler goes while an unpack runs: the unpack and its list request still happen.
  unpacker.result = true;
  unpacker.delayMs = 300;
  ASSERT_TRUE(RunJob(setup.client, setup.recorder, setup.client.getAssetFile("stl", "Alpha", nullptr), "file"));
  handler.reset();
  EXPECT_EQ(unpacker.Count(), 3u);
  ASSERT_TRUE(WaitFor([&] { return setup.Lists("stl").size() == 4; }));
  setup.client.removeDelegate(&setup.recorder);
}

TEST(ZqpBackgroundHandlerThreads, AnAssetNameThatIsNotOneFolderIsNotUnpacked) {
  QTemporaryDir data;
  FakeUnpacker unpacker;
  QFile archive(data.path() + "/archive.zip");
  ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
  archive.write("zip");
  archive.close();
  {
    ZQPBackgroundServiceHandler handler(nullptr, data.path() + "/", unpacker.Function());
    for (const char* name : {"", ".", "..", "../up", "a/b", "a\\b"}) {
      zqp::ClientAssetFileEvent event;
      event.success = true;
      event.pool = zqp::Client::POOL_STL;
      event.name = name;
      event.localPath = archive.fileName().toStdString();
      handler.getAssetFileEvent(event);
    }
  }
  EXPECT_EQ(unpacker.Count(), 0u);
  // Only the library folder itself was made.
  EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"archive.zip", "stldb"}));
  EXPECT_TRUE(QDir(data.path() + "/stldb").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
