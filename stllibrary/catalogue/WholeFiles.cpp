/*
 * Puts Qt's file classes behind plain std::string paths and bytes, so callers need no Qt types.
 * Paths are converted from UTF-8 on the way in, and failures end in an empty result, false or a
 * silent return. Nothing is kept between calls.
 */
#include "WholeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

QString ToQt(const std::string& path) { return QString::fromUtf8(path.data(), int(path.size())); }

}  // namespace

std::vector<std::string> ListSubfolders(const std::string& folder) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  const QDir dir(ToQt(folder));
  if (!dir.exists()) return names;
  // Without QDir::Hidden, folders whose names start with a dot would be left out on Unix.
  const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
  names.reserve(size_t(entries.size()));
  for (const QString& entry : entries) names.push_back(entry.toUtf8().toStdString());
  return names;
}

std::string JoinPath(const std::vector<std::string>& parts) {
  std::string path;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) path += '/';
    path += parts[i];
  }
  return path;
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  QFile file(ToQt(path));
  // isFile() turns folders away, and opening the file proves that it can be read; it closes again
  // when the object goes.
  return QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly);
}

std::string ReadWholeFile(const std::string& path) {
  if (path.empty()) return std::string();
  QFile file(ToQt(path));
  if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) return std::string();
  return file.readAll().toStdString();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) return;
  QFile file(ToQt(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write(bytes.data(), qint64(bytes.size()));
}
