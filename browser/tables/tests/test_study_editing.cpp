// Editing a study (database, row, the changesStudy.ini beside its first series, read back by
// Python's configparser) and filing saved images into a study.

#include "StudiesFixture.h"
#include "TButton.h"
#include "TDllLoader.h"
#include "TEditStudyDialog.h"
#include "TLoader.h"
#include "TStudiesTable.h"
#include "TTableWidgetItemDate.h"
#include "PythonPeers.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

using studiesfixture::Database;


QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StudyEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(fixture_.FillFromDicom());
    table_ = std::make_unique<TStudiesTable>();
    fixture_.Attach(*table_);
    table_->FillFromDatabase();
    // A study with at least two series: the edit file goes beside the first one only.
    QMap<QString, int> seriesOfStudy;
    for (auto it = fixture_.imagesOfSeries.cbegin(); it != fixture_.imagesOfSeries.cend(); ++it) {
      ++seriesOfStudy[it.key().section('/', 0, 0)];
    }
    for (auto it = seriesOfStudy.cbegin(); it != seriesOfStudy.cend(); ++it) {
      if (it.value() >= 2) study_ = it.key();
    }
    ASSERT_FALSE(study_.isEmpty());
    for (int r = 0; r < table_->rowCount(); ++r) {
      if (table_->item(r, 0)->text() == study_) row_ = r;
    }
    ASSERT_GE(row_, 0);
    table_->setCurrentCell(row_, TStudiesTable::ColPatientName);
  }

  // Runs the edit; `act` works the dialog once it shows.
  void Edit(const std::function<void(TEditStudyDialog&)>& act) {
    QTimer::singleShot(0, [act] {
      if (auto* dialog = qobject_cast<TEditStudyDialog*>(QApplication::activeModalWidget())) act(*dialog);
    });
    table_->editSelected();
  }

  QStringList SeriesFolders() const {
    return QDir(fixture_.Folder() + "/Storage/" + study_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  Database fixture_;
  std::unique_ptr<TStudiesTable> table_;
  QString study_;
  int row_ = -1;
};

TEST_F(StudyEditingTest, AcceptedEditReachesDatabaseRowAndEditFile) {
  QSignalSpy selected(table_.get(), &TStudiesTable::selected);
  Edit([](TEditStudyDialog& d) {
    d.Input(1)->setText("Roe^Richard Q");
    d.Input(2)->setText("ID-77");
    d.Input(3)->setText("ACC 5");
    d.Input(4)->setText("Implant plan");
    d.Input(5)->setText("CT");
    d.Input(6)->setText("Dr Who");
    d.Input(7)->setText("02/29/1980");
    d.OkButton()->click();
  });
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0][0].toString(), study_);

  // The row, found again by key (sorting may have moved it).
  int row = -1;
  for (int r = 0; r < table_->rowCount(); ++r) {
    if (table_->item(r, 0)->text() == study_) row = r;
  }
  ASSERT_GE(row, 0);
  EXPECT_EQ(table_->currentRow(), row);
  EXPECT_EQ(table_->item(row, TStudiesTable::ColPatientName)->text(), "Roe^Richard Q");
  EXPECT_EQ(table_->item(row, TStudiesTable::ColDescription)->text(), "Implant plan");
  auto* dob = dynamic_cast<TTableWidgetItemDate*>(table_->item(row, TStudiesTable::ColBirthDate));
  ASSERT_NE(dob, nullptr);
  EXPECT_EQ(dob->text(), "02/29/1980");
  EXPECT_EQ(dob->dateTime.date(), QDate(1980, 2, 29));  // sorts by the new date

  // The database, as stored: a fresh load of the folder.
  TXmlDatabase reread;
  ASSERT_TRUE(reread.Load(fixture_.Folder()));
  const TXmlRow stored = reread.FindStudyRow(study_);
  ASSERT_FALSE(stored.isNull());
  const struct {
    const char* key;
    const char* value;
  } expected[] = {{"patient_name", "Roe^Richard Q"},     {"patient_id_num", "ID-77"},
                  {"study_accession_no", "ACC 5"},       {"study_description", "Implant plan"},
                  {"study_modalities", "CT"},            {"study_ref_phy_name", "Dr Who"},
                  {"patient_dob", "19800229"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.key);
    EXPECT_EQ(stored.attribute(e.key), e.value);
  }

  // The edit file lies beside the series the series table lists first, and nowhere else.
  ASSERT_GE(fixture_.series.rowCount(), 2);
  const QString first = fixture_.series.item(0, 3)->text();
  for (const QString& folder : SeriesFolders()) {
    SCOPED_TRACE(folder.toStdString());
    EXPECT_EQ(QFileInfo::exists(fixture_.Folder() + "/Storage/" + study_ + "/" + folder + "/changesStudy.ini"),
              folder == first);
  }
  const QJsonObject ini = vltest::ReadIniWithConfigParser(fixture_.Folder() + "/Storage/" + study_ + "/" + first + "/changesStudy.ini");
  ASSERT_EQ(ini.size(), 7);
  for (const auto& e : expected) {
    SCOPED_TRACE(e.key);
    EXPECT_EQ(ini.value(e.key).toString(), e.value);
  }

  // Texts with the INI format's special characters come back through the toolkit's reading,
  // and other keys of the file stay.
  const QString path = fixture_.Folder() + "/Storage/" + study_ + "/" + first + "/changesStudy.ini";
  QSettings(path, QSettings::IniFormat).setValue("kept", "yes");
  table_->setCurrentCell(row, 1);
  Edit([](TEditStudyDialog& d) {
    d.Input(1)->setText(QString::fromUtf8("M\xC3\xBCller, J\xC3\xB6rg; =x"));
    d.OkButton()->click();
  });
  const QSettings back(path, QSettings::IniFormat);
  EXPECT_EQ(back.value("patient_name").toString(), QString::fromUtf8("M\xC3\xBCller, J\xC3\xB6rg; =x"));
  EXPECT_EQ(back.value("patient_dob").toString(), "19800229");
  EXPECT_EQ(back.value("kept").toString(), "yes");
}

