// The planner's mode toolbar: which buttons and entries each layout offers, the switch between
// full-screen and windowed, the one language chooser from the More menu, and the version text.

#include "../../layout/tests/LayoutSwitchHost.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "MenuActions.h"
#include "TLanguageViewer.h"
#include "TLayoutManager.h"
#include "TItem3DCollection.h"
#include "TVLButton.h"
#include "TVLViewerToolbar.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidgetAction>

namespace {

using Mode = TVLViewerToolbar::ModeState;

// The closed form over the layouts the bar tells apart: implant layouts, 14 (default without a
// panoramic curve), 26 and 27; with and without implants (type or sub type 33) and implant
// objects (type 8).
TEST(ViewerToolbarModes, LayoutTable) {
  struct Case {
    int layout;
    bool implant, implantObject;
    Mode want;  // scan, matching, ruler, guide entries, cut, teeth+bone, tooth library, CPR
  } cases[] = {
      {9, false, false, {true, true, true, false, true, false, true, true}},
      {9, true, true, {true, true, true, true, true, true, true, true}},
      {10, false, true, {true, true, true, false, true, true, true, true}},
      {14, true, true, {true, true, false, false, false, true, true, false}},
      {14, false, false, {true, true, false, false, false, false, true, false}},
      {26, true, true, {true, true, true, true, false, true, true, false}},
      {26, false, false, {true, true, true, false, false, false, true, false}},
      {27, true, true, {false, true, false, false, false, false, false, false}},
      {3, true, true, {false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " implant " << c.implant << " object " << c.implantObject);
    const Mode got = TVLViewerToolbar::ModeStateFor(c.layout, c.implant, c.implantObject);
    EXPECT_EQ(got.scanActionsEnabled, c.want.scanActionsEnabled);
    EXPECT_EQ(got.matchingEnabled, c.want.matchingEnabled);
    EXPECT_EQ(got.measuringEnabled, c.want.measuringEnabled);
    EXPECT_EQ(got.guideEntriesVisible, c.want.guideEntriesVisible);
    EXPECT_EQ(got.cutScanVisible, c.want.cutScanVisible);
    EXPECT_EQ(got.teethAndBoneVisible, c.want.teethAndBoneVisible);
    EXPECT_EQ(got.toothLibraryVisible, c.want.toothLibraryVisible);
    EXPECT_EQ(got.cprModeVisible, c.want.cprModeVisible);
  }
}

class ViewerToolbarAlone : public ::testing::Test {
 protected:
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } appFirst_;
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previousFolder_ = ApplicationFolder();
    wasOpen_ = GlobalSettings() != nullptr;
    CloseGlobalSettings();
    SetApplicationFolder(dir_.path() + "/");
    GlobalSettingsOpen();
    window_.resize(1000, 700);
    bar_ = new TVLViewerToolbar(&window_, 0);
  }
  void TearDown() override {
    CloseGlobalSettings();
    if (!previousFolder_.isEmpty()) SetApplicationFolder(previousFolder_);
    if (wasOpen_) GlobalSettingsOpen();
  }
  QTemporaryDir dir_;
  QString previousFolder_;
  bool wasOpen_ = false;
  QWidget window_;
  TVLViewerToolbar* bar_ = nullptr;
};

// The widgets follow the state: layout 27 offers Matching and "Import scans" but no Scan
// Actions or Ruler; an implant layout with implants shows the guide and teeth entries.
TEST_F(ViewerToolbarAlone, ModeStateReachesButtonsAndEntries) {
  bar_->ApplyModeState(TVLViewerToolbar::ModeStateFor(27, false, false));
  EXPECT_FALSE(bar_->btnMeshActions->isEnabled());
  EXPECT_TRUE(bar_->btnMatching->isEnabled());
  EXPECT_FALSE(bar_->btnMeasuring->isEnabled());
  EXPECT_TRUE(bar_->scanActions[TVLViewerToolbar::ScanImport]->isVisible());
  EXPECT_FALSE(bar_->scanActions[TVLViewerToolbar::ScanCut]->isVisible());
  EXPECT_TRUE(bar_->sectionalViewAction->isVisible());

  bar_->ApplyModeState(TVLViewerToolbar::ModeStateFor(9, true, true));
  EXPECT_TRUE(bar_->btnMeshActions->isEnabled());
  EXPECT_TRUE(bar_->btnMeasuring->isEnabled());
  for (auto entry : {TVLViewerToolbar::ScanSurgicalGuide, TVLViewerToolbar::ScanCreateModel, TVLViewerToolbar::ScanCreateTray})
    EXPECT_TRUE(bar_->scanActions[entry]->isVisible());
  EXPECT_FALSE(bar_->scanActions[TVLViewerToolbar::ScanCreateModel]->isEnabled()) << "not offered yet";
  EXPECT_TRUE(bar_->teethNameAction->isVisible());
  EXPECT_TRUE(bar_->boneAnalysisAction->isVisible());
  EXPECT_TRUE(bar_->ThinSlabAction()->isVisible());
  // The menus hang on their buttons; CAD is hidden without the CAD module.
  EXPECT_EQ(bar_->btnMeshActions->menu(), bar_->scanMenu);
  EXPECT_EQ(bar_->btnExpert->menu(), bar_->extrasMenu);
  EXPECT_EQ(bar_->sectionalViewAction->menu(), bar_->sectionalMenu);
  EXPECT_FALSE(bar_->cadAction->isVisible());
  EXPECT_TRUE(bar_->btnAntagonist->isHidden());
}

