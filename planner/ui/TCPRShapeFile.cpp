// The shape file's reading and writing; built on its own (with CXml) for the fuzz target.  The
// bridge to the indicator is in TCPRShapeFileIndicator.cpp.
#include "TCPRShapeFile.h"

#include "CXml.h"
#include "TCPRShapeKinds.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TCPRShapeFile", text); }

// Exactly two finite numbers separated by blanks.  Stricter than the store's own array reading,
// which takes text that is no number as 0.
bool ReadPair(const CXml& store, const QString& key, double out[2]) {
  QString text;
  if (store.GetStringData(key, text) != 0) return false;
  // Tabs, line breaks and runs of blanks all become one space first, so "0.5", a tab and "0.25"
  // still make two parts.
  const QStringList parts = text.simplified().split(' ', Qt::SkipEmptyParts);
  if (parts.size() != 2) return false;
  for (int i = 0; i < 2; ++i) {
    bool ok = false;
    out[i] = parts[i].toDouble(&ok);  // QString::toDouble always reads the C locale
    if (!ok || !std::isfinite(out[i])) return false;
  }
  return true;
}

}  // namespace

QString TCPRShapeFile::PointKey(int index) { return "POINT_" + QString::number(index); }

QString TCPRShapeFile::TypeName(int type) {
  switch (type) {
    case vl::cpr_shape::kMandible:
      return "MANDIBLE";
    case vl::cpr_shape::kMaxilla:
      return "MAXILLA";
    default:
      return "CUSTOM";
  }
}

// The match is exact and case-sensitive; other text, the empty string included, reads as custom.
int TCPRShapeFile::TypeFromName(const QString& name) {
  if (name == "MANDIBLE") return vl::cpr_shape::kMandible;
  if (name == "MAXILLA") return vl::cpr_shape::kMaxilla;
  return vl::cpr_shape::kCustom;
}

// Unset sizes and an unset origin are written as defaults (scale 1, origin 0 0), so a shape that
// left them open has them set once it is written and read back.
QByteArray TCPRShapeFile::ToBytes() const {
  CXml store;
  store.SetDoubleData("WIDTH", width.value_or(vl::cpr_shape::kDefaultWidth));
  store.SetDoubleData("HEIGHT", height.value_or(vl::cpr_shape::kDefaultHeight));
  store.SetDoubleData("SCALE", scale.value_or(1.0));
  store.SetStringData("TYPE", TypeName(type));
  const std::array<double, 2> at = origin.value_or(std::array<double, 2>{0.0, 0.0});
  store.SetDoubleArrayData("ORIGINAL", at.data(), 2);
  store.SetIntData("POINTNUM", static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    store.SetDoubleArrayData(PointKey(static_cast<int>(i)), points[i].data(), 2);
  }
  QByteArray bytes;
  // SaveToData reports success as 1, while the loading and getting calls in this file report it as
  // 0.
  if (store.SaveToData(bytes) != 1) bytes.clear();
  return bytes;
}

// Everything is parsed into a local shape that replaces this one only after the last point has
// been read, so each early return leaves the object untouched. The size limits come before the
// parser sees the bytes.
bool TCPRShapeFile::FromBytes(const QByteArray& bytes, QString* error) {
  auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  if (bytes.isEmpty()) return fail(Tr("The shape file is empty."));
  if (bytes.size() > kMaxFileBytes) return fail(Tr("The shape file is too large."));
  CXml store;
  if (store.LoadFromData(bytes) != 0) return fail(Tr("The shape file is damaged."));

  TCPRShapeFile read;
  const std::pair<const char*, std::optional<double>*> sizes[3] = {
      {"WIDTH", &read.width}, {"HEIGHT", &read.height}, {"SCALE", &read.scale}};
  for (const auto& size : sizes) {
    // HasTag separates a missing size, which stays unset, from one that is present but unusable: a
    // WIDTH of 0 refuses the whole file.
    if (!store.HasTag(size.first)) continue;
    double value = 0;
    if (store.GetDoubleData(size.first, value) != 0 || !std::isfinite(value) || value <= 0) {
      return fail(Tr("The shape file gives an unusable %1.").arg(size.first));
    }
    *size.second = value;
  }
  QString typeName;
  // The result is not checked because a type is not required: text that names neither jaw becomes
  // custom.
  store.GetStringData(QString("TYPE"), typeName);
  read.type = TypeFromName(typeName);
  if (store.HasTag("ORIGINAL")) {
    double at[2];
    if (!ReadPair(store, "ORIGINAL", at)) {
      return fail(Tr("The shape file gives an unusable origin."));
    }
    read.origin = std::array<double, 2>{at[0], at[1]};
  }
  int count = 0;
  if (store.GetIntData("POINTNUM", count) != 0 || count < 2) {
    return fail(Tr("Not enough curve points for Pano"));
  }
  // Checked before the loop, so a huge POINTNUM cannot drive the key lookups and the growth of the
  // point list.
  if (count > kMaxPoints) {
    return fail(Tr("The shape file has %1 points; a panoramic curve holds at most %2.")
                    .arg(count)
                    .arg(kMaxPoints));
  }
  // Points count from 0, in the message too: a POINTNUM of 3 needs POINT_0, POINT_1 and POINT_2,
  // and a gap refuses the file. Points beyond the count are not looked at.
  for (int i = 0; i < count; ++i) {
    double p[2];
    if (!ReadPair(store, PointKey(i), p)) {
      return fail(Tr("Point %1 of the shape file cannot be read.").arg(i));
    }
    read.points.push_back({p[0], p[1]});
  }
  *this = std::move(read);
  return true;
}

bool TCPRShapeFile::Read(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = Tr("The shape file %1 cannot be opened.").arg(path);
    return false;
  }
  // Refuses by the reported size first, so that a large file is not loaded just to be turned down.
  if (file.size() > kMaxFileBytes) {
    if (error) *error = Tr("The shape file is too large.");
    return false;
  }
  // One byte more than allowed tells a file that grew (or lied about its size) from one that fits.
  return FromBytes(file.read(kMaxFileBytes + 1), error);
}

bool TCPRShapeFile::Write(const QString& path, QString* error) const {
  const QByteArray bytes = ToBytes();
  QSaveFile file(path);
  // The order matters: empty bytes stop before the file is opened, and the target is replaced only
  // by commit. Leaving after a short write without commit discards the temporary data.
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
      file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = Tr("The shape file %1 cannot be written.").arg(path);
    return false;
  }
  return true;
}