// After an edit the row's buttons still find their row, wherever sorting moved it: the delete and
// CD buttons act on the edited study and the CD entry makes it the current row.
TEST_F(StudyEditingTest, EditedRowsButtonsStillFindTheirRow) {
  table_->resize(1200, 600);  // every row in view has its buttons
  table_->FillFromDatabase();
  table_->sortItems(TStudiesTable::ColPatientName, Qt::AscendingOrder);
  for (int r = 0; r < table_->rowCount(); ++r) {
    if (table_->item(r, 0)->text() == study_) table_->setCurrentCell(r, TStudiesTable::ColPatientName);
  }
  Edit([](TEditStudyDialog& d) {
    d.Input(1)->setText("Aaaa^First");  // sorts the row to the top
    d.OkButton()->click();
  });
  int row = -1;
  for (int r = 0; r < table_->rowCount(); ++r) {
    if (table_->item(r, 0)->text() == study_) row = r;
  }
  ASSERT_GE(row, 0);
  QWidget* cell = table_->cellWidget(row, TStudiesTable::ColActions);
  ASSERT_NE(cell, nullptr);
  auto* cdButton = cell->findChild<TButton*>("cdButton");
  auto* edit = cell->findChild<TButton*>("editButton");
  ASSERT_TRUE(cdButton && edit);
  EXPECT_EQ(table_->RowOfSender(edit), row);
  EXPECT_EQ(table_->RowOfSender(cdButton), row);
  table_->setCurrentCell((row + 1) % table_->rowCount(), TStudiesTable::ColPatientName);
  QSignalSpy cd(table_.get(), &TStudiesTable::menuCDSignal);
  cdButton->menu()->actions().at(0)->trigger();
  ASSERT_EQ(cd.size(), 1);
  EXPECT_EQ(cd[0][1].toString(), study_);
  EXPECT_EQ(table_->currentRow(), row);
}

TEST_F(StudyEditingTest, CancelChangesNothingAndStillAnnounces) {
  const QByteArray before = FileBytes(fixture_.Folder() + "/xmlStudiesList.xml");
  const QString name = table_->item(row_, 1)->text();
  QSignalSpy selected(table_.get(), &TStudiesTable::selected);
  Edit([](TEditStudyDialog& d) {
    d.Input(1)->setText("Nobody");
    d.CancelButton()->click();
  });
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0][0].toString(), study_);
  EXPECT_EQ(FileBytes(fixture_.Folder() + "/xmlStudiesList.xml"), before);
  EXPECT_EQ(table_->item(row_, 1)->text(), name);
  for (const QString& folder : SeriesFolders()) {
    EXPECT_FALSE(QFileInfo::exists(fixture_.Folder() + "/Storage/" + study_ + "/" + folder + "/changesStudy.ini"));
  }
}

TEST_F(StudyEditingTest, UnchangedBirthDateKeepsItsStoredText) {
  // A stored date the table cannot show survives an edit of another field.
  fixture_.db.FindStudyRow(study_).setAttribute("patient_dob", "1970");
  Edit([](TEditStudyDialog& d) {
    d.Input(4)->setText("Other");
    d.OkButton()->click();
  });
  EXPECT_EQ(fixture_.db.FindStudyRow(study_).attribute("patient_dob"), "1970");
  EXPECT_EQ(fixture_.db.FindStudyRow(study_).attribute("study_description"), "Other");
}

