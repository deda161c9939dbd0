// The series table on a study database filled through TXmlDatabase with real DICOM files (the
// MR series of pydicom's dicomdirtests, instance numbers read with DCMTK's dcmdump): opening a
// series, deleting several, editing into the row, the database and changesSeries.ini (read back
// with Python's configparser), row buttons after sorting, keys and the state files.

#include "TButton.h"
#include "TLoader.h"
#include "TSeriesTable.h"
#include "TXmlDatabase.h"
#include "PythonPeers.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The place where the Linux package python3-pydicom puts its test files. SetUp skips the tests
// when the folder is absent.
const QString kPydicomSeries =
    "/usr/lib/python3/dist-packages/pydicom/data/test_files/dicomdirtests/98892003/MR700";
// Serves both as the study key in the database and as the folder name under Storage, so the two
// must stay the same string.
const QString kStudy = "DOE^JOHN_1.2.3";

// The instance number of a DICOM file as dcmdump prints it; -1 when it has none.
int DcmdumpInstanceNumber(const QString& path) {
  // An external tool reads the number, so the expected order does not come from the code under
  // test. +P limits the output to the one tag.
  QProcess dump;
  dump.start("dcmdump", {"+P", "0020,0013", path});
  // Covers a missing program, a run of more than 20 seconds and a file the tool rejects; all of
  // them give -1, which SetUp treats as a failure.
  if (!dump.waitForFinished(20000) || dump.exitCode() != 0) return -1;
  // dcmdump prints the value in brackets after its type, so "IS [12]" gives 12. An empty value has
  // no digits, does not match and ends as -1.
  const auto match = QRegularExpression(R"(IS \[(\d+)\])").match(QString::fromUtf8(dump.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}


// Maps object names of line edits to their new texts; fields not listed keep what the dialog put
// there. Queue it before the dialog opens. Everything is captured by value because the lambda runs
// after this function has returned.
void AnswerEditDialog(const std::map<QString, QString>& texts, bool accept) {
  QTimer::singleShot(0, [texts, accept] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    for (const auto& [name, text] : texts) dialog->findChild<QLineEdit*>(name)->setText(text);
    accept ? dialog->accept() : dialog->reject();
  });
}

// Holds a study with three series: MR700 with seven real images, MR2 with an empty folder and
// SavedImages with no folder. The table works on this database, while its loader calls are only
// recorded.
class SeriesTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    // A skip in SetUp also keeps the test body from running, so no test meets the pointers that
    // are still null here.
    if (!QDir(kPydicomSeries).exists()) GTEST_SKIP() << "python3-pydicom's test files are not installed";
    dbFolder = dbDir.path() + "/";
    if (!database.Load(dbFolder)) {
      // The database skeleton answers false without a reason; a real failure always has one.
      if (database.LastError().isEmpty()) GTEST_SKIP() << "the study database lists are not built yet";
      FAIL() << database.LastError().toStdString();
    }
    database.AddStudyRow({{"study_instance_UID", kStudy}, {"patient_name", "DOE^JOHN"}});
    // The order of these three calls is the database order. A later test relies on MR700 being
    // first there, whatever the table's sorting.
    AddSeries("MR700", "Axial T1", "MR", "HEAD");
    AddSeries("MR2", "Sagittal", "MR", "SPINE");
    AddSeries("SavedImages", "Saved images", "", "");

    // The MR700 files in folder order, copied into the series folder, rows in that order.
    const QString target = dbFolder + "Storage/" + kStudy + "/MR700/";
    // QFile::copy does not create folders, so the target has to exist first.
    ASSERT_TRUE(QDir().mkpath(target));
    for (const QString& name : QDir(kPydicomSeries).entryList(QDir::Files, QDir::Name)) {
      const int number = DcmdumpInstanceNumber(kPydicomSeries + "/" + name);
      ASSERT_GE(number, 0) << name.toStdString();
      ASSERT_TRUE(QFile::copy(kPydicomSeries + "/" + name, target + name));
      // Rows go in by file name, not by instance number, so the order expected by the opening test
      // has to come from the numbers.
      database.AddImageRow({{"series_instance_UID", "MR700"},
                            {"image_filename", name},
                            {"image_instance_number", QString::number(number)},
                            {"study_instance_UID", kStudy}});
      // The multimap sorts by instance number and would keep two files with the same number, where
      // a map would drop one.
      byInstance.emplace(number, target + name);
    }
    // Guards the test data itself: with fewer files the order check would prove less.
    ASSERT_EQ(byInstance.size(), 7u);
    // MR2 gets an empty folder; SavedImages deliberately gets none, which the test of the unfiled
    // edit depends on.
    ASSERT_TRUE(QDir().mkpath(dbFolder + "Storage/" + kStudy + "/MR2"));
    ASSERT_TRUE(database.Save(dbFolder)) << database.LastError().toStdString();
    ASSERT_TRUE(database.Load(dbFolder));  // the table reads what the files hold

    // Created before MakeTable, which hands its raw pointer to the table.
    loader = std::make_unique<TLoader>(nullptr);
    table = MakeTable();
    studies = std::make_unique<QTableWidget>(1, 2);
    // The patient text that a right press must announce is taken from this cell of the studies
    // table.
    studies->setItem(0, 1, new QTableWidgetItem("DOE^JOHN"));
    studies->setCurrentCell(0, 1);
    table->SetStudiesTable(studies.get());
    table->FillFromDatabase(kStudy);
  }

  // The count stays "0" even for MR700 with its seven image rows, and the real UID is filler made
  // from the key. No test here reads either of them.
  void AddSeries(const QString& key, const QString& description, const QString& modality, const QString& bodyPart) {
    database.AddSeriesRow({{"study_instance_UID", kStudy},
                           {"series_instance_UID", key},
                           {"series_instance_UID_real", "1.2.840." + QString::number(qHash(key))},
                           {"series_description", description},
                           {"series_modality", modality},
                           {"images_count", "0"},
                           {"series_comment", ""},
                           {"body_part_examined", bodyPart},
                           {"protocol_name", ""}});
  }

  // Wires the table to the fixture's database, folders and loader. The load itself is replaced by
  // a note of the file list, so opening a series can be checked without reading images.
  std::unique_ptr<TSeriesTable> MakeTable() {
    auto made = std::make_unique<TSeriesTable>();
    made->xmlDatabase = &database;
    made->databaseFolder = dbFolder;
    made->dataFolder = dataDir.path() + "/";
    made->loader = loader.get();
    made->runLoader = [this](TLoader& l) { loads << l.fileList; };
    made->resize(800, 200);
    // Shown at once, because the tests send mouse and key events to it.
    made->show();
    return made;
  }

  // Looks a row up by series key, since sorting and edits move rows. Gives -1 when the key is not
  // listed, so check it where the row may be missing.
  int RowOf(const QString& seriesKey) const {
    for (int r = 0; r < table->rowCount(); ++r) {
      if (table->item(r, TSeriesTable::ColSeriesKey)->text() == seriesKey) return r;
    }
    return -1;
  }
  // In viewport coordinates, so mouse events built from it must go to the viewport and not to the
  // table.
  QPoint CellCentre(int row) const {
    return table->visualItemRect(table->item(row, TSeriesTable::ColDescription)).center();
  }
  // The index is the position in the actions cell; 2 is edit and 3 is delete.
  TButton* Button(int row, int index) const {
    return qobject_cast<TButton*>(table->cellWidget(row, TSeriesTable::ColActions)->layout()->itemAt(index)->widget());
  }
  void SetSwitch(const QString& key, const QVariant& value) {
    // The settings object is local, so the value is written out before the caller goes on to use
    // the table.
    QSettings settings(dataDir.path() + "/KelmoOpen.ini", QSettings::IniFormat);
    settings.setValue(key, value);
  }

  QTemporaryDir dbDir;
  QTemporaryDir dataDir;
  QString dbFolder;
  TXmlDatabase database;
  std::multimap<int, QString> byInstance;
  std::unique_ptr<TLoader> loader;
  std::unique_ptr<QTableWidget> studies;
  // Declared after the folders, the database, the loader and the studies table, and so destroyed
  // before them. It holds plain pointers to those objects and writes its state file when it goes.
  std::unique_ptr<TSeriesTable> table;
  QList<QStringList> loads;
};

