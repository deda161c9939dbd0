// The browser's login to the asset service at start, against the test's HTTPS asset service: a
// refused login, a closed port, a server error and a plain http:// address each give one error
// box with its text, the account file becomes owner-only, and the password appears in no log.

#include "../../../cloud/tests/AssetServer.h"
#include "../../../cloud/tests/TinyHttpServer.h"
#include "DataFolder.h"
#include "../../tests/PrivateDatabase.h"
#include "TKelmoViewImpl.h"
#include "TSimpleLogger.h"
#include "TestSupport.h"
#include "zqpClient.h"

#include <gtest/gtest.h>

#include <QDir>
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

}  // namespace
