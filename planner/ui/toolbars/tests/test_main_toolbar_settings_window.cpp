// The settings dialog inside a planner window: the live font preview acts on the window at once
// while only OK writes the fonts, and OK applies the zapper switch to every view pane, the
// default window/level choice to the open volume and the scan colours to the scan models the safety zones and the library's sleeves to the implants.

#include "../../layout/tests/LayoutSwitchHost.h"

#include "ConfigParserKeys.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "TLayoutManager.h"
#include "TMainToolbar.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TButton.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TfrmMainForm.h"
#include "Ui_settingsDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>

#include <functional>

namespace {

using SettingsInPlanner = vltest::LayoutSwitchTest;

// Opens the settings dialog, lets `look` act on the form and closes it with the result.
void Open(int result, const std::function<void(Ui_settingsDialog&)>& look) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  vltest::DialogAnswer answer([&](QDialog&) {
    look(*bar->SettingsForm());
    return result;
  });
  bar->settingsSelected(0);
}

TEST_F(SettingsInPlanner, FontsPreviewAtOnceButOnlyOkStoresThem) {
  WriteSettingInt("Font", "size_medium", 15);
  WriteSettingInt("Font", "medium_bold", 0);
  int previewed = 0;
  Open(QDialog::Rejected, [&](Ui_settingsDialog& form) {
    EXPECT_EQ(form.fontSizeBox->value(), 15);
    form.fontSizeBox->setValue(20);
    previewed = frmmainform->fontMedium.pointSize();
  });
  EXPECT_EQ(previewed, 20);
  EXPECT_EQ(frmmainform->fontMedium.pointSize(), 20) << "the previewed font stays after Cancel";
  EXPECT_EQ(ReadSettingInt("Font", "size_medium", -1), 15) << "and is not stored";

  // The next opening reads the stored font again; OK with bold stores it.
  int reopened = 0;
  Open(QDialog::Accepted, [&](Ui_settingsDialog& form) {
    reopened = form.fontSizeBox->value();
    form.boldButton->click();
  });
  EXPECT_EQ(reopened, 15);
  EXPECT_EQ(frmmainform->fontMedium.pointSize(), 15);
  EXPECT_TRUE(frmmainform->fontMedium.bold());
  EXPECT_EQ(ReadSettingInt("Font", "size_medium", -1), 15);
  EXPECT_EQ(ReadSettingInt("Font", "medium_bold", -1), 1);
  EXPECT_EQ(ReadSettingInt("Font", "size_small", -1), 9) << "the small font follows the medium one";
  // All twelve font keys, as a peer reads them.
  if (!QStandardPaths::findExecutable("python3").isEmpty()) {
    QStringList keys;
    for (const char* k : {"size_small", "size_medium", "size_large", "size_measurement", "name_small", "name_medium",
                          "name_large", "name_measurement", "medium_bold", "medium_italic", "measurement_bold",
                          "measurement_italic"})
      keys << QString("Font/") + k;
    GlobalSettings()->sync();
    EXPECT_EQ(vltest::ConfigParserFinds(GlobalSettings()->fileName(), keys), keys);
  }
}

TEST_F(SettingsInPlanner, OkAppliesTheZapperSwitchToEveryPane) {
  ASSERT_FALSE(manager->presenterWindows.empty());
  for (bool show : {true, false}) {
    SCOPED_TRACE(show);
    Open(QDialog::Accepted, [&](Ui_settingsDialog& form) { form.hideZappersCheckBox->setChecked(show); });
    for (TPresenterWindow* pane : manager->presenterWindows) EXPECT_EQ(pane->GetShowZappers(), show);
    EXPECT_EQ(ReadSettingInt("MainSettings", "ShowZappers", -1), show ? 1 : 0);
  }
  // A later OK without a change keeps them hidden or shown as they were stored.
  Open(QDialog::Accepted, [](Ui_settingsDialog&) {});
  for (TPresenterWindow* pane : manager->presenterWindows) EXPECT_FALSE(pane->GetShowZappers());
}

// The switch holds across runs: the next planner's panes start with the navigation columns as
// stored (the panes' own and the cross sections'), and the dialog opens with its box the same, so
// an OK leaves them as they are.
TEST_F(SettingsInPlanner, TheStoredZapperSwitchHoldsInTheNextPlanner) {
  for (bool stored : {true, false}) {
    SCOPED_TRACE(stored);
    WriteSettingInt("MainSettings", "ShowZappers", stored ? 1 : 0);
    delete frmmainform;
    QApplication::processEvents();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1400, 900));
    manager = vltest::EnsureLayoutManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->presenterWindows.empty());
    for (TPresenterWindow* pane : manager->presenterWindows) EXPECT_EQ(pane->GetShowZappers(), stored);
    // A plane pane has its column made with its views, and only then.
    EXPECT_EQ(manager->presenterWindows.front()->GetZapperWidget() != nullptr, stored);
    bool opened = !stored;
    Open(QDialog::Accepted, [&](Ui_settingsDialog& form) { opened = form.hideZappersCheckBox->isChecked(); });
    EXPECT_EQ(opened, stored);
    for (TPresenterWindow* pane : manager->presenterWindows) EXPECT_EQ(pane->GetShowZappers(), stored);
  }
}

