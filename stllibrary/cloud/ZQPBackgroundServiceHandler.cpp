#include "ZQPBackgroundServiceHandler.h"

#include "ThreadLog.h"

#include <QDir>
#include <QFileInfo>

ZQPBackgroundServiceHandler::ZQPBackgroundServiceHandler(zqp::Client* client, QString dataFolder, Unpacker unpack)
    : client_(client), dataFolder_(std::move(dataFolder)), unpack_(std::move(unpack)) {
  if (client_) client_->addDelegate(this);
}

ZQPBackgroundServiceHandler::~ZQPBackgroundServiceHandler() {
  if (client_) client_->removeDelegate(this);
  // queue_ is destroyed first of the members and drains: queued unpacks end before the rest goes.
}

void ZQPBackgroundServiceHandler::RequestList(const char* pool) const {
  if (client_) client_->startAction(client_->getAssetList(pool, nullptr), {}, 0);
}

void ZQPBackgroundServiceHandler::openSessionEvent(const zqp::ClientEvent& event) {
  if (!event.success) return;
  RequestList(zqp::Client::POOL_STL);
  RequestList(zqp::Client::POOL_GUIDE_FILES);
}

void ZQPBackgroundServiceHandler::getAssetFileEvent(const zqp::ClientAssetFileEvent& event) {
  if (event.pool != zqp::Client::POOL_STL) return;
  if (!event.success) {
    RequestList(zqp::Client::POOL_STL);
    return;
  }
  queue_.Enqueue([this, event] { Unpack(event); }, [this] { RequestList(zqp::Client::POOL_STL); });
}

void ZQPBackgroundServiceHandler::Unpack(const zqp::ClientAssetFileEvent& event) const {
  const QString library = QString("%1stldb").arg(dataFolder_);
  const QString name = QString::fromLatin1(event.name.c_str());
  bool unpacked = false;
  QString target;
  if (!QDir(library).exists() && !QDir().mkdir(library)) {
    GlobalLogFromAnyThread("Could not create the STL library folder " + library);
  } else if (!zqp::IsSafeAssetName(event.name)) {
    // The name becomes a folder of the library: nothing else may be named by it.
    GlobalLogFromAnyThread("An STL collection whose name is not a plain folder name was not unpacked");
  } else {
    QDir(library).mkdir(name);  // fails when it exists: a new version goes over the old one
    target = QFileInfo(library + "/" + name).absoluteFilePath();
    if (!QFileInfo(target).isDir()) {
      GlobalLogFromAnyThread("Could not create the STL collection folder " + target);
    } else if (!unpack_) {
      GlobalLogFromAnyThread("No archiver to unpack the STL collection " + name);
    } else {
      unpacked = unpack_(QString::fromLatin1(event.localPath.c_str()), target);
      if (!unpacked) GlobalLogFromAnyThread("Could not unpack the STL collection " + name);
    }
  }
  // A collection that is not on disk must not count as downloaded.
  if (!unpacked && client_) client_->forgetAssetFile(event.pool, event.name);
}
