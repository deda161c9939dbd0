// The planner's library dialog over a small library written on disk: the trees and the implant
// cascade, the components, the search, the recent choices, the presets, Apply with its record
// and plain copies, and the ways out (Cancel, Escape, close).

#include "CXml.h"
#include "GlobalSettings.h"
#include "LibrarySizeOrder.h"
#include "ScaleToScreen.h"
#include "TGuid.h"
#include "TSTLWidget.h"
#include "TSTLWidgetItemDelegate.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "StlWidgetTest.h"
#include "TestSupport.h"
#include "Ui_STLLibraryDialog.h"
#include "Ui_stlWidgetAbutmentsForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Library = vltest::StlLibraryFixture;

using vltest::Item;
using vltest::Texts;
using StlWidget = vltest::StlWidgetTest;

TEST_F(StlWidget, OneManufacturerClickChoosesAWholeImplant) {
  EXPECT_EQ(Texts(Tree("MANUFACTURER")), (QStringList{"Alpha Implants", "Beta Dental"}));
  EXPECT_TRUE(Texts(Tree("MODEL")).isEmpty());
  Click("MANUFACTURER", "Alpha Implants");
  // Models and implants sort by name ignoring case; "RP__Straight" shows as "Straight for RP".
  EXPECT_EQ(Texts(Tree("MODEL")), (QStringList{"Narrow", "Straight for RP"}));
  EXPECT_EQ(Widget().CurrentChoice().implantName, "3.7 x 9 mm") << "the first model's first size";
  EXPECT_EQ(Tree("MODEL")->topLevelItem(1)->data(1, Qt::EditRole).toString(), "RP__Straight");
  Click("MODEL", "Straight for RP");
  EXPECT_EQ(Texts(Tree("DIAMETER")), (QStringList{"3.5", "4.1"}));
  // Lengths by their value, not as text ("10" would come before "8"); the cascade takes the first.
  EXPECT_EQ(Texts(Tree("LENGTH")), (QStringList{"3.5 x 8 mm", "3.5 x 10 mm"}));
  const TImplantParameters c = Widget().CurrentChoice();
  EXPECT_EQ(c.implantName, "3.5 x 8 mm");
  EXPECT_EQ(c.implantFile, library.root + "/Alpha Implants/implant/" + QString::fromStdString(library.Guid("3.5 x 8 mm")) + ".stl");
  EXPECT_EQ(c.implantColor, 0x102030);
  EXPECT_DOUBLE_EQ(c.implantConnectionHeight, 1.5);
  EXPECT_EQ(c.implantSleeveName, "Sleeve 3.5 x 8 mm");
  EXPECT_EQ(c.implantGuideName, "Guide 3.5 x 8 mm");
  EXPECT_EQ(Texts(Tree("ABUTMENT_COMPANY")), (QStringList{"Alpha Implants"}));
  EXPECT_EQ(Texts(Tree("IMPLANT_ANALOGUE_COMPANY")), (QStringList{"Alpha Implants"}));
  // Scan abutments belong to an abutment company, which the cascade leaves to the user.
  EXPECT_TRUE(c.abutmentCompany.isEmpty());
  EXPECT_TRUE(Texts(Tree("SCAN_ABUTMENT")).isEmpty());

  // A second click deselects and empties the trees below; the analogue trees keep theirs.
  Click("MANUFACTURER", "Alpha Implants");
  EXPECT_TRUE(Widget().CurrentChoice().implantManufacturer.isEmpty());
  for (const char* t : {"MODEL", "DIAMETER", "LENGTH", "ABUTMENT", "ABUTMENT_COMPANY", "ABUTMENT_SIZE", "SCAN_ABUTMENT"})
    EXPECT_TRUE(Texts(Tree(t)).isEmpty()) << t;
  EXPECT_EQ(Texts(Tree("IMPLANT_ANALOGUE_COMPANY")), (QStringList{"Alpha Implants"}));

  // A manufacturer without models is remembered, with nothing below.
  Click("MANUFACTURER", "Beta Dental");
  EXPECT_EQ(Widget().CurrentChoice().implantManufacturer, "Beta Dental");
  EXPECT_TRUE(Texts(Tree("MODEL")).isEmpty());
}

