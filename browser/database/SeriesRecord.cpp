/*
 * Keeps a series row as an array of texts whose positions follow FieldNames, so that list's order
 * and length must stay in step with the array.
 */
#include "SeriesRecord.h"

const QStringList& SeriesRecord::FieldNames() {
  static const QStringList names = {
      "study_instance_UID", "series_instance_UID", "series_instance_UID_real",
      "series_type",        "series_description",  "series_comment",
      "series_datetime",    "series_modality",     "series_thickness",
      "series_spacing",     "project_filename",    "body_part_examined",
      "protocol_name",      "images_count"};
  return names;
}

// Index 13 is "images_count": a fresh record answers "0" there and empty text elsewhere.
SeriesRecord::SeriesRecord() { fields_[13] = QStringLiteral("0"); }

QString SeriesRecord::value(const QString& name) const {
  const int i = FieldNames().indexOf(name);
  return i < 0 ? QString() : fields_[size_t(i)];
}

void SeriesRecord::setValue(const QString& name, const QString& value) {
  const int i = FieldNames().indexOf(name);
  if (i >= 0) fields_[size_t(i)] = value;
}
