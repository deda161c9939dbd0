#pragma once
// ZQPBackgroundServiceHandler: the background task queue on the cloud client.  It registers itself
// as a delegate of the client for its life and runs queued tasks on a thread of its own, in order.
// So far nothing queues tasks but the owner (Post); the handler keeps the folder it works in.

#include "zqpClient.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class ZQPBackgroundServiceHandler : public zqp::ClientDelegate {
 public:
  ZQPBackgroundServiceHandler(zqp::Client* client, const QString& folder);
  // Unregisters from the client, drops the tasks not yet started and joins the thread.
  ~ZQPBackgroundServiceHandler() override;
  ZQPBackgroundServiceHandler(const ZQPBackgroundServiceHandler&) = delete;
  ZQPBackgroundServiceHandler& operator=(const ZQPBackgroundServiceHandler&) = delete;

  void Post(std::function<void()> task);
  QString Folder() const { return folder_; }

 private:
  zqp::Client* client_;
  QString folder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
  std::thread thread_;
};