TEST_F(StlWidget, ALengthListHoldsOnlyItsDiameterAndAnEntryWithoutAFileIsForgotten) {
  vltest::MessageRecorder boxes;
  Click("MANUFACTURER", "Alpha Implants");  // "Narrow" is the first model
  EXPECT_EQ(Texts(Tree("DIAMETER")), (QStringList{"3.7", "3.75", "NoFile"}));
  // 3.7 is a prefix of 3.75, yet the length tree lists only the chosen diameter's entries.
  EXPECT_EQ(Texts(Tree("LENGTH")), (QStringList{"3.7 x 9 mm"}));
  Click("DIAMETER", "3.75");
  EXPECT_EQ(Texts(Tree("LENGTH")), (QStringList{"3.75 x 9 mm"}));
  Click("DIAMETER", "3.7");
  EXPECT_FALSE(Widget().CurrentChoice().implantFile.isEmpty());
  Click("ABUTMENT_COMPANY", "Alpha Implants");
  EXPECT_FALSE(Texts(Tree("SCAN_ABUTMENT")).isEmpty());
  Click("DIAMETER", "NoFile");
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Error!");
  EXPECT_EQ(boxes.Messages()[0].text, "No associated filename found!");
  // The new name never pairs with the previous implant's file and attributes.
  const TImplantParameters c = Widget().CurrentChoice();
  EXPECT_EQ(c.implantName, "NoFile");
  EXPECT_TRUE(c.implantFile.isEmpty());
  EXPECT_EQ(c.implantColor, 0);
  EXPECT_TRUE(c.implantSleeveName.isEmpty());
  EXPECT_TRUE(Texts(Tree("SCAN_ABUTMENT")).isEmpty());
}

TEST_F(StlWidget, ComponentsFollowTheCompanyAndTheSize) {
  Click("MANUFACTURER", "Alpha Implants");
  Click("MODEL", "Straight for RP");
  Click("ABUTMENT_COMPANY", "Alpha Implants");
  EXPECT_EQ(Texts(Tree("ABUTMENT")), (QStringList{"Straight"}));
  EXPECT_EQ(Texts(Tree("ABUTMENT_SIZE")), (QStringList{"GH 1"}));
  EXPECT_EQ(Texts(Tree("SECOND_ABUTMENT")), (QStringList{"Sec A"}));
  EXPECT_EQ(Texts(Tree("SECOND_SCAN_ABUTMENT")), (QStringList{"Heal A"}));
  TImplantParameters c = Widget().CurrentChoice();
  EXPECT_EQ(c.abutmentName, "Straight");
  EXPECT_EQ(c.abutmentSize, "GH 1");
  EXPECT_DOUBLE_EQ(c.abutmentAngle, 15);
  EXPECT_DOUBLE_EQ(c.abutmentConnectionHeight, 2);
  EXPECT_DOUBLE_EQ(c.abutmentRotationZ, 30);
  EXPECT_EQ(c.abutmentColor, 255);
  EXPECT_TRUE(c.abutmentFile.endsWith("/primary_abutment/" + QString::fromStdString(library.Guid("GH 1")) + ".stl"));
  EXPECT_EQ(c.scanAbutment, "Scan A") << "the company's first scan abutment";
  Click("SECOND_SCAN_ABUTMENT", "Heal A");
  Click("IMPLANT_ANALOGUE_COMPANY", "Alpha Implants");
  Click("IMPLANT_ANALOGUE", "Ana A");
  c = Widget().CurrentChoice();
  EXPECT_EQ(c.secondaryScanAbutment, "Heal A");
  EXPECT_EQ(c.secondaryScanAbutmentColor, 7);
  EXPECT_EQ(c.analogueName, "Ana A");
  EXPECT_DOUBLE_EQ(c.analogueConnectionHeight, 0.5);
  EXPECT_TRUE(c.analogueFile.endsWith("/implant_analog/" + QString::fromStdString(library.Guid("Ana A")) + ".stl"));
  // Toggling the scan abutment off forgets its file but not its trees' entries.
  Click("SCAN_ABUTMENT", "Scan A");
  EXPECT_TRUE(Widget().CurrentChoice().scanAbutmentFile.isEmpty());
  EXPECT_EQ(Texts(Tree("SCAN_ABUTMENT")), (QStringList{"Scan A"}));
}

TEST_F(StlWidget, SearchMarksAndHidesManufacturersWithoutChoosing) {
  TTreeWidget* makers = Tree("MANUFACTURER");
  widget->searchChanged("pha");
  EXPECT_FALSE(Item(makers, "Alpha Implants")->isHidden());
  EXPECT_TRUE(Item(makers, "Beta Dental")->isHidden());
  EXPECT_EQ(Item(makers, "Alpha Implants")->data(0, TSTLWidgetItemDelegate::kSearchMatchRole).toInt(), 2);
  EXPECT_EQ(Item(makers, "Alpha Implants")->data(0, TSTLWidgetItemDelegate::kSearchTextRole).toString(), "pha");
  EXPECT_EQ(makers->currentItem(), Item(makers, "Alpha Implants"));
  EXPECT_TRUE(Widget().CurrentChoice().implantManufacturer.isEmpty()) << "a search runs no cascade";
  EXPECT_FALSE(Widget().PreviewSuspended());
  widget->searchChanged("zzz");
  EXPECT_TRUE(Item(makers, "Alpha Implants")->isHidden());
  EXPECT_TRUE(Widget().PreviewSuspended()) << "no hit leaves the preview suspended";
  widget->searchChanged("");
  for (const char* name : {"Alpha Implants", "Beta Dental"}) {
    EXPECT_FALSE(Item(makers, name)->isHidden()) << name;
    EXPECT_EQ(Item(makers, name)->data(0, TSTLWidgetItemDelegate::kSearchMatchRole).toInt(), 1) << name;
  }
}

