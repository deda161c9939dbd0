#pragma once
// xCADLog: the CAD module's log file "logCAD.txt" in the given folder (the per-user data folder).
// Constructing it empties the file, so it holds the lines of one program run.  Each Write opens
// the file, appends one line and closes it again, under a mutex: worker threads of progress jobs
// write too.  A line that cannot be written is lost silently.
//
// A line is "[yyyy.MM.dd hh:mm:ss.zzz] text" in local time, or the text alone without the time
// stamp, and ends with "\n".

#include <QDateTime>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class xCADLog {
 public:
  using Clock = std::function<QDateTime()>;

  // `folder` ends in "/".
  explicit xCADLog(const std::string& folder);

  void Write(const std::string& text, bool withTimestamp = true);
  const std::string& GetPath() const { return path; }
  // The source of the time stamps (the local clock unless replaced).
  void SetClock(Clock clock);

  static std::string FormatLine(const QDateTime& when, const std::string& text, bool withTimestamp);

 private:
  std::shared_ptr<std::mutex> mutex;
  std::string path;
  Clock clock;
};
