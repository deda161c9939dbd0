/*
 * Turns each call into one finished string and sends it through AppendLogLine, which opens, writes
 * and closes the file. The global logger sits in a function-local static slot that
 * CreateGlobalLogger refills and GlobalLog looks up on every call. Callers of GlobalLog therefore
 * follow a replacement by themselves, while a pointer kept from before the replacement dangles.
 */
#include "TSimpleLogger.h"

#include "DataFolder.h"
#include "FileSystem.h"
#include "GlobalSettings.h"

#include <QFile>
#include <QTime>

#include <memory>

namespace {

std::unique_ptr<TSimpleLogger>& GlobalLoggerSlot() {
  static std::unique_ptr<TSimpleLogger> logger;
  return logger;
}

QString Number(double value) { return QString::number(value, 'g', 6); }  // C locale

}  // namespace

// enabled_ still has its initial 1 here, so "Log Started" is written whatever the setting says.
TSimpleLogger::TSimpleLogger(const QString& fileName) : path_(AppDataFolder() + fileName) {
  DeleteFileByName(path_);
  Log("Log Started");
}

void TSimpleLogger::Log(const QString& text) const {
  if (enabled_ != 0) {
    AppendLogLine(path_, text);
  }
}

void TSimpleLogger::LogPoints(const QString& text, const double points[][3], int count) const {
  if (enabled_ == 0) {
    return;
  }
  // One point (1, 2.5, 3) under the text "P" gives "P", then "[0]:1, 2.5, 3, " on the next line,
  // all under a single time stamp.
  QString entry = text + '\n';
  for (int i = 0; i < count; ++i) {
    entry += '[' + QString::number(i) + "]:";
    for (int axis = 0; axis < 3; ++axis) {
      entry += Number(points[i][axis]) + ", ";
    }
    entry += '\n';
  }
  Log(entry);
}

void TSimpleLogger::LogValues(const QString& text, const double* values, int count) const {
  if (enabled_ == 0) {
    return;
  }
  QString entry = text;
  for (int i = 0; i < count; ++i) {
    entry += Number(values[i]) + ' ';
  }
  Log(entry);
}

TSimpleLogger* CreateGlobalLogger(const QString& fileName) {
  const int enabled = ReadSettingInt("MainSettings", "EnableLogging", 1);
  auto& slot = GlobalLoggerSlot();
  slot = std::make_unique<TSimpleLogger>(fileName);
  if (enabled == 0) {
    slot->Log("TSimpleLogger Disabled. Please contact support for help.");
  }
  // Must follow the notice above, because Log drops everything once enabled is 0; "Program START"
  // thus appears only with logging on.
  slot->SetEnabled(enabled);
  slot->Log("Program START");
  return slot.get();
}

TSimpleLogger* GlobalLogger() { return GlobalLoggerSlot().get(); }

void GlobalLog(const QString& text) {
  if (const TSimpleLogger* logger = GlobalLogger()) {
    logger->Log(text);
  }
}

void LogNotAvailable(const char* what) { GlobalLog(QString::fromLatin1(what) + ": not available"); }

void AppendLogLine(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
    return;
  }
  const QString entry = QTime::currentTime().toString("hh:mm:ss:zzz") + ":: " + text + '\n';
  file.write(entry.toUtf8());
}
