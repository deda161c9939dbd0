/*
 * Turns one DICOM file's header texts into study, series and image rows, together with the folder
 * keys and stored name that filing needs. Checks on the path and the axial filter come before the
 * header is read, and a missing study UID is replaced before the study key is built from it. The
 * rows carry the keys in their UID columns, so rows and storage folders match.
 */
#include "ImportRecords.h"

#include "DatabaseFolderNames.h"
#include "DicomIdentity.h"
#include "TMemoryStream.h"

#include <QCoreApplication>
#include <QFileInfo>

bool ReadImportRecordsFromFile(const QString& path, bool axialOnly, int provisionalCounter,
                               const std::function<bool(const QString&)>& isAxial, ImportRecords& records) {
  if (path.isEmpty()) return false;
  // With axialOnly set, a missing filter refuses the file too.
  if (axialOnly && (!isAxial || !isAxial(path))) return false;
  const QString fileName = QFileInfo(path).fileName();
  if (fileName.contains("dicomdir", Qt::CaseInsensitive)) return false;

  StudyRowTexts study;
  SeriesRowTexts series;
  ImageRowTexts image;
  if (ReadDicomFileIdentity(path, study, series, image) != 1) return false;

  ImportRecords r;
  bool framesOk = false;
  const int frames = series.numberOfFrames.trimmed().toInt(&framesOk);
  r.multiFrame = framesOk && frames >= 2;
  // "12" frames give a count of "12"; "1", empty or unreadable text gives "0", because
  // StoreImportRecords then adds one for each such file.
  const QString count = r.multiFrame ? series.numberOfFrames : QStringLiteral("0");
  r.series.numberOfFrames = series.numberOfFrames.isEmpty() ? QStringLiteral("0") : series.numberOfFrames;

  QString patientName = study.patientName;
  QString rawStudyUid = study.studyInstanceUid;
  if (rawStudyUid.isEmpty()) {
    if (patientName.isEmpty()) patientName = QCoreApplication::translate("KelmoOpen", "Unknown-patient");
    rawStudyUid = patientName + QCoreApplication::translate("KelmoOpen", "-unknown-ID-") +
                  QString::number(provisionalCounter);
    // Only spaces are replaced here, while the carets are still in the name: "DOE^JOHN M" with
    // counter 7 and the untranslated text gives "DOE^JOHN_M-unknown-ID-7", and the name itself
    // then becomes "DOE JOHN M".
    rawStudyUid.replace(' ', '_');
  }
  patientName.replace('^', ' ');
  r.studyKey = BuildStudyFolderName(patientName, rawStudyUid);
  r.rawSeriesUid = series.seriesIdentity;
  r.seriesKey = BuildSeriesFolderName(series.modality, series.seriesDescription, r.rawSeriesUid);
  r.storedName = ShortenFileName(fileName);

  r.study.setValue("study_instance_UID", r.studyKey);
  r.study.setValue("study_instance_UID_real", study.studyId);
  r.study.setValue("patient_name", patientName);
  r.study.setValue("patient_id_num", study.patientId);
  r.study.setValue("patient_dob", study.patientBirthDate);
  r.study.setValue("patient_sex", study.patientSex);
  r.study.setValue("study_description", study.studyDescription);
  r.study.setValue("study_datetime", study.studyDate);
  r.study.setValue("study_modalities", study.modality);
  r.study.setValue("study_inst_name", study.institutionName);
  r.study.setValue("study_ref_phy_name", study.referringPhysicianName);
  r.study.setValue("images_count", count);

  r.series.setValue("study_instance_UID", r.studyKey);
  r.series.setValue("series_instance_UID", r.seriesKey);
  r.series.setValue("series_instance_UID_real", r.rawSeriesUid);
  r.series.setValue("series_description", series.seriesDescription);
  r.series.setValue("series_datetime", series.seriesDate);
  r.series.setValue("series_modality", series.modality);
  r.series.setValue("series_thickness", series.sliceThickness);
  r.series.setValue("series_spacing", series.spacingBetweenSlices);
  r.series.setValue("body_part_examined", series.bodyPartExamined);
  r.series.setValue("protocol_name", series.protocolName);
  r.series.setValue("images_count", count);

  r.image.seriesKey = r.seriesKey;
  r.image.imageFilename = r.storedName;
  r.image.imageInstanceNumber = image.instanceNumber;
  r.image.imageComment = image.imageComments;
  r.image.imageType.clear();
  r.image.imageDatetime.clear();
  // Assigned only here, so a refused file leaves the caller's records as they were.
  records = r;
  return true;
}
