// ReadDicomRecordTags: which element lands under which attribute name of the browser's rows, on
// a file written on the spot with a nested sequence that repeats some of the elements.

#include "DicomRecordTags.h"
#include "DicomTestSupport.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>

#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>

namespace {

using namespace vltest::dicom;

// Collects what the reader sets through setValue. Whole maps are compared later, so one attribute
// too many fails a test just like a missing or misplaced one.
struct Row {
  QMap<QString, QString> values;
  void setValue(const QString& name, const QString& value) { values[name] = value; }
};

TEST(DicomRecordTags, ElementsLandUnderTheirAttributeNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DcmFileFormat file;
  DcmDataset& d = *file.getDataset();
  FillMinimalImage(d, 1, 1, {1});
  const std::pair<DcmTagKey, const char*> elements[] = {
      {DCM_PatientID, "P-17"},          {DCM_PatientName, "Doe^Jane"},     {DCM_PatientSex, "F"},
      {DCM_PatientBirthDate, "19700102"}, {DCM_StudyInstanceUID, "1.2.3"}, {DCM_StudyID, "S1"},
      {DCM_StudyDescription, "Implant"}, {DCM_Modality, "CT"},            {DCM_InstitutionName, "Clinic"},
      {DCM_ReferringPhysicianName, "Dr^Who"}, {DCM_StudyDate, "20190822"}, {DCM_SeriesDescription, "Axial"},
      {DCM_SeriesInstanceUID, "1.2.3.4"}, {DCM_SeriesNumber, "5"},        {DCM_SeriesDate, "20190823"},
      {DCM_SpacingBetweenSlices, "0.3"}, {DCM_SliceThickness, "0.25"},  {DCM_NumberOfFrames, "1"},
      {DCM_InstanceNumber, "42"},       {DCM_ImageComments, "second pass"},
  };
  for (const auto& e : elements) ASSERT_TRUE(d.putAndInsertString(e.first, e.second).good());
  // A nested item with other identities: only the top level counts for them.
  DcmItem* item = nullptr;
  // Item number -2 makes DCMTK append a new item, creating the sequence first if the dataset has
  // none.
  ASSERT_TRUE(d.findOrCreateSequenceItem(DCM_ReferencedStudySequence, item, -2).good());
  // These two values are in no expected map, so a nested UID that replaced a top-level one would
  // fail the comparison.
  item->putAndInsertString(DCM_StudyInstanceUID, "9.9.9");
  item->putAndInsertString(DCM_SeriesInstanceUID, "9.9.9.9");
  const QString path = dir.filePath("r\u00f6ntgen.dcm");  // a non-ASCII path
  ASSERT_TRUE(Save(file, path));

  Row study, series, image;
  QString frames;
  ASSERT_TRUE(ReadDicomRecordTags(path, study, series, image, &frames));
  // StudyInstanceUID and StudyID land under similar names: "study_instance_UID" holds 1.2.3 and
  // "study_instance_UID_real" holds S1. The modality CT is expected here and again in the series
  // row.
  const QMap<QString, QString> expectedStudy{
      {"patient_id_num", "P-17"}, {"patient_name", "Doe^Jane"},   {"patient_sex", "F"},
      {"patient_dob", "19700102"}, {"study_instance_UID", "1.2.3"}, {"study_instance_UID_real", "S1"},
      {"study_description", "Implant"}, {"study_modalities", "CT"}, {"study_inst_name", "Clinic"},
      {"study_ref_phy_name", "Dr^Who"}, {"study_datetime", "20190822"}};
  const QMap<QString, QString> expectedSeries{
      {"series_modality", "CT"}, {"series_description", "Axial"}, {"series_instance_UID", "1.2.3.45"},
      {"series_datetime", "20190823"}, {"series_spacing", "0.3"}, {"series_thickness", "0.25"}};
  const QMap<QString, QString> expectedImage{{"image_instance_number", "42"}, {"image_comment", "second pass"}};
  EXPECT_EQ(study.values, expectedStudy);
  EXPECT_EQ(series.values, expectedSeries);
  EXPECT_EQ(image.values, expectedImage);
  // The frame count comes back through the optional last argument and is in none of the three
  // maps.
  EXPECT_EQ(frames, "1");
}

TEST(DicomRecordTags, NonDicomFilesLeaveTheRowsAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile bmp(dir.filePath("picture.bmp"));
  ASSERT_TRUE(bmp.open(QIODevice::WriteOnly));
  bmp.write(QByteArray("BM") + QByteArray(200, '\0'));
  // Closing flushes the 202 bytes to disk before the reader opens the file by its path.
  bmp.close();
  // Three ways to fail: a file that is not DICOM, a path with no file behind it, and a null path.
  for (const QString& path : {dir.filePath("picture.bmp"), dir.filePath("missing.dcm"), QString()}) {
    Row study, series, image;
    EXPECT_FALSE(ReadDicomRecordTags(path, study, series, image)) << path.toStdString();
    EXPECT_TRUE(study.values.isEmpty());
    EXPECT_TRUE(series.values.isEmpty());
    EXPECT_TRUE(image.values.isEmpty());
  }
}

}  // namespace
