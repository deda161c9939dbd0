#include "SurfaceMarkerFile.h"

#include "DataFolder.h"
#include "FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace {

// The file holds at most this many bytes; a larger one is not a marker file.
constexpr qint64 kMaxMarkerFileBytes = 1 << 20;

QString Number(double value) { return QString::number(value, 'g', 6); }

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

bool ParseNumber(const QString& text, double* value) {
  bool ok = false;
  *value = text.toDouble(&ok);  // QString::toDouble always reads the C locale
  return ok && std::isfinite(*value);
}

}  // namespace

QString SurfaceMarkerFilePath() { return AppDataFolder() + "tmp/tmpstlfilemarkers.stl"; }

bool WriteSurfaceMarkerFile(const QString& path, const TSurfaceMarkers& markers, QString* error) {
  if (QFile::exists(path) && !QFile::remove(path)) {
    SetError(error, "The old marker file cannot be removed: " + path);
    return false;
  }
  if (static_cast<int>(markers.points.size()) < kMinSurfaceMarkers) {
    SetError(error, QString("Only %1 markers were found; at least %2 are needed.")
                        .arg(markers.points.size())
                        .arg(kMinSurfaceMarkers));
    return false;
  }
  const QString folder = QFileInfo(path).absolutePath();
  if (!CreatePrivateFolder(folder)) {
    SetError(error, "The folder cannot be created: " + folder);
    return false;
  }
  QString text = Number(markers.threshold);
  for (const auto& p : markers.points) text += "\n" + Number(p[0]) + " " + Number(p[1]) + " " + Number(p[2]);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
    SetError(error, "The marker file cannot be written: " + path + " (" + file.errorString() + ")");
    return false;
  }
  return true;
}

std::optional<TSurfaceMarkers> ReadSurfaceMarkerFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(error, "The marker file cannot be read: " + path);
    return std::nullopt;
  }
  if (file.size() > kMaxMarkerFileBytes) {
    SetError(error, "The marker file is too large: " + path);
    return std::nullopt;
  }
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  TSurfaceMarkers markers;
  if (lines.isEmpty() || !ParseNumber(lines.front().trimmed(), &markers.threshold)) {
    SetError(error, "The marker file has no threshold: " + path);
    return std::nullopt;
  }
  for (int i = 1; i < lines.size(); ++i) {
    const QStringList fields = lines[i].simplified().split(' ', Qt::SkipEmptyParts);
    if (fields.isEmpty()) continue;
    std::array<double, 3> point{};
    if (fields.size() != 3 || !ParseNumber(fields[0], &point[0]) ||
        !ParseNumber(fields[1], &point[1]) || !ParseNumber(fields[2], &point[2])) {
      SetError(error, QString("The marker file has a bad point in line %1: %2").arg(i + 1).arg(path));
      return std::nullopt;
    }
    markers.points.push_back(point);
  }
  if (error) error->clear();
  return markers;
}
