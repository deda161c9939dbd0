// The studies table on a database filled from real DICOM files: what it shows, opening a study,
// row buttons after sorting, the context menu's deletions, the search and the sort state.

#include "MyItemDelegate.h"
#include "StudiesFixture.h"
#include "TButton.h"
#include "TEditStudyDialog.h"
#include "TLoader.h"
#include "TStudiesTable.h"
#include "TTableWidgetItemDate.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using studiesfixture::Database;

// Scans from the top and returns the first row whose key matches, or -1 when none does. Each row
// must hold an item in the key column, because item() is dereferenced without a null check.
int RowOfKey(const QTableWidget& table, const QString& key) {
  for (int r = 0; r < table.rowCount(); ++r) {
    if (table.item(r, TStudiesTable::ColStudyKey)->text() == key) return r;
  }
  return -1;
}

// The point is in viewport coordinates, which is why the mouse events that use it are sent to
// table.viewport() and not to the table itself.
QPoint CellCentre(const QTableWidget& table, int row, int column) {
  return table.visualRect(table.model()->index(row, column)).center();
}

// Counts exact matches of the colour, with the alpha byte masked off on both sides. QRect's
// bottom() and right() are inclusive, hence the <= in both loops: a 10 x 10 area at the origin
// runs from 0 to 9 and visits 100 pixels. The area is used directly as image coordinates, so it
// has to lie inside the image and be in the same scale.
int CountPixels(const QImage& image, const QRect& area, QRgb colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  }
  return n;
}

// Gives each test its own filled database and a table wired to it, with loading replaced by a
// recorder. The table keeps a raw pointer to loader_ and a lambda that captures this, so it must
// not outlive the fixture's other members.
class StudiesTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because Qt aborts when a widget is constructed without an application object.
    vltest::App();
    // A fatal failure here makes gtest skip the test body but still run TearDown, where resetting
    // the empty table_ does nothing.
    ASSERT_TRUE(fixture_.FillFromDicom());
    table_ = std::make_unique<TStudiesTable>();
    fixture_.Attach(*table_);
    table_->loader = &loader_;
    // Stands in for the real load: every opened study appends one file list, so loaded_.size()
    // counts the openings and loaded_[n] holds the files of opening n.
    table_->RunLoader = [this](TLoader& l) { loaded_ << l.fileList; };
    table_->resize(1200, 600);
  }
  // Destroys the table while the loader, the recorder and the database folder still exist. The
  // sort state test reads a header state file from that folder right after the same reset.
  void TearDown() override { table_.reset(); }

  Database fixture_;
  TLoader loader_{nullptr};
  std::unique_ptr<TStudiesTable> table_;
  QList<QStringList> loaded_;
};

