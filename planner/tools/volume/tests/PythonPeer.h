#pragma once
// Runs python3 (numpy, scipy) on a script as a child process with an argument list: the script
// reads and writes raw files named on its command line.  The system's python3 comes first: the
// Debian packages python3-numpy and python3-scipy belong to it, not to a python3 earlier on the
// PATH.

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vltest {

// The script's standard output; empty with `error` set when python3 failed.
inline QString RunPython(const QString& script, const QStringList& arguments, QString* error = nullptr) {
  QProcess python;
  const QString system = QStringLiteral("/usr/bin/python3");
  python.start(QFileInfo(system).isExecutable() ? system : QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
  if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
    if (error) *error = QString::fromLocal8Bit(python.readAllStandardError()) + python.errorString();
    return QString();
  }
  return QString::fromLocal8Bit(python.readAllStandardOutput());
}

}  // namespace vltest