// The project label comes from patientinfo.xml (where the study browser leaves it) and goes back
// there with the file's other keys kept; the three areas lie left to right, the left one taking
// the strip's rest with the mode buttons at its right end.
TEST_F(ViewerToolbarAlone, ProjectLabelAndTheThreeAreas) {
  QTemporaryDir data;
  vltest::DataFolderOverride folder(data.path() + "/");
  const QString info = data.path() + "/patientinfo.xml";
  {
    QSettings file(info, QSettings::IniFormat);
    file.setValue("TOOLBAR_PROJECT_LABEL", "Doe, Jane - 2026-12-01");
    file.setValue("PROJECT_NAME", "kept");
  }
  TVLViewerToolbar bar(&window_, 0);
  EXPECT_EQ(bar.GetProjectLabel(), "Doe, Jane - 2026-12-01");
  EXPECT_EQ(bar.patientLabel->text(), bar.GetProjectLabel());
  bar.SetProjectLabel("Roe, Richard");
  EXPECT_EQ(bar.GetProjectLabel(), "Roe, Richard");
  QSettings file(info, QSettings::IniFormat);
  EXPECT_EQ(file.value("TOOLBAR_PROJECT_LABEL").toString(), "Roe, Richard");
  EXPECT_EQ(file.value("PROJECT_NAME").toString(), "kept");

  for (QWidget* b : {bar.btnGroups, bar.btnExpert, bar.btnMatching, bar.btnMeasuring, bar.btnMeshActions})
    EXPECT_TRUE(bar.leftToolbarWidget->isAncestorOf(b)) << b->objectName().toStdString();
  for (QWidget* b : {bar.btnMore, bar.btnSave, bar.btnClose})
    EXPECT_TRUE(bar.centralToolbarWidget->isAncestorOf(b)) << b->objectName().toStdString();
  EXPECT_TRUE(bar.leftToolbarWidget->isAncestorOf(bar.patientLabel));
  EXPECT_TRUE(bar.leftToolbarWidget->isAncestorOf(bar.versionLabel));
  EXPECT_TRUE(bar.rightToolbarWidget->isAncestorOf(bar.restoreBtn));

  window_.resize(1700, 200);
  window_.show();
  for (int width : {900, 1600}) {
    SCOPED_TRACE(width);
    bar.SetArea(QRect(0, 0, width, 88));
    bar.show();
    QApplication::processEvents();
    const QRect left = bar.leftToolbarWidget->geometry();
    const QRect centre = bar.centralToolbarWidget->geometry();
    const QRect right = bar.rightToolbarWidget->geometry();
    EXPECT_EQ(left.left(), 0);
    EXPECT_LT(left.right(), centre.left());
    EXPECT_LT(centre.right(), right.left());
    EXPECT_EQ(right.right(), width - 1);
    EXPECT_GE(centre.width(), 250);
    EXPECT_GE(right.width(), 88);
    EXPECT_EQ(left.width(), width - centre.width() - right.width() - 15) << "the left area takes the rest";
    // The mode buttons close the left area; the label and version stay at its start.
    const QRect scan(bar.btnMeshActions->mapTo(&bar, QPoint()), bar.btnMeshActions->size());
    EXPECT_GT(scan.right(), left.right() - 40);
    EXPECT_LT(bar.versionLabel->mapTo(&bar, QPoint()).x(), bar.btnGroups->mapTo(&bar, QPoint()).x());
  }
}

