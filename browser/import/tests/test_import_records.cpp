// Reading one DICOM file into the rows, keys and stored name of an import, and the same reading
// run ahead of the filing on several threads.

#include "ImportFixtures.h"
#include "ImportReadAhead.h"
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

// The read-ahead hands out for every file what reading it directly gives (rows, keys, refusal of
// damaged and non-DICOM files), each once, while later files are still being read; a new folder
// drops what was not taken of the last one.
TEST(ImportReadAhead, GivesWhatTheDirectReadGivesOncePerFile) {
  if (CtSmallPath().isEmpty() || !HaveTool("dcmodify")) GTEST_SKIP() << "needs python3-pydicom and dcmtk";
  QTemporaryDir dir;
  QStringList files;
  for (int i = 0; i < 30; ++i) {
    const QString name = QString("im%1.dcm").arg(i, 2, 10, QChar('0'));
    QStringList settings{QString("(0020,0013)=%1").arg(i + 1)};
    if (i % 10 == 3) settings << "(0020,000D)=";                       // provisional study
    if (i % 10 == 5) settings << "(0020,000E)=1.2.3" << "(0028,0008)=4";  // another, multi-frame series
    ASSERT_EQ(MakeClone(dir.path(), name, settings), QString()) << name.toStdString();
    files << dir.filePath(name);
  }
  // A damaged copy (cut inside its header), a text file and a missing file among them.
  ASSERT_TRUE(QFile::copy(files[0], dir.filePath("cut.dcm")));
  ASSERT_TRUE(QFile::resize(dir.filePath("cut.dcm"), 400));
  QFile text(dir.filePath("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a DICOM file\n") > 0);
  text.close();
  files.insert(7, dir.filePath("cut.dcm"));
  files.insert(15, dir.filePath("notes.txt"));
  files.insert(20, dir.filePath("missing.dcm"));

  ImportReadAhead ahead;
  ahead.Read(files, 9);
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    ImportRecords direct;
    const bool directRead = ReadImportRecordsFromFile(file, false, 9, {}, direct);
    ImportRecords taken;
    bool read = !directRead;
    ASSERT_TRUE(ahead.Take(file, taken, read));
    ASSERT_EQ(read, directRead);
    ImportRecords again;
    EXPECT_FALSE(ahead.Take(file, again, read));  // handed out once
    if (!directRead) continue;
    EXPECT_EQ(taken.studyKey, direct.studyKey);
    EXPECT_EQ(taken.seriesKey, direct.seriesKey);
    EXPECT_EQ(taken.rawSeriesUid, direct.rawSeriesUid);
    EXPECT_EQ(taken.storedName, direct.storedName);
    EXPECT_EQ(taken.multiFrame, direct.multiFrame);
    EXPECT_EQ(taken.image.imageInstanceNumber, direct.image.imageInstanceNumber);
    for (const char* name : {"patient_name", "study_instance_UID", "images_count", "study_datetime"}) {
      EXPECT_EQ(taken.study.value(name), direct.study.value(name)) << name;
    }
    for (const char* name : {"series_instance_UID", "series_instance_UID_real", "images_count", "series_modality"}) {
      EXPECT_EQ(taken.series.value(name), direct.series.value(name)) << name;
    }
  }
  ImportRecords r;
  bool read = false;
  EXPECT_FALSE(ahead.Take(dir.filePath("other.dcm"), r, read));  // never given

  // A second folder: the first one's files not yet taken are gone.
  ahead.Read(files.mid(0, 10), 9);
  EXPECT_TRUE(ahead.Take(files[0], r, read) && read);
  ahead.Read(files.mid(10, 5), 9);
  EXPECT_FALSE(ahead.Take(files[1], r, read));
  EXPECT_TRUE(ahead.Take(files[10], r, read) && read);
  // Leaving with files still being read stops at once, without taking them.
  ImportReadAhead left;
  left.Read(files, 9);
}

}  // namespace
