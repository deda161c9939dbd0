#pragma once
// The built program as a child process for the tests of its one-shot modes: its own data folder,
// offscreen, and the planner and modal boxes closed by the test seam
// (VARNOLITH_TEST_AUTOCLOSE_MS).  The build names the program as VL_VARNOLITH_EXE; without it
// the tests skip.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#ifndef VL_VARNOLITH_EXE
#define VL_VARNOLITH_EXE ""
#endif

namespace vltest::browser {

struct ProgramRun {
  int exitCode = -1;
  QProcess::ExitStatus status = QProcess::CrashExit;
  bool finished = false;
  QByteArray output;
};

inline bool ProgramIsBuilt() { return !QString(VL_VARNOLITH_EXE).isEmpty(); }

inline ProgramRun RunProgram(const QStringList& args, const QString& dataFolder, int autoCloseMs = 300) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VARNOLITH_DATA_DIR", dataFolder);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VARNOLITH_TEST_AUTOCLOSE_MS", QString::number(autoCloseMs));
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(VL_VARNOLITH_EXE, args);
  ProgramRun run;
  run.finished = program.waitForFinished(60000);
  if (!run.finished) {
    program.kill();
    program.waitForFinished(5000);
  }
  run.exitCode = program.exitCode();
  run.status = program.exitStatus();
  run.output = program.readAll();
  return run;
}

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace vltest::browser