TEST_F(StudiesTableTest, FillShowsEveryStudyAndAnnouncesTheLastOne) {
  // The spy has to exist before the fill, since a spy records only what is emitted after its
  // construction.
  QSignalSpy selected(table_.get(), &TStudiesTable::selected);
  table_->FillFromDatabase();
  ASSERT_EQ(table_->rowCount(), fixture_.patientOfStudy.size());
  ASSERT_GE(table_->rowCount(), 3);
  for (int r = 0; r < table_->rowCount(); ++r) {
    const QString key = table_->item(r, TStudiesTable::ColStudyKey)->text();
    EXPECT_EQ(table_->item(r, TStudiesTable::ColPatientName)->text(), fixture_.patientOfStudy.value(key));
    auto* date = dynamic_cast<TTableWidgetItemDateWithIcon*>(table_->item(r, TStudiesTable::ColDate));
    ASSERT_NE(date, nullptr);
    // The anchors make the whole text match, so "05/11/1997" passes, while "5/11/1997" or a date
    // followed by a time does not.
    EXPECT_TRUE(date->text().contains(QRegularExpression("^\\d\\d/\\d\\d/(1995|1997|2003|20\\d\\d)$")))
        << date->text().toStdString();
    EXPECT_EQ(date->ageClass, 2);  // these studies are years old
  }
  QList<StudyRecord> records;
  // Lists the studies in the database's own order. The last record is the one to be announced, and
  // its row is looked up by key because the table may show the rows in another order.
  fixture_.db.ListStudies("*", records, false);
  // Exactly one signal: moving the current row about during the fill must not announce other
  // studies on the way.
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0][0].toString(), records.last().value("study_instance_UID"));
  EXPECT_EQ(table_->currentRow(), RowOfKey(*table_, records.last().value("study_instance_UID")));

  // The header reads Date first and Actions last; the key and exam columns are hidden.
  const QHeaderView* header = table_->horizontalHeader();
  // logicalIndex() turns a visual position into a column number. Cells are addressed by that
  // number wherever the column is drawn, so moving a header section does not affect the item()
  // calls.
  EXPECT_EQ(header->logicalIndex(0), TStudiesTable::ColDate);
  EXPECT_EQ(header->logicalIndex(TStudiesTable::ColumnCount - 1), TStudiesTable::ColActions);
  EXPECT_TRUE(table_->isColumnHidden(TStudiesTable::ColStudyKey));
  EXPECT_TRUE(table_->isColumnHidden(TStudiesTable::ColExamId));

  // What the user sees: the age marks and the white texts of every row.
  table_->setStyleSheet(table_->styleSheet() + "QTableWidget { background: black; }");
  table_->clearSelection();  // a selected row's mark is drawn tinted
  table_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(table_.get()));
  vltest::Settle();
  // The viewport is grabbed rather than the whole table so that visualRect() can be used on the
  // image without an offset for the headers.
  const QImage shot = table_->viewport()->grab().toImage();
  for (int r = 0; r < table_->rowCount(); ++r) {
    SCOPED_TRACE(r);
    const QRect dateCell = table_->visualRect(table_->model()->index(r, TStudiesTable::ColDate));
    EXPECT_GE(CountPixels(shot, dateCell, qRgb(0xD0, 0x69, 0xDF)), 64);  // most of the 10 x 10 mark
    const QRect nameCell = table_->visualRect(table_->model()->index(r, TStudiesTable::ColPatientName));
    // The threshold is low because the smoothed edges of letters are not pure white and do not
    // count.
    EXPECT_GT(CountPixels(shot, nameCell, qRgb(255, 255, 255)), 10);
  }
}

// Opens every study both ways and compares the result with the fixture's own count of images and
// with the instance numbers read from the files themselves, not with what the table believes.
TEST_F(StudiesTableTest, DoubleClickAndReturnLoadTheLargestSeriesInInstanceOrder) {
  table_->FillFromDatabase();
  table_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(table_.get()));
  for (int r = 0; r < table_->rowCount(); ++r) {
    const QString study = table_->item(r, TStudiesTable::ColStudyKey)->text();
    SCOPED_TRACE(study.toStdString());
    table_->setCurrentCell(r, TStudiesTable::ColPatientName);
    fixture_.RefillSeries(study);
    int most = 0;
    for (auto it = fixture_.imagesOfSeries.cbegin(); it != fixture_.imagesOfSeries.cend(); ++it) {
      // Keys have the form study/series. The slash in the prefix keeps apart studies whose keys
      // begin alike: "1.2/" does not match "1.23/4".
      if (it.key().startsWith(study + "/")) most = std::max(most, it.value());
    }
    loaded_.clear();
    QTest::mouseDClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(*table_, r, TStudiesTable::ColDescription));
    QTest::keyClick(table_.get(), Qt::Key_Return);
    // One list from the double click and one from Return. It is fatal because both are indexed
    // next.
    ASSERT_EQ(loaded_.size(), 2);
    EXPECT_EQ(loaded_[0], loaded_[1]);
    const QStringList& files = loaded_[0];
    ASSERT_EQ(files.size(), most);
    // Starts below any accepted number, so the first file passes the order check. Equal neighbours
    // are allowed: 1, 2, 2, 3 passes, and 1, 3, 2 fails at the last file.
    int previous = -1;
    for (const QString& path : files) {
      EXPECT_TRUE(path.startsWith(fixture_.Folder() + "/Storage/" + study + "/")) << path.toStdString();
      EXPECT_EQ(QFileInfo(path).path(), QFileInfo(files[0]).path());  // one series
      const int number = studiesfixture::DumpedInstanceNumber(path);
      EXPECT_GT(number, 0) << path.toStdString();  // dcmdump read it
      EXPECT_GE(number, previous) << path.toStdString();
      previous = number;
    }
    EXPECT_EQ(loader_.targetFolder, fixture_.Folder() + "/Storage/" + study + "/Projects/");
    EXPECT_TRUE(loader_.projectPath.isEmpty());
  }
  // Return while a search text is typed opens nothing; Escape clears the text and aborts a load.
  loaded_.clear();
  QTest::keyClicks(table_.get(), "zz");
  QTest::keyClick(table_.get(), Qt::Key_Return);
  EXPECT_TRUE(loaded_.isEmpty());
  QTest::keyClick(table_.get(), Qt::Key_Escape);
  EXPECT_TRUE(table_->searchString.isEmpty());
  EXPECT_EQ(loader_.abortRequested, 1);
}