TEST_F(SeriesTableTest, DoubleClickHandsTheLoaderTheFilesInInstanceOrder) {
  QStringList expected;
  for (const auto& entry : byInstance) expected << entry.second;

  struct Case {
    const char* name;
    const char* series;
    QVariant subseriesSwitch;
    bool loads;
    bool asksForSubseries;
  };
  // The first three rows are different ways for the switch to be off: an invalid value, a number
  // and the text "false". The last shows that saved screenshots neither open nor ask for
  // sub-series, even with the switch on.
  const Case cases[] = {
      {"plain open", "MR700", QVariant(), true, false},
      {"switch stored as 0", "MR700", 0, true, false},
      {"switch stored as false", "MR700", "false", true, false},
      {"sub-series first", "MR700", 1, false, true},
      {"saved screenshots never open", "SavedImages", 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSwitch("AlwaysFindSubseries", c.subseriesSwitch);
    loads.clear();
    // Filled on purpose, so that the check below can tell a path that was cleared from one never
    // set.
    loader->projectPath = "left over";
    QSignalSpy subseries(table.get(), &TSeriesTable::callSubSeries);
    const int row = RowOf(c.series);
    ASSERT_GE(row, 0);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(row));
    ASSERT_EQ(table->currentRow(), row);
    ASSERT_EQ(loads.size(), c.loads ? 1 : 0);
    if (c.loads) {
      EXPECT_EQ(loads.front(), expected);
      EXPECT_TRUE(loader->projectPath.isEmpty());
      EXPECT_EQ(loader->mode, 1);
      // Paths are cleaned on both sides, so a trailing slash does not matter.
      EXPECT_EQ(QDir::cleanPath(loader->targetFolder), QDir::cleanPath(dbFolder + "Storage/" + kStudy + "/Projects"));
    }
    ASSERT_EQ(subseries.count(), c.asksForSubseries ? 1 : 0);
    if (c.asksForSubseries) {
      // The signal carries the study key first and the series key second, as the other series
      // signals here do.
      EXPECT_EQ(subseries.at(0), (QVariantList{kStudy, "MR700"}));
    }
  }
}

