/*
 * Maps attribute names to array positions through FieldNames, which value and setValue both search
 * in a linear pass.
 */
#include "StudyRecord.h"

const QStringList& StudyRecord::FieldNames() {
  // The list must not outgrow the array of 16, because the index found here is used on it
  // unchecked.
  static const QStringList names = {
      "study_instance_UID", "patient_name",       "patient_id_num",   "patient_dob",
      "patient_address",    "patient_sex",        "study_description", "study_datetime",
      "study_accession_no", "study_code",         "study_modalities", "study_inst_name",
      "study_ref_phy_name", "study_comment",      "images_count",     "study_instance_UID_real"};
  return names;
}

QString StudyRecord::value(const QString& name) const {
  const int i = FieldNames().indexOf(name);
  return i < 0 ? QString() : fields_[size_t(i)];
}

void StudyRecord::setValue(const QString& name, const QString& value) {
  const int i = FieldNames().indexOf(name);
  if (i >= 0) fields_[size_t(i)] = value;
}
