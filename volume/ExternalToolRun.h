#pragma once
// One run of an external program: program and argument list (no shell ever sees a value), a
// time-out for the start and another for the end, exit status and code checked.

#include <QString>
#include <QStringList>

enum class ToolRunResult {
  Finished,    // exited normally with code 0
  NotStarted,  // could not be started (missing, not executable, or not running within the
               // longer of the time-out and 10 s)
  Failed,      // crashed or exited with a code other than 0
  TimedOut     // still running after the time-out; it has been killed
};

// Runs the program and waits for it.  `details` (optional) receives a short account of a
// failure: the exit code and the last lines the program wrote to its error output.
ToolRunResult RunExternalTool(const QString& program, const QStringList& arguments, int timeoutMs,
                              QString* details = nullptr);
