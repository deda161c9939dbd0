// The browser's login to the asset service at start, against the test's HTTPS asset service: a
// refused login, a closed port, a server error and a plain http:// address each give one error
// box with its text, the account file becomes owner-only, and the password appears in no log.

#include "../../../cloud/tests/AssetServer.h"
#include "../../../cloud/tests/ClientRecorder.h"
#include "../../../cloud/tests/TinyHttpServer.h"
#include "CXml.h"
#include "DataFolder.h"
#include "../../tests/PrivateDatabase.h"
#include "TKelmoViewImpl.h"
#include "TSTLBaseWidget.h"
#include "TSimpleLogger.h"
#include "TVLOpenerToolbar.h"
#include "TestSupport.h"
#include "zqpClient.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>
#include <optional>

namespace {

const char* const kPassword = vltest::cloud::AssetServer::kPassword;

// Every log file of the data folder and the global log, as one text.
QByteArray AllLogs() {
  QByteArray text;
  QStringList paths;
  if (GlobalLogger()) paths << GlobalLogger()->Path();
  QDirIterator it(AppDataFolder(), {"*.log", "*.txt"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) paths << it.next();
  for (const QString& path : paths) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) text += file.readAll();
  }
  return text;
}

TEST(AssetCloudLogin, EachFailureShowsOneBoxAndThePasswordStaysOutOfTheLogs) {
  vltest::App();
  vltest::browser::PrivateDatabase database;
  const QString accountFile = AppDataFolder() + "assetcloud.ini";
  vltest::cloud::AssetServer service;
  ASSERT_TRUE(service.Started());
  vltest::cloud::TinyHttpServer plain(200, R"({"success":true,"session_id":"s"})");
  const QString closed = QString("https://127.0.0.1:%1/api/").arg(vltest::cloud::ClosedPort());
  const QString served = QString::fromStdString(service.Address());
  const struct {
    const char* name;
    QString account;  // the test service answers "status-NNN" with that status
    QString address;
    QString text;
  } cases[] = {{"refused", "vl-assets-other", served, "Login failed: Check the user name and password and try again."},
               {"closed port", "vl-assets", closed, "Server is offline, please contact support."},
               {"plain http", "vl-assets", QString::fromStdString(plain.Address()),
                "Server is offline, please contact support."},
               {"server error", "status-500", served,
                "Unknown error while trying to login, please contact support. Error code:500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      QSettings file(accountFile, QSettings::IniFormat);
      file.setValue("Cloud/Account", c.account);
      file.setValue("Cloud/Password", kPassword);
      file.setValue("Cloud/Server", c.address);
      file.setValue("Cloud/CAFile", QString::fromStdString(service.CaFile()));
    }
    QFile::setPermissions(accountFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    vltest::MessageRecorder boxes;
    zqp::Client* client = nullptr;
    {
      TKelmoViewImpl window(nullptr, 0);
      window.ConnectAssetCloud();
      client = window.zqpClient;
      ASSERT_TRUE(client);
      ASSERT_TRUE(vltest::ProcessUntil([&] { return !boxes.Messages().empty(); }, 10000));
      vltest::Settle(50);
      ASSERT_EQ(boxes.Messages().size(), 1u);
      EXPECT_EQ(boxes.Messages()[0].title, "Error");
      EXPECT_EQ(boxes.Messages()[0].text, c.text);
      EXPECT_FALSE(client->isSessionOpen());
      EXPECT_EQ(QFileInfo(accountFile).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
      EXPECT_TRUE(QFileInfo(AppDataFolder() + "remote_cache/" + c.account).isDir());
    }
    delete client;  // the window leaves its client to the process
    EXPECT_FALSE(AllLogs().contains(kPassword));
  }
  // The password never went to the plain server.
  EXPECT_TRUE(plain.Requests().empty());
  QFile::remove(accountFile);
}

TEST(AssetCloudLogin, OtherCodesAndDownloadFailuresHaveTheirTexts) {
  vltest::App();
  vltest::browser::PrivateDatabase database;
  vltest::MessageRecorder boxes;
  auto owner = std::make_unique<TKelmoViewImpl>(nullptr, 0);
  TKelmoViewImpl& window = *owner;
  zqp::ClientEvent failed;
  failed.resultCode = 7;
  window.OnOpenSessionEvent(failed);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Unknown error while trying to login, please contact support. Error code:7");
  boxes.Clear();
  zqp::ClientAssetFileEvent download;
  download.pool = "other";
  window.OnGetAssetFileEvent(download);
  EXPECT_TRUE(boxes.Messages().empty());
  download.pool = zqp::Client::POOL_STL;
  window.OnGetAssetFileEvent(download);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("There was an error while downloading a STL library"));
  // Without an account file nothing is tried and nothing is shown.
  boxes.Clear();
  QFile::remove(AppDataFolder() + "assetcloud.ini");
  window.ConnectAssetCloud();
  vltest::Settle(50);
  EXPECT_TRUE(boxes.Messages().empty());
  zqp::Client* client = window.zqpClient;
  ASSERT_TRUE(client);
  EXPECT_FALSE(client->isSessionOpen());
  owner.reset();
  delete client;
}


// Makes <archive> with Python's zipfile from `folder`'s files (names relative to it), plus
// `extra` entries: "link:<name>" a symbolic link, otherwise a file of that exact name.
bool MakeZip(const QString& archive, const QString& folder, const QStringList& extra = {}) {
  static const char* const script = R"(
import os, stat, sys, zipfile
archive, folder, extra = sys.argv[1], sys.argv[2], sys.argv[3:]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
    for root, dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            out.write(path, os.path.relpath(path, folder))
    for name in extra:
        if name.startswith("link:"):
            info = zipfile.ZipInfo(name[5:])
            info.external_attr = (stat.S_IFLNK | 0o777) << 16
            out.writestr(info, "/etc/passwd")
        else:
            out.writestr(zipfile.ZipInfo(name), "outside")
)";
  QProcess python;
  python.start("/usr/bin/python3", QStringList{"-c", script, archive, folder} + extra);
  return python.waitForFinished(30000) && python.exitCode() == 0;
}

