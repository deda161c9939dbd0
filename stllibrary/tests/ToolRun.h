#pragma once
// Runs a command-line tool of the system for a test (tar, zlib-flate, admesh): its standard
// output, `input` written to its standard input; empty when it could not start, crashed or
// exited with a non-zero code.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vltest {

inline QByteArray RunTool(const QString& program, const QStringList& args, const QByteArray& input = QByteArray()) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForStarted(30000)) return {};
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(120000);
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? process.readAllStandardOutput()
                                                                                 : QByteArray();
}

}  // namespace vltest
