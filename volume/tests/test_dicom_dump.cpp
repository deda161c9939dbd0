// The key=value dumps (ParseDicomFile, ParseDicomDIR) and the browser's identity reader on files
// written on the spot: split dates and times, record numbering and depth, buffer sizes, damaged
// DICOMDIRs.

#include "DicomDump.h"
#include "DicomIdentity.h"
#include "DicomTestSupport.h"

#include <dcmtk/dcmdata/dcddirif.h>
#include <dcmtk/dcmdata/dcsequen.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>

namespace {

using namespace vltest::dicom;

// Saves a one-image file under dir and returns its path, or an empty string when the save fails.
// The fill callback runs after FillMinimalImage, so a tag it inserts replaces the value set there.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::function<void(DcmDataset&)>& fill) {
  DcmFileFormat file;
  FillMinimalImage(*file.getDataset(), 1, 1, {1});
  fill(*file.getDataset());
  const QString path = dir.filePath(name);
  return Save(file, path) ? path : QString();
}

// Result reports the parser's return code. Any code other than 1 gives an empty map, on which at()
// would throw, so the caller checks the code first.
std::map<std::string, std::string> DumpOf(const QString& path, int* result = nullptr) {
  // The filler byte is not a terminator, so the text only ends where the parser itself ends it.
  std::vector<char> text(64 * 1024, '\x7f');
  const int r = ParseDicomFile(QFile::encodeName(path).constData(), text.data(), static_cast<int>(text.size()));
  if (result != nullptr) *result = r;
  // The buffer is parsed only on success: a file that cannot be read leaves it without a
  // terminator, and reading it as a string would run past its end.
  return r == 1 ? ParseKeyValues(text.data()) : std::map<std::string, std::string>{};
}

TEST(DicomDump, FileDumpSplitsDatesAndTimesAndKeepsLinesApart) {
  QTemporaryDir dir;
  const QString path = WriteFile(dir, "dump.dcm", [](DcmDataset& d) {
    d.putAndInsertString(DCM_StudyDate, "20190822");
    d.putAndInsertString(DCM_SeriesDate, "2019.08.22");  // the old dotted form
    // The expected parts are 7, 15 and 5: leading zeros go, and so does the fraction of the
    // second.
    d.putAndInsertString(DCM_SeriesTime, "071505.75");
    d.putAndInsertString(DCM_PatientName, "Doe^Jane");
    // Written out raw, the line break would start a new line that ParseKeyValues takes for a
    // DCM_PatientID entry. The check on that key below expects it to stay empty.
    d.putAndInsertString(DCM_ImageComments, "first line\nDCM_PatientID=forged\r\nthird");
    d.putAndInsertString(DCM_SeriesNumber, "3");
    DcmItem* item = nullptr;
    // Creates the sequence with its first item and points item at it. The same pointer is reused
    // for the next two sequences, so each nested value has to be inserted before the next call.
    d.findOrCreateSequenceItem(DCM_InstitutionCodeSequence, item);
    item->putAndInsertString(DCM_CodeValue, "X");
    d.findOrCreateSequenceItem(DCM_ReferencedStudySequence, item);
    item->putAndInsertString(DCM_StudyDescription, "nested description");
    d.findOrCreateSequenceItem(DCM_ReferencedSeriesSequence, item);
    item->putAndInsertString(DCM_StudyID, "nested study id");
  });
  ASSERT_FALSE(path.isEmpty());
  int result = 0;
  const auto kv = DumpOf(path, &result);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(kv.at("DCM_StudyDateYear"), "2019");
  EXPECT_EQ(kv.at("DCM_StudyDateMonth"), "8");
  EXPECT_EQ(kv.at("DCM_StudyDateDay"), "22");
  EXPECT_EQ(kv.at("DCM_SeriesDateMonth"), "8");
  EXPECT_EQ(kv.at("DCM_SeriesTimeHour"), "7");
  EXPECT_EQ(kv.at("DCM_SeriesTimeMinute"), "15");
  EXPECT_EQ(kv.at("DCM_SeriesTimeSecond"), "5");
  EXPECT_EQ(kv.at("DCM_StudyTimeHour"), "");  // missing: the key with an empty value
  EXPECT_EQ(kv.at("DCM_StudyTimeSecond"), "");
  EXPECT_EQ(kv.at("DCM_PatientsBirthDateYear"), "");
  EXPECT_EQ(kv.at("DCM_PatientsName"), "Doe^Jane");
  EXPECT_EQ(kv.at("DCM_InstitutionCodeSequence"), "");
  EXPECT_EQ(kv.at("DCM_StudyDescription"), "nested description");  // nested lookup
  EXPECT_EQ(kv.at("DCM_StudyID"), "");                             // top level only
  EXPECT_EQ(kv.at("DCM_SeriesNumber"), "3");
  EXPECT_EQ(kv.at("DCM_PatientID"), "");  // a value cannot forge a line of its own
  // Splitting a date or time replaces one key by three, a gain of two each: 51 + 6 + 4 = 61. A
  // forged or lost line would change the count even if no check above names its key.
  EXPECT_EQ(kv.size(), 51u + 3 * 2 + 2 * 2);  // 51 keys, 3 dates and 2 times in three parts
}