// However narrow the screen makes a mode button, its caption is set to fit (down to 8 pixels)
// and its tool tip holds the whole text.
TEST(ViewerToolbarCaptions, CaptionsFitTheFlatWidthOrShowInTheToolTip) {
  vltest::App();
  const struct {
    const char* text;
    int width;
    int pixels;  // expected font size; 0: smaller than 11, fitting
  } cases[] = {{"Groups", 70, 11}, {"Scan Actions", 62, 0}, {"Generate STL from DICOM", 30, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TVLButton button;
    TVLButton::ApplyFlatStyle(&button, "transparent", "#646464");
    button.setFixedWidth(c.width);
    button.SetText(c.text, Qt::ToolButtonTextUnderIcon);
    TVLViewerToolbar::FitCaption(&button);
    EXPECT_EQ(button.toolTip(), c.text);
    EXPECT_EQ(button.width(), c.width) << "the width stays";
    const int size = button.font().pixelSize();
    if (c.pixels) {
      EXPECT_EQ(size, c.pixels);
    } else {
      EXPECT_LT(size, 11);
      EXPECT_GE(size, TVLViewerToolbar::kCaptionMinPixels);
      EXPECT_LE(QFontMetrics(button.font()).horizontalAdvance(c.text), c.width - TVLViewerToolbar::kCaptionPadding);
    }
  }
}

// Each switch to windowed used to move the top edge another 50 pixels down; the rectangle the
// window gave moves once, and the bottom edge stays.
TEST_F(ViewerToolbarAlone, WindowedSwitchMovesTheTopOnceAndStoresTheState) {
  window_.show();
  const QRect given(100, 100, 800, 600);
  bar_->SetNormalGeometry(given);
  ASSERT_TRUE(bar_->IsMaximised());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    bar_->switchWindowStates();  // to windowed
    EXPECT_FALSE(bar_->IsMaximised());
    EXPECT_EQ(ReadSettingInt("MainForm", "GeometryFull", -1), 0);
    EXPECT_EQ(bar_->restoreBtn->property("picture").toString(), "button-middle_maximize.png");
    EXPECT_EQ(bar_->NormalGeometry().top(), given.top() + 50);
    EXPECT_EQ(bar_->NormalGeometry().bottom(), given.bottom());
    EXPECT_EQ(window_.geometry().top(), given.top() + 50);
    bar_->switchWindowStates();  // back to full-screen
    EXPECT_TRUE(bar_->IsMaximised());
    EXPECT_EQ(ReadSettingInt("MainForm", "GeometryFull", -1), 1);
    EXPECT_EQ(bar_->restoreBtn->property("picture").toString(), "button-middle_smaller.png");
  }
}

// Language from the More menu opens the chooser; a second request closes the first, so only
// one exists; closing it clears the bar's pointer.
TEST_F(ViewerToolbarAlone, MoreMenuLanguageKeepsOneChooser) {
  window_.show();
  // The whole texts, each with the room it needs: the menus grow past their designed widths where
  // our fonts draw wider.
  QStringList more;
  for (QAction* action : bar_->MoreMenu()->actions()) {
    if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
    more << action->text();
  }
  EXPECT_EQ(more, (QStringList{"Language", "Screenshot", "Background colour", "Settings", "Tarvelonix.Help", "Info"}));
  EXPECT_GE(bar_->MoreMenu()->width(), 145);
  for (QMenu* menu : {bar_->MoreMenu(), bar_->scanMenu}) {
    SCOPED_TRACE(menu->objectName().toStdString());
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    const QFontMetrics metrics(menu->font());
    for (QAction* action : menu->actions()) {
      EXPECT_LE(metrics.horizontalAdvance(action->text()), MenuTextRoom(menu)) << action->text().toStdString();
    }
    menu->hide();
  }

  bar_->languageAction->trigger();
  QPointer<TLanguageViewer> first = bar_->LanguageChooser();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->GetFrame()->isVisible());
  EXPECT_EQ(first->pos(), QPoint(200, 200));
  bar_->languageAction->trigger();
  QPointer<TLanguageViewer> second = bar_->LanguageChooser();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second.data(), first.data());
  EXPECT_TRUE(vltest::ProcessUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return first.isNull();
  }));
  EXPECT_EQ(window_.findChildren<TLanguageViewer*>().size(), 1);
  second->close();
  EXPECT_EQ(bar_->LanguageChooser(), nullptr);
}

// Something is drawn: a picture that loaded and is not wholly transparent.
bool Drawn(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
  const QImage image = icon.pixmap(24, 24, mode).toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) return true;
  return false;
}