// Saved screenshots: numbered copies in "SavedImages", one "Saved images" series, counts by two.
TEST_F(StudyEditingTest, SavedImagesAreNumberedCopiesCountedOnlyWhenCopied) {
  const QString shot = fixture_.Folder() + "/a.bmp";
  {
    QFile f(shot);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM-not-really");
  }
  const int studyImages = fixture_.db.FindStudyRow(study_).attribute("images_count").toInt();
  QSignalSpy selected(table_.get(), &TStudiesTable::selected);
  EXPECT_TRUE(table_->AddImageFile(shot, study_, "SavedImages", nullptr, true, true, QString()));
  // The second one arrives as the planner sends it, through the loader's host callback.
  TLoader loader(nullptr);
  const QByteArray text = shot.toUtf8() + kPlannerTextSeparator + "/unused/" + kPlannerTextSeparator + study_.toUtf8();
  EXPECT_EQ(loader.dllLoader->OnImagesSaved(text.constData()), 1);
  EXPECT_GE(selected.size(), 2);
  EXPECT_EQ(selected.last()[0].toString(), study_);

  const QString folder = fixture_.Folder() + "/Storage/" + study_ + "/SavedImages";
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({"0a.bmp", "1a.bmp"}));
  EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0);  // nothing for group or others
  EXPECT_EQ(QFile::permissions(folder + "/0a.bmp") & 0x0077, 0);
  EXPECT_EQ(FileBytes(folder + "/1a.bmp"), "BM-not-really");

  TXmlDatabase reread;  // saved
  ASSERT_TRUE(reread.Load(fixture_.Folder()));
  QList<SeriesRecord> saved;
  reread.ListSeries(study_, "SavedImages", saved);
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0].value("series_description"), "Saved images");
  EXPECT_EQ(saved[0].value("images_count"), "2");
  EXPECT_EQ(reread.FindStudyRow(study_).attribute("images_count").toInt(), studyImages + 2);
  QStringList files;
  reread.ListImageFiles(study_, "SavedImages", files, QString());
  files.sort();
  EXPECT_EQ(files, QStringList({"0a.bmp", "1a.bmp"}));

  // A copy that fails adds nothing and says so.
  vltest::MessageRecorder boxes;
  EXPECT_FALSE(table_->AddImageFile(fixture_.Folder() + "/missing.bmp", study_, "SavedImages", nullptr, true, false,
                                    QString()));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].kind, vl::MessageKind::Critical);
  EXPECT_TRUE(boxes.Messages()[0].text.contains("missing.bmp"));
  EXPECT_FALSE(fixture_.db.ImageExists(study_, "SavedImages", "2missing.bmp"));
  EXPECT_EQ(fixture_.db.FindStudyRow(study_).attribute("images_count").toInt(), studyImages + 2);
  QList<SeriesRecord> after;
  fixture_.db.ListSeries(study_, "SavedImages", after);
  ASSERT_EQ(after.size(), 1);
  EXPECT_EQ(after[0].value("images_count"), "2");

  // A failed copy into a new series leaves no series row behind either.
  EXPECT_FALSE(table_->AddImageFile(fixture_.Folder() + "/missing.bmp", study_, "Other", nullptr, true, false,
                                    QString()));
  EXPECT_FALSE(fixture_.db.SeriesExists(study_, "Other"));
}

TEST_F(StudyEditingTest, GivenDatabaseKeepsTheNameAndAnExistingImageFilesNothing) {
  const QString shot = fixture_.Folder() + "/b.bmp";
  {
    QFile f(shot);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QTemporaryDir other;
  TXmlDatabase otherDb;
  ASSERT_TRUE(otherDb.Load(other.path()));
  EXPECT_TRUE(table_->AddImageFile(shot, "s", "x", &otherDb, true, false, other.path()));
  EXPECT_TRUE(QFileInfo::exists(other.path() + "/Storage/s/x/b.bmp"));
  EXPECT_TRUE(otherDb.ImageExists("s", "x", "b.bmp"));
  QStringList files;
  otherDb.ListImageFiles("s", "x", files, QString());
  EXPECT_EQ(files.size(), 1);
  // Again: the row exists, nothing more is filed.
  EXPECT_TRUE(table_->AddImageFile(shot, "s", "x", &otherDb, true, false, other.path()));
  files.clear();
  otherDb.ListImageFiles("s", "x", files, QString());
  EXPECT_EQ(files.size(), 1);
}

}  // namespace
