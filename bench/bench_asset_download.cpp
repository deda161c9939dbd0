// The download and unpack of an STL collection (a 200 MB ZIP) from the asset service on loopback
// (Python's http.server over ssl, as in the cloud tests) through the browser's road: the cloud
// client's download into its asset cache, the background handler's unpack with the archiver on
// its queue, up to the STL list that follows the unpack; against Python's urllib fetching the
// same file over the same TLS connection kind plus a bare `7za x`, in the same run.  Counter
// `ratio` is ours / reference of the median times (aim: at most 1.2).
#include "../cloud/tests/AssetServer.h"
#include "../cloud/tests/ClientRecorder.h"
#include "DatabaseBackup.h"
#include "SevenZip.h"
#include "ZQPBackgroundServiceHandler.h"

#include "BenchBrowser.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

const int kMegabytes = benchtiming::Sized(200, 2);
constexpr int kFiles = 10;

// The reference's fetch: the login and the file, as the client does them.
const char* const kFetch = R"(
import json, shutil, ssl, sys, urllib.request
ca, server, user, password, target = sys.argv[1:6]
context = ssl.create_default_context(cafile=ca)
def post(call, body):
    request = urllib.request.Request(server + call, data=json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"})
    return urllib.request.urlopen(request, context=context)
with post("login", {"username": user, "password": password}) as answer:
    session = json.load(answer)["session_id"]
with post("asset/file", {"session_id": session, "pool": "stl", "name": "Alpha"}) as answer, open(target, "wb") as out:
    shutil.copyfileobj(answer, out, 1 << 20)
)";

// The ZIP of a collection folder "Alpha" with kFiles stored files of kMegabytes in all.
const char* const kMakeZip = R"(
import os, sys, zipfile
path, megabytes, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as archive:
    for i in range(files):
        archive.writestr("implants/part%02d.stl" % i, os.urandom(megabytes * 1024 * 1024 // files))
)";

qint64 BytesBelow(const QString& folder) {
  qint64 bytes = 0;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) bytes += QFileInfo(it.next()).size();
  return bytes;
}

struct Fixture {
  Fixture() {
    if (!dir.isValid()) std::abort();
    app = benchbrowser::MakeApp(dir, "bench_asset_download");
    archiver = FindArchiver(QCoreApplication::applicationDirPath());
    server = std::make_unique<vltest::cloud::AssetServer>();
    if (archiver.isEmpty() || !server->Started()) std::abort();
    QDir(server->Root()).mkpath("stl");
    QProcess make;
    make.start("/usr/bin/python3", {"-c", kMakeZip, server->Root() + "/stl/Alpha", QString::number(kMegabytes),
                                    QString::number(kFiles)});
    if (!make.waitForFinished(300000) || make.exitCode() != 0) std::abort();
  }
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  QTemporaryDir dir;
  std::unique_ptr<QApplication> app;
  QString archiver;
  std::unique_ptr<vltest::cloud::AssetServer> server;
};

void BM_AssetDownloadAndUnpack(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  const QString data = f.dir.filePath("data") + "/";
  const qint64 payload = qint64(kMegabytes) * 1024 * 1024 / kFiles * kFiles;
  vltest::cloud::ClientRecorder recorder;
  zqp::Client client;
  client.addDelegate(&recorder);
  client.setCAFile(f.server->CaFile());
  client.setAssetCacheRootPath(f.dir.filePath("asset_cache").toStdString());
  const auto login = vltest::cloud::RunJob(
      client, recorder,
      client.openSession(vltest::cloud::AssetServer::kUser, vltest::cloud::AssetServer::kPassword,
                         f.server->Address(), nullptr),
      "openSession");
  if (!login || !login->base.success) {
    state.SkipWithError("no login");
    return;
  }
  const QString archiver = f.archiver;
  ZQPBackgroundServiceHandler handler(&client, data, [archiver](const QString& archive, const QString& target) {
    QString why;
    return vl::sevenzip::Extract(archiver, archive, target, &why);
  });
  const QString referenceFile = f.dir.filePath("reference.zip");
  const QString referenceFolder = f.dir.filePath("reference");
  std::vector<double> ours, reference, oursDownload, referenceFetch;
  benchtiming::RunAlternating(
      state,
      [&] {
        QDir(data + "stldb").removeRecursively();
        recorder.Clear();
        const auto t0 = Clock::now();
        const std::int64_t job = client.getAssetFile(zqp::Client::POOL_STL, "Alpha", nullptr);
        client.startAction(job, {}, 0);
        const auto file = recorder.Wait("file", job);
        oursDownload.push_back(Seconds(t0, Clock::now()));
        const auto list = recorder.Wait("list");  // the handler asks for it after the unpack
        const double seconds = Seconds(t0, Clock::now());
        if (!file || !file->base.success || !list || BytesBelow(data + "stldb/Alpha") != payload) {
          state.SkipWithError("the collection was not downloaded and unpacked");
        }
        return seconds;
      },
      [&] {
        QDir(referenceFolder).removeRecursively();
        QFile::remove(referenceFile);
        const auto t0 = Clock::now();
        QProcess fetch;
        fetch.start("/usr/bin/python3", {"-c", kFetch, QString::fromStdString(f.server->CaFile()),
                                         QString::fromStdString(f.server->Address()), vltest::cloud::AssetServer::kUser,
                                         vltest::cloud::AssetServer::kPassword, referenceFile});
        fetch.waitForFinished(600000);
        referenceFetch.push_back(Seconds(t0, Clock::now()));
        QProcess unpack;
        unpack.setProcessChannelMode(QProcess::MergedChannels);
        unpack.setStandardOutputFile(QProcess::nullDevice());
        unpack.start(archiver, {"x", "-y", "-o" + referenceFolder, referenceFile});
        unpack.waitForFinished(600000);
        const double seconds = Seconds(t0, Clock::now());
        if (fetch.exitCode() != 0 || unpack.exitCode() != 0 || BytesBelow(referenceFolder) != payload) {
          state.SkipWithError("the reference did not fetch and unpack the collection");
        }
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["megabytes"] = kMegabytes;
  // Where the time goes: the transfer alone on each side.
  state.counters["ours_download_ms"] = 1000.0 * benchtiming::Median(oursDownload);
  state.counters["reference_fetch_ms"] = 1000.0 * benchtiming::Median(referenceFetch);
  client.removeDelegate(&recorder);
}

BENCHMARK(BM_AssetDownloadAndUnpack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(4));

}  // namespace

BENCHMARK_MAIN();
