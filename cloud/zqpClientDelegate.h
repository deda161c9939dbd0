#pragma once
// zqp::ClientDelegate: what a client's delegate is told.  The client calls every registered
// delegate on its own worker thread with its locks released, so a callback may call back into
// the client (getAssetList, getAssetFile, startAction, isAssetFileDownloaded, getLoadedAssetList,
// isSessionOpen).  An event is valid only during the call.  The order of the operations is part
// of the interface: peers that extend it rely on it.

#include "zqpClientEvent.h"

namespace zqp {

class ClientDelegate {
 public:
  virtual ~ClientDelegate() = default;
  virtual void registerUserEvent(const ClientEvent&) {}
  virtual void openSessionEvent(const ClientEvent&) {}
  virtual void getProjectsEvent(const ClientProjectListEvent&) {}
  virtual void addProjectEvent(const ClientEvent&) {}
  virtual void removeProjectEvent(const ClientEvent&) {}
  virtual void getProjectFileEvent(const ClientProjectFileEvent&) {}
  virtual void getProjectFileProgressEvent(const ClientProjectFileEvent&) {}
  virtual void addProjectFileEvent(const ClientProjectFileEvent&) {}
  virtual void addProjectFileProgressEvent(const ClientProjectFileEvent&) {}
  virtual void removeProjectFileEvent(const ClientProjectFileEvent&) {}
  virtual void setProjectFileStatusEvent(const ClientEvent&) {}
  virtual void getAssetListEvent(const ClientAssetListEvent&) {}
  virtual void getAssetFileEvent(const ClientAssetFileEvent&) {}
  virtual void getAssetFileProgressEvent(const ClientAssetFileEvent&) {}
  virtual void chatGetEvent(const ClientChatGetEvent&) {}
  virtual void addProjectFileShareEvent(const ClientAddProjectFileShareEvent&) {}
  // Every job's end, after the job's own callback and its completion.
  virtual void event(const ClientEvent&) {}
};

}  // namespace zqp
