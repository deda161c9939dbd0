#pragma once
// The in-memory copy of one study row of the study database, read and set by attribute name.
// The database fills it with one setValue per attribute of a row; names the record does not
// keep are dropped.

#include <QString>
#include <QStringList>

#include <array>

class StudyRecord {
 public:
  StudyRecord() = default;

  // The field of that attribute name; an empty text for any other name.  Names compare exactly.
  QString value(const QString& name) const;
  // Sets the field of that attribute name; any other name is ignored.
  void setValue(const QString& name, const QString& value);

  // The sixteen attribute names the record keeps, in field order.
  static const QStringList& FieldNames();

 private:
  std::array<QString, 16> fields_;
};
