#pragma once
// TSTLCloudDelegate: the browser library dialog's cloud delegate.  It re-emits the client's asset
// list answers and asset download progress as Qt signals carrying copies of the events; the
// dialog receives them queued on the GUI thread (the event types are registered meta-types).

#include "QKelmoZQPDelegate.h"

#include <QObject>

class TSTLCloudDelegate : public QObject, public zqp::ClientDelegate {
  Q_OBJECT
 public:
  using QObject::QObject;
  void getAssetListEvent(const zqp::ClientAssetListEvent& event) override { emit cloudGetAssetListEvent(event); }
  void getAssetFileProgressEvent(const zqp::ClientAssetFileEvent& event) override {
    emit cloudGetAssetFileProgressEvent(event);
  }
  using QObject::event;

 signals:
  void cloudGetAssetListEvent(zqp::ClientAssetListEvent event);
  void cloudGetAssetFileProgressEvent(zqp::ClientAssetFileEvent event);
};