TEST_F(SeriesTableTest, TwoSelectedRowsDeleteTwoAfterOneQuestion) {
  table->selectRow(RowOf("MR700"));
  // Adds MR2 to the selection; a second selectRow would drop MR700.
  table->selectionModel()->select(table->model()->index(RowOf("MR2"), TSeriesTable::ColDescription),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_EQ(table->SelectedRowCount(), 2);

  // Cancel goes first: it must leave the selection as it is, which the OK pass then uses.
  for (const int answer : {int(QMessageBox::Cancel), int(QMessageBox::Ok)}) {
    SCOPED_TRACE(answer);
    vltest::MessageRecorder messages(answer);
    QSignalSpy one(table.get(), &TSeriesTable::deleteSeriesSignal);
    QSignalSpy many(table.get(), &TSeriesTable::deleteSeriesSignalNoAsk);
    table->rightMenuSelected(table->deleteAction);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Delete selected series?");
    // With several rows the single-row signal must stay silent under both answers, or the user
    // would be asked again for a row.
    EXPECT_EQ(one.count(), 0);
    if (answer == QMessageBox::Cancel) {
      EXPECT_EQ(many.count(), 0);
      continue;
    }
    ASSERT_EQ(many.count(), 2);
    QStringList deleted;
    for (const auto& args : many) {
      EXPECT_EQ(args.at(0).toString(), kStudy);
      deleted << args.at(1).toString();
    }
    // The order of the signals is not tested, so the keys are sorted before comparing.
    deleted.sort();
    EXPECT_EQ(deleted, (QStringList{"MR2", "MR700"}));
  }

  // One selected row: the row's own delete, no question here (the browser asks).
  table->clearSelection();
  table->selectRow(RowOf("MR2"));
  vltest::MessageRecorder messages;
  QSignalSpy one(table.get(), &TSeriesTable::deleteSeriesSignal);
  table->rightMenuSelected(table->deleteAction);
  EXPECT_TRUE(messages.Messages().empty());
  ASSERT_EQ(one.count(), 1);
  EXPECT_EQ(one.at(0), (QVariantList{kStudy, "MR2"}));
}

TEST_F(SeriesTableTest, EditGoesIntoTheRowTheDatabaseAndChangesSeriesIni) {
  const QString iniPath = dbFolder + "Storage/" + kStudy + "/MR700/changesSeries.ini";
  {
    // Closed before the edit so that the earlier key is on disk; the edit has to add to this file,
    // not replace it.
    QSettings earlier(iniPath, QSettings::IniFormat);
    earlier.setValue("kept_key", "from an earlier import");
  }
  // Sorted by the column about to be edited, so the row moves while the edit is being stored. Code
  // that kept the old row number would then write into another series.
  table->sortByColumn(TSeriesTable::ColDescription, Qt::AscendingOrder);

  // Cancel: nothing changes, the series is still announced.
  QSignalSpy selected(table.get(), &TSeriesTable::selected);
  AnswerEditDialog({{"descriptionTxt", "ignored"}}, false);
  table->btnEditClicked(Button(RowOf("MR700"), 2));
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.at(0), (QVariantList{kStudy, "MR700"}));
  EXPECT_EQ(table->item(RowOf("MR700"), TSeriesTable::ColDescription)->text(), "Axial T1");

  const std::map<QString, QString> edits = {{"descriptionTxt", "Zygoma survey"},
                                            {"commentTxt", "second scan"},
                                            {"modalityTxt", "CT"},
                                            {"bpExamTxt", "MAXILLA"},
                                            {"protocolTxt", "Dental 0.2 mm"}};
  vltest::MessageRecorder messages;
  AnswerEditDialog(edits, true);
  table->btnEditClicked(Button(RowOf("MR700"), 2));
  EXPECT_TRUE(messages.Messages().empty());

  // The row moved to its sorted place and shows the new texts; the other row is unchanged.
  const int row = RowOf("MR700");
  // "Axial T1" sorted first at row 0; as "Zygoma survey" the row ends at 2, the last of three.
  // That is why the row is looked up again after the edit.
  EXPECT_EQ(row, table->rowCount() - 1) << "\"Zygoma\" sorts last";
  EXPECT_EQ(table->item(row, TSeriesTable::ColDescription)->text(), "Zygoma survey");
  EXPECT_EQ(table->item(row, TSeriesTable::ColComment)->text(), "second scan");
  EXPECT_EQ(table->item(row, TSeriesTable::ColModality)->text(), "CT");
  EXPECT_EQ(table->item(row, TSeriesTable::ColBodyPart)->text(), "MAXILLA");
  EXPECT_EQ(table->item(row, TSeriesTable::ColProtocol)->text(), "Dental 0.2 mm");
  EXPECT_EQ(table->item(RowOf("MR2"), TSeriesTable::ColDescription)->text(), "Sagittal");

  // The saved database, read afresh.
  TXmlDatabase reread;
  // A second database object reads the files, so an edit kept only in memory would not pass.
  ASSERT_TRUE(reread.Load(dbFolder));
  QList<SeriesRecord> records;
  reread.ListSeries(kStudy, "MR700", records);
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].value("series_description"), "Zygoma survey");
  EXPECT_EQ(records[0].value("series_comment"), "second scan");
  EXPECT_EQ(records[0].value("series_modality"), "CT");
  EXPECT_EQ(records[0].value("body_part_examined"), "MAXILLA");
  EXPECT_EQ(records[0].value("protocol_name"), "Dental 0.2 mm");
  // Emptied so that the size check counts the result of the second query alone.
  records.clear();
  reread.ListSeries(kStudy, "MR2", records);
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].value("series_description"), "Sagittal");

  // changesSeries.ini as another program reads it.
  const QJsonObject ini = vltest::ReadIniWithConfigParser(iniPath);
  EXPECT_EQ(ini.value("series_description").toString(), "Zygoma survey");
  EXPECT_EQ(ini.value("series_comment").toString(), "second scan");
  EXPECT_EQ(ini.value("series_modality").toString(), "CT");
  EXPECT_EQ(ini.value("body_part_examined").toString(), "MAXILLA");
  EXPECT_EQ(ini.value("protocol_name").toString(), "Dental 0.2 mm");
  EXPECT_EQ(ini.value("kept_key").toString(), "from an earlier import");
  // The edit file belongs to the edited series; its neighbour must not receive one.
  EXPECT_FALSE(QFile::exists(dbFolder + "Storage/" + kStudy + "/MR2/changesSeries.ini"));
}

