#pragma once
// Helpers of the study database tests: files as bytes, and outside tools run with argument
// lists (xmllint, python3, diff, find) whose answers the tests compare with ours.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace dbtest {

struct ToolRun {
  bool started = false;
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

inline ToolRun RunTool(const QString& program, const QStringList& arguments,
                       const QByteArray& input = QByteArray()) {
  ToolRun run;
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(30000)) return run;
  run.started = true;
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(300000);
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  return run;
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes) == bytes.size();
}

}  // namespace dbtest
