#pragma once
// QKelmoZQPDelegate: a cloud client delegate that re-emits every client callback as a Qt signal
// carrying a copy of the event, on the thread that calls it (the client's worker).  Receivers on
// the GUI thread therefore get the events queued, each its own copy, which needs the event types
// registered with Qt's meta-types: the constructor registers the two asset events, the browser
// window "zqp::ClientEvent".

#include "zqpClient.h"

#include <QMetaType>
#include <QObject>

Q_DECLARE_METATYPE(zqp::ClientEvent)
Q_DECLARE_METATYPE(zqp::ClientAssetFileEvent)
Q_DECLARE_METATYPE(zqp::ClientAssetListEvent)
Q_DECLARE_METATYPE(zqp::ClientProjectListEvent)
Q_DECLARE_METATYPE(zqp::ClientProjectFileEvent)
Q_DECLARE_METATYPE(zqp::ClientChatGetEvent)
Q_DECLARE_METATYPE(zqp::ClientAddProjectFileShareEvent)

class QKelmoZQPDelegate : public QObject, public zqp::ClientDelegate {
  Q_OBJECT
 public:
  // Registers "zqp::ClientAssetFileEvent" and "zqp::ClientAssetListEvent".
  explicit QKelmoZQPDelegate(QObject* parent = nullptr);

  void registerUserEvent(const zqp::ClientEvent& event) override { emit signalRegisterUserEvent(event); }
  void openSessionEvent(const zqp::ClientEvent& event) override { emit signalOpenSessionEvent(event); }
  void getProjectsEvent(const zqp::ClientProjectListEvent& event) override { emit signalGetProjectsEvent(event); }
  void addProjectEvent(const zqp::ClientEvent& event) override { emit signalAddProjectEvent(event); }
  void removeProjectEvent(const zqp::ClientEvent& event) override { emit signalRemoveProjectEvent(event); }
  void getProjectFileEvent(const zqp::ClientProjectFileEvent& event) override { emit signalGetProjectFileEvent(event); }
  void getProjectFileProgressEvent(const zqp::ClientProjectFileEvent& event) override {
    emit signalGetProjectFileProgressEvent(event);
  }
  void addProjectFileEvent(const zqp::ClientProjectFileEvent& event) override { emit signalAddProjectFileEvent(event); }
  void addProjectFileProgressEvent(const zqp::ClientProjectFileEvent& event) override {
    emit signalAddProjectFileProgressEvent(event);
  }
  void removeProjectFileEvent(const zqp::ClientProjectFileEvent& event) override {
    emit signalRemoveProjectFileEvent(event);
  }
  void setProjectFileStatusEvent(const zqp::ClientEvent& event) override { emit signalSetProjectFileStatusEvent(event); }
  void getAssetListEvent(const zqp::ClientAssetListEvent& event) override { emit signalGetAssetListEvent(event); }
  void getAssetFileEvent(const zqp::ClientAssetFileEvent& event) override { emit signalGetAssetFileEvent(event); }
  void getAssetFileProgressEvent(const zqp::ClientAssetFileEvent& event) override {
    emit signalGetAssetFileProgressEvent(event);
  }
  void chatGetEvent(const zqp::ClientChatGetEvent& event) override { emit signalChatGetEvent(event); }
  void addProjectFileShareEvent(const zqp::ClientAddProjectFileShareEvent& event) override {
    emit signalAddProjectFileShareEvent(event);
  }
  // The client's `event` beside QObject's: both stay callable.
  using QObject::event;
  void event(const zqp::ClientEvent& event) override { emit signalEvent(event); }

 signals:
  void signalRegisterUserEvent(zqp::ClientEvent event);
  void signalOpenSessionEvent(zqp::ClientEvent event);
  void signalGetProjectsEvent(zqp::ClientProjectListEvent event);
  void signalAddProjectEvent(zqp::ClientEvent event);
  void signalRemoveProjectEvent(zqp::ClientEvent event);
  void signalGetProjectFileEvent(zqp::ClientProjectFileEvent event);
  void signalGetProjectFileProgressEvent(zqp::ClientProjectFileEvent event);
  void signalAddProjectFileEvent(zqp::ClientProjectFileEvent event);
  void signalAddProjectFileProgressEvent(zqp::ClientProjectFileEvent event);
  void signalRemoveProjectFileEvent(zqp::ClientProjectFileEvent event);
  void signalSetProjectFileStatusEvent(zqp::ClientEvent event);
  void signalGetAssetListEvent(zqp::ClientAssetListEvent event);
  void signalGetAssetFileEvent(zqp::ClientAssetFileEvent event);
  void signalGetAssetFileProgressEvent(zqp::ClientAssetFileEvent event);
  void signalChatGetEvent(zqp::ClientChatGetEvent event);
  void signalEvent(zqp::ClientEvent event);
  void signalAddProjectFileShareEvent(zqp::ClientAddProjectFileShareEvent event);
};