// The mode buttons are kit buttons with their pictures under the text, the disabled ones with a
// picture of their own; the three button menus start with their grey strip, and all five menus
// share one dark frameless look; every entry has a picture, the screenshot's greyed when disabled.
TEST_F(ViewerToolbarAlone, ButtonsAndMenusWearTheirPicturesAndLook) {
  for (QToolButton* b : {bar_->btnGroups, bar_->btnExpert, bar_->btnMatching, bar_->btnMeasuring,
                         bar_->btnMeshActions, bar_->btnMore, bar_->btnSave, bar_->btnClose, bar_->minimizeBtn,
                         bar_->restoreBtn, bar_->closeWindowBtn}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_NE(qobject_cast<TVLButton*>(b), nullptr);
    EXPECT_TRUE(Drawn(b->icon()));
  }
  EXPECT_EQ(bar_->btnSave->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(bar_->btnSave->text(), "Save");
  const QImage on = bar_->btnSave->icon().pixmap(24, 24).toImage();
  const QImage off = bar_->btnSave->icon().pixmap(24, 24, QIcon::Disabled).toImage();
  EXPECT_NE(on, off) << "the disabled picture is a picture of its own";

  QMenu* const menus[] = {bar_->scanMenu, bar_->MoreMenu(), bar_->extrasMenu, bar_->sectionalMenu, bar_->cadMenu};
  for (QMenu* menu : menus) {
    SCOPED_TRACE(menu->objectName().toStdString());
    // A menu widened to its texts adds its entries' new width after the designed sheet.
    EXPECT_TRUE(menu->styleSheet().startsWith(TVLViewerToolbar::MenuStyleSheet()));
    EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(menu->testAttribute(Qt::WA_TranslucentBackground));
    const QList<QAction*> entries = menu->actions();
    ASSERT_FALSE(entries.isEmpty());
    auto* strip = qobject_cast<QWidgetAction*>(entries.first());
    const bool topped = menu != bar_->sectionalMenu && menu != bar_->cadMenu;
    EXPECT_EQ(strip != nullptr, topped);
    if (strip) {
      EXPECT_FALSE(strip->isEnabled());
      EXPECT_EQ(strip->defaultWidget()->size(), QSize(70, 10));
    }
    if (menu == bar_->cadMenu) continue;  // its entries carry no pictures
    for (QAction* entry : entries) {
      if (!entry->isSeparator() && entry != strip) {
        EXPECT_TRUE(Drawn(entry->icon())) << entry->text().toStdString();
      }
    }
  }
  // Their designed widths at least; our face draws some entries wider.
  EXPECT_GE(bar_->MoreMenu()->width(), 145);
  EXPECT_GE(bar_->scanMenu->width(), 190);
  // The greyed picture of a disabled screenshot entry is darker than its own.
  const QImage shot = bar_->screenshotAction->icon().pixmap(24, 24).toImage();
  const QImage greyed = bar_->screenshotAction->icon().pixmap(24, 24, QIcon::Disabled).toImage();
  EXPECT_NE(shot, greyed);
}

TEST(ViewerToolbarVersion, BuildTextFromVersionOrCounterFile) {
  struct Case {
    const char* versionFile;  // null: absent; "" with unreadable: a folder of that name
    const char* counterFile;
    bool unreadableVersion;
    const char* label;
  } cases[] = {
      {"5.0.3 (20261201)", "20260101.10", false, "5.0.3 (20261201)"},
      {nullptr, "20261219.08", false, "v.5.0.20261219.08"},
      {nullptr, nullptr, false, "v.5.0.unknown"},
      {nullptr, nullptr, true, "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const char* text) {
      QFile f(dir.path() + "/" + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text);
    };
    if (c.versionFile) write("version.txt", c.versionFile);
    if (c.counterFile) write("counter.txt", c.counterFile);
    if (c.unreadableVersion) {
      ASSERT_TRUE(QDir(dir.path()).mkdir("version.txt"));
    }
    bool fromVersion = false;
    const QString text = TVLViewerToolbar::ReadBuildText(dir.path(), &fromVersion);
    EXPECT_EQ(TVLViewerToolbar::VersionLabelText(text, fromVersion), QString::fromUtf8(c.label));
  }
}

// In the planner the bar follows every layout switch.
using ViewerToolbarInPlanner = vltest::LayoutSwitchTest;

TEST_F(ViewerToolbarInPlanner, LayoutSwitchUpdatesTheModeButtons) {
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  frmmainform->tLayoutManager->SetLayoutType(27);
  ASSERT_EQ(frmmainform->tLayoutManager->GetLayoutType(), 27);
  EXPECT_FALSE(bar->btnMeshActions->isEnabled());
  EXPECT_TRUE(bar->btnMatching->isEnabled());
  EXPECT_FALSE(bar->btnMeasuring->isEnabled());
  frmmainform->tLayoutManager->SetLayoutType(14);
  ASSERT_EQ(frmmainform->tLayoutManager->GetLayoutType(), 14);
  EXPECT_TRUE(bar->btnMeshActions->isEnabled());
  EXPECT_FALSE(bar->scanActions[TVLViewerToolbar::ScanCut]->isVisible());

  // The implant entries of an implant layout follow the first implant placed, without a switch.
  frmmainform->tLayoutManager->SetLayoutType(9);
  ASSERT_EQ(frmmainform->tLayoutManager->GetLayoutType(), 9);
  EXPECT_FALSE(bar->boneAnalysisAction->isVisible());
  const double centre[3] = {20, 20, 20};
  ASSERT_NE(frmmainform->GetItem3DCollection()->AddImplantAtPoint(centre, nullptr), nullptr);
  EXPECT_TRUE(bar->boneAnalysisAction->isVisible());
}

}  // namespace