// A private browser database, the message boxes recorded and the test's asset service.
struct DownloadRig {
  DownloadRig() { vltest::App(); }
  vltest::browser::PrivateDatabase database;
  vltest::MessageRecorder boxes;
  vltest::cloud::AssetServer service;
};

// The test service's account in the data folder's account file, an empty library and asset cache
// (no lists of an earlier run); answers the account file's path.
QString WriteAccount(const vltest::cloud::AssetServer& service) {
  const QString accountFile = AppDataFolder() + "assetcloud.ini";
  QSettings file(accountFile, QSettings::IniFormat);
  file.setValue("Cloud/Account", vltest::cloud::AssetServer::kUser);
  file.setValue("Cloud/Password", vltest::cloud::AssetServer::kPassword);
  file.setValue("Cloud/Server", QString::fromStdString(service.Address()));
  file.setValue("Cloud/CAFile", QString::fromStdString(service.CaFile()));
  QDir(AppDataFolder() + "stldb").removeRecursively();
  QDir(AppDataFolder() + "asset_cache").removeRecursively();
  return accountFile;
}

// The update check after a login asks for the "stl" list a second time, in a modal wait that
// the event loop of a caller's ProcessUntil sees only once it has ended.
// The wait may end on the handler's list answer while its own request is still on its way:
// every list request must have had its answer (seen by `recorder`, registered before the login).
bool UpdateCheckDone(const vltest::cloud::AssetServer& service, vltest::cloud::ClientRecorder& recorder) {
  int answered = 0;
  for (const auto& entry : recorder.Entries()) answered += entry.callback == "list";
  const QStringList requests = service.Requests();
  return requests.count("asset/list stl") >= 2 && requests.count("asset/list stl") + requests.count("asset/list guidefiles") == answered &&
         !QApplication::activeModalWidget();
}