TEST_F(StlWidget, KeysMoveTheFocusBetweenTheImplantTrees) {
  Widget().show();
  struct Case {
    const char* tree;
    int key;
    const char* focused;
  } cases[] = {{"MANUFACTURER", Qt::Key_Right, "MODEL"}, {"MODEL", Qt::Key_Left, "MANUFACTURER"},
               {"MODEL", Qt::Key_Right, "DIAMETER"},     {"DIAMETER", Qt::Key_Left, "MODEL"},
               {"LENGTH", Qt::Key_Right, "DIAMETER"},    {"LENGTH", Qt::Key_Left, "LENGTH"}};
  for (const Case& c : cases) {
    Tree(c.tree)->setFocus();
    emit Tree(c.tree)->keyPressed(c.key);
    EXPECT_EQ(Widget().focusWidget(), Tree(c.focused)) << c.tree << " " << c.key;
  }
  Widget().hide();
}

TEST_F(StlWidget, ApplyWritesTheRecordWithPlainCopiesAndTheRecentChoices) {
  TImplantParameters record;
  record.implantManufacturer = "kept";
  record.stlOrientation = 3;
  const bool applied = Run(record, [&] {
    Click("MANUFACTURER", "Alpha Implants");
    Click("MODEL", "Straight for RP");
    Click("DIAMETER", "4.1");
    Click("ABUTMENT_COMPANY", "Alpha Implants");
    emit Widget().AbutmentForm()->applyBtn->clicked();
  });
  ASSERT_TRUE(applied);
  EXPECT_EQ(record.stlOrientation, 0);
  EXPECT_EQ(record.implantManufacturer, "Alpha Implants");
  EXPECT_EQ(record.implantModel, "RP__Straight");
  EXPECT_EQ(record.implantName, "4.1 x 10 mm");
  const QString plain = TSTLWidget::DecryptedFolder() + QString::fromStdString(library.Guid("4.1 x 10 mm")) + ".stldec";
  EXPECT_EQ(record.implantFile, plain);
  // The plain copy is the inflated stream.
  EXPECT_EQ(vltest::ReadFileBytes(plain), Library::Stl("4.1 x 10 mm"));
  EXPECT_EQ(record.abutmentSize, "GH 1");
  EXPECT_EQ(record.abutmentCompany, "Alpha Implants");
  EXPECT_EQ(record.abutmentFile, TSTLWidget::DecryptedFolder() + QString::fromStdString(library.Guid("GH 1")) + ".stldec");
  EXPECT_EQ(vltest::ReadFileBytes(record.abutmentFile), Library::Stl("GH 1")) << "a plain stored file is copied";
  EXPECT_EQ(record.scanAbutment, "Scan A");
  EXPECT_TRUE(QFile::exists(record.scanAbutmentFile)) << record.scanAbutmentFile.toStdString() << "|" << record.scanAbutment.toStdString();
  EXPECT_EQ(record.implantSleeveName, "Sleeve 4.1 x 10 mm");
  // Every entry of the model continues with the same text after its last "mm" (here none).
  ASSERT_EQ(record.sameModelImplants.size(), 3);
  // By value, as the size steps walk them.
  EXPECT_TRUE(record.sameModelImplants[0].startsWith("3.5 x 8 mm|" + library.root + "/Alpha Implants/implant/"));
  EXPECT_TRUE(record.sameModelImplants[1].startsWith("3.5 x 10 mm|"));
  EXPECT_TRUE(record.sameModelImplants[2].startsWith("4.1 x 10 mm|"));
  EXPECT_EQ(ReadSettingString("STL_library", "LastImplantCompany_0", "?"), "Alpha Implants");
  EXPECT_EQ(ReadSettingString("STL_library", "LastImplantCompany_1", "?"), "");
  EXPECT_EQ(ReadSettingString("STL_library", "LastImplantType_0", "?"), "RP__Straight");
  EXPECT_EQ(ReadSettingString("STL_library", "LastAbutmentSize_0", "?"), "GH 1");
  EXPECT_FALSE(Widget().AbutmentPanel()->isVisible());
}

