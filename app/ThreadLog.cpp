/*
 * Writes directly on the application's thread; elsewhere it queues a copy of the text to that
 * thread's event loop.
 */
#include "ThreadLog.h"

#include "TSimpleLogger.h"

#include <QCoreApplication>
#include <QThread>

void GlobalLogFromAnyThread(const QString& text) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    GlobalLog(text);
    return;
  }
  QMetaObject::invokeMethod(
      app, [text] { GlobalLog(text); }, Qt::QueuedConnection);
}
