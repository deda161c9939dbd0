// The study and series edit files: applying them to a study database, reading files written by
// the browser's own writer and by other INI writers, and copying them along with a series.

#include "EditFiles.h"
#include "KelmoOpen.h"
#include "PythonPeers.h"
#include "TXmlDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

using Values = std::map<QString, QString>;

// The file is closed when the function returns, so the bytes are on disk before a test reads them
// back. A failed open ends only this helper: the calling test is marked as failed but runs on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The placeholder "<absent>" keeps a missing attribute apart from one that is present but empty, a
// difference the tests below depend on when an edit file empties a key.
Values RowValues(const TXmlRow& row, const QStringList& keys) {
  Values values;
  for (const QString& key : keys) values[key] = row.attribute(key, "<absent>");
  return values;
}

// Each test starts with one study "S" holding one series "SE", every edit key filled with a value
// that is not empty, so a key that gets emptied or overwritten shows up in a comparison.
class EditFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(db_.Load(dir_.path()));
    db_.AddStudyRow({{"study_instance_UID", "S"}, {"patient_name", "DICOM^Name"}, {"patient_id_num", "P1"},
                     {"study_description", "CBCT"}, {"study_accession_no", "A1"}, {"study_modalities", "CT"},
                     {"study_ref_phy_name", "Ref"}, {"patient_dob", "19500102"}});
    db_.AddSeriesRow({{"study_instance_UID", "S"}, {"series_instance_UID", "SE"}, {"series_description", "Axial"},
                      {"series_modality", "CT"}, {"series_comment", "c"}, {"body_part_examined", "JAW"},
                      {"protocol_name", "Dental"}});
    // The final slash matters, because the tests append file names directly to this path.
    folder_ = dir_.path() + "/Storage/S/SE/";
    ASSERT_TRUE(QDir().mkpath(folder_));
  }
  // Reads the row anew on each call, so a copy taken before ApplyEditFiles can serve as the
  // expected state afterwards.
  Values Study() const { return RowValues(db_.FindStudyRow("S"), StudyEditKeys()); }
  Values Series() const { return RowValues(db_.FindSeriesRow("S", "SE"), SeriesEditKeys()); }

  vltest::MessageRecorder messages_;
  QTemporaryDir dir_;
  TXmlDatabase db_;
  QString folder_;
};