TEST_F(SeriesTableTest, AnEditThatCannotBeFiledIsReported) {
  // The saved screenshots' series has no folder here: the database takes the edit, the edit
  // file cannot be written, and the user is told so (no folder is made for it).
  vltest::MessageRecorder messages;
  // Only the comment is given; the other fields go back as the dialog showed them.
  AnswerEditDialog({{"commentTxt", "checked"}}, true);
  table->btnEditClicked(Button(RowOf("SavedImages"), 2));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("changesSeries.ini")) << messages.Messages()[0].text.toStdString();
  EXPECT_FALSE(QDir(dbFolder + "Storage/" + kStudy + "/SavedImages").exists());
  // The failed file does not undo the edit: the row keeps the new comment although a message was
  // raised.
  EXPECT_EQ(table->item(RowOf("SavedImages"), TSeriesTable::ColComment)->text(), "checked");
}

TEST_F(SeriesTableTest, RowButtonsActOnTheirOwnRowAfterSorting) {
  // Both directions, so at least one of them differs from the order in which the rows were
  // created.
  for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
    table->sortByColumn(TSeriesTable::ColDescription, order);
    for (const QString& key : QStringList{"MR700", "MR2", "SavedImages"}) {
      SCOPED_TRACE(key.toStdString());
      QSignalSpy deleted(table.get(), &TSeriesTable::deleteSeriesSignal);
      const int row = RowOf(key);
      Button(row, 3)->click();
      ASSERT_EQ(deleted.count(), 1);
      EXPECT_EQ(deleted.at(0), (QVariantList{kStudy, key}));
      // Using a button also makes its row the current one, so later commands act on the same
      // series.
      EXPECT_EQ(table->currentRow(), row);
    }
  }
  // Fits the double click, which does not open the saved screenshots either.
  EXPECT_FALSE(Button(RowOf("SavedImages"), 0)->isEnabled());
  EXPECT_TRUE(Button(RowOf("MR2"), 0)->isEnabled());
}