TEST(DicomDump, DumpsHonourTheBufferSize) {
  QTemporaryDir dir;
  const QString path = WriteFile(dir, "small.dcm", [](DcmDataset&) {});
  const QByteArray name = QFile::encodeName(path);
  std::vector<char> big(64 * 1024);
  ASSERT_EQ(ParseDicomFile(name.constData(), big.data(), static_cast<int>(big.size())), 1);
  // The size passed to the parser has to cover the terminating zero too, hence the extra one.
  const int needed = static_cast<int>(std::strlen(big.data())) + 1;

  std::vector<char> exact(size_t(needed) + 16, '\x7f');
  EXPECT_EQ(ParseDicomFile(name.constData(), exact.data(), needed), 1);
  EXPECT_STREQ(exact.data(), big.data());
  std::vector<char> shortBuffer(size_t(needed) + 16, '\x7f');
  // One byte too few is a failure, not a truncated dump: the result is 0 and the text is empty.
  EXPECT_EQ(ParseDicomFile(name.constData(), shortBuffer.data(), needed - 1), 0);
  EXPECT_EQ(shortBuffer[0], '\0');
  // Index needed - 1 is the first byte beyond the size passed. With needed = 1000 the parser may
  // use 0 to 998, and the 17 bytes from 999 to 1015 must keep the filler.
  for (size_t i = size_t(needed) - 1; i < shortBuffer.size(); ++i) ASSERT_EQ(shortBuffer[i], '\x7f') << i;
  EXPECT_EQ(ParseDicomFile(name.constData(), nullptr, 100), 0);
  EXPECT_EQ(ParseDicomFile(name.constData(), big.data(), 0), 0);

  // A file that cannot be read leaves the buffer untouched.
  std::vector<char> untouched(64, '\x7f');
  EXPECT_EQ(ParseDicomFile(QFile::encodeName(dir.filePath("missing")).constData(), untouched.data(), 64), 0);
  EXPECT_EQ(untouched[0], '\x7f');
}

// A DICOMDIR of one patient and one study with two series of three images, written by DCMTK's
// DICOMDIR builder from generated files.
class DicomDirTest : public ::testing::Test {
 protected:
  // A failed ASSERT here ends SetUp and gtest then skips the test body, so the tests can rely on
  // path_ naming a finished DICOMDIR.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    vl::dicomgen::CbctSeriesOptions o = SmallSeries();
    o.geometry.slices = 3;
    // Both series share this study UID, which puts them under a single study record. Only the
    // series number and series UID change in the loop.
    o.studyInstanceUid = "1.2.826.0.1.3680043.10.1234.1";
    o.frameOfReferenceUid = "1.2.826.0.1.3680043.10.1234.2";
    for (int s = 1; s <= 2; ++s) {
      o.seriesNumber = s;
      o.seriesInstanceUid = "1.2.826.0.1.3680043.10.1234.1." + std::to_string(s);
      GeneratedSeries series(o);
      ASSERT_TRUE(series.ok) << series.error;
      ASSERT_TRUE(QDir(dir_.path()).mkpath(QString("S%1").arg(s)));
      for (int k = 0; k < 3; ++k) {
        // File IDs of a DICOMDIR: upper-case components of at most eight characters.
        const QString target = dir_.filePath(QString("S%1/IM%2").arg(s).arg(k + 1));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(series.written.files[size_t(k)]), target));
      }
    }
    DicomDirInterface builder;
    const QByteArray folder = QFile::encodeName(dir_.path());
    const QByteArray dicomdir = QFile::encodeName(dir_.filePath("DICOMDIR"));
    ASSERT_TRUE(builder.createNewDicomDir(DicomDirInterface::AP_GeneralPurpose, dicomdir.constData()).good());
    for (int s = 1; s <= 2; ++s) {
      for (int k = 1; k <= 3; ++k) {
        // The file ID is relative to the folder passed beside it. It comes back in the dump as
        // DCM_ReferencedFileID with a backslash between the components, as in S1\IM1.
        const QByteArray file = QString("S%1/IM%2").arg(s).arg(k).toLatin1();
        ASSERT_TRUE(builder.addDicomFile(file.constData(), folder.constData()).good()) << file.constData();
      }
    }
    // The builder collects the records in memory; the DICOMDIR is on disk only after this call.
    ASSERT_TRUE(builder.writeDicomDir().good());
    path_ = dir_.filePath("DICOMDIR");
  }

  // Returns the text up to its first zero, which is an empty string when the parser fails. The
  // buffer starts zeroed, so the conversion finds an end in any unwritten part.
  std::string Dump(const QString& path, int* result) {
    std::vector<char> text(256 * 1024);
    *result = ParseDicomDIR(QFile::encodeName(path).constData(), text.data(), static_cast<int>(text.size()));
    return text.data();
  }

  // Holds the image folders, the DICOMDIR and any file a test adds, and removes them all when the
  // fixture is destroyed.
  QTemporaryDir dir_;
  QString path_;
};

