// The browser's library dialog over a small library written on disk: the twelve trees on the two
// forms without the preview column or Apply, the placement of both windows, the ways out, the
// cascade with the browser's own rules, the search, and the hidden controls reaching the
// library's maintenance (Clear DB, the export button, the "Import Library" action).

#include "StlWidgetTest.h"
#include "TSTLBaseWidget.h"
#include "TSTLLibraryMaintenance.h"
#include "TSTLWidgetItemDelegate.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "Ui_STLLibraryDialog.h"
#include "Ui_stlWidgetAbutmentsForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using vltest::Item;
using vltest::Texts;

// The tests drive a TSTLBaseWidget by emitting the trees' click signals and pressing its form
// buttons, then compare the trees' texts, the window geometry, the rows and the files on disk.
// Clicks toggle: a second click on a chosen entry deselects it, so the order of clicks within a
// test matters and each check builds on the state left by the one before. Message boxes go to a
// recorder, created before the steps whose boxes are checked. The maintenance test also swaps the
// static file choosers and clears them at its end.
const char* const kTrees[] = {"MANUFACTURER",   "MODEL",           "DIAMETER",         "LENGTH",
                              "ABUTMENT",       "ABUTMENT_COMPANY", "ABUTMENT_SIZE",   "SCAN_ABUTMENT",
                              "SECOND_ABUTMENT", "SECOND_SCAN_ABUTMENT", "IMPLANT_ANALOGUE", "IMPLANT_ANALOGUE_COMPANY"};

// Ties the dialog's lifetime to the library on disk: it is built after the base fixture's set-up
// and destroyed before its tear-down.
class BrowserLibraryFrame : public vltest::StlLibraryTest {
 protected:
  void SetUp() override {
    // The base set-up must come first, because the dialog already lists the collections once
    // constructed, before any show.
    StlLibraryTest::SetUp();
    dialog = std::make_unique<TSTLBaseWidget>(nullptr);
  }
  void TearDown() override {
    // Without this reset the dialog would live until the fixture's destructor, after the base
    // tear-down has run.
    dialog.reset();
    StlLibraryTest::TearDown();
  }
  TTreeWidget* Tree(const char* name) const { return dialog->Tree(name); }
  // Emits the signal instead of sending a mouse event, so the tree need not be visible and Qt
  // itself changes neither selection nor current item; what changes comes from the connected
  // slots. A missing entry ends only this helper, not the calling test.
  void Click(const char* tree, const QString& text) {
    QTreeWidgetItem* item = Item(Tree(tree), text);
    ASSERT_NE(item, nullptr) << tree << " has no " << text.toStdString();
    emit Tree(tree)->itemClicked(item, 0);
  }

  std::unique_ptr<TSTLBaseWidget> dialog;
};