// With the setting on, opening a study emits callSubSeries with the study's key, and the loader is
// not run at all.
TEST_F(StudiesTableTest, AlwaysFindSubseriesAsksForTheSubseriesInstead) {
  // The temporary QSettings is destroyed at the end of the statement, which writes the value to
  // the file before the study is opened.
  QSettings(table_->SettingsPath(), QSettings::IniFormat).setValue("AlwaysFindSubseries", 1);
  table_->FillFromDatabase();
  // The fill leaves a current row, so a study can be opened without selecting one first.
  const QString study = table_->item(table_->currentRow(), TStudiesTable::ColStudyKey)->text();
  fixture_.RefillSeries(study);
  QSignalSpy subseries(table_.get(), &TStudiesTable::callSubSeries);
  table_->OpenCurrentStudy();
  // Removed before the assertions, because a failing ASSERT returns at once and would leave the
  // setting in the file.
  QSettings(table_->SettingsPath(), QSettings::IniFormat).remove("AlwaysFindSubseries");
  ASSERT_EQ(subseries.size(), 1);
  EXPECT_EQ(subseries[0][0].toString(), study);
  EXPECT_TRUE(loaded_.isEmpty());
}

TEST_F(StudiesTableTest, RowButtonsActOnTheirOwnRowAfterSorting) {
  table_->FillFromDatabase();
  // Two sorts on different columns move the rows after the fill. A button that had kept its row
  // number from the fill would then act on another study, so each one is compared with the key now
  // in its row.
  table_->sortItems(TStudiesTable::ColPatientName, Qt::DescendingOrder);
  table_->sortItems(TStudiesTable::ColImages, Qt::AscendingOrder);
  QSignalSpy deletes(table_.get(), &TStudiesTable::deleteSignal);
  QSignalSpy cd(table_.get(), &TStudiesTable::menuCDSignal);
  QSignalSpy edits(table_.get(), &TStudiesTable::editSignal);
  for (int r = 0; r < table_->rowCount(); ++r) {
    const QString key = table_->item(r, TStudiesTable::ColStudyKey)->text();
    SCOPED_TRACE(key.toStdString());
    QWidget* cell = table_->cellWidget(r, TStudiesTable::ColActions);
    ASSERT_NE(cell, nullptr);
    auto* del = cell->findChild<TButton*>("deleteButton");
    auto* edit = cell->findChild<TButton*>("editButton");
    auto* cdButton = cell->findChild<TButton*>("cdButton");
    ASSERT_TRUE(del && edit && cdButton);
    // Resolves the button to the row it currently sits in, which is what ties a click to the right
    // study after a sort.
    EXPECT_EQ(table_->RowOfSender(del), r);

    deletes.clear();
    del->click();
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(deletes[0][0].toString(), key);
    // The flag is false when a single study is to be deleted. It is true for the studies of a
    // multiple deletion, which the user has already confirmed in a message box.
    EXPECT_FALSE(deletes[0][1].toBool());

    // The CD entry of another row's menu announces that row's study (the series table and the
    // preview follow it) before the CD work starts.
    cd.clear();
    // Makes a different row current, so that the button has to move it back. With 4 rows, row 3
    // wraps round to row 0; at least two rows are needed for the two to differ.
    table_->setCurrentCell((r + 1) % table_->rowCount(), 1);
    // Two spies cannot tell which of two signals came first, so both handlers append to one list.
    QStringList order;
    const auto announced =
        QObject::connect(table_.get(), &TStudiesTable::selected, [&](const QString& s) { order << "selected " + s; });
    const auto cdChosen = QObject::connect(table_.get(), &TStudiesTable::menuCDSignal,
                                           [&](const QString&, const QString& s) { order << "cd " + s; });
    cdButton->menu()->actions().at(1)->trigger();
    // Both handlers hold a reference to order, which ends with this pass of the loop. Left
    // connected, they would write to a dead list on the next signal.
    QObject::disconnect(announced);
    QObject::disconnect(cdChosen);
    ASSERT_EQ(cd.size(), 1);
    EXPECT_EQ(cd[0][0].toString(), "write_to_folder");
    EXPECT_EQ(cd[0][1].toString(), key);
    EXPECT_EQ(table_->currentRow(), r);
    EXPECT_EQ(order, (QStringList{"selected " + key, "cd " + key}));

    edits.clear();
    table_->setCurrentCell((r + 1) % table_->rowCount(), 1);
    // A modal dialog keeps click() from returning, so the step that closes it is queued beforehand
    // and runs inside the dialog's event loop. It does nothing if no such dialog is active at that
    // moment.
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<TEditStudyDialog*>(QApplication::activeModalWidget())) {
        EXPECT_EQ(dialog->Input(1)->text(), dialog->patientName);
        dialog->CancelButton()->click();
      }
    });
    edit->click();
    // The signal is expected although the dialog was cancelled.
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].toString(), key);
    EXPECT_EQ(table_->item(table_->currentRow(), TStudiesTable::ColStudyKey)->text(), key);
  }
}