TEST_F(DicomDirTest, RecordsAreNumberedDepthFirst) {
  int result = 0;
  const auto kv = ParseKeyValues(Dump(path_, &result).c_str());
  ASSERT_EQ(result, 1);
  // DCMType holds the depth: patient 1, study 2, series 3, image 4. A record's number is its place
  // in the walk, so the first series is record 3 with images 4 to 6, and the second is record 7
  // with images 8 to 10.
  const int depths[] = {1, 2, 3, 4, 4, 4, 3, 4, 4, 4};
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(kv.at("DCMType" + std::to_string(n)), std::to_string(depths[n - 1])) << n;
  }
  EXPECT_EQ(kv.count("DCMType11"), 0u);
  EXPECT_EQ(kv.at("DCM_PatientID1"), "VLPH0001");
  EXPECT_EQ(kv.at("DCM_PatientName1"), "Phantom^Cbct");
  EXPECT_EQ(kv.at("DCM_PatientBirthDateYear1"), "");  // not kept in a general-purpose DICOMDIR
  EXPECT_EQ(kv.at("DCM_StudyDateMonth2"), "3");
  EXPECT_EQ(kv.at("DCM_StudyTimeMinute2"), "15");
  EXPECT_EQ(kv.at("DCM_SeriesNumber3"), "1");
  EXPECT_EQ(kv.at("DCM_SeriesNumber7"), "2");
  EXPECT_EQ(kv.at("DCM_ReferencedFileID4"), "S1\\IM1");
  EXPECT_EQ(kv.at("DCM_ReferencedFileID10"), "S2\\IM3");
  EXPECT_EQ(kv.at("DCM_InstanceNumber6"), "3");
}

TEST_F(DicomDirTest, DamagedDicomDirsEndTheWalk) {
  // Point the last image's "next record" back at the patient record: a loop.
  DcmFileFormat file;
  ASSERT_TRUE(file.loadFile(QFile::encodeName(path_).constData()).good());
  DcmSequenceOfItems* records = nullptr;
  ASSERT_TRUE(file.getDataset()->findAndGetSequence(DCM_DirectoryRecordSequence, records).good());
  // Byte offset of the first root record, here the patient. Written into an image's "next" field,
  // it sends the walk back to the top.
  Uint32 first = 0;
  ASSERT_TRUE(file.getDataset()->findAndGetUint32(DCM_OffsetOfTheFirstDirectoryRecordOfTheRootDirectoryEntity, first).good());
  int looped = 0;
  for (unsigned long i = 0; i < records->card(); ++i) {
    DcmItem* record = records->getItem(i);
    OFString type;
    record->findAndGetOFString(DCM_DirectoryRecordType, type);
    // Starts at 1 so that a record without this element is not taken for the last of its level,
    // which is marked by 0.
    Uint32 next = 1;
    record->findAndGetUint32(DCM_OffsetOfTheNextDirectoryRecord, next);
    if (type == "IMAGE" && next == 0) {
      DcmElement* e = nullptr;
      ASSERT_TRUE(record->findAndGetElement(DCM_OffsetOfTheNextDirectoryRecord, e).good());
      ASSERT_TRUE(e->putUint32(first).good());
      ++looped;
    }
  }
  ASSERT_EQ(looped, 2);  // the last image of each series
  const QString loopedPath = dir_.filePath("LOOPED");
  // Record offsets count bytes from the start of the file, so the rewrite must not move any
  // record. The new offset takes the same four bytes as the old one, and the meta header is left
  // as it is.
  ASSERT_TRUE(file.saveFile(QFile::encodeName(loopedPath).constData(), EXS_LittleEndianExplicit, EET_UndefinedLength,
                            EGL_withoutGL, EPD_noChange, 0, 0, EWM_dontUpdateMeta)
                  .good());
  int result = 0;
  const std::string dumped = Dump(loopedPath, &result);
  const auto kv = ParseKeyValues(dumped.c_str());
  // A loop is not reported as an error: the walk stops and the records read so far are a valid
  // result.
  EXPECT_EQ(result, 1) << dumped;
  EXPECT_EQ(kv.count("DCMType10"), 1u);  // every record once, then the walk ends
  EXPECT_EQ(kv.count("DCMType11"), 0u);

  // Not a DICOMDIR, missing, too small a buffer: failure, empty text.
  const QString notDir = QString::fromStdString(std::string(dir_.filePath("S1/IM1").toStdString()));
  for (const QString& bad : {notDir, dir_.filePath("missing")}) {
    std::vector<char> text(1024, '\x7f');
    // Unlike ParseDicomFile, which leaves the buffer alone when the file cannot be read, this
    // parser empties the text in that case too.
    EXPECT_EQ(ParseDicomDIR(QFile::encodeName(bad).constData(), text.data(), 1024), 0);
    EXPECT_EQ(text[0], '\0');
  }
  std::vector<char> tiny(40, '\x7f');
  // The buffer has 40 bytes but only 32 are offered, so index 32 is the first one the parser must
  // not touch.
  EXPECT_EQ(ParseDicomDIR(QFile::encodeName(path_).constData(), tiny.data(), 32), 0);
  EXPECT_EQ(tiny[0], '\0');
  EXPECT_EQ(tiny[32], '\x7f');
}