TEST_F(StlWidget, RecentChoicesStayOrderedWithoutRepeats) {
  // Applying A, B, A: A, B, "", "" (configparser reads the same from options.ini).
  for (const char* maker : {"Alpha Implants", "Beta Dental", "Alpha Implants"}) {
    TImplantParameters record;
    Run(record, [&] {
      Click("MANUFACTURER", maker);
      widget->acceptClicked();
    });
  }
  QStringList stored;
  for (int i = 0; i < 4; ++i) stored << ReadSettingString("STL_library", QString("LastImplantCompany_%1").arg(i), "?");
  EXPECT_EQ(stored, (QStringList{"Alpha Implants", "Beta Dental", "", ""}));
  // Python's configparser reads the same from options.ini.
  ASSERT_NE(GlobalSettings(), nullptr);
  GlobalSettings()->sync();
  QProcess python;
  python.start("python3", {"-c",
                           "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1], encoding='utf-8')\n"
                           "print('|'.join(c['STL_library'].get('LastImplantCompany_%d' % i, '?') for i in range(4)))",
                           GlobalSettings()->fileName()});
  ASSERT_TRUE(python.waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), "Alpha Implants|Beta Dental||")
      << python.readAllStandardError().toStdString();
  // The next show puts the recent entries on top, most recent first.
  TImplantParameters record;
  Run(record, [&] {
    EXPECT_EQ(Texts(Tree("MANUFACTURER")), (QStringList{"Alpha Implants", "Beta Dental"}));
    widget->rejectClicked();
  });
  WriteSettingString("STL_library", "LastImplantCompany_0", "Beta Dental");
  WriteSettingString("STL_library", "LastImplantCompany_1", "Nobody");
  widget->RestoreRecentChoices();
  EXPECT_EQ(Texts(Tree("MANUFACTURER")), (QStringList{"Beta Dental", "Alpha Implants"}));
}

TEST_F(StlWidget, RecentEntriesLeadTheirTreesAndTheCascadeTakesTheTopOne) {
  WriteSettingString("STL_library", "LastImplantCompany_0", "Nobody");
  WriteSettingString("STL_library", "LastImplantCompany_1", "Beta Dental");
  WriteSettingString("STL_library", "LastDiameter_0", "4.1");
  WriteSettingString("STL_library", "LastLength_0", "3.5 x 8 mm");
  widget = std::make_unique<TSTLWidget>();
  EXPECT_EQ(Texts(Tree("MANUFACTURER")), (QStringList{"Beta Dental", "Alpha Implants"}));
  Click("MANUFACTURER", "Alpha Implants");
  Click("MODEL", "Straight for RP");
  // The diameter fill keeps the library's order and the cascade takes its first entry; the
  // length fill that follows puts the recent diameter on top and leaves the choice as it was.
  EXPECT_EQ(Texts(Tree("DIAMETER")), (QStringList{"4.1", "3.5"}));
  EXPECT_EQ(Tree("DIAMETER")->currentItem()->text(0), "3.5");
  // The length fill moves the recent length on top before the cascade takes the first one.
  EXPECT_EQ(Texts(Tree("LENGTH")), (QStringList{"3.5 x 8 mm", "3.5 x 10 mm"}));
  EXPECT_EQ(Widget().CurrentChoice().implantName, "3.5 x 8 mm");
}

TEST_F(StlWidget, AppliedModelAndLengthLeadTheirTreesAtTheNextOpening) {
  // Apply stores a model's name, which the model tree shows differently ("RP__Straight" as
  // "Straight for RP"), and the chosen length entry, which then
  // leads its tree although the shorter length comes first by value.
  TImplantParameters record;
  ASSERT_TRUE(Run(record, [&] {
    Click("MANUFACTURER", "Alpha Implants");
    Click("MODEL", "Straight for RP");
    Click("LENGTH", "3.5 x 10 mm");
    widget->acceptClicked();
  }));
  EXPECT_EQ(ReadSettingString("STL_library", "LastImplantType_0", "?"), "RP__Straight") << "the stored form stays";
  EXPECT_EQ(ReadSettingString("STL_library", "LastLength_0", "?"), "3.5 x 10 mm");
  widget = std::make_unique<TSTLWidget>();
  Click("MANUFACTURER", "Alpha Implants");
  EXPECT_EQ(Texts(Tree("MODEL")), (QStringList{"Straight for RP", "Narrow"}));
  EXPECT_EQ(Widget().CurrentChoice().implantModel, "RP__Straight") << "the cascade takes the recent model";
  EXPECT_EQ(Texts(Tree("LENGTH")), (QStringList{"3.5 x 10 mm", "3.5 x 8 mm"}));
  EXPECT_EQ(Widget().CurrentChoice().implantName, "3.5 x 10 mm");
  // A length chosen and toggled off again is not applied as a recent one.
  Click("LENGTH", "3.5 x 8 mm");
  Click("LENGTH", "3.5 x 8 mm");
  ASSERT_TRUE(Widget().CurrentChoice().implantName.isEmpty());
  widget->acceptClicked();
  EXPECT_EQ(ReadSettingString("STL_library", "LastLength_0", "?"), "3.5 x 10 mm");
  EXPECT_EQ(ReadSettingString("STL_library", "LastLength_1", "?"), "");
}

