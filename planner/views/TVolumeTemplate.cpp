/*
 * Converts a volume template between its fields and the keys of a CXml store, and picks a default
 * template file from a folder tree. Read collects the points and numbers in locals and assigns
 * them only after the last check that can fail, so a refused store leaves the object as it was.
 * ReadPoints and Write build their point keys with the same helper, which keeps both directions in
 * step.
 */
#include "TVolumeTemplate.h"

#include "CXml.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const char* const kMipKey = "DATA::MIP";
const char* const kOpacityKey = "DATA::VOLUME_OPACITY";
const char* const kShadingKey = "DATA::SHADING";
const char* const kCountKey = "DATA::POINT_COUNT";
const char* const kThumbnailKey = "THUMBNAIL::DATA";

// Builds the key of one field of one point: PointKey(2, "red") gives "DATA::POINT_2::red".
QString PointKey(int index, const char* field) {
  return QStringLiteral("DATA::POINT_%1::%2").arg(index).arg(QLatin1String(field));
}

bool ReadUnitDouble(const CXml& store, const QString& key, double& value, QString* error) {
  double read = 0.0;
  // The finite test has to come before the clamp: std::clamp would hand a NaN through and turn an
  // infinity into 0 or 1. On failure the caller's value is not touched.
  if (store.GetDoubleData(key, read) != 0 || !std::isfinite(read)) {
    if (error) *error = QStringLiteral("missing or damaged value ") + key;
    return false;
  }
  value = std::clamp(read, 0.0, 1.0);
  return true;
}

}  // namespace

bool TVolumeTemplate::ReadPoints(const CXml& store, std::vector<TTransferPoint>& points,
                                 QString* error) {
  points.clear();
  int count = 0;
  if (store.GetIntData(kCountKey, count) != 0 || count <= 0) return true;
  // The limit is tested before reserve, so a damaged count cannot ask for a huge allocation; 4096
  // points pass, 4097 are refused.
  if (count > kMaxPoints) {
    if (error) *error = QStringLiteral("too many transfer-function points: %1").arg(count);
    return false;
  }
  std::vector<TTransferPoint> read;
  read.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    TTransferPoint p;
    if (store.GetIntData(PointKey(i, "intensity"), p.intensity) != 0) {
      if (error) *error = QStringLiteral("missing or damaged value ") + PointKey(i, "intensity");
      return false;
    }
    if (!ReadUnitDouble(store, PointKey(i, "alpha"), p.alpha, error) ||
        !ReadUnitDouble(store, PointKey(i, "red"), p.red, error) ||
        !ReadUnitDouble(store, PointKey(i, "green"), p.green, error) ||
        !ReadUnitDouble(store, PointKey(i, "blue"), p.blue, error)) {
      return false;
    }
    read.push_back(p);
  }
  // The caller's list is filled only here, so an error at a late point leaves it empty rather than
  // half read.
  points = std::move(read);
  return true;
}

bool TVolumeTemplate::Read(const CXml& store, QString* error) {
  // An empty file (a save cut off before its first byte) reads as an empty store.
  if (!store.HasTag("DATA")) {
    if (error) *error = QStringLiteral("no DATA section");
    return false;
  }
  std::vector<TTransferPoint> read;
  if (!ReadPoints(store, read, error)) return false;
  int readMip = 0;
  // These three settings have usable defaults, so a failed read falls back instead of refusing the
  // template.
  if (store.GetIntData(kMipKey, readMip) != 0) readMip = 0;
  int readShading = 0;
  if (store.GetIntData(kShadingKey, readShading) != 0) readShading = 0;
  double opacity = 1.0;
  if (store.GetDoubleData(kOpacityKey, opacity) != 0 || !std::isfinite(opacity)) opacity = 1.0;
  const char* bytes = nullptr;
  unsigned length = 0;
  if (store.GetBinaryData(kThumbnailKey, bytes, length) == 0 && bytes) {
    // QByteArray makes its own copy of the bytes, so the thumbnail does not depend on the store
    // afterwards.
    thumbnail = QByteArray(bytes, static_cast<int>(length));
  } else {
    thumbnail.clear();
  }
  mip = readMip;
  shading = readShading;
  volumeOpacity = opacity;
  points = std::move(read);
  return true;
}

// Points are numbered from 0 without gaps because ReadPoints walks exactly that range and refuses
// a missing one.
void TVolumeTemplate::Write(CXml& store) const {
  store.SetIntData(kMipKey, mip);
  store.SetDoubleData(kOpacityKey, volumeOpacity);
  store.SetIntData(kShadingKey, shading);
  store.SetIntData(kCountKey, static_cast<int>(points.size()));
  for (size_t n = 0; n < points.size(); ++n) {
    const int i = static_cast<int>(n);
    const TTransferPoint& p = points[n];
    store.SetIntData(PointKey(i, "intensity"), p.intensity);
    store.SetDoubleData(PointKey(i, "alpha"), p.alpha);
    store.SetDoubleData(PointKey(i, "red"), p.red);
    store.SetDoubleData(PointKey(i, "green"), p.green);
    store.SetDoubleData(PointKey(i, "blue"), p.blue);
  }
  if (!thumbnail.isEmpty()) {
    store.SetBinaryData(kThumbnailKey, thumbnail.constData(), thumbnail.size());
  }
}

QString FindDefaultVolumeTemplate(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return QString();
  QStringList found;
  QDirIterator it(folder, QStringList{QStringLiteral("*.3dv")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found.append(it.next());
  if (found.isEmpty()) return QString();
  // QDirIterator promises no order, so the sort makes the choice repeatable when several files
  // match. With "a/soft.3dv", "b/bones_skin.3dv" and "c/BONES.3dv" the first pass returns the file
  // in c; without that file the second pass returns the one in b.
  found.sort();
  // Template names are compared without regard to case ("BONES.3dv", "bones_skin.3dv"); the path
  // returned is the file's own, as the folder spells it.
  for (const QString& path : found) {
    if (QFileInfo(path).fileName().compare(QLatin1String("Bones.3dv"), Qt::CaseInsensitive) == 0) return path;
  }
  for (const QString& path : found) {
    // Only the file's own name counts here; a folder called "Bones" does not make its files match.
    if (QFileInfo(path).completeBaseName().contains(QLatin1String("Bones"), Qt::CaseInsensitive)) return path;
  }
  return found.front();
}
