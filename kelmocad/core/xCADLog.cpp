/*
 * Empties the log on construction, then opens, appends and closes for each line with the mutex
 * held, so lines written by several threads through one log cannot mix.
 */
#include "xCADLog.h"

#include <QFile>
#include <QString>

#include <utility>

xCADLog::xCADLog(const std::string& folder)
    : mutex(std::make_shared<std::mutex>()), path(folder + "logCAD.txt"), clock([] { return QDateTime::currentDateTime(); }) {
  const std::lock_guard<std::mutex> lock(*mutex);
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.close();
}

void xCADLog::SetClock(Clock source) {
  const std::lock_guard<std::mutex> lock(*mutex);
  clock = std::move(source);
}

std::string xCADLog::FormatLine(const QDateTime& when, const std::string& text, bool withTimestamp) {
  std::string line;
  if (withTimestamp)
    line = when.toString(QStringLiteral("[yyyy.MM.dd hh:mm:ss.zzz] ")).toStdString();
  line += text;
  line += '\n';
  return line;
}

void xCADLog::Write(const std::string& text, bool withTimestamp) {
  const std::lock_guard<std::mutex> lock(*mutex);
  // The clock runs under the lock, so stamps are taken in the order of the lines; a clock that
  // itself calls Write would deadlock, since std::mutex is not recursive.
  const std::string line = FormatLine(withTimestamp ? clock() : QDateTime(), text, withTimestamp);
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  file.write(line.data(), qint64(line.size()));
  file.close();
}