TEST_F(StudiesTableTest, PressesAnnounceOtherStudiesAndOfferTheMenuThere) {
  table_->FillFromDatabase();
  ASSERT_GE(table_->rowCount(), 2);
  table_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(table_.get()));
  const QString current = table_->item(0, 0)->text();
  // Plays the browser that owns the table: it reports row 0's study as the one already open. The
  // key is captured by value and stays the same whatever row becomes current.
  table_->CurrentStudyKey = [current] { return current; };
  QSignalSpy selected(table_.get(), &TStudiesTable::selected);
  QSignalSpy names(table_.get(), &TStudiesTable::patientInfo);
  bool menuShown = false;
  // An open menu blocks the mouse click that raised it, so this has to be scheduled before the
  // click. When no popup is open it leaves menuShown false, which is how the absence of a menu is
  // seen.
  auto closeMenu = [&menuShown] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menuShown = true;
      popup->close();
    }
  };

  // The browser's current study: the name goes to the patient panel, nothing else happens.
  QTimer::singleShot(50, closeMenu);
  QTest::mouseClick(table_->viewport(), Qt::RightButton, {}, CellCentre(*table_, 0, TStudiesTable::ColDescription));
  vltest::Settle(40);
  EXPECT_FALSE(menuShown);
  EXPECT_EQ(selected.size(), 0);
  ASSERT_EQ(names.size(), 1);
  EXPECT_EQ(names[0][0].toString(), table_->item(0, TStudiesTable::ColPatientName)->text());

  // Another row: announced, then the menu for one study.
  QTimer::singleShot(50, closeMenu);
  QTest::mouseClick(table_->viewport(), Qt::RightButton, {}, CellCentre(*table_, 1, TStudiesTable::ColDescription));
  // Can be tested directly after the click: the menu runs inside it, so the click returns only
  // once closeMenu has closed the popup.
  EXPECT_TRUE(menuShown);
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0][0].toString(), table_->item(1, 0)->text());
  EXPECT_TRUE(table_->editAction->isVisible());
  EXPECT_EQ(table_->deleteAction->text(), "Delete selected study");
  // No wait cursor may be left behind once the study has been announced and the menu closed.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // While busy, presses are dropped.
  table_->busy = true;
  QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(*table_, 0, TStudiesTable::ColDescription));
  // Row 1 is still current from the right click above, although the press landed on row 0.
  EXPECT_EQ(table_->currentRow(), 1);
}