TEST_F(StlWidget, ATreeReorderedSinceItsLastFillGetsItsRecentEntryBackOnTop) {
  WriteSettingString("STL_library", "LastImplantCompany_0", "Beta Dental");
  widget = std::make_unique<TSTLWidget>();
  QTreeWidget* makers = Tree("MANUFACTURER");
  EXPECT_EQ(Texts(makers), (QStringList{"Beta Dental", "Alpha Implants"}));
  makers->addTopLevelItem(makers->takeTopLevelItem(0));  // as a drop moves a row
  Click("MANUFACTURER", "Alpha Implants");
  EXPECT_EQ(Texts(makers), (QStringList{"Beta Dental", "Alpha Implants"})) << "the model fill reorders every tree";
  EXPECT_EQ(makers->currentItem()->text(0), "Alpha Implants");
  EXPECT_EQ(Widget().CurrentChoice().implantManufacturer, "Alpha Implants");
}

TEST_F(StlWidget, CancelEscapeAndCloseKeepTheComponentsAndEmptyTheImplant) {
  const std::function<void()> ways[] = {
      [&] { emit Widget().AbutmentForm()->cancelBtn->clicked(); },
      [&] { emit Widget().AbutmentForm()->upperCloseBtn->clicked(); },
      [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&Widget(), &escape);
      },
      [&] { Widget().close(); },
  };
  vltest::MessageRecorder boxes;
  for (const auto& way : ways) {
    TImplantParameters record;
    record.implantManufacturer = "M";
    record.implantModel = "Mo";
    record.implantName = "I";
    record.implantFile = "/x/I.stldec";
    record.abutmentSize = "S";
    record.scanAbutmentFile = "/x/scan";
    EXPECT_FALSE(Run(record, [&] {
      Click("MANUFACTURER", "Alpha Implants");
      way();
    }));
    EXPECT_EQ(record.implantManufacturer, "M");
    EXPECT_TRUE(record.implantModel.isEmpty());
    EXPECT_TRUE(record.implantName.isEmpty());
    EXPECT_TRUE(record.implantFile.isEmpty());
    EXPECT_EQ(record.abutmentSize, "S");
    EXPECT_EQ(record.scanAbutmentFile, "/x/scan");
    EXPECT_FALSE(Widget().isVisible());
    EXPECT_FALSE(Widget().AbutmentPanel()->isVisible());
  }
  EXPECT_TRUE(boxes.Messages().empty()) << "closing is no error";
}

TEST_F(StlWidget, APresetByNamesSelectsTheStoredImplantAndKeepsItsFiles) {
  TImplantParameters stored;
  stored.implantManufacturer = "Alpha Implants";
  stored.implantModel = "RP__Straight";
  stored.implantName = "3.5 x 10 mm";
  stored.implantFile = TSTLWidget::DecryptedFolder() + "kept.stldec";
  stored.abutmentCompany = "Alpha Implants";
  stored.abutmentName = "Straight";
  stored.abutmentSize = "GH 1";
  stored.secondaryScanAbutment = "Heal A";
  Widget().selectByModelManufacturer(stored);
  EXPECT_EQ(Tree("MANUFACTURER")->currentItem()->text(0), "Alpha Implants");
  EXPECT_EQ(Tree("DIAMETER")->currentItem()->text(0), "3.5");
  EXPECT_EQ(Tree("LENGTH")->currentItem()->text(0), "3.5 x 10 mm");
  const TImplantParameters c = Widget().CurrentChoice();
  EXPECT_EQ(c.implantName, "3.5 x 10 mm");
  EXPECT_EQ(c.implantFile, stored.implantFile) << "the stored file wins";
  EXPECT_EQ(c.abutmentSize, "GH 1");
  EXPECT_FALSE(c.abutmentFile.isEmpty()) << "the cascade's choice is not toggled off by the preset";
  EXPECT_EQ(c.secondaryScanAbutment, "Heal A");
  EXPECT_FALSE(Widget().PreviewSuspended());
}