TEST_F(BrowserLibraryFrame, TwelveTreesOnTheTwoFormsWithoutPreviewOrApply) {
  const Ui_STLLibraryDialog& lib = *dialog->LibraryForm();
  const Ui_stlWidgetAbutmentsForm& ab = *dialog->AbutmentForm();
  const struct {
    const char* tree;
    QWidget* holder;
  } holders[] = {{"MANUFACTURER", lib.implantCompPnl},        {"MODEL", lib.implantTypePnl},
                 {"DIAMETER", lib.implantPhiPnl},             {"LENGTH", lib.implantLenPnl},
                 {"ABUTMENT", ab.abutmentTypePnl},            {"ABUTMENT_COMPANY", ab.abutmentCompanyPnl},
                 {"ABUTMENT_SIZE", ab.abutmentSizePnl},       {"SCAN_ABUTMENT", ab.primaryScanAbutmentPnl},
                 {"SECOND_ABUTMENT", ab.secondAbutPnl},       {"SECOND_SCAN_ABUTMENT", ab.secondScanAbutlPnl},
                 {"IMPLANT_ANALOGUE", ab.analoguePnl},        {"IMPLANT_ANALOGUE_COMPANY", ab.analogueCompanyPanel}};
  // One tree's delegate serves as the reference; the loop compares pointers, so an equal but
  // separate delegate would fail.
  const QAbstractItemDelegate* delegate = Tree("MANUFACTURER")->itemDelegate();
  EXPECT_NE(dynamic_cast<const TSTLWidgetItemDelegate*>(delegate), nullptr);
  for (const auto& h : holders) {
    SCOPED_TRACE(h.tree);
    ASSERT_NE(Tree(h.tree), nullptr);
    EXPECT_EQ(Tree(h.tree)->parentWidget(), h.holder);
    EXPECT_TRUE(Tree(h.tree)->header()->isHidden());
    EXPECT_EQ(Tree(h.tree)->itemDelegate(), delegate) << "one delegate for all trees";
  }
  // The manufacturer level: the local collections as delete rows; the first fills.
  EXPECT_EQ(Texts(Tree("MANUFACTURER")), (QStringList{"Alpha Implants", "Beta Dental"}));
  ASSERT_EQ(dialog->Rows().size(), 2u);
  for (const TSTLBaseWidgetRemoteRow* row : dialog->Rows()) EXPECT_EQ(row->Type(), RemoteRowDelete);
  EXPECT_EQ(Texts(Tree("IMPLANT_ANALOGUE_COMPANY")), QStringList{}) << "no implant chosen yet";

  dialog->show();
  vltest::Settle();
  QWidget* panel = dialog->AbutmentPanel();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->isWindow());
  // isVisibleTo tells whether a widget would show along with the given ancestor, so it finds
  // controls hidden on their own account.
  EXPECT_FALSE(ab.widget_5->isVisibleTo(panel)) << "no preview column";
  EXPECT_FALSE(ab.applyBtn->isVisibleTo(panel));
  EXPECT_TRUE(ab.cancelBtn->isVisible());
  EXPECT_EQ(ab.cancelBtn->text(), "Close");
  // The casts give the list a single element type. It mixes controls of both forms, so each is
  // tested against both windows.
  for (QWidget* hidden : {static_cast<QWidget*>(lib.clearBtn), static_cast<QWidget*>(lib.importButton),
                          static_cast<QWidget*>(lib.exportButton), static_cast<QWidget*>(lib.button_edit_db),
                          static_cast<QWidget*>(lib.settingsImpantBtn), static_cast<QWidget*>(ab.allAbutmentsCheckBox),
                          static_cast<QWidget*>(ab.settingsAbutmentBtn)})
    EXPECT_FALSE(hidden->isVisibleTo(dialog.get()) || hidden->isVisibleTo(panel)) << hidden->objectName().toStdString();
  // Dialog on the left third, the panel on the other two, both at the dialog's height.
  const TSTLBaseWidget::Placement place =
      TSTLBaseWidget::PlacementFor(QGuiApplication::primaryScreen()->geometry().width());
  EXPECT_EQ(dialog->geometry().left(), place.dialogLeft);
  // QRect::right() is left + width - 1, hence the -1 in the next check: a panel at 400 with a
  // minimum width of 900 ends at 1299 at the least.
  EXPECT_EQ(panel->geometry().left(), place.panelLeft);
  // A screen narrower than the design leaves the panel at its form's minimum width.
  EXPECT_EQ(panel->geometry().right(), std::max(place.panelRight, place.panelLeft + panel->minimumWidth() - 1));
  EXPECT_EQ(panel->geometry().top(), dialog->geometry().top());
  EXPECT_EQ(panel->height(), 615);
  dialog->grab().save(vltest::TestOutputFolder("stl_library_dialog") + "/browser_library_trees.png");
  panel->grab().save(vltest::TestOutputFolder("stl_library_dialog") + "/browser_library_panel.png");

  // Keys reaching the dialog do nothing; the panel's close icon ends it, rejected, panel hidden.
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  // A plain QDialog rejects on Escape and presses its default button on Return; the dialog staying
  // visible shows that neither happens.
  QTest::keyClick(dialog.get(), Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  ab.upperCloseBtn->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
  // A second show places both again.
  dialog->show();
  vltest::Settle();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->geometry().left(), place.panelLeft);
  // The other direction: closing from the dialog's own button must take the separate panel window
  // along.
  dialog->CloseButton()->click();
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(BrowserLibraryFrame, TheCascadeFillsTheTreesWithTheBrowsersRules) {
  vltest::MessageRecorder boxes;
  Click("MANUFACTURER", "Alpha Implants");
  EXPECT_EQ(Texts(Tree("MODEL")), (QStringList{"Narrow", "Straight for RP"}));
  EXPECT_EQ(Texts(Tree("DIAMETER")), (QStringList{"3.7", "3.75", "NoFile"}));
  // The manufacturer click runs down to the first model, "Narrow", and its first diameter, 3.7.
  // The text 3.7 is also a prefix of 3.75, yet no 3.75 length may be listed.
  EXPECT_EQ(Texts(Tree("LENGTH")), (QStringList{"3.7 x 9 mm"}));
  Click("MODEL", "Straight for RP");
  EXPECT_EQ(Texts(Tree("DIAMETER")), (QStringList{"3.5", "4.1"}));
  // Sorted as text, "10" would come before "8".
  EXPECT_EQ(Texts(Tree("LENGTH")), (QStringList{"3.5 x 8 mm", "3.5 x 10 mm"})) << "by value";
  // With a length chosen the implant is complete, and the company trees checked next are filled
  // for it.
  EXPECT_EQ(Tree("LENGTH")->currentItem(), Tree("LENGTH")->topLevelItem(0)) << "the first length is chosen";
  EXPECT_EQ(Texts(Tree("ABUTMENT_COMPANY")), (QStringList{"Alpha Implants"}));
  EXPECT_EQ(Texts(Tree("IMPLANT_ANALOGUE_COMPANY")), (QStringList{"Alpha Implants"}));

  Click("ABUTMENT_COMPANY", "Alpha Implants");
  EXPECT_EQ(Texts(Tree("ABUTMENT")), (QStringList{"Straight"}));
  EXPECT_EQ(Texts(Tree("ABUTMENT_SIZE")), (QStringList{"GH 1"}));
  EXPECT_EQ(Texts(Tree("SECOND_ABUTMENT")), (QStringList{"Sec A"}));
  EXPECT_EQ(Texts(Tree("SECOND_SCAN_ABUTMENT")), (QStringList{"Heal A"}));
  EXPECT_EQ(Texts(Tree("SCAN_ABUTMENT")), (QStringList{"Scan A"}));
  // Unlike the planner's dialog, the browser's selects no scan abutment for the company.
  EXPECT_TRUE(Tree("SCAN_ABUTMENT")->selectedItems().isEmpty());
  // The analogue trees hang on their own company tree, so the abutment company's click above does
  // not fill them.
  Click("IMPLANT_ANALOGUE_COMPANY", "Alpha Implants");
  EXPECT_EQ(Texts(Tree("IMPLANT_ANALOGUE")), (QStringList{"Ana A"}));
  EXPECT_TRUE(boxes.Messages().empty());

  // The second click on the company empties its trees; the analogue trees stay.
  Click("ABUTMENT_COMPANY", "Alpha Implants");
  for (const char* t : {"ABUTMENT", "ABUTMENT_SIZE", "SCAN_ABUTMENT", "SECOND_ABUTMENT", "SECOND_SCAN_ABUTMENT"})
    EXPECT_TRUE(Texts(Tree(t)).isEmpty()) << t;
  EXPECT_EQ(Texts(Tree("IMPLANT_ANALOGUE")), (QStringList{"Ana A"}));

  // An entry without a stored file: the box in the browser dialog's own words.
  Click("MODEL", "Straight for RP");  // deselects
  // The company clicks left the model selected, so the click above was its second and emptied the
  // trees below.
  EXPECT_TRUE(Texts(Tree("DIAMETER")).isEmpty());
  Click("MODEL", "Narrow");
  Click("DIAMETER", "NoFile");
  // The recorder was never cleared, so a count of one also shows that choosing "Narrow", with its
  // first diameter 3.7, raised no box.
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Error!");
  EXPECT_EQ(boxes.Messages()[0].text, "No associated filename found!");
  // An implant without a file offers no components.
  EXPECT_TRUE(Texts(Tree("ABUTMENT_COMPANY")).isEmpty());

  // A second click on the manufacturer deselects it and empties everything below.
  Click("MANUFACTURER", "Alpha Implants");
  for (const char* t : {"MODEL", "DIAMETER", "LENGTH", "ABUTMENT_COMPANY"}) EXPECT_TRUE(Texts(Tree(t)).isEmpty()) << t;
  EXPECT_EQ(Tree("MANUFACTURER")->topLevelItemCount(), 2);
  EXPECT_EQ(dialog->Rows().size(), 2u) << "the rows stay with their items";
}

