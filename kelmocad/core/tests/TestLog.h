#pragma once
// The CAD log of a test in a folder of its own, read back as text.

#include "xCADLog.h"
#include "xCADRuntime.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

struct TestLog {
  QTemporaryDir dir;
  std::unique_ptr<xCADLog> log = std::make_unique<xCADLog>(dir.path().toStdString() + "/");
  TestLog() { *GetCADLogSlot() = log.get(); }
  ~TestLog() { *GetCADLogSlot() = nullptr; }
  TestLog(const TestLog&) = delete;
  TestLog& operator=(const TestLog&) = delete;
  QString Text() const {
    QFile file(QString::fromStdString(log->GetPath()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
};