// An edit of a placed implant presets the dialog from the names the implant keeps, with the
// copies a reopened project extracted elsewhere: Apply without a change answers every part
// again, each under its plain copy's name with a single "dec".
TEST_F(StlWidget, AnUnchangedApplyOverAPresetAnswersEveryPartAgain) {
  TImplantParameters placed;
  ASSERT_TRUE(Run(placed, [&] {
    Click("MANUFACTURER", "Alpha Implants");
    Click("MODEL", "Straight for RP");
    Click("ABUTMENT_COMPANY", "Alpha Implants");
    Click("SECOND_ABUTMENT", "Sec A");
    Click("SECOND_SCAN_ABUTMENT", "Heal A");
    Click("IMPLANT_ANALOGUE_COMPANY", "Alpha Implants");
    Click("IMPLANT_ANALOGUE", "Ana A");
    widget->acceptClicked();
  }));
  QString TImplantParameters::*const names[] = {
      &TImplantParameters::implantName,           &TImplantParameters::abutmentCompany,
      &TImplantParameters::abutmentName,          &TImplantParameters::abutmentSize,
      &TImplantParameters::scanAbutment,          &TImplantParameters::secondaryAbutment,
      &TImplantParameters::secondaryScanAbutment, &TImplantParameters::analogueCompany,
      &TImplantParameters::analogueName};
  QString TImplantParameters::*const files[] = {
      &TImplantParameters::implantFile,        &TImplantParameters::abutmentFile,
      &TImplantParameters::scanAbutmentFile,   &TImplantParameters::secondaryAbutmentFile,
      &TImplantParameters::secondaryScanAbutmentFile, &TImplantParameters::analogueFile};
  for (QString TImplantParameters::*name : names) ASSERT_FALSE((placed.*name).isEmpty());
  for (QString TImplantParameters::*file : files) ASSERT_TRUE((placed.*file).endsWith(".stldec"));

  QTemporaryDir extracted;
  TImplantParameters preset = placed;
  for (QString TImplantParameters::*file : files) {
    const QString copy = extracted.filePath(QFileInfo(placed.*file).fileName());
    ASSERT_TRUE(QFile::copy(placed.*file, copy));
    preset.*file = copy;
  }
  TImplantParameters answered = preset;
  ASSERT_TRUE(Run(answered, [&] { widget->acceptClicked(); }));
  for (QString TImplantParameters::*name : names)
    EXPECT_EQ((answered.*name).toStdString(), (placed.*name).toStdString());
  for (QString TImplantParameters::*file : files) {
    EXPECT_EQ(QFileInfo(answered.*file).fileName().toStdString(), QFileInfo(placed.*file).fileName().toStdString());
    EXPECT_EQ(vltest::ReadFileBytes(answered.*file), vltest::ReadFileBytes(placed.*file));
  }
  EXPECT_EQ(answered.analogueColor, placed.analogueColor);
}

// An edit that picks another manufacturer and is cancelled leaves the dialog on that choice; the
// next edit of the same implant must list and select its analogue again, and Apply keep it.
TEST_F(StlWidget, ACancelledEditOfAnotherManufacturerLeavesTheAnalogueToTheNextPreset) {
  TImplantParameters placed;
  ASSERT_TRUE(Run(placed, [&] {
    Click("MANUFACTURER", "Alpha Implants");
    Click("MODEL", "Straight for RP");
    Click("IMPLANT_ANALOGUE_COMPANY", "Alpha Implants");
    Click("IMPLANT_ANALOGUE", "Ana A");
    widget->acceptClicked();
  }));
  ASSERT_EQ(placed.analogueName, "Ana A");
  ASSERT_FALSE(placed.analogueFile.isEmpty());

  // Other implants of the same maker (no analogue company of theirs), and a maker without any.
  const std::function<void()> otherPicks[] = {
      [&] { Click("MODEL", "Narrow"); },
      [&] { Click("MANUFACTURER", "Beta Dental"); },
  };
  for (const auto& pick : otherPicks) {
    TImplantParameters cancelled = placed;
    EXPECT_FALSE(Run(cancelled, [&] {
      pick();
      widget->rejectClicked();
    }));
    TImplantParameters edited = placed;
    QStringList listed;
    QString current;
    ASSERT_TRUE(Run(edited, [&] {
      listed = vltest::Texts(Tree("IMPLANT_ANALOGUE"));
      if (const QTreeWidgetItem* item = Tree("IMPLANT_ANALOGUE")->currentItem()) current = item->text(0);
      widget->acceptClicked();
    }));
    EXPECT_EQ(listed, QStringList{"Ana A"});
    EXPECT_EQ(current, "Ana A");
    EXPECT_EQ(edited.analogueCompany, "Alpha Implants");
    EXPECT_EQ(edited.analogueName, "Ana A");
    EXPECT_EQ(QFileInfo(edited.analogueFile).fileName(), QFileInfo(placed.analogueFile).fileName());
    EXPECT_EQ(edited.analogueColor, placed.analogueColor);
  }
}

