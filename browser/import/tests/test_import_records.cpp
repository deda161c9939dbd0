// Reading one DICOM file into the rows, keys and stored name of an import.

#include "ImportFixtures.h"
#include "ImportRecords.h"
#include "TMemoryStream.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vltest::import;

namespace {

const auto kNotAxial = [](const QString&) { return false; };

TEST(ImportRecords, StoredNameKeepsTheLast32CharactersAndAThreeLetterExtension) {
  struct Case {
    const char* name;
    const char* stored;
  };
  const Case cases[] = {
      {"CT.1.2.3.dcm", "CT_1_2_3.dcm"},
      {"IM0001", "IM0001"},
      {"a.b", "a_b"},
      {"abcd", "abcd"},
      {"1.2.840.113619.2.55.3.604688.dcm", "1_2_840_113619_2_55_3_604688.dcm"},
      {"1.2.3.4.5.6.7.8.9.10.11.12.13.1.dcm", "_3_4_5_6_7_8_9_10_11_12_13_1.dcm"},
      {"x.tar.gz", "x_tar_gz"},
      {"patient.study.series.image.0123456789.IMA", "tudy_series_image_0123456789.IMA"},
  };
  for (const Case& c : cases) {
    const QString stored = ShortenFileName(c.name);
    EXPECT_EQ(stored, QString(c.stored)) << c.name;
    EXPECT_LE(stored.size(), 32) << c.name;
    EXPECT_EQ(ShortenFileName(stored), stored) << c.name;  // a stored name stays as it is
  }
}

// CT_small.dcm and clones of it: the rows the reader makes of them and the files it refuses.
TEST(ImportRecords, ReadsRowsKeysAndProvisionalStudies) {
  if (CtSmallPath().isEmpty() || !HaveTool("dcmodify")) GTEST_SKIP() << "needs python3-pydicom and dcmtk";
  QTemporaryDir dir;
  struct Case {
    const char* file;
    QStringList settings;
    int counter;
    const char* patient;
    const char* studyKey;
    bool multiFrame;
    const char* imagesCount;
  };
  const Case cases[] = {
      {"plain.dcm", {}, 1, "CompressedSamples CT1", "CompressedSamplesCT1_2730_12322", false, "0"},
      // Without Study Instance UID the study is provisional: name, "-unknown-ID-" and the counter.
      {"noStudy.dcm", {"(0020,000D)="}, 7, "CompressedSamples CT1", "CompressedSamplesCT1_known-ID-7", false, "0"},
      {"nobody.dcm", {"(0020,000D)=", "(0010,0010)="}, 12, "Unknown-patient", "Unknown-patient_nown-ID-12", false, "0"},
      {"frames.dcm", {"(0028,0008)=300"}, 1, "CompressedSamples CT1", "CompressedSamplesCT1_2730_12322", true, "300"},
      {"oneframe.dcm", {"(0028,0008)=1"}, 1, "CompressedSamples CT1", "CompressedSamplesCT1_2730_12322", false, "0"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(MakeClone(dir.path(), c.file, c.settings), QString()) << c.file;
    ImportRecords r;
    ASSERT_TRUE(ReadImportRecordsFromFile(dir.filePath(c.file), false, c.counter, {}, r)) << c.file;
    EXPECT_EQ(r.study.value("patient_name"), c.patient) << c.file;
    EXPECT_EQ(r.studyKey, c.studyKey) << c.file;
    EXPECT_EQ(r.study.value("study_instance_UID"), r.studyKey) << c.file;
    EXPECT_EQ(r.series.value("study_instance_UID"), r.studyKey) << c.file;
    EXPECT_EQ(r.series.value("series_instance_UID"), r.seriesKey) << c.file;
    EXPECT_EQ(r.image.seriesKey, r.seriesKey) << c.file;
    EXPECT_EQ(r.multiFrame, c.multiFrame) << c.file;
    EXPECT_EQ(r.study.value("images_count"), c.imagesCount) << c.file;
    EXPECT_EQ(r.series.value("images_count"), c.imagesCount) << c.file;
    EXPECT_EQ(r.storedName, ShortenFileName(c.file)) << c.file;
  }
  // The series key: modality (3), description (10), raw UID with the series number (22).
  ImportRecords r;
  ASSERT_TRUE(ReadImportRecordsFromFile(dir.filePath("plain.dcm"), false, 1, {}, r));
  EXPECT_EQ(r.rawSeriesUid, "1.3.6.1.4.1.5962.1.3.1.1.20040119072730.123221");
  EXPECT_EQ(r.series.value("series_instance_UID_real"), r.rawSeriesUid);
  EXPECT_EQ(r.seriesKey, "CT___20040119072730_123221");
  EXPECT_EQ(r.series.value("series_modality"), "CT");
  EXPECT_EQ(r.study.value("study_instance_UID_real"), "1CT1");
  EXPECT_EQ(r.image.imageInstanceNumber, "1");

  // Body part and protocol go into the series row beside the declared columns.
  ASSERT_EQ(MakeClone(dir.path(), "labelled.dcm", {"(0018,0015)=HEAD", "(0018,1030)=Dental CBCT"}), QString());
  ImportRecords labelled;
  ASSERT_TRUE(ReadImportRecordsFromFile(dir.filePath("labelled.dcm"), false, 1, {}, labelled));
  EXPECT_EQ(labelled.series.value("body_part_examined"), "HEAD");
  EXPECT_EQ(labelled.series.value("protocol_name"), "Dental CBCT");
}

TEST(ImportRecords, RefusesDicomdirNonDicomEmptyPathsAndNonAxialFiles) {
  if (CtSmallPath().isEmpty() || !HaveTool("dcmodify")) GTEST_SKIP() << "needs python3-pydicom and dcmtk";
  QTemporaryDir dir;
  for (const char* name : {"DICOMDIR", "dicomdir", "old_DicomDir.dcm", "ct.dcm"}) {
    ASSERT_EQ(MakeClone(dir.path(), name, {}), QString());
  }
  QFile text(dir.filePath("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a DICOM file\n");
  text.close();

  ImportRecords r;
  for (const char* refused : {"DICOMDIR", "dicomdir", "old_DicomDir.dcm", "notes.txt", "missing.dcm"}) {
    EXPECT_FALSE(ReadImportRecordsFromFile(dir.filePath(refused), false, 1, {}, r)) << refused;
  }
  EXPECT_FALSE(ReadImportRecordsFromFile(QString(), false, 1, {}, r));
  // The axial filter asks its test only when it is on.
  EXPECT_FALSE(ReadImportRecordsFromFile(dir.filePath("ct.dcm"), true, 1, kNotAxial, r));
  EXPECT_TRUE(ReadImportRecordsFromFile(dir.filePath("ct.dcm"), false, 1, kNotAxial, r));
  EXPECT_TRUE(ReadImportRecordsFromFile(dir.filePath("ct.dcm"), true, 1, [](const QString&) { return true; }, r));
}

}  // namespace
