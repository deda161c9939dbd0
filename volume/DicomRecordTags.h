#pragma once
// ReadDicomRecordTags: the header of one DICOM file into the browser's study, series and image
// rows, each value set under the row's attribute name (any row type with
// setValue(const QString& name, const QString& value) will do, so the volume code needs none of
// the browser's types).  The header is read as ReadDicomFileIdentity reads it: pixel data and
// other values longer than 4096 bytes stay on disk, the study and series identities come from the
// top level of the data set only, every other value from its first occurrence.

#include "DicomIdentity.h"

#include <QString>

// Fills the rows from `path`; absent elements give empty texts.  The series row's identity is the
// Series Instance UID followed directly by the Series Number.  `frameCount`, when given, receives
// Number of Frames as stored.  True when the file loads as DICOM; false otherwise (rows untouched).
template <class StudyRow, class SeriesRow, class ImageRow>
bool ReadDicomRecordTags(const QString& path, StudyRow& study, SeriesRow& series, ImageRow& image,
                         QString* frameCount = nullptr) {
  StudyRowTexts s;
  SeriesRowTexts r;
  ImageRowTexts i;
  if (ReadDicomFileIdentity(path, s, r, i) != 1) return false;
  study.setValue(QStringLiteral("patient_id_num"), s.patientId);
  study.setValue(QStringLiteral("patient_name"), s.patientName);
  study.setValue(QStringLiteral("patient_sex"), s.patientSex);
  study.setValue(QStringLiteral("patient_dob"), s.patientBirthDate);
  study.setValue(QStringLiteral("study_instance_UID"), s.studyInstanceUid);
  study.setValue(QStringLiteral("study_instance_UID_real"), s.studyId);
  study.setValue(QStringLiteral("study_description"), s.studyDescription);
  study.setValue(QStringLiteral("study_modalities"), s.modality);
  study.setValue(QStringLiteral("study_inst_name"), s.institutionName);
  study.setValue(QStringLiteral("study_ref_phy_name"), s.referringPhysicianName);
  study.setValue(QStringLiteral("study_datetime"), s.studyDate);
  series.setValue(QStringLiteral("series_modality"), r.modality);
  series.setValue(QStringLiteral("series_description"), r.seriesDescription);
  series.setValue(QStringLiteral("series_instance_UID"), r.seriesIdentity);
  series.setValue(QStringLiteral("series_datetime"), r.seriesDate);
  series.setValue(QStringLiteral("series_spacing"), r.spacingBetweenSlices);
  series.setValue(QStringLiteral("series_thickness"), r.sliceThickness);
  if (frameCount) *frameCount = r.numberOfFrames;
  image.setValue(QStringLiteral("image_instance_number"), i.instanceNumber);
  image.setValue(QStringLiteral("image_comment"), i.imageComments);
  return true;
}