// A project saved before the analogue's names were kept holds only its file, named after the
// library entry's: the edit finds that entry again and an unchanged Apply keeps the analogue; a
// file no offered entry has leaves the analogue unnamed, as before.
TEST_F(StlWidget, AnAnalogueStoredOnlyAsItsFileIsFoundAgainByItsName) {
  TImplantParameters placed;
  ASSERT_TRUE(Run(placed, [&] {
    Click("MANUFACTURER", "Alpha Implants");
    Click("MODEL", "Straight for RP");
    Click("IMPLANT_ANALOGUE_COMPANY", "Alpha Implants");
    Click("IMPLANT_ANALOGUE", "Ana A");
    widget->acceptClicked();
  }));
  ASSERT_EQ(placed.analogueName, "Ana A");
  const QString entryFile = QFileInfo(placed.analogueFile).fileName();
  ASSERT_TRUE(entryFile.endsWith(".stldec"));

  const struct {
    const char* what;
    QString storedName;
    const char* company;
    const char* name;
  } cases[] = {
      {"the entry's plain copy", entryFile, "Alpha Implants", "Ana A"},
      {"a file of no entry", QStringLiteral("other.stldec"), "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir extracted;
    const QString copy = extracted.filePath(c.storedName);
    ASSERT_TRUE(QFile::copy(placed.analogueFile, copy));
    TImplantParameters answered = placed;
    answered.analogueCompany.clear();
    answered.analogueName.clear();
    answered.analogueFile = copy;
    QStringList selected;
    ASSERT_TRUE(Run(answered, [&] {
      for (const QTreeWidgetItem* item : Tree("IMPLANT_ANALOGUE")->selectedItems()) selected << item->text(0);
      widget->acceptClicked();
    }));
    EXPECT_EQ(selected, *c.name != 0 ? QStringList{c.name} : QStringList());
    EXPECT_EQ(answered.analogueCompany, QString::fromLatin1(c.company));
    EXPECT_EQ(answered.analogueName, QString::fromLatin1(c.name));
    if (*c.name != 0) {
      EXPECT_EQ(QFileInfo(answered.analogueFile).fileName(), entryFile);
      EXPECT_EQ(vltest::ReadFileBytes(answered.analogueFile), vltest::ReadFileBytes(placed.analogueFile));
    } else {
      EXPECT_TRUE(answered.analogueFile.isEmpty());
    }
  }
}

TEST_F(StlWidget, TheWindowsStandAtTheirScaledPlaces) {
  QMainWindow planner;
  planner.resize(1920, 1080);
  auto* owner = new QWidget(&planner);
  widget = std::make_unique<TSTLWidget>(owner);
  TImplantParameters record;
  QRect dialog, panel;
  Run(record, [&] {
    dialog = widget->geometry();
    panel = widget->AbutmentPanel()->geometry();
    widget->rejectClicked();
  });
  widget.reset();  // before its parent goes
  EXPECT_EQ(dialog, QRect(10, 255, 575, 615));
  EXPECT_EQ(panel, QRect(595, 255, 1315, 615));
}

TEST_F(StlWidget, WithoutALibraryTheTreesAreEmpty) {
  QDir(library.root).removeRecursively();
  TSTLWidget empty;
  EXPECT_TRUE(empty.isDBEmpty());
  for (const char* t : {"MANUFACTURER", "ABUTMENT_COMPANY", "SCAN_ABUTMENT", "IMPLANT_ANALOGUE_COMPANY"})
    EXPECT_EQ(empty.Tree(t)->topLevelItemCount(), 0) << t;
}

TEST(StlWidgetNames, LibraryItemNames) {
  vltest::App();
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"RP__Straight", "Straight for RP"}, {"A__B__C", "B__C for A"}, {"__X", "X for "},
               {"X__", " for X"},                   {"Plain", "Plain"}};
  for (const auto& c : cases) EXPECT_EQ(FormatLibraryItemName(c.name), c.shown) << c.name;
}

// Sizes are listed by their numbers' values, the text between them ignoring case.
TEST(StlWidgetNames, SizesAreListedByTheirValues) {
  const struct {
    const char* first;
    const char* second;
  } before[] = {
      {"3.5 x 8 mm", "3.5 x 11.5 mm"}, {"3.5 x 8 mm", "3.5 x 10 mm"}, {"4.1", "10"},
      {"3.5", "3.75"},                 {"3.7 x 9 mm", "3.75 x 9 mm"}, {"3,5 x 8 mm", "3.5 x 9 mm"},
      {"3.5", "3.5 x 8 mm"},           {"8 mm", "8 MM long"},          {"NP 3.5", "rp 3.5"},
      {"8", "mm"},                     {"", "8"},                      {"4.10 x 8 mm", "4.1 x 99 mm"},
      {"GH 2", "GH 10"},
  };
  for (const auto& c : before) {
    SCOPED_TRACE(std::string(c.first) + " | " + c.second);
    EXPECT_TRUE(vl::stlwidget::LibrarySizeLess(c.first, c.second));
    EXPECT_FALSE(vl::stlwidget::LibrarySizeLess(c.second, c.first));
  }
  // Equal values spelled differently are equivalent: a stable sort keeps the catalogue's order.
  for (const auto& same : {std::make_pair("3.5 x 08 mm", "3.5 x 8 mm"), std::make_pair("Mm 4", "mM 4.0")}) {
    EXPECT_FALSE(vl::stlwidget::LibrarySizeLess(same.first, same.second)) << same.first;
    EXPECT_FALSE(vl::stlwidget::LibrarySizeLess(same.second, same.first)) << same.first;
  }
  std::vector<std::string> texts{"3.5 x 11.5 mm", "3.5 x 08 mm", "3.5 x 10 mm", "3.5 x 8 mm", "3.5 x 6.5 mm"};
  vl::stlwidget::SortLibrarySizes(texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"3.5 x 6.5 mm", "3.5 x 08 mm", "3.5 x 8 mm", "3.5 x 10 mm", "3.5 x 11.5 mm"}));
}