TEST_F(SettingsInPlanner, OkAppliesTheWindowChoiceToTheOpenVolume) {
  TRawData* volume = xRawDataGlobal;
  ASSERT_NE(volume, nullptr);
  const int low = volume->GetScalarLow(), high = volume->GetScalarHigh();
  volume->SetWindow(123, 45);
  struct Case {
    int choice;
    int width, level;
  } const cases[] = {{0, 123, 45}, {2, high - low, (low + high) / 2}, {1, 3000, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    Open(QDialog::Accepted, [&](Ui_settingsDialog& form) {
      form.cmbDefaultWLType->setCurrentIndex(c.choice);
      form.edtWW->setValue(3000);
      form.edtWL->setValue(500);
    });
    EXPECT_EQ(volume->GetWindowWidth(), c.width);
    EXPECT_EQ(volume->GetWindowLevelValue(), c.level);
    EXPECT_EQ(ReadSettingInt("", "Override_DefaultWL", -1), c.choice);
  }
}

TEST_F(SettingsInPlanner, OkColoursTheScanModelsAndCancelLeavesThem) {
  QTemporaryDir folder;
  const QString stl = folder.filePath("scan.stl");
  QFile file(stl);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("solid m\n"
             "facet normal 0 0 -1\nouter loop\nvertex 2 2 2\nvertex 6 2 2\nvertex 2 6 2\nendloop\nendfacet\n"
             "facet normal 1 1 1\nouter loop\nvertex 6 2 2\nvertex 2 2 6\nvertex 2 6 2\nendloop\nendfacet\n"
             "endsolid m\n");
  file.close();
  TfrmMainForm::SetModelFileChooser([&](const QString&, const QString&, const QString&) { return stl; });
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const auto first = [items](int type) -> TObject3D* {
    for (int i = 0; i < items->GetCount(); ++i)
      if (items->GetItem(i)->GetType() == type && !items->GetItem(i)->IsDeleted()) return items->GetItem(i);
    return nullptr;
  };
  for (int type : {_MODEL, _PROSTHESIS})
    ASSERT_EQ(frmmainform->SetImplantSTLModelVisibility(1, type, "Select Model", 100), 1) << type;
  TfrmMainForm::SetModelFileChooser({});
  TObject3D* teeth = first(_MODEL);
  TObject3D* prosthesis = first(_PROSTHESIS);
  ASSERT_NE(teeth, nullptr);
  ASSERT_NE(prosthesis, nullptr);
  const QColor teethBefore = teeth->GetColor(), prosthesisBefore = prosthesis->GetColor();

  const auto choose = [](Ui_settingsDialog& form) {
    form.teethColorBtn->SetColor(QColor(10, 20, 30));
    form.prosthesisColorBtn->SetColor(QColor(200, 100, 50));
  };
  Open(QDialog::Rejected, choose);
  EXPECT_EQ(teeth->GetColor(), teethBefore);
  EXPECT_EQ(prosthesis->GetColor(), prosthesisBefore);
  Open(QDialog::Accepted, choose);
  EXPECT_EQ(teeth->GetColor(), QColor(10, 20, 30));
  EXPECT_EQ(prosthesis->GetColor(), QColor(200, 100, 50));
  EXPECT_EQ(ReadSettingColor("Implant", "Model_Color", Qt::black), QColor(10, 20, 30));
  EXPECT_EQ(ReadSettingColor("Implant", "Prosthesis_Color", Qt::black), QColor(200, 100, 50));
}

TEST_F(SettingsInPlanner, OkRebuildsTheSafetyZonesOfTheImplants) {
  TImplant* implant = frmmainform->GetItem3DCollection()->CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  const double origin[3] = {40, 40, 30}, axis[3] = {0, 0, 1}, up[3] = {1, 0, 0};
  implant->SetImplantOrientation(origin, axis, up, 10);
  for (bool visible : {false, true, false}) {
    SCOPED_TRACE(visible);
    Open(QDialog::Accepted, [&](Ui_settingsDialog& form) { form.chkShowSecurityZone->setChecked(visible); });
    EXPECT_EQ(implant->GetSecurityZoneObject() != nullptr, visible);
  }
  // Cancel applies nothing: the zone stays away although the box was checked.
  Open(QDialog::Rejected, [](Ui_settingsDialog& form) { form.chkShowSecurityZone->setChecked(true); });
  EXPECT_EQ(implant->GetSecurityZoneObject(), nullptr);
}

TEST_F(SettingsInPlanner, OkHandsTheImplantsTheSleeveSavedOnItsPage) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  QSettings* sleeves = bar->ImplantSleeveLibrary();
  sleeves->setValue("Acme__S1/dExtSleeve", 5.0);
  sleeves->setValue("Acme__S1/dIntSleeve", 2.0);
  sleeves->setValue("Acme__S1/lSlSleeve", 4.0);
  sleeves->sync();
  bar->LoadImplantSleeveList();
  TImplant* implant = frmmainform->GetItem3DCollection()->CreateImplant(0, false);
  const double origin[3] = {40, 40, 30}, axis[3] = {0, 0, 1}, up[3] = {1, 0, 0};
  implant->SetImplantOrientation(origin, axis, up, 10);
  implant->SetSleeveName("Acme__S1");

  Open(QDialog::Accepted, [](Ui_settingsDialog&) {});
  const double first = implant->GetSleeveOuterRadius();
  ASSERT_GT(first, 0);
  // The outer diameter edited and saved on the page, then OK: the implant takes the new size.
  Open(QDialog::Accepted, [](Ui_settingsDialog& form) {
    form.settingsWidget->setCurrentIndex(4);
    ASSERT_EQ(form.implantSleeve.selector->currentText(), "Acme__S1");
    form.dExtSleeve->setValue(7.0);
    form.implantSleeve.saveButton->click();
  });
  EXPECT_NEAR(implant->GetSleeveOuterRadius() / first, 7.0 / 5.0, 1e-6);
  // The data folder is shared by the tests of this run.
  sleeves->remove("Acme__S1");
  sleeves->sync();
}

}  // namespace