// Passes the action straight to the table's menu handler, so no menu has to be opened. One
// selected study is deleted without a question, and several need a Yes first.
TEST_F(StudiesTableTest, ContextMenuDeletesOneOrAsksForSeveral) {
  table_->FillFromDatabase();
  ASSERT_GE(table_->rowCount(), 2);
  QSignalSpy deletes(table_.get(), &TStudiesTable::deleteSignal);
  // Answers message boxes and records them. The first part expects no box at all, so the Yes given
  // here is not used there.
  vltest::MessageRecorder boxes(QMessageBox::Yes);

  table_->SelectStudyRow(0);
  table_->rightMenuSelected(table_->deleteAction);
  ASSERT_EQ(deletes.size(), 1);
  EXPECT_EQ(deletes[0][0].toString(), table_->item(0, 0)->text());
  EXPECT_FALSE(deletes[0][1].toBool());
  EXPECT_TRUE(boxes.Messages().empty());

  for (const int answer : {int(QMessageBox::Cancel), int(QMessageBox::Yes)}) {
    deletes.clear();
    boxes.Clear();
    boxes.SetAnswer(answer);
    table_->SelectStudyRow(0);
    // Adds row 1 to the selection without clearing row 0, and the Rows flag widens the single
    // index to the full row. That makes the two selected studies named in the question.
    table_->selectionModel()->select(table_->model()->index(1, 1),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table_->rightMenuSelected(table_->deleteAction);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].title, "Delete studies?");
    EXPECT_EQ(boxes.Messages()[0].text, "Delete 2 studies?");
    // Cancel must leave both studies alone, so that pass ends here, before the lists of keys are
    // compared.
    if (answer == QMessageBox::Cancel) {
      EXPECT_EQ(deletes.size(), 0);
      continue;
    }
    ASSERT_EQ(deletes.size(), 2);
    QStringList keys{deletes[0][0].toString(), deletes[1][0].toString()};
    // Both lists are sorted because only the set of deleted studies matters, not the order of the
    // signals.
    keys.sort();
    QStringList expected{table_->item(0, 0)->text(), table_->item(1, 0)->text()};
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(deletes[0][1].toBool() && deletes[1][1].toBool());
  }
}

TEST_F(StudiesTableTest, TypeAheadSelectsTheMatchAndDrawsItInYellow) {
  table_->FillFromDatabase();
  table_->sortItems(TStudiesTable::ColPatientName, Qt::AscendingOrder);
  // Typing starts with the last row current, so a match higher up is found only if the search is
  // not limited to the rows below.
  table_->setCurrentCell(table_->rowCount() - 1, TStudiesTable::ColPatientName);
  table_->clearSelection();
  QSignalSpy searched(table_.get(), &TStudiesTable::searchSignal);
  QTest::keyClicks(table_.get(), "PET");  // Doe^Peter, in any letter case
  EXPECT_EQ(table_->searchString, "PET");
  // One signal per key, with the text growing from "P" to "PE" to "PET".
  ASSERT_EQ(searched.size(), 3);
  EXPECT_EQ(searched.last()[0].toString(), "PET");
  const int row = table_->currentRow();
  EXPECT_TRUE(table_->item(row, TStudiesTable::ColPatientName)->text().contains("Peter"));
  // State 2 marks the matched row. It drops back to 1 once the search has been cleared, as the end
  // of the test shows.
  EXPECT_EQ(table_->item(row, 5)->data(MyItemDelegate::SearchStateRole).toInt(), 2);
  // Compares two truth values, so it holds for any position of the match: if row 0 is the match
  // both sides are true, and if the match is row 2 both are false.
  EXPECT_EQ(table_->item(0, 5)->data(MyItemDelegate::SearchStateRole).toInt() == 2,
            table_->item(0, 1)->text().contains("peter", Qt::CaseInsensitive) && row == 0);
  // The match is current at once, but its announcement is delayed, so it is still pending here.
  EXPECT_TRUE(table_->previewPending);

  table_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(table_.get()));
  vltest::Settle();
  const QImage shot = table_->viewport()->grab().toImage();
  const QRect name = table_->visualRect(table_->model()->index(row, TStudiesTable::ColPatientName));
  EXPECT_GT(CountPixels(shot, name, qRgb(255, 255, 0)), 5);
  // Any row other than the match will do: row 1 if the match is on row 0, otherwise row 0.
  const QRect other = table_->visualRect(table_->model()->index(row == 0 ? 1 : 0, TStudiesTable::ColPatientName));
  EXPECT_EQ(CountPixels(shot, other, qRgb(255, 255, 0)), 0);

  // The 800 ms preview announces the match.
  QSignalSpy selected(table_.get(), &TStudiesTable::selected);
  EXPECT_TRUE(selected.wait(2000));
  EXPECT_EQ(selected.last()[0].toString(), table_->item(row, 0)->text());

  QTest::keyClick(table_.get(), Qt::Key_Backspace);
  EXPECT_EQ(table_->searchString, "PE");
  QTest::keyClick(table_.get(), Qt::Key_Escape);
  EXPECT_EQ(table_->searchString, "");
  // A blank search text matches nothing, even though cells may contain spaces.
  EXPECT_EQ(table_->searchInTable(" "), nullptr);
  EXPECT_EQ(table_->item(row, 5)->data(MyItemDelegate::SearchStateRole).toInt(), 1);
}