TEST_F(BrowserLibraryFrame, TheSearchBoxMarksAndHidesWithoutChoosing) {
  TTreeWidget* makers = Tree("MANUFACTURER");
  QLineEdit* search = dialog->LibraryForm()->searchLineedit;
  dialog->show();
  // The letters arrive one key at a time, and case is ignored: "den" finds "Dental".
  QTest::keyClicks(search, "den");
  EXPECT_TRUE(Item(makers, "Alpha Implants")->isHidden());
  EXPECT_FALSE(Item(makers, "Beta Dental")->isHidden());
  // The value 2 marks a hit, and the next role carries the searched text; the delegate uses both
  // to colour the matching letters.
  EXPECT_EQ(Item(makers, "Beta Dental")->data(0, TSTLWidgetItemDelegate::kSearchMatchRole).toInt(), 2);
  EXPECT_EQ(Item(makers, "Beta Dental")->data(0, TSTLWidgetItemDelegate::kSearchTextRole).toString(), "den");
  EXPECT_EQ(makers->currentItem(), Item(makers, "Beta Dental"));
  EXPECT_TRUE(Texts(Tree("MODEL")).isEmpty()) << "a search runs no cascade";
  // Signals left blocked after the search would swallow later clicks on the tree, and no cascade
  // would run.
  EXPECT_FALSE(makers->signalsBlocked());
  search->selectAll();
  QTest::keyClick(search, Qt::Key_Backspace);
  for (const char* name : {"Alpha Implants", "Beta Dental"}) EXPECT_FALSE(Item(makers, name)->isHidden()) << name;
}

