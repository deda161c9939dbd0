// The top-bar base (its form and the project label kept in patientinfo.xml) and the
// import/export chooser panel with its covers.

#include "TClickLabel.h"
#include "TVLButton.h"
#include "TVLImportExportWidget.h"
#include "TVLMainToolbar.h"
#include "TestSupport.h"
#include "VLImportExporForm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

TEST(TopToolbar, FormCarriesItsAreasAndButtons) {
  vltest::App();
  QTemporaryDir dir;
  TVLMainToolbar bar(nullptr, dir.path());
  EXPECT_EQ(bar.objectName(), "TVLToolbar");
  EXPECT_EQ(bar.maximumHeight(), 88);
  EXPECT_EQ(bar.ui.centralToolbarWidget->size(), QSize(250, 88));
  EXPECT_EQ(bar.ui.rightToolbarWidget->size(), QSize(88, 88));
  EXPECT_EQ(bar.ui.windowCommandsPnl->maximumWidth(), 90);
  // The lookup goes by object name, so renaming a widget in the form fails here even where the
  // member behind it still compiles. The fatal check comes before the first use because findChild
  // returns null for an unknown name.
  for (const char* name : {"btnGroups", "btnAntagonist", "btnExpert", "btnMatching", "btnMeasuring",
                           "btnMeshActions", "btnMore", "btnSave", "btnClose"}) {
    auto* button = bar.findChild<TVLButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->text(), "...") << name;
  }
  const struct {
    const char* name;
    const char* text;
  } windowButtons[] = {{"minimizeBtn", "_"}, {"restoreBtn", "O"}, {"closeWindowBtn", "X"}};
  for (const auto& b : windowButtons) {
    auto* button = bar.findChild<TVLButton*>(b.name);
    ASSERT_NE(button, nullptr) << b.name;
    EXPECT_EQ(button->text(), b.text);
    EXPECT_EQ(button->size(), QSize(28, 25));
    // The parent matters because the hide and show calls below are checked on this panel alone; a
    // button placed elsewhere would not go with it.
    EXPECT_EQ(button->parentWidget(), bar.ui.windowCommandsPnl);
  }
  EXPECT_EQ(bar.ui.vlLogoLabelLeft->text(), "TARVELONIX");
  EXPECT_EQ(bar.ui.versionLabel->text(), "5.0.unknown");
  EXPECT_EQ(bar.ui.vlLogoLabelRight->text(), "M");
  bar.hideWindowButtons();
  // isHidden() reads the panel's own state. The bar is not shown in this test, so isVisible()
  // would be false before and after both calls.
  EXPECT_TRUE(bar.ui.windowCommandsPnl->isHidden());
  bar.showWindowButtons();
  EXPECT_FALSE(bar.ui.windowCommandsPnl->isHidden());
}

TEST(TopToolbar, ProjectLabelIsKeptInPatientInfo) {
  vltest::App();
  QTemporaryDir dir;
  const QString file = dir.path() + "/patientinfo.xml";
  {
    // The file holds INI text in spite of its .xml name. The inner block destroys this QSettings,
    // which writes the key out, before the bar is built on the same folder.
    QSettings info(file, QSettings::IniFormat);
    info.setValue("LAST_MODIFIED", "12/01/2026");
  }
  TVLMainToolbar bar(nullptr, dir.path());
  // Each label strains the INI format differently: an unquoted comma would split the value into a
  // list, the accented letters must survive the encoding, and the null string must clear the label
  // set before it.
  for (const QString& label : {QStringLiteral("Doe, Jane (1970)"), QStringLiteral("Ünal, Çağrı"), QString()}) {
    bar.SetProjectLabel(label);
    EXPECT_EQ(bar.GetProjectLabel(), label);
    EXPECT_EQ(bar.ui.patientLabel->text(), label);
    QSettings info(file, QSettings::IniFormat);
    // Reading a missing key also gives an empty string, so for the last label only this check
    // proves that the key was written.
    EXPECT_TRUE(info.contains("TOOLBAR_PROJECT_LABEL"));
    EXPECT_EQ(info.value("TOOLBAR_PROJECT_LABEL").toString(), label);
    EXPECT_EQ(info.value("LAST_MODIFIED").toString(), "12/01/2026") << "other keys stay";
  }
  // A folder that cannot hold the file: the label is shown all the same.
  TVLMainToolbar nowhere(nullptr, dir.path() + "/missing/folder");
  nowhere.SetProjectLabel("Shown");
  EXPECT_EQ(nowhere.GetProjectLabel(), "Shown");
}