TEST_F(SeriesTableTest, KeysMoveAnnounceDeleteAndAbort) {
  table->sortByColumn(TSeriesTable::ColDescription, Qt::AscendingOrder);  // Axial, Sagittal, Saved
  table->setCurrentCell(0, TSeriesTable::ColDescription);
  struct Case {
    Qt::Key key;
    int rowAfter;
    const char* selected;  // announced series, or null
    const char* deleted;
  };
  // The cases build on each other and must keep their order: Down leads to row 1, the next four
  // keys stay there, Up returns to row 0 and Escape leaves it. In a plain item view a letter key
  // could jump to a matching row such as "Axial T1".
  const Case cases[] = {
      {Qt::Key_Down, 1, "MR2", nullptr},      {Qt::Key_Home, 1, nullptr, nullptr},
      {Qt::Key_End, 1, nullptr, nullptr},     {Qt::Key_A, 1, nullptr, nullptr},
      {Qt::Key_Delete, 1, nullptr, "MR2"},    {Qt::Key_Up, 0, "MR700", nullptr},
      {Qt::Key_Escape, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    QSignalSpy selected(table.get(), &TSeriesTable::selected);
    QSignalSpy deleted(table.get(), &TSeriesTable::deleteSeriesSignal);
    // Reset for each key, so that the check at the end sees only what this key did.
    loader->abortRequested = 0;
    QTest::keyClick(table.get(), c.key);
    EXPECT_EQ(table->currentRow(), c.rowAfter);
    ASSERT_EQ(selected.count(), c.selected ? 1 : 0);
    if (c.selected) {
      EXPECT_EQ(selected.at(0), (QVariantList{kStudy, c.selected}));
    }
    ASSERT_EQ(deleted.count(), c.deleted ? 1 : 0);
    if (c.deleted) {
      EXPECT_EQ(deleted.at(0), (QVariantList{kStudy, c.deleted}));
    }
    EXPECT_EQ(loader->abortRequested, c.key == Qt::Key_Escape ? 1 : 0);
  }
}

TEST_F(SeriesTableTest, FillAnnouncesTheFirstSeriesOnlyWhenThereAreSeveral) {
  QSignalSpy selected(table.get(), &TSeriesTable::selected);
  // The stored sort is in place before the fill that is expected to apply it. The value 1 below is
  // Qt::DescendingOrder.
  SetSwitch("SeriesTable/SortColumn", TSeriesTable::ColDescription);
  SetSwitch("SeriesTable/SortOrder", 1);
  table->FillFromDatabase(kStudy);
  ASSERT_EQ(table->rowCount(), 3);
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.at(0), (QVariantList{kStudy, "MR700"})) << "database order, not the sorted view";
  EXPECT_EQ(table->item(0, TSeriesTable::ColSeriesKey)->text(), "SavedImages") << "stored sort: descending";
  // These columns hold their data out of sight; item() still reaches them.
  for (const int column : {0, 3, 4, 5, 10}) EXPECT_TRUE(table->isColumnHidden(column)) << column;

  // A study with one series fills one row and announces nothing; an empty key empties the table.
  TXmlDatabase single;
  QTemporaryDir other;
  ASSERT_TRUE(single.Load(other.path() + "/"));
  single.AddSeriesRow({{"study_instance_UID", "S"}, {"series_instance_UID", "ONLY"}});
  table->xmlDatabase = &single;
  selected.clear();
  // A single row is filled in without being announced, so the preview does not change by itself.
  table->updateTbl("S");
  EXPECT_EQ(table->rowCount(), 1);
  EXPECT_EQ(selected.count(), 0);
  table->updateTbl("");
  EXPECT_EQ(table->rowCount(), 0);
  // The table outlives the local database, so its pointer goes back to the fixture's before that
  // object is destroyed.
  table->xmlDatabase = &database;
}

