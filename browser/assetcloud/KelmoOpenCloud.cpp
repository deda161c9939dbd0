// The browser's login to the cloud asset service at an interactive start, and its answers to the
// login's and the downloads' outcomes.

#include "AssetCloudSettings.h"
#include "DataFolder.h"
#include "ErrorReporting.h"
#include "KelmoOpen.h"
#include "MessageSink.h"
#include "QKelmoZQPDelegate.h"
#include "SevenZip.h"
#include "TGlobalSTLAssetUpdaterDialog.h"
#include "TSimpleLogger.h"
#include "ThreadLog.h"
#include "ZQPBackgroundServiceHandler.h"
#include "zqpClient.h"

#include <QCoreApplication>

// The delegate is unregistered before the members are destroyed, so the client keeps no pointer to
// a dead delegate. The client itself is not deleted here, as it outlives the link.
KelmoOpen::CloudLink::~CloudLink() {
  if (client && delegate) client->removeDelegate(delegate.get());
  if (client) client->terminateSession();
  handler.reset();
}

// Read's result can be ignored: without a file the password and server stay empty, so Usable() is
// false and the offline branch is taken with the default account name.
void KelmoOpen::ConnectAssetCloud() {
  GlobalLog("CLOUD: Opened connection to remote server");
  AssetCloudSettings account;
  account.Read(AppDataFolder(), QCoreApplication::applicationDirPath() + "/../Resources/userdata/" +
                                    AssetCloudSettings::FileName());
  if (!cloud_) cloud_ = std::make_unique<CloudLink>();
  // The delegate's signals are queued from the client's worker to this window.
  qRegisterMetaType<zqp::ClientEvent>("zqp::ClientEvent");
  if (!zqpClient) zqpClient = new zqp::Client;  // kept for the rest of the process
  cloud_->client = zqpClient;
  // A borrowed pointer: cloud_ owns the delegate, as it owns the handler below.
  zqpDelegate = cloud_->delegate.get();
  zqpClient->addDelegate(zqpDelegate);
  // Downloaded collections are unpacked by the archiver only after their entries passed the
  // safety check; its exit status decides.
  const QString archiver = ArchiverProgram();
  // The archiver path is captured by value because the handler keeps this callback after the
  // function has returned. False tells the handler that nothing was unpacked successfully.
  cloud_->handler = std::make_unique<ZQPBackgroundServiceHandler>(
      zqpClient, AppDataFolder(), [archiver](const QString& archive, const QString& target) {
        QString why;
        if (archiver.isEmpty()) {
          GlobalLogFromAnyThread("CLOUD: the archiver 7za was not found; a downloaded STL library stays packed");
          return false;
        }
        const bool done = vl::sevenzip::Extract(archiver, archive, target, &why);
        if (!done) GlobalLogFromAnyThread("CLOUD: " + why);
        return done;
      });
  backgroundServiceHandler = cloud_->handler.get();
  // UniqueConnection keeps a second call from connecting the same slot again, which would handle
  // each event twice.
  connect(zqpDelegate, &QKelmoZQPDelegate::signalOpenSessionEvent, this, &KelmoOpen::OnOpenSessionEvent,
          Qt::UniqueConnection);
  connect(zqpDelegate, &QKelmoZQPDelegate::signalGetAssetFileEvent, this, &KelmoOpen::OnGetAssetFileEvent,
          Qt::UniqueConnection);
  // The names are appended without a separator, so AppDataFolder() must end in one.
  zqpClient->setCacheRootPath((AppDataFolder() + "remote_cache").toLatin1().toStdString());
  zqpClient->setAssetCacheRootPath((AppDataFolder() + "asset_cache").toLatin1().toStdString());
  // Opened before the Usable() check, so that the account's local cache is there even when no
  // login follows.
  zqpClient->openOfflineCache(account.account.toLatin1().toStdString());
  zqpClient->setCAFile(account.caFile.toStdString());
  if (!account.Usable()) {
    GlobalLog("CLOUD: no asset account configured in " + AssetCloudSettings::FileName() + "; working offline");
    return;
  }
  // This does not wait for the login: the job is started and its outcome arrives later in
  // OnOpenSessionEvent.
  const std::int64_t job = zqpClient->openSession(account.account.toStdString(), account.password.toStdString(),
                                                  account.server.toStdString(), nullptr);
  zqpClient->startAction(job, {}, 0);
}

void KelmoOpen::OnOpenSessionEvent(zqp::ClientEvent event) {
  GlobalLog("CLOUD: Open session event recived");
  if (event.success) {
    GlobalLog("CLOUD: Open session event succeded, before asset update");
    {
      // The inner scope destroys the updater before the closing log line is written.
      TGlobalSTLAssetUpdaterDialog updater(event.client, this);
      CheckStlLibraryUpdates(updater);
    }
    GlobalLog("CLOUD: Open session event succeded, after asset update");
    return;
  }
  GlobalLog("CLOUD: Open session was not successful");
  QString text;
  // Codes 1 and 2 have their own texts; any other is shown as a number, so 7 ends in "Error
  // code:7" and an HTTP status 500 in "Error code:500".
  if (event.resultCode == 1) {
    text = tr("Server is offline, please contact support.");
    GlobalLog("CLOUD: Connection failed");
  } else if (event.resultCode == 2) {
    text = tr("Login failed: Check the user name and password and try again.");
    GlobalLog("CLOUD: Unauthorized");
  } else {
    text = tr("Unknown error while trying to login, please contact support. Error code:%1").arg(event.resultCode);
    GlobalLog("CLOUD: Unknown error");
  }
  vl::ShowMessage({vl::MessageKind::Critical, this, tr("Error"), text, 0, 0});
}

void KelmoOpen::OnGetAssetFileEvent(zqp::ClientAssetFileEvent event) {
  // Failures in other pools, such as guide files, raise no box here.
  if (event.pool != zqp::Client::POOL_STL) return;
  if (event.success) {
    // Forgetting the name lets a later failure be reported again: fail, fail, success, fail for
    // one collection gives two boxes. Without cloud_ there is no memory, and every failure shows
    // one.
    if (cloud_) cloud_->reportedFailures.erase(event.name);
    return;
  }
  // A downloader retries a failing collection: the box once per collection until it arrives.
  if (cloud_ && !cloud_->reportedFailures.insert(event.name).second) return;
  vl::ShowMessage({vl::MessageKind::Critical, this, "Error",
                   "There was an error while downloading a STL library, please check you internet connection and if "
                   "you have enough free space on the disk.",
                   0, 0});
}
