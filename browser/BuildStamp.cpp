/*
 * Turns compile date and time texts into an hour stamp, stores it, and reads back a version text.
 * WriteBuildStamp leaves judging its input to BuildStampOf and stops at "unknown". ReadVersionText
 * works from the files alone.
 */
#include "BuildStamp.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace vl::browser {

QString BuildStampOf(const char* compileDate, const char* compileTime) {
  const QString unknown = QStringLiteral("unknown");
  // The fixed offsets used below rely on these exact lengths.
  if (compileDate == nullptr || compileTime == nullptr || std::strlen(compileDate) != 11 ||
      std::strlen(compileTime) != 8)
    return unknown;
  const QString date = QString::fromLatin1(compileDate);
  const QString time = QString::fromLatin1(compileTime);
  static const QString months = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
  const int at = months.indexOf(date.left(3));
  bool dayOk = false;
  bool yearOk = false;
  bool hourOk = false;
  // __DATE__ pads a one-digit day with a space.
  const int day = date.mid(4, 2).trimmed().toInt(&dayOk);
  const int year = date.mid(7, 4).toInt(&yearOk);
  const int hour = time.left(2).toInt(&hourOk);
  // "Aug" is found at 21, so the month is 21 / 3 + 1 = 8 and "Aug 22 2019" with "12:41:07" gives
  // "20190822.12". The remainder test rejects a match that straddles two names, such as "anF" at
  // 1.
  if (at < 0 || at % 3 != 0 || !dayOk || !yearOk || !hourOk || time.at(2) != ':' || time.at(5) != ':') return unknown;
  return QString::asprintf("%04d%02d%02d.%02d", year, at / 3 + 1, day, hour);
}

QString WriteBuildStamp(const QString& folder, const char* compileDate, const char* compileTime) {
  const QString stamp = BuildStampOf(compileDate, compileTime);
  if (stamp == QLatin1String("unknown")) return stamp;
  const QString path = folder + QStringLiteral("/counter.txt");
  // Only a file that may be written is opened: opening truncates it.
  const QFileInfo info(path);
  // A missing file has no permission of its own, so the folder's decides.
  if (info.exists() ? !info.isWritable() : !QFileInfo(folder).isWritable()) return stamp;
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) file.write(stamp.toLatin1());
  return stamp;
}

VersionText ReadVersionText(const QString& folder) {
  VersionText version;
  const QString versionFile = folder + QStringLiteral("/version.txt");
  version.fromVersionFile = QFileInfo::exists(versionFile);
  // The choice rests on existence alone: a version.txt that exists but can't be opened gives
  // "unknown", with no fallback to counter.txt.
  QFile file(version.fromVersionFile ? versionFile : folder + QStringLiteral("/counter.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    version.text = QStringLiteral("unknown");
    return version;
  }
  QByteArray bytes = file.readAll();
  const int nul = bytes.indexOf('\0');
  if (nul >= 0) bytes.truncate(nul);
  version.text = QString::fromUtf8(bytes);
  return version;
}

}  // namespace vl::browser
