#pragma once
// The in-memory copy of one series row of the study database, read and set by attribute name.
// Attributes of a row that the record does not keep (for instance "series_code") are dropped.

#include <QString>
#include <QStringList>

#include <array>

class SeriesRecord {
 public:
  SeriesRecord();

  // The field of that attribute name; an empty text for any other name.  Names compare exactly.
  QString value(const QString& name) const;
  // Sets the field of that attribute name; any other name is ignored.
  void setValue(const QString& name, const QString& value);

  // The fourteen attribute names the record keeps, in field order.
  static const QStringList& FieldNames();

  // Number of frames, decimal text ("0" until the DICOM reader fills it).  It has no attribute
  // name: no database row carries it.
  QString numberOfFrames = QStringLiteral("0");

 private:
  std::array<QString, 14> fields_;
};