TEST_F(BrowserLibraryFrame, TheHiddenControlsReachTheMaintenance) {
  const Ui_STLLibraryDialog& lib = *dialog->LibraryForm();
  // Copy-in, then "Clear DB": the four fixed folders go, the trees empty, the collections stay.
  ASSERT_TRUE(vltest::WriteFileBytes(dir.filePath("a.stl"), "solid a\nendsolid a\n"));
  // Without a folder argument the copy goes to "implants".
  EXPECT_EQ(dialog->copyFile(dir.filePath("a.stl")), "a.stl");
  // An assertion, since the folder's absence after the clearing proves something only if it
  // existed before.
  ASSERT_TRUE(QFileInfo::exists(library.root + "/implants/a.stl"));
  // Fills the lower trees, so that finding them empty later means something.
  Click("MANUFACTURER", "Alpha Implants");
  EXPECT_FALSE(dialog->isDBEmpty());
  EXPECT_EQ(lib.clearBtn->text(), "Clear DB");
  lib.clearBtn->click();
  EXPECT_FALSE(QFileInfo::exists(library.root + "/implants"));
  EXPECT_TRUE(QFileInfo::exists(library.root + "/stllibrary.xml"));
  EXPECT_TRUE(QFileInfo::exists(library.root + "/Alpha Implants/implant_manufacturers.cxml"));
  for (const char* t : {"MANUFACTURER", "MODEL", "DIAMETER", "ABUTMENT_COMPANY"}) EXPECT_TRUE(Texts(Tree(t)).isEmpty()) << t;
  EXPECT_TRUE(dialog->Rows().empty()) << "the rows went with the manufacturer items";
  // True although the collection files checked above are still on disk.
  EXPECT_TRUE(dialog->isDBEmpty());

  // The skip returns from the test here; the checks above have already run, and the file choosers
  // are not yet replaced.
  if (QStandardPaths::findExecutable("7za").isEmpty()) GTEST_SKIP() << "the archive steps need 7za";
  // The export button packs the library; the "Import Library" action brings it back.
  vltest::MessageRecorder boxes(0x00400000 /* QMessageBox::Cancel: do not open the folder */);
  const QString archive = dir.filePath("library.zip");
  // Both choosers answer with the same path, so the import reads what the export wrote, and no
  // file dialog waits for a user.
  TSTLLibraryMaintenance::SetFileChoosers([&](QWidget*, const QString&, const QString&, const QString&) { return archive; },
                                          [&](QWidget*, const QString&, const QString&, const QString&) { return archive; });
  lib.exportButton->click();
  ASSERT_FALSE(boxes.Messages().empty());
  EXPECT_EQ(boxes.Messages().back().text, "Export finished. Open created folder?");
  ASSERT_TRUE(QFileInfo(archive).size() > 0);
  // A marker added after the export: if the import merged into the old folder instead of replacing
  // its content, this file would survive.
  ASSERT_TRUE(vltest::WriteFileBytes(library.root + "/extra.txt", "not in the archive"));
  ASSERT_EQ(lib.settingsImpantBtn->menu()->actions().size(), 1);
  QAction* import = lib.settingsImpantBtn->menu()->actions().first();
  EXPECT_EQ(import->text(), "Import Library");
  // The recorder gives one fixed answer, so it must change from Cancel before the import starts.
  boxes.SetAnswer(0x00000400 /* QMessageBox::Ok */);
  import->trigger();
  // The import may still be running when trigger() returns. Events are processed until the
  // override cursor is gone, then until the manufacturers are listed again, for up to 20 seconds
  // each.
  EXPECT_TRUE(vltest::ProcessUntil([] { return QApplication::overrideCursor() == nullptr; }, 20000));
  EXPECT_TRUE(vltest::ProcessUntil([&] { return Tree("MANUFACTURER")->topLevelItemCount() == 2; }, 20000));
  EXPECT_FALSE(QFileInfo::exists(library.root + "/extra.txt"));
  EXPECT_TRUE(QFileInfo::exists(library.root + "/Alpha Implants/implant_manufacturers.cxml"));
  EXPECT_EQ(dialog->Rows().size(), 2u);
  // The choosers are static and capture this test's local path by reference, so they must be
  // cleared before it goes out of scope.
  TSTLLibraryMaintenance::SetFileChoosers({}, {});
}

}  // namespace