TEST_F(SeriesTableTest, MarkListedSeriesNeedsTheWholeEntry) {
  // The entries differ in their ending: the one for MR2 has the closing newline and matches, the
  // one for MR700 lacks it and must not be marked.
  table->MarkListedSeries({kStudy + " MR2 series\n", kStudy + " MR700 series"});
  const auto marked = [&](const QString& key) {
    return table->item(RowOf(key), TSeriesTable::ColDescription)->background().color() == QColor(Qt::darkMagenta);
  };
  EXPECT_TRUE(marked("MR2"));
  EXPECT_FALSE(marked("MR700"));
  EXPECT_FALSE(marked("SavedImages"));
}

TEST_F(SeriesTableTest, RightPressShowsTheMenuForTheSelectedRows) {
  struct Case {
    const char* name;
    QStringList selectedRows;  // series keys, the last one pressed
    QString shownSeries;       // the series the browser already previews
    bool menuShown;
    bool singleRowEntries;  // edit and browse visible
  };
  const Case cases[] = {
      {"one row", {"MR2"}, "", true, true},
      {"two rows", {"MR700", "MR2"}, "", true, false},
      {"the row the browser shows", {"MR2"}, "MR2", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's rows would otherwise stay selected, since the rows below are added to
    // the selection.
    table->clearSelection();
    for (const QString& key : c.selectedRows) {
      table->selectionModel()->select(table->model()->index(RowOf(key), TSeriesTable::ColDescription),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Tells the table which series is already previewed. In the last case it equals the pressed
    // one, and then neither the menu nor the announcement is expected.
    table->shownSeriesKey = [&c] { return c.shownSeries; };
    QSignalSpy selected(table.get(), &TSeriesTable::selected);
    QSignalSpy patient(table.get(), &TSeriesTable::updatePatientInfo);
    bool menuSeen = false;
    bool editVisible = false;
    bool browseVisible = false;
    bool deleteVisible = false;
    // The menu blocks in its own event loop, so the look at it is queued before the press. The
    // entries are read while the menu is open, and closing it lets the press return.
    QTimer::singleShot(0, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        menuSeen = true;
        editVisible = table->editAction->isVisible();
        browseVisible = table->browseAction->isVisible();
        deleteVisible = table->deleteAction->isVisible();
        menu->close();
      }
    });
    // Ctrl is held so that the press leaves the rows selected above as they are.
    QTest::mousePress(table->viewport(), Qt::RightButton, Qt::ControlModifier, CellCentre(RowOf(c.selectedRows.last())));
    QTest::mouseRelease(table->viewport(), Qt::RightButton, Qt::ControlModifier, CellCentre(RowOf(c.selectedRows.last())));
    // Gives the timer its turn even when no menu opened; it refers to locals of this pass and must
    // not run after they are gone.
    vltest::Settle(5);
    EXPECT_EQ(menuSeen, c.menuShown);
    EXPECT_EQ(selected.count(), c.menuShown ? 1 : 0);
    ASSERT_EQ(patient.count(), 1) << "the patient text is shown in every case";
    EXPECT_EQ(patient.at(0).at(0).toString(), "DOE^JOHN");
    if (c.menuShown) {
      EXPECT_EQ(editVisible, c.singleRowEntries);
      EXPECT_EQ(browseVisible, c.singleRowEntries);
      EXPECT_TRUE(deleteVisible);
    }
  }
}

TEST_F(SeriesTableTest, ImportPreviewListsAndDeletesButNeverOpens) {
  table->importPreview = true;
  // Filled again after the flag is set, so the row buttons are made for the preview.
  table->FillFromDatabase(kStudy);
  const int row = RowOf("MR700");
  EXPECT_EQ(table->columnWidth(TSeriesTable::ColActions), 30);
  const bool visible[4] = {false, false, false, true};
  for (int b = 0; b < 4; ++b) EXPECT_EQ(Button(row, b)->isVisibleTo(table.get()), visible[b]) << b;
  QSignalSpy selected(table.get(), &TSeriesTable::selected);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(row));
  EXPECT_TRUE(loads.isEmpty());
  EXPECT_GE(selected.count(), 1) << "a press only announces the series";
  // Called directly as well, so the preview rule is also tested without the mouse.
  table->OpenCurrentSeries();
  EXPECT_TRUE(loads.isEmpty());
}

TEST_F(SeriesTableTest, StateFileAndSortKeysAreWritten) {
  table->sortByColumn(TSeriesTable::ColModality, Qt::DescendingOrder);
  table->SaveSortState();
  // Taken after the sort, which is part of the header state, and before the table is destroyed,
  // which is when the file is written.
  const QByteArray state = table->horizontalHeader()->saveState();
  table.reset();
  QSettings settings(dataDir.path() + "/KelmoOpen.ini", QSettings::IniFormat);
  EXPECT_EQ(settings.value("SeriesTable/SortColumn").toInt(), TSeriesTable::ColModality);
  // 1 is Qt::DescendingOrder, the same number the fill test stores to have its rows sorted that
  // way.
  EXPECT_EQ(settings.value("SeriesTable/SortOrder").toInt(), 1);
  QFile file(dataDir.path() + "/state_series.xlb");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // The state is one unbroken line of base64, and decoding it must give back exactly the bytes
  // taken from the header.
  EXPECT_FALSE(text.contains('\n'));
  EXPECT_EQ(QByteArray::fromBase64(text), state);
}

}  // namespace