// Files as the tables and other INI writers leave them; what the rows show afterwards.
TEST_F(EditFiles, AppliesWhatTheFilesHoldAndEmptiesKeysTheyLack) {
  struct Case {
    const char* name;
    const char* study;   // null: no changesStudy.ini
    const char* series;  // null: no changesSeries.ini
    Values studyAfter;   // only the keys that change
    Values seriesAfter;
  };
  // The file names one key of five. The description becomes "Panorex", while "CT", "c", "JAW" and
  // "Dental" from SetUp become empty strings, not absent attributes.
  const Values emptySeries = {{"series_description", "Panorex"}, {"series_modality", ""}, {"series_comment", ""},
                              {"body_part_examined", ""}, {"protocol_name", ""}};
  // An unquoted comma, as in the UTF-8 case, must stay inside one string, although QSettings would
  // by itself read such a value as a list. In the last case the file holds the four characters
  // \xfc, which must come back as the single letter U+00FC. study_modalities is left out of the
  // UTF-8 case's expectations because the file repeats the seeded "CT".
  const Case cases[] = {
      {"no files", nullptr, nullptr, {}, {}},
      {"series with only a description", nullptr, "[General]\nseries_description=Panorex\n", {}, emptySeries},
      {"series file without a group", nullptr, "series_description=Panorex\n", {}, emptySeries},
      {"study file of another writer, UTF-8 and commas", "[General]\npatient_name=M\xc3\xbcller, J\xc3\xb6rg\n"
       "patient_id_num=P 2\nstudy_description=Implant\nstudy_accession_no=\nstudy_modalities=CT\n"
       "study_ref_phy_name=Dr. \xc3\x85sa\npatient_dob=19600304\n", nullptr,
       {{"patient_name", QString::fromUtf8("M\xc3\xbcller, J\xc3\xb6rg")}, {"patient_id_num", "P 2"},
        {"study_description", "Implant"}, {"study_accession_no", ""}, {"study_ref_phy_name", QString::fromUtf8("Dr. \xc3\x85sa")},
        {"patient_dob", "19600304"}},
       {}},
      {"study file with the settings class's Latin-1 escapes and quotes", "[General]\npatient_name=M\\xfcller\n"
       "study_description=\"a, b\"\n", nullptr,
       {{"patient_name", QString::fromUtf8("M\xc3\xbcller")}, {"study_description", "a, b"}, {"patient_id_num", ""},
        {"study_accession_no", ""}, {"study_modalities", ""}, {"study_ref_phy_name", ""}, {"patient_dob", ""}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh database and folder for each case
    Values study = Study();
    Values series = Series();
    // SetUp's mkpath leaves an existing folder's contents alone, so the files of the previous case
    // have to go here; otherwise a case with a null entry would still find one.
    QFile::remove(folder_ + "changesStudy.ini");
    QFile::remove(folder_ + "changesSeries.ini");
    if (c.study) WriteFile(folder_ + "changesStudy.ini", c.study);
    if (c.series) WriteFile(folder_ + "changesSeries.ini", c.series);
    // The folder as callers may pass it: backslashes, doubled slashes, no final slash.
    QString given = dir_.path() + "\\Storage//S/SE";
    KelmoOpen::ApplyEditFiles(db_, given, "S", "SE");
    // Only the listed keys are replaced in the earlier copy, so the comparisons below also prove
    // that all other edit keys kept their values.
    for (const auto& [key, value] : c.studyAfter) study[key] = value;
    for (const auto& [key, value] : c.seriesAfter) series[key] = value;
    EXPECT_EQ(Study(), study);
    EXPECT_EQ(Series(), series);
  }
}

TEST_F(EditFiles, MissingRowsChangeNothing) {
  WriteFile(folder_ + "changesStudy.ini", "[General]\npatient_name=X\n");
  WriteFile(folder_ + "changesSeries.ini", "[General]\nseries_description=X\n");
  const Values study = Study();
  const Values series = Series();
  // The series UID exists, but under "S": a series is found by both UIDs together, so its row must
  // stay as it was.
  KelmoOpen::ApplyEditFiles(db_, folder_, "OTHER", "SE");
  EXPECT_EQ(Study(), study);
  EXPECT_EQ(Series(), series);
  // An unknown UID must not create a row either.
  EXPECT_TRUE(db_.FindStudyRow("OTHER").isNull());

  // The study file still reaches its study when the series is unknown.
  KelmoOpen::ApplyEditFiles(db_, folder_, "S", "OTHER");
  EXPECT_EQ(Series(), series);
  EXPECT_EQ(Study().at("patient_name"), "X");
  EXPECT_TRUE(db_.FindSeriesRow("S", "OTHER").isNull());
}

// What the browser writes reads the same in Python's configparser and back in the browser.
TEST_F(EditFiles, WrittenFilesReadTheSameInConfigparser) {
  // Study() returns one entry per key of StudyEditKeys, and the last check compares whole maps, so
  // this list must hold exactly those keys. The referring physician mixes Latin-1 letters with
  // characters beyond that range.
  const Values written = {{"study_description", "Implant plan"},
                          {"patient_name", QString::fromUtf8("M\xc3\xbcller^J\xc3\xb6rg")},
                          {"patient_id_num", "ID-7"},
                          {"study_accession_no", "ACC 9"},
                          {"study_modalities", "CT"},
                          {"study_ref_phy_name", QString::fromUtf8("Dr. \xc3\x85sa \xe5\xb1\xb1\xe7\x94\xb0")},
                          {"patient_dob", "19600304"}};
  {
    const std::unique_ptr<QSettings> file = OpenEditFile(folder_ + "changesStudy.ini");
    for (const auto& [key, value] : written) file->setValue(key, value);
    // setValue reports no error itself; status is meaningful only once sync has written the file.
    // The enclosing block then destroys the settings object before the other readers open the
    // file.
    file->sync();
    ASSERT_EQ(file->status(), QSettings::NoError);
  }
  const QJsonObject peer = vltest::ReadIniWithConfigParser(folder_ + "changesStudy.ini");
  // Stops here, since an empty object would otherwise produce one misleading mismatch per key.
  ASSERT_FALSE(peer.isEmpty()) << "python3 did not read the file";
  for (const auto& [key, value] : written) EXPECT_EQ(peer.value(key).toString(), value) << key.toStdString();
  KelmoOpen::ApplyEditFiles(db_, folder_, "S", "SE");
  EXPECT_EQ(Study(), written);
}

TEST_F(EditFiles, CopyKeepsAnEditFileAlreadyInTheSeries) {
  const QString source = dir_.path() + "/export/";
  QDir().mkpath(source);
  WriteFile(source + "changesStudy.ini", "[General]\npatient_name=Exported\n");
  WriteFile(source + "changesSeries.ini", "[General]\nseries_description=Exported\n");
  WriteFile(source + "changesOther.ini", "[General]\nx=1\n");
  WriteFile(folder_ + "changesSeries.ini", "[General]\nseries_description=Edited here\n");

  // Of three source files only changesStudy.ini counts: changesSeries.ini is already in the target
  // and changesOther.ini is not an edit file.
  EXPECT_EQ(CopyEditFiles(source, folder_), 1);
  EXPECT_FALSE(QFile::exists(folder_ + "changesOther.ini"));
  KelmoOpen::ApplyEditFiles(db_, folder_, "S", "SE");
  EXPECT_EQ(Study().at("patient_name"), "Exported");
  EXPECT_EQ(Series().at("series_description"), "Edited here");
  EXPECT_EQ(CopyEditFiles(source, folder_), 0) << "a second import copies nothing";
}

}  // namespace
