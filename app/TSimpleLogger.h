#pragma once
// The program's plain text log: one time-stamped entry per call, appended to a file in the
// per-user data folder.  There is one global logger at a time (the browser's logOpen.txt, then
// the planner's log.txt).
//
// Entry format: "hh:mm:ss:zzz" local time, ":: ", the text, "\n".  Lines after the first of a
// multi-line text carry no time stamp.  The file is UTF-8 whatever the locale.  The file is opened
// and closed for every entry, so the log is complete up to the last entry even after a crash.
// Not thread-safe: all logging happens on the GUI thread.

#include <QString>

class TSimpleLogger {
 public:
  // Deletes an existing <data folder><fileName>, so every run starts a new file, and writes
  // "Log Started" with logging on.
  explicit TSimpleLogger(const QString& fileName);

  // Appends one entry while enabled is not 0.
  void Log(const QString& text) const;
  // One entry: the text, then per point "[i]:x, y, z, " on its own line (6 significant digits).
  void LogPoints(const QString& text, const double points[][3], int count) const;
  // One entry: the text followed by each value (6 significant digits) and a blank.
  void LogValues(const QString& text, const double* values, int count) const;

  const QString& Path() const { return path_; }
  int Enabled() const { return enabled_; }
  void SetEnabled(int enabled) { enabled_ = enabled; }

 private:
  QString path_;
  int enabled_ = 1;
};

// Makes a new logger on fileName the global one (the previous one is dropped).  Logging follows
// MainSettings/EnableLogging as read now: with 0 the file holds only "Log Started" and the
// notice that logging is disabled.
TSimpleLogger* CreateGlobalLogger(const QString& fileName);

// The global logger, or null before the first CreateGlobalLogger.
TSimpleLogger* GlobalLogger();

// Logs through the global logger when there is one.
void GlobalLog(const QString& text);

// Logs "<what>: not available" through the global logger: the note of a command that is not
// built yet, so a user's click leaves a trace instead of doing nothing silently.
void LogNotAvailable(const char* what);

// Appends one time-stamped entry to the file; a file that cannot be opened loses the entry
// silently.
void AppendLogLine(const QString& path, const QString& text);
