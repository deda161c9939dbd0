#pragma once
// What the browser's peer tests share: another program run to its end with its merged output, and
// the keys Python's configparser reads from an INI file.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace vltest::peer {

struct ToolRun {
  int exitCode = -1;
  QString output;
};

// Runs a program found on the PATH; exitCode stays -1 when it did not start, crashed or took more
// than two minutes.
inline ToolRun RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStandardPaths::findExecutable(program), arguments);
  ToolRun run;
  if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit) {
    run.exitCode = process.exitCode();
  }
  run.output = QString::fromUtf8(process.readAll());
  return run;
}

// "section/key=value" lines for every key configparser reads from the INI file (QSettings writes
// top-level keys into [General]).
inline QStringList ConfigParserKeys(const QString& file) {
  const ToolRun run = RunTool("python3", {"-c",
                                          "import configparser,sys\n"
                                          "c=configparser.ConfigParser(interpolation=None)\n"
                                          "c.optionxform=str\n"
                                          "c.read(sys.argv[1])\n"
                                          "for s in c.sections():\n"
                                          "  for k,v in c[s].items(): print(s+'/'+k+'='+v)\n",
                                          file});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  return run.output.split('\n', Qt::SkipEmptyParts);
}

}  // namespace vltest::peer