TEST(DicomIdentity, RowsCarryTheFileTextsInUtf8) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    const char* charset;
    QByteArray patientName;  // bytes as stored
    const char* seriesNumber;
    QString expectedName;
    QString expectedIdentity;
  };
  // The identity is the series UID with the series number appended directly: "1.2.3.4.5" and "12"
  // give "1.2.3.4.512", and an empty number leaves the UID alone. The two umlaut names differ in
  // their stored bytes, one byte per umlaut in Latin-1 and two in UTF-8, yet must read back as the
  // same text.
  const Case cases[] = {
      {"UTF-8", "ISO_IR 192", QString::fromUtf8("Müller^Jörg").toUtf8(), "3", QString::fromUtf8("Müller^Jörg"), "1.2.3.4.53"},
      {"Latin-1", "ISO_IR 100", QString::fromUtf8("Müller^Jörg").toLatin1(), "", QString::fromUtf8("Müller^Jörg"), "1.2.3.4.5"},
      {"no character set", nullptr, QByteArray("Doe^John"), "12", QStringLiteral("Doe^John"), "1.2.3.4.512"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda may capture c by reference because WriteFile calls it before returning.
    const QString path = WriteFile(dir, QString::fromUtf8(c.name) + ".dcm", [&c](DcmDataset& d) {
      if (c.charset != nullptr) d.putAndInsertString(DCM_SpecificCharacterSet, c.charset);
      d.putAndInsertString(DCM_PatientName, c.patientName.constData());
      d.putAndInsertString(DCM_SeriesInstanceUID, "1.2.3.4.5");
      d.putAndInsertString(DCM_SeriesNumber, c.seriesNumber);
      d.putAndInsertString(DCM_InstanceNumber, "17");
      d.putAndInsertString(DCM_StudyDate, "20190822");
      d.putAndInsertString(DCM_NumberOfFrames, "1");
    });
    // Fresh rows for each case, so a text left over from the previous file cannot satisfy a check.
    StudyRowTexts study;
    SeriesRowTexts series;
    ImageRowTexts image;
    ASSERT_EQ(ReadDicomFileIdentity(path, study, series, image), 1);
    EXPECT_EQ(study.patientName, c.expectedName);
    EXPECT_EQ(study.studyDate, "20190822");
    EXPECT_EQ(study.modality, "CT");
    EXPECT_EQ(series.seriesIdentity, c.expectedIdentity);
    EXPECT_EQ(series.numberOfFrames, "1");
    EXPECT_EQ(image.instanceNumber, "17");
  }
  StudyRowTexts study;
  study.patientId = "kept";
  SeriesRowTexts series;
  ImageRowTexts image;
  EXPECT_EQ(ReadDicomFileIdentity(dir.filePath("missing.dcm"), study, series, image), 0);
  // A failed read must not clear or overwrite the caller's rows, so the return value is the only
  // sign of failure.
  EXPECT_EQ(study.patientId, "kept");
  EXPECT_EQ(ReadDicomFileIdentity(QString(), study, series, image), 0);
}

}  // namespace