TEST(ImportExportPanel, CoversAreCutFromTheParentGeometry) {
  vltest::App();
  struct Case {
    QRect parent;
    // Corners are inclusive. For 1920 x 1080 at the origin the right edge is 1919 - 10 = 1909 and
    // the bottom 1079 - 10 = 1069. In the third case the window's position counts too: left 40 +
    // 10 = 50, bottom 30 + 719 - 10 = 739, while the top stays 100.
    QRect dimming;
    // Full width and 300 rows high, centred: (1080 - 300) / 2 = 390, so rows 390 to 689. Height
    // 1081 gives 390.5, expected as 391. The window's position does not enter.
    QRect band;
  } const cases[] = {
      {QRect(0, 0, 1920, 1080), QRect(QPoint(10, 100), QPoint(1909, 1069)), QRect(QPoint(0, 390), QPoint(1919, 689))},
      {QRect(0, 0, 1920, 1081), QRect(QPoint(10, 100), QPoint(1909, 1070)), QRect(QPoint(0, 391), QPoint(1919, 690))},
      {QRect(40, 30, 1280, 720), QRect(QPoint(50, 100), QPoint(1309, 739)), QRect(QPoint(0, 210), QPoint(1279, 509))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent.height());
    QWidget window;
    window.setGeometry(c.parent);
    // The geometry is set first because the covers are checked with no further call on the panel.
    // Declared after its parent, the panel is destroyed first, so the window does not delete an
    // object on the stack.
    TVLImportExportWidget panel(&window);
    ASSERT_NE(panel.DimmingLayer(), nullptr);
    EXPECT_EQ(panel.DimmingLayer()->parentWidget(), &window);
    EXPECT_EQ(panel.Band()->parentWidget(), &window);
    EXPECT_EQ(panel.DimmingLayer()->geometry(), c.dimming);
    EXPECT_EQ(panel.Band()->geometry(), c.band);
    EXPECT_TRUE(panel.DimmingLayer()->isHidden());
    EXPECT_TRUE(panel.Band()->isHidden());
    // Qt::Dialog consists of several bits, so the masked flags are compared with the whole mask; a
    // plain non-zero test would pass on one of them.
    EXPECT_EQ(panel.windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint), Qt::Dialog | Qt::FramelessWindowHint);
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
  }
}

TEST(ImportExportPanel, OverlayShowsAndClosingRemovesTheCoversOnce) {
  vltest::App();
  QWidget window;
  window.setGeometry(0, 0, 1920, 1080);
  window.show();
  // On the heap because the window, as its parent, deletes it; closing does not.
  auto* panel = new TVLImportExportWidget(&window);
  EXPECT_EQ(panel->Form(), nullptr);
  VLImportExporForm* form = panel->CreateUi();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(panel->CreateUi(), form) << "built once";

  // The second round runs on covers already shown, so the new percentage must replace the old
  // style, while the band keeps its fixed 92%.
  for (int percent : {0, 50}) {
    panel->ShowOverlay(percent);
    EXPECT_EQ(panel->DimmingLayer()->styleSheet(),
              QString("QWidget { background-color: rgba(0, 0, 0,%1%); }").arg(percent));
    EXPECT_EQ(panel->Band()->styleSheet(), "QWidget { background-color: rgba(0, 0, 0, 92%); }");
    EXPECT_FALSE(panel->DimmingLayer()->isHidden());
    EXPECT_FALSE(panel->Band()->isHidden());
  }

  // Counted while both covers exist. The panel is a direct child too, although it is a window of
  // its own, and it remains after closing, hence the difference of two.
  const int childrenBefore = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size();
  QSignalSpy closing(panel, &TVLImportExportWidget::closingImportExport);
  panel->close();
  vltest::Settle(2);
  EXPECT_EQ(closing.count(), 1);
  EXPECT_EQ(panel->DimmingLayer(), nullptr);
  EXPECT_EQ(panel->Band(), nullptr);
  EXPECT_EQ(window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), childrenBefore - 2);
  // The covers are already gone and their pointers null, so this close must cope with that and
  // leave the child count alone.
  panel->close();
  vltest::Settle(2);
  EXPECT_EQ(closing.count(), 2) << "closing again only signals";
  EXPECT_EQ(window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), childrenBefore - 2);
  EXPECT_EQ(panel->parentWidget(), &window) << "the panel stays until its owner deletes it";
}

TEST(ImportExportPanel, ChooserOffersFourChoicesThatRunTheirCallbacks) {
  vltest::App();
  QWidget window;
  window.resize(1280, 720);
  TVLImportExportWidget panel(&window);
  VLImportExporForm* form = panel.CreateUi();
  EXPECT_EQ(panel.minimumSize(), QSize(620, 300));
  EXPECT_EQ(form->titleLabel->maximumHeight(), 18);
  EXPECT_EQ(form->closeBtn->size(), QSize(18, 18));
  TVLButton* choices[] = {form->upperLeftBtn, form->upperRightBtn, form->lowerLeftBtn, form->lowerRightBtn};
  const char* names[] = {"upperLeftBtn", "upperRightBtn", "lowerLeftBtn", "lowerRightBtn"};
  std::vector<int> ran;
  for (int i = 0; i < 4; ++i) {
    // Ties the object name to the form's member, so both ways of reaching a choice give the same
    // button.
    ASSERT_EQ(panel.findChild<TVLButton*>(names[i]), choices[i]);
    EXPECT_EQ(choices[i]->size(), QSize(300, 64));
    // The index is captured by value because the loop variable is gone when the clicks come; the
    // list is captured by reference so that they all add to one record.
    QObject::connect(choices[i], &QAbstractButton::clicked, &panel, [&ran, i] { ran.push_back(i); });
  }
  // Positions are settled by the layout once the panel is shown, so the comparisons below have to
  // wait for it. The smallest size is the tightest case: two choices of 300 take 600 of its 620.
  panel.resize(panel.minimumSize());
  panel.show();
  vltest::Settle(2);
  // Two rows of two: the upper pair above the lower, the left ones left of the right ones.
  EXPECT_LT(form->upperLeftBtn->y(), form->lowerLeftBtn->y());
  EXPECT_EQ(form->upperLeftBtn->y(), form->upperRightBtn->y());
  EXPECT_LT(form->lowerLeftBtn->x(), form->lowerRightBtn->x());
  // A shuffled order shows crossed connections, and comparing the whole list also catches a choice
  // that runs twice or not at all.
  for (int i : {2, 0, 3, 1}) choices[i]->click();
  EXPECT_EQ(ran, (std::vector<int>{2, 0, 3, 1}));
}

}  // namespace
