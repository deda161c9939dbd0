// The delegate's signals cross from the cloud client's worker thread to receivers on the GUI
// thread as queued copies: the asset events (registered by the delegate) and the session event
// (registered by the browser) arrive with their fields, each receiver with its own copy.

#include "QKelmoZQPDelegate.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

#include <thread>

namespace {

TEST(QKelmoZQPDelegateThreads, EventsFromAnotherThreadArriveQueuedWithTheirFields) {
  vltest::App();
  QKelmoZQPDelegate delegate;
  qRegisterMetaType<zqp::ClientEvent>("zqp::ClientEvent");
  QObject receiver;
  std::vector<zqp::ClientAssetFileEvent> files;
  std::vector<zqp::ClientAssetListEvent> lists;
  std::vector<std::string> order;
  const Qt::HANDLE gui = QThread::currentThreadId();
  bool allOnGui = true;
  auto note = [&](const char* what) {
    allOnGui = allOnGui && QThread::currentThreadId() == gui;
    order.push_back(what);
  };
  QObject::connect(&delegate, &QKelmoZQPDelegate::signalGetAssetFileEvent, &receiver,
                   [&](zqp::ClientAssetFileEvent event) {
                     note("file");
                     files.push_back(event);
                   });
  QObject::connect(&delegate, &QKelmoZQPDelegate::signalGetAssetListEvent, &receiver,
                   [&](zqp::ClientAssetListEvent event) {
                     note("list");
                     lists.push_back(event);
                   });
  QObject::connect(&delegate, &QKelmoZQPDelegate::signalOpenSessionEvent, &receiver,
                   [&](zqp::ClientEvent) { note("session"); });
  QObject::connect(&delegate, &QKelmoZQPDelegate::signalEvent, &receiver, [&](zqp::ClientEvent) { note("event"); });

  std::thread worker([&] {
    zqp::ClientEvent session;
    session.success = true;
    delegate.openSessionEvent(session);
    zqp::ClientAssetFileEvent file;
    file.success = true;
    file.resultCode = 0;
    file.pool = "stl";
    file.name = "Alpha";
    file.localPath = "/cache/stl/Alpha";
    delegate.getAssetFileEvent(file);
    file.name = "changed after the emit";  // the receiver has its own copy
    zqp::ClientAssetListEvent list;
    list.pool = "stl";
    list.assets.push_back({"Alpha", 12, 1700000000});
    delegate.getAssetListEvent(list);
    delegate.event(session);
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing ran on the worker: all of it was queued
  ASSERT_TRUE(vltest::ProcessUntil([&] { return order.size() == 4; }));
  EXPECT_TRUE(allOnGui);
  EXPECT_EQ(order, (std::vector<std::string>{"session", "file", "list", "event"}));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "Alpha");
  EXPECT_EQ(files[0].localPath, "/cache/stl/Alpha");
  EXPECT_TRUE(files[0].success);
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].assets.size(), 1u);
  EXPECT_EQ(lists[0].assets[0].name, "Alpha");
  EXPECT_EQ(lists[0].assets[0].size, 12);
}

}  // namespace