TEST_F(StudiesTableTest, SortStateIsStoredAndAppliedAndTheHeaderStateWritten) {
  table_->FillFromDatabase();
  table_->sortItems(TStudiesTable::ColPatientName, Qt::DescendingOrder);
  table_->SaveSortState();
  // QSettings objects on the same file within one process share their data, so the values are
  // visible here without waiting for a write to disk.
  QSettings settings(table_->SettingsPath(), QSettings::IniFormat);
  EXPECT_EQ(settings.value("StudiesTable/SortColumn").toInt(), TStudiesTable::ColPatientName);
  // 1 is the stored form of a descending order and 0 that of an ascending one; the larger tests
  // below write the same pair by hand.
  EXPECT_EQ(settings.value("StudiesTable/SortOrder").toInt(), 1);
  // Taken while the header still exists, to be compared with the file after the table has been
  // destroyed.
  const QByteArray state = table_->horizontalHeader()->saveState();
  table_.reset();

  QFile file(fixture_.Folder() + "/state_studies.xlb");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file holds the header state as base64 text, so it is decoded before the comparison.
  EXPECT_EQ(QByteArray::fromBase64(file.readAll()), state);

  // A new table on the same folder has only the stored settings to go by, so the order it shows
  // must come from them.
  TStudiesTable again;
  fixture_.Attach(again);
  again.FillFromDatabase();
  EXPECT_EQ(again.horizontalHeader()->sortIndicatorSection(), TStudiesTable::ColPatientName);
  EXPECT_EQ(again.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  for (int r = 1; r < again.rowCount(); ++r) {
    // Compares neighbours in upper case because names sort without regard to letter case. Equal
    // names may follow each other.
    EXPECT_GE(again.item(r - 1, 1)->text().toUpper(), again.item(r, 1)->text().toUpper());
  }
  // Removes the whole group, both column and order.
  settings.remove("StudiesTable");
}

// Studies dated relative to today: which rows each time filter keeps.
TEST(StudiesTableFilter, TimeFiltersKeepTheirStudies) {
  vltest::App();
  QTemporaryDir dir;
  TXmlDatabase db;
  ASSERT_TRUE(db.Load(dir.path()));
  // Read once so that all the dates below are offsets from the same day.
  const QDate today = QDate::currentDate();
  const struct {
    const char* key;
    QDate date;
  } studies[] = {{"today", today},
                 {"six", today.addDays(-6)},
                 {"seven", today.addDays(-7)},
                 {"monthPlusOne", today.addMonths(-1).addDays(1)},
                 {"month", today.addMonths(-1)},
                 {"forty", today.addDays(-40)},
                 {"future", today.addDays(3)},
                 {"garbled", QDate()}};
  for (const auto& s : studies) {
    db.AddStudyRow({{"study_instance_UID", s.key},
                    {"patient_name", "P"},
                    {"study_datetime", s.date.isValid() ? s.date.toString("yyyyMMdd") : QString("20x1")}});
  }
  const struct {
    const char* filter;
    QStringList shown;
  } cases[] = {{"any", {"today", "six", "seven", "monthPlusOne", "month", "forty", "future", "garbled"}},
               {"bogus", {"today", "six", "seven", "monthPlusOne", "month", "forty", "future", "garbled"}},
               // A date that cannot be read counts as recent: no filter but "today" hides it.
               {"week", {"today", "six", "future", "garbled"}},
               {"month", {"today", "six", "seven", "monthPlusOne", "future", "garbled"}},
               {"today", {"today"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    TStudiesTable table;
    table.database = &db;
    table.SetDataFolder(dir.path());
    table.timeFilter = c.filter;
    table.FillFromDatabase();
    QStringList shown;
    for (int r = 0; r < table.rowCount(); ++r) {
      // Filtered studies keep their rows and are only hidden, so rowCount() alone would not show
      // the effect of the filter.
      if (!table.isRowHidden(r)) shown << table.item(r, 0)->text();
    }
    QStringList expected = c.shown;
    expected.sort();
    shown.sort();
    EXPECT_EQ(shown, expected);
  }
}

TEST(StudiesTableFilter, EmptyDatabaseAndImportPreview) {
  vltest::App();
  QTemporaryDir dir;
  TXmlDatabase db;
  ASSERT_TRUE(db.Load(dir.path()));
  TStudiesTable table;
  table.database = &db;
  table.SetDataFolder(dir.path());
  QSignalSpy selected(&table, &TStudiesTable::selected);
  table.FillFromDatabase();
  EXPECT_EQ(table.rowCount(), 0);
  // With no study to make current, the fill announces nothing.
  EXPECT_EQ(selected.size(), 0);
  QTest::keyClick(&table, Qt::Key_A);  // no rows: keys do nothing
  EXPECT_TRUE(table.searchString.isEmpty());

  // The record is added after the table was given the database and shows up at the next fill, as
  // the table works on the same object through a pointer. It has no study date, which the fill
  // must cope with.
  db.AddStudyRow({{"study_instance_UID", "k"}, {"patient_name", "P"}});
  db.flags = 1;  // a database beside the program: no CD export, no deletion
  table.importPreview = true;
  table.FillFromDatabase();
  QWidget* cell = table.cellWidget(0, TStudiesTable::ColActions);
  ASSERT_NE(cell, nullptr);
  // isHidden() is used because the table itself is not shown: isVisible() would be false for every
  // button here, while isHidden() tells which ones were hidden explicitly.
  EXPECT_TRUE(cell->findChild<TButton*>("cdButton")->isHidden());
  EXPECT_TRUE(cell->findChild<TButton*>("editButton")->isHidden());
  EXPECT_FALSE(cell->findChild<TButton*>("deleteButton")->isHidden());
  EXPECT_FALSE(cell->findChild<TButton*>("deleteButton")->isEnabled());
  EXPECT_EQ(table.columnWidth(TStudiesTable::ColActions), 25);
}

// Row buttons are made as rows come into view; scrolled-to and sorted rows still act on their own.
TEST(StudiesTableLarge, RowsGetTheirButtonsInViewAndKeepTheirKeys) {
  vltest::App();
  QTemporaryDir dir;
  TXmlDatabase db;
  ASSERT_TRUE(db.Load(dir.path()));
  constexpr int kRows = 300;
  for (int i = 0; i < kRows; ++i) {
    // 37 and 300 have no common factor, so all 300 names differ and run in another order than the
    // keys: key001 gets P37 and key009 gets P33, from 333 % 300. Sorting by name therefore really
    // moves the rows.
    db.AddStudyRow({{"study_instance_UID", QString("key%1").arg(i, 3, 10, QChar('0'))},
                    {"patient_name", QString("P%1").arg((i * 37) % kRows)},
                    {"study_datetime", "20200101"}});
  }
  TStudiesTable table;
  table.database = &db;
  table.SetDataFolder(dir.path());
  // Low enough that only a small part of the 300 rows fits in view.
  table.resize(900, 300);
  table.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
  table.FillFromDatabase();
  table.sortItems(TStudiesTable::ColPatientName, Qt::DescendingOrder);
  vltest::Settle();
  EXPECT_NE(table.cellWidget(0, TStudiesTable::ColActions), nullptr);
  int made = 0;
  // Each comparison adds 0 or 1, giving the number of rows that have buttons so far.
  for (int r = 0; r < kRows; ++r) made += table.cellWidget(r, TStudiesTable::ColActions) != nullptr;
  EXPECT_LT(made, kRows / 3);  // only the rows that were in view

  QSignalSpy deletes(&table, &TStudiesTable::deleteSignal);
  // Bottom, middle and top: rows 299, 150 and 0. Each is scrolled into view and given time to get
  // its buttons before they are looked up.
  for (const int row : {kRows - 1, kRows / 2, 0}) {
    SCOPED_TRACE(row);
    table.scrollToItem(table.item(row, TStudiesTable::ColPatientName));
    vltest::Settle();
    QWidget* cell = table.cellWidget(row, TStudiesTable::ColActions);
    ASSERT_NE(cell, nullptr);
    auto* del = cell->findChild<TButton*>("deleteButton");
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(table.RowOfSender(del), row);
    deletes.clear();
    del->click();
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(deletes[0][0].toString(), table.item(row, TStudiesTable::ColStudyKey)->text());
  }
  // A refill replaces every row's buttons.
  table.FillFromDatabase();
  // Lets the event loop run, so that the new buttons are made and widgets queued for deletion are
  // gone before the count.
  vltest::Settle();
  EXPECT_EQ(table.rowCount(), kRows);
  // findChildren() searches the whole widget tree, so buttons left over from the earlier rows
  // would be counted as well.
  EXPECT_LT(table.findChildren<TButton*>("deleteButton").size(), kRows / 3);
}

// A fill in a stored order shows the rows as the cells' own sort of the database's order would:
// ties keep that order, names ignore letter case, dates go by their day (an unreadable one
// first), and the last study stays the current and announced one.
TEST(StudiesTableLarge, FillInTheStoredOrderMatchesSortingTheFilledRows) {
  vltest::App();
  QTemporaryDir dir;
  TXmlDatabase db;
  ASSERT_TRUE(db.Load(dir.path()));
  constexpr int kRows = 120;
  // The first two names differ only in letter case and must tie, and the last is empty. The
  // accented name is split into two literals because the "be" of "berg" are hex digits and would
  // be read as part of the escape before them.
  const QStringList names{"smith^ann", "Smith^Ann", QString::fromUtf8("\xc3\x85" "berg"), "aberg", "Zed", ""};
  // The columns repeat with different periods, which gives many ties and a different order for
  // each column. Row 8, for instance, gets the third name, a birth date 3200 days after 1 January
  // 1950, the study date 4 January 2020 and 0 images. The 120 rows share 5 study dates, 24 rows to
  // each.
  for (int i = 0; i < kRows; ++i) {
    db.AddStudyRow({{"study_instance_UID", QString("key%1").arg(i, 3, 10, QChar('0'))},
                    {"patient_name", names[i % names.size()]},
                    {"patient_dob", i % 7 == 0 ? QString("bad") : QDate(1950, 1, 1).addDays(i % 11 * 400).toString("yyyyMMdd")},
                    {"study_datetime", QDate(2020, 1, 1).addDays(i % 5).toString("yyyyMMdd")},
                    {"images_count", QString::number(i % 4 * 100)}});
  }
  const QString last = "key119";
  const auto keysOf = [](const TStudiesTable& table) {
    QStringList keys;
    for (int r = 0; r < table.rowCount(); ++r) keys << table.item(r, TStudiesTable::ColStudyKey)->text();
    return keys;
  };
  // Writes the sort state in the form SaveSortState uses. The settings object is destroyed on
  // return, which puts the values in the file before a table reads them.
  const auto storeOrder = [&](int column, Qt::SortOrder order) {
    QSettings settings(dir.path() + "/KelmoOpen.ini", QSettings::IniFormat);
    settings.setValue("StudiesTable/SortColumn", column);
    settings.setValue("StudiesTable/SortOrder", order == Qt::DescendingOrder ? 1 : 0);
  };
  const struct {
    int column;
    Qt::SortOrder order;
  } cases[] = {{TStudiesTable::ColPatientName, Qt::AscendingOrder}, {TStudiesTable::ColPatientName, Qt::DescendingOrder},
               {TStudiesTable::ColDate, Qt::DescendingOrder},       {TStudiesTable::ColBirthDate, Qt::AscendingOrder},
               {TStudiesTable::ColImages, Qt::DescendingOrder},     {TStudiesTable::ColStudyKey, Qt::DescendingOrder},
               {TStudiesTable::ColActions, Qt::AscendingOrder}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("column %1, order %2").arg(c.column).arg(int(c.order)).toStdString());
    // The reference: rows in the database's order (the actions column holds no cells), then
    // sorted by the table's cells.
    storeOrder(TStudiesTable::ColActions, Qt::AscendingOrder);
    TStudiesTable reference;
    reference.database = &db;
    reference.SetDataFolder(dir.path());
    reference.FillFromDatabase();
    reference.sortItems(c.column, c.order);

    storeOrder(c.column, c.order);
    TStudiesTable table;
    table.database = &db;
    table.SetDataFolder(dir.path());
    QSignalSpy selected(&table, &TStudiesTable::selected);
    table.FillFromDatabase();
    EXPECT_EQ(keysOf(table), keysOf(reference));
    EXPECT_TRUE(table.isSortingEnabled());
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), c.column);
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), c.order);
    // Putting the rows in the stored order must not announce further studies: one signal, as with
    // an unsorted fill.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), last);
    // Fatal, because item() returns null for row -1 and the next line dereferences it.
    ASSERT_GE(table.currentRow(), 0);
    EXPECT_EQ(table.item(table.currentRow(), TStudiesTable::ColStudyKey)->text(), last);
    // The last study's row is the only one selected, wherever the stored order has put it.
    EXPECT_EQ(table.selectionModel()->selectedRows().size(), 1);
    // The stored order holds: sorting again moves nothing.
    table.sortItems(c.column, c.order);
    EXPECT_EQ(keysOf(table), keysOf(reference));
  }
}

}  // namespace