TEST(AssetCloudDownload, ACollectionIsUnpackedIntoTheLibraryOnlyWhenItsEntriesAreSafe) {
  DownloadRig rig;
  vltest::cloud::AssetServer& service = rig.service;
  ASSERT_TRUE(service.Started());
  QTemporaryDir source;
  ASSERT_TRUE(vltest::WriteFileBytes(source.path() + "/implant_manufacturers.cxml", "catalogue"));
  QDir(source.path()).mkpath("implants");
  ASSERT_TRUE(vltest::WriteFileBytes(source.path() + "/implants/0A1B.stl", QByteArray(5000, 's')));
  QDir(service.Root()).mkpath("stl");
  QDir(service.Root()).mkpath("guidefiles");
  ASSERT_TRUE(MakeZip(service.Root() + "/stl/Alpha", source.path()));
  ASSERT_TRUE(MakeZip(service.Root() + "/stl/Climber", source.path(), {"../climbed.stl"}));
  ASSERT_TRUE(MakeZip(service.Root() + "/stl/Linker", source.path(), {"link:implants/linked.stl"}));
  ASSERT_TRUE(MakeZip(service.Root() + "/guidefiles/Guides", source.path()));
  const QString accountFile = WriteAccount(service);
  const QString library = AppDataFolder() + "stldb";
  zqp::Client* client = nullptr;
  {
    TKelmoViewImpl window(nullptr, 0);
    vltest::cloud::ClientRecorder recorder;
    window.ConnectAssetCloud();
    client = window.zqpClient;
    ASSERT_TRUE(client);
    client->addDelegate(&recorder);
    // The login's two lists arrive first, and the update check after the login has ended.
    ASSERT_TRUE(vltest::ProcessUntil(
        [&] {
          return client->isSessionOpen() && !client->getLoadedAssetList("stl").empty() &&
                 !client->getLoadedAssetList("guidefiles").empty() && UpdateCheckDone(service, recorder);
        },
        10000));
    // Downloads one asset and waits for the list the handler asks for after the unpack.
    auto download = [&](const char* pool, const char* name) {
      recorder.Clear();
      const auto file = vltest::cloud::RunJob(*client, recorder, client->getAssetFile(pool, name, nullptr), "file");
      EXPECT_TRUE(file && file->base.success);
      if (std::string(pool) == "stl") {
        EXPECT_TRUE(recorder.Wait("list"));
      }
    };
    download("stl", "Alpha");
    QProcess diff;
    diff.start("diff", {"-r", source.path(), library + "/Alpha"});
    ASSERT_TRUE(diff.waitForFinished(10000));
    EXPECT_EQ(diff.exitCode(), 0) << diff.readAll().toStdString();
    EXPECT_TRUE(client->isAssetFileDownloaded("stl", "Alpha"));
    // Downloaded again, the collection goes over its folder.
    ASSERT_TRUE(vltest::WriteFileBytes(library + "/Alpha/implant_manufacturers.cxml", "changed locally"));
    download("stl", "Alpha");
    QFile catalogue(library + "/Alpha/implant_manufacturers.cxml");
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    EXPECT_EQ(catalogue.readAll(), QByteArray("catalogue"));
    // Entries that climb out or are links: nothing is unpacked and the collection stays missing.
    for (const char* name : {"Climber", "Linker"}) {
      SCOPED_TRACE(name);
      download("stl", name);
      EXPECT_FALSE(client->isAssetFileDownloaded("stl", name));
      EXPECT_TRUE(QDir(library + "/" + name).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(library + "/climbed.stl"));
    EXPECT_FALSE(QFileInfo::exists(AppDataFolder() + "climbed.stl"));
    // Guide files are never unpacked.
    download("guidefiles", "Guides");
    vltest::Settle(100);
    EXPECT_FALSE(QFileInfo::exists(library + "/Guides"));
    client->removeDelegate(&recorder);
  }
  delete client;
  QDir(library).removeRecursively();
  QFile::remove(accountFile);
}

// Logged in at start, More -> "Download Library": the cloud's collection has a download row;
// pressing it downloads and unpacks the collection, and the row becomes a delete row.  A
// collection whose download keeps failing raises the browser's box once until it arrives.
TEST(AssetCloudDownload, DownloadLibraryListsDownloadsAndReportsAFailureOnce) {
  DownloadRig rig;
  vltest::MessageRecorder& boxes = rig.boxes;
  vltest::cloud::AssetServer& service = rig.service;
  ASSERT_TRUE(service.Started());
  QTemporaryDir source;
  CXml catalogue;
  catalogue.SetStringData("NAME", "Alpha");
  catalogue.SetIntData("MODELS::MODELS_COUNT", 0);
  ASSERT_GE(catalogue.SaveToFile(source.path() + "/implant_manufacturers.cxml"), 0);
  QDir(service.Root()).mkpath("stl");
  ASSERT_TRUE(MakeZip(service.Root() + "/stl/Alpha", source.path()));
  const QString accountFile = WriteAccount(service);
  const QString library = AppDataFolder() + "stldb";
  zqp::Client* client = nullptr;
  {
    TKelmoViewImpl window(nullptr, 0);
    window.show();
    vltest::cloud::ClientRecorder recorder;
    window.ConnectAssetCloud();
    client = window.zqpClient;
    client->addDelegate(&recorder);
    ASSERT_TRUE(vltest::ProcessUntil(
        [&] { return client->isSessionOpen() && !client->getLoadedAssetList("stl").empty() && UpdateCheckDone(service, recorder); },
        10000));
    QStringList before, after;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TSTLBaseWidget*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      for (const TSTLBaseWidgetRemoteRow* row : dialog->Rows()) before << row->Name() + QString::number(row->Type());
      if (!dialog->Rows().empty()) dialog->Rows().front()->Button()->click();
      vltest::ProcessUntil(
          [&] { return !dialog->Rows().empty() && dialog->Rows().front()->Type() == RemoteRowDelete; }, 10000);
      for (const TSTLBaseWidgetRemoteRow* row : dialog->Rows()) after << row->Name() + QString::number(row->Type());
      dialog->CloseButton()->click();
    });
    window.OpenerToolbar()->MoreAction(TVLOpenerToolbar::MoreDownloadLibrary)->trigger();
    EXPECT_EQ(before, QStringList{"Alpha0"});
    EXPECT_EQ(after, QStringList{"Alpha1"});
    EXPECT_EQ(vltest::ReadFileBytes(library + "/Alpha/implant_manufacturers.cxml"),
              vltest::ReadFileBytes(source.path() + "/implant_manufacturers.cxml"));
    // The retries of a failing collection: one box until it arrives.
    zqp::ClientAssetFileEvent failed;
    failed.pool = zqp::Client::POOL_STL;
    failed.name = "Beta";
    boxes.Clear();
    window.OnGetAssetFileEvent(failed);
    window.OnGetAssetFileEvent(failed);
    EXPECT_EQ(boxes.Messages().size(), 1u);
    zqp::ClientAssetFileEvent arrived = failed;
    arrived.success = true;
    window.OnGetAssetFileEvent(arrived);
    window.OnGetAssetFileEvent(failed);
    EXPECT_EQ(boxes.Messages().size(), 2u);
    client->removeDelegate(&recorder);
  }
  delete client;
  QDir(library).removeRecursively();
  QFile::remove(accountFile);
}

}  // namespace
