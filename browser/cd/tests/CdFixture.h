#pragma once
// A browser window on a data folder and a study database of its own, holding one generated CBCT
// series with an edit file, a saved image, a report image and a planning project, its study
// current; the user's settings name another patient and the practice's upload account.  Message
// boxes are recorded; the folder question answers `base`, opened folders are collected.

#include "../../tests/GeneratedSeries.h"

#include "DataFolder.h"
#include "KelmoOpen.h"
#include "StudyRecord.h"
#include "SeriesRecord.h"
#include "TKelmoViewImpl.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace vltest::cd {

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Messages of the recorder as "title|text" lines.
inline QStringList Boxes(const vltest::MessageRecorder& recorder) {
  QStringList boxes;
  for (const vl::MessageRequest& r : recorder.Messages()) boxes << r.title + "|" + r.text;
  return boxes;
}

class CdFixture {
 public:
  CdFixture() : series(vltest::browser::SmallSeries()) {
    vltest::App();
    data = root.path() + "/data/";
    database = root.path() + "/db/";
    base = root.path() + "/out";
    QDir().mkpath(database + "Storage");
    QDir().mkpath(base);
    QSettings(data + "database.set", QSettings::IniFormat).setValue("DataBase/Path", database);
    WriteFile(data + "KelmoOpen.ini",
              "[General]\nShowLoginDialog=1\nFTPUserName=lab user\nFTPServer=ftp.lab.example\n"
              "UploadLink=https://upload.example.org/a\n"
              "[LiabilityForm]\nDefaultPatientName=Other^Patient\nDefaultDoctorName=Dr Grey\n");
    WriteFile(data + "options.ini",
              "[MainSettings]\nargv1=/cases/Other Patient/list.txt\nargv2=-burn\nTextIconShow=1\n"
              "EnableLogging=1\n[Volume]\nUSE_GPU=1\nQuality=2\n");
    WriteFile(data + "sleeves.imp", "sleeve library");
    WriteFile(data + "3D_Templates/CT/bone.xml", "<template/>");
    program = root.path() + "/viewer";
    WriteFile(program, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    override_ = std::make_unique<vltest::DataFolderOverride>(root.path() + "/data");

    window = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    window->cdProgramFile = program;
    window->seams.chooseCdBaseFolder = [this](const QString&, const QString&) {
      ++baseQuestions;
      return baseAnswer;
    };
    window->seams.openUrl = [this](const QUrl& url) {
      opened << url.toString(QUrl::PreferLocalFile);
      return true;
    };
    window->seams.exitProgram = [this](int code) { exitCodes << code; };
    if (!series.ok) return;
    imported = window->ImportFolderIntoDatabase(series.dir.path());
    QList<SeriesRecord> rows;
    window->XmlDatabase()->ListSeries("*", "*", rows);
    studyKey = rows.value(0).value("study_instance_UID");
    seriesKey = rows.value(0).value("series_instance_UID");
    const QString study = database + "Storage/" + studyKey + "/";
    WriteFile(study + seriesKey + "/changesSeries.ini",
              "series_description=Edited for the CD\nseries_modality=CT\nseries_comment=\n"
              "body_part_examined=JAW\nprotocol_name=Dental\n");
    WriteFile(study + "Projects/plan.pr", "project");
    WriteFile(study + "Projects/plan.prinfo", "project info");
    WriteFile(study + "SavedImages/shot.bmp", "BM screenshot");
    WriteFile(study + "SavedImages/Report1.bmp", "BM report");
    // The study's row is current, and the series' row, as after a click on them.
    window->StudiesTable()->SelectStudyRow(0);
    window->seriesTable->FillFromDatabase(studyKey);
    window->seriesTable->setCurrentCell(0, TSeriesTable::ColDescription);
    window->currentStudyUid = studyKey;
  }
  ~CdFixture() {
    window.reset();
    override_.reset();
  }
  CdFixture(const CdFixture&) = delete;
  CdFixture& operator=(const CdFixture&) = delete;

  QTemporaryDir root;
  QString data;
  QString database;
  QString base;
  QString baseAnswer = QString();  // set by a test; empty cancels the folder question
  QString program;
  vltest::MessageRecorder messages;
  vltest::browser::GeneratedSeries series;
  std::unique_ptr<TKelmoViewImpl> window;
  int imported = 0;
  QString studyKey;
  QString seriesKey;
  int baseQuestions = 0;
  QStringList opened;
  QList<int> exitCodes;

 private:
  std::unique_ptr<vltest::DataFolderOverride> override_;
};

}  // namespace vltest::cd
