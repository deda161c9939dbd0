#include "ExternalToolRun.h"

#include <algorithm>

#include <QProcess>

namespace {

// Keeps a failure report short: the tail of the tool's error output.
constexpr int kMaxReportedBytes = 2000;
// A busy machine can take a while to start a process; the caller's time-out is about the tool's
// run.  A missing program fails at once, so the grace costs nothing there.
constexpr int kStartGraceMs = 10000;

}  // namespace

ToolRunResult RunExternalTool(const QString& program, const QStringList& arguments, int timeoutMs,
                              QString* details) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted(std::max(timeoutMs, kStartGraceMs))) {
    if (details) *details = process.errorString();
    return ToolRunResult::NotStarted;
  }
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(timeoutMs);
    if (details) *details = QStringLiteral("no answer within %1 ms").arg(timeoutMs);
    return ToolRunResult::TimedOut;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    if (details) {
      const QByteArray err = process.readAllStandardError().right(kMaxReportedBytes);
      *details = (process.exitStatus() != QProcess::NormalExit
                      ? QStringLiteral("crashed")
                      : QStringLiteral("exit code %1").arg(process.exitCode())) +
                 (err.isEmpty() ? QString() : QStringLiteral(": ") + QString::fromUtf8(err).trimmed());
    }
    return ToolRunResult::Failed;
  }
  return ToolRunResult::Finished;
}
