#pragma once
// QKelmoZQPDelegate: a cloud client delegate that re-emits every client callback as a Qt signal,
// on the thread that calls it (the client's worker).  Receivers on the GUI thread get the events
// queued, by value.

#include "zqpClient.h"

#include <QMetaType>
#include <QObject>

Q_DECLARE_METATYPE(zqp::ClientEvent)
Q_DECLARE_METATYPE(zqp::ClientAssetFileEvent)

class QKelmoZQPDelegate : public QObject, public zqp::ClientDelegate {
  Q_OBJECT
 public:
  explicit QKelmoZQPDelegate(QObject* parent = nullptr);
  // Registers the two event types under their names ("zqp::ClientEvent", ...); the constructor
  // calls it.
  static void RegisterEventTypes();

  void onOpenSessionEvent(const zqp::ClientEvent& event) override { emit signalOpenSessionEvent(event); }
  void onGetAssetFileEvent(const zqp::ClientAssetFileEvent& event) override { emit signalGetAssetFileEvent(event); }

 signals:
  void signalOpenSessionEvent(zqp::ClientEvent event);
  void signalGetAssetFileEvent(zqp::ClientAssetFileEvent event);
};
