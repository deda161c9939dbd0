#pragma once
// ZQPBackgroundServiceHandler: the browser's cloud delegate that works without the GUI.  After a
// successful login it asks for the asset lists of "stl" and then "guidefiles"; after an STL
// collection has been downloaded it unpacks the archive into "<data folder>stldb/<collection>" on
// its own BackgroundTaskQueue and then asks for the STL list again, whose answer makes every open
// library view and waiting dialog update.  A failed download only asks for the list again.
//
// The unpacking itself is handed in (the archiver's safe extraction: entries are checked before
// anything is written, the exit status is read).  When it fails the collection's cache record is
// dropped, so that the collection counts as not downloaded.  Guide files are never unpacked.
//
// Registers itself with the client for its life; the destructor unregisters (waiting for a
// running callback) and then drains the queue, so a started unpack always ends.

#include "BackgroundTaskQueue.h"
#include "zqpClient.h"

#include <QString>

#include <functional>

class ZQPBackgroundServiceHandler final : public zqp::ClientDelegate {
 public:
  // Unpacks `archive` into the existing folder `target`; false on any failure.
  using Unpacker = std::function<bool(const QString& archive, const QString& target)>;

  // `dataFolder` ends with a slash; `client` may be null (then nothing is registered).  Without
  // `unpack` every downloaded collection fails to unpack.
  ZQPBackgroundServiceHandler(zqp::Client* client, QString dataFolder, Unpacker unpack = {});
  ~ZQPBackgroundServiceHandler() override;
  ZQPBackgroundServiceHandler(const ZQPBackgroundServiceHandler&) = delete;
  ZQPBackgroundServiceHandler& operator=(const ZQPBackgroundServiceHandler&) = delete;

  void openSessionEvent(const zqp::ClientEvent& event) override;
  void getAssetFileEvent(const zqp::ClientAssetFileEvent& event) override;

  QString Folder() const { return dataFolder_; }

 private:
  void RequestList(const char* pool) const;
  void Unpack(const zqp::ClientAssetFileEvent& event) const;

  zqp::Client* client_;
  QString dataFolder_;
  Unpacker unpack_;
  BackgroundTaskQueue queue_;
};