// A search hit shows its matching letters in yellow and the rest in white; other rows are white.
TEST(StlWidgetDelegate, YellowOnlyOverTheSearchMatch) {
  vltest::App();
  TTreeWidget tree;
  tree.setHeaderHidden(true);
  tree.setRootIsDecorated(false);
  tree.setStyleSheet("QTreeWidget { background: black; }");
  TSTLWidgetItemDelegate delegate;
  tree.setItemDelegate(&delegate);
  for (const char* text : {"Alpha Implants", "Beta Dental"}) tree.addTopLevelItem(new QTreeWidgetItem({text}));
  QTreeWidgetItem* hit = tree.topLevelItem(0);
  hit->setData(0, TSTLWidgetItemDelegate::kSearchMatchRole, 2);
  hit->setData(0, TSTLWidgetItemDelegate::kSearchTextRole, "PHA");  // case does not matter
  tree.resize(300, 100);
  tree.show();
  vltest::Settle();
  const QImage image = tree.viewport()->grab().toImage();
  const QRect row0 = tree.visualItemRect(hit), row1 = tree.visualItemRect(tree.topLevelItem(1));
  const QFontMetrics metrics(tree.font());
  const int matchLeft = row0.left() + 5 + metrics.boundingRect("Al").width();
  const int matchRight = matchLeft + metrics.boundingRect("pha").width();
  int yellow = 0, yellowOutside = 0, yellowOther = 0, white = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const bool isYellow = c.red() > 150 && c.green() > 150 && c.blue() < 90;
      const bool isWhite = c.red() > 150 && c.green() > 150 && c.blue() > 150;
      if (isYellow && row0.contains(x, y)) {
        ++yellow;
        if (x < matchLeft - 1 || x > matchRight + 1) ++yellowOutside;
      }
      if (isYellow && row1.contains(x, y)) ++yellowOther;
      if (isWhite && row0.contains(x, y) && x > matchRight + 2) ++white;
    }
  EXPECT_GT(yellow, 0);
  EXPECT_EQ(yellowOutside, 0);
  EXPECT_EQ(yellowOther, 0);
  EXPECT_GT(white, 0) << "the text after the match is white";
}

// The fourth row (the last of up to four recent entries) has a line under it, no other row; a hit
// whose search text is only blanks is drawn plain.
TEST(StlWidgetDelegate, ALineUnderTheFourthRowOnlyAndBlankSearchesDrawPlain) {
  vltest::App();
  TTreeWidget tree;
  tree.setHeaderHidden(true);
  tree.setRootIsDecorated(false);
  // White on white hides the texts: what is left dark is the line, drawn with the painter's pen.
  tree.setStyleSheet("QTreeWidget { background: white; }");
  TSTLWidgetItemDelegate delegate;
  tree.setItemDelegate(&delegate);
  for (const char* text : {"A", "B", "C", "D", "E", "F"}) tree.addTopLevelItem(new QTreeWidgetItem({text}));
  tree.topLevelItem(4)->setData(0, TSTLWidgetItemDelegate::kSearchMatchRole, 2);
  tree.topLevelItem(4)->setData(0, TSTLWidgetItemDelegate::kSearchTextRole, "   ");
  tree.resize(200, 200);
  tree.show();
  vltest::Settle();
  const QImage image = tree.viewport()->grab().toImage();
  for (int row = 0; row < 6; ++row) {
    const QRect r = tree.visualItemRect(tree.topLevelItem(row));
    int dark = 0, yellow = 0;
    for (int x = r.left(); x <= r.right() && x < image.width(); ++x) {
      if (image.pixelColor(x, r.bottom()).lightness() < 100) ++dark;
    }
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right() && x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 150 && c.green() > 150 && c.blue() < 90) ++yellow;
      }
    if (row == 3) {
      EXPECT_GT(dark, r.width() * 9 / 10) << "the line runs the row's width";
    } else {
      EXPECT_EQ(dark, 0) << "row " << row;
    }
    EXPECT_EQ(yellow, 0) << "row " << row;
  }
}

}  // namespace
