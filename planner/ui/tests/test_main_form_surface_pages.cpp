// The surface pages in the running window: the "Generate STL" page generates at its threshold row
// with the checked quality (tissue name by the button), a swatch colours the surface with Qt's
// colour of its name, the threshold surface panel generates at its own threshold, quality and
// colour, and a template file that does not load leaves its preset and the later ones unwired.
#include "GlobalSettings.h"
#include "PlannerHost.h"
#include "TColorButton.h"
#include "TGenerateSurfaceToolBox.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QDir>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kSize = 32;
constexpr double kSpacing = 0.5;

// A ball of bone (values up to 2200) in air (-1000).
vltest::PlannerHost BallHost() {
  const double c = (kSize - 1) * kSpacing / 2.0;
  return vltest::PlannerHost(kSize, kSize, kSize, kSpacing, [c](int i, int j, int k) {
    const double d = std::sqrt(std::pow(i * kSpacing - c, 2) + std::pow(j * kSpacing - c, 2) +
                               std::pow(k * kSpacing - c, 2));
    return std::clamp(1000.0 + 200.0 * (5.0 - d), -1000.0, 2200.0);
  });
}

class MainFormSurfacePages : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
    GlobalSettings()->remove("Generate_Surface");
    GlobalSettings()->remove("Surface Threshold_slider");
    host = std::make_unique<vltest::PlannerHost>(BallHost());
    ASSERT_EQ(host->Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1000, 800));
    ui = frmmainform->ui;
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override {
    delete frmmainform;  // closes the settings
    GlobalSettingsOpen();
    GlobalSettings()->remove("Generate_Surface");
    GlobalSettings()->remove("Surface Threshold_slider");
  }
  TImplant* Generated() const { return frmmainform->GetGeneratedSurfaceObject(); }

  std::unique_ptr<vltest::PlannerHost> host;
  Ui_TfrmMainFormClass* ui = nullptr;
  vltest::MessageRecorder messages;
};

TEST_F(MainFormSurfacePages, SaveButtonsGenerateAtTheRowsThresholdWithTheCheckedQuality) {
  TVLSettingsSlider* row = frmmainform->surfaceThresholdSlider_;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->parentWidget(), ui->selectTresholdPnl);
  EXPECT_EQ(row->labelText(), "Surface Threshold");
  const TRawData* volume = frmmainform->RawData();
  EXPECT_EQ(row->minimum(), volume->GetScalarLow());
  EXPECT_EQ(row->maximum(), volume->GetScalarHigh());
  EXPECT_TRUE(ui->middleBtn->isHidden());
  EXPECT_TRUE(ui->lowBtn->isChecked());
  EXPECT_TRUE(ui->btnColorWhite->isChecked());
  EXPECT_FALSE(ui->btnExportSurface->isEnabled());

  // Each save button, with a quality, gives its tissue name and stores the quality.
  const std::tuple<QAbstractButton*, QAbstractButton*, const char*, int> runs[] = {
      {ui->highBtn, ui->saveAsFaceBtn, "Face", 3},
      {ui->lowBtn, ui->saveAsBoneBtn, "Bone", 1},
      {ui->lowBtn, ui->saveAsGingivaBtn, "Gingiva", 1}};
  row->setValue(1200);
  for (const auto& [quality, save, name, stored] : runs) {
    SCOPED_TRACE(name);
    quality->click();
    save->click();
    ASSERT_NE(Generated(), nullptr);
    EXPECT_EQ(Generated()->GetName(), name);
    EXPECT_EQ(ReadSettingInt("Generate_Surface", "Quality", -1), stored);
    EXPECT_EQ(ReadSettingInt("Generate_Surface", "Intensity", -1), 1200);
    EXPECT_TRUE(ui->btnExportSurface->isEnabled());
    EXPECT_EQ(Generated()->GetColor(), QColor("white"));
  }
  // A swatch recolours the surface with the colour it shows.
  for (QAbstractButton* swatch : {ui->btnColorLIghtGreen, ui->btnColorLightPink, ui->btnColorGray}) {
    swatch->click();
    const QString name = Ui_TfrmMainFormClass::SurfaceSwatchColourNames().at(ui->SurfaceSwatches().indexOf(swatch));
    EXPECT_EQ(Generated()->GetColor().rgb(), QColor(name).rgb()) << name.toStdString();
  }
  EXPECT_EQ(frmmainform->GetSurfaceColor(), QColor("gray"));

  // The colouring switch starts on; the view panels' hosts hold their rows.
  EXPECT_TRUE(ui->btnShowColorDifference->isChecked());
  EXPECT_TRUE(frmmainform->IsUndercutColoringOn());
  ui->btnShowColorDifference->click();
  EXPECT_FALSE(frmmainform->IsUndercutColoringOn());
  for (QWidget* host : {ui->superpositionSettingsLeftPnl, ui->superpositionSettingsMiddlePnl,
                        ui->superpositionSettingsRightPnl, ui->specialModeSettingsPnl}) {
    const auto rows = host->findChildren<TVLSettingsSlider*>();
    ASSERT_EQ(rows.size(), 1) << host->objectName().toStdString();
    EXPECT_EQ(rows[0]->minimum(), -90);
    EXPECT_EQ(rows[0]->maximum(), 90);
  }
}

TEST_F(MainFormSurfacePages, ThresholdPanelGeneratesAtItsOwnThresholdQualityAndColour) {
  TGenerateSurfaceToolBox* box = frmmainform->GetGenerateSurfaceToolBox();
  ASSERT_NE(box, nullptr);
  // Seeded without settings: red, normal quality, 1000.
  EXPECT_EQ(ui->btnColor->GetColor(), QColor(255, 0, 0));
  EXPECT_EQ(ui->cmbQuality->currentIndex(), 2);
  EXPECT_EQ(ui->sldThreshold->value(), 1000);
  EXPECT_EQ(ui->edtThreshold->maximum(), frmmainform->RawData()->GetScalarHigh());
  EXPECT_EQ(ui->btnGenerateSurface->size(), QSize(300, 100));

  ui->edtThreshold->setValue(1100);
  EXPECT_EQ(ui->sldThreshold->value(), 1100);
  ui->cmbQuality->setCurrentIndex(1);
  ui->btnGenerateSurface->click();
  ASSERT_NE(Generated(), nullptr);
  EXPECT_EQ(Generated()->GetColor().rgb(), QColor(255, 0, 0).rgb());
  EXPECT_EQ(ReadSettingInt("Generate_Surface", "Intensity", -1), 1100);
  EXPECT_EQ(ReadSettingInt("Generate_Surface", "Quality", -1), 1);
  EXPECT_TRUE(messages.Messages().empty());
}

// The distance colouring is on from the start; every change of layout switches it off, so a new
// mode never opens coloured.
TEST_F(MainFormSurfacePages, ALayoutChangeSwitchesTheDistanceColouringOff) {
  TVLButton* colouring = ui->btnShowColorDifference;
  EXPECT_TRUE(colouring->isChecked());
  for (const int layout : {_LAYOUT_MPR, _LAYOUT_3D}) {
    ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(layout, false), 1);
    EXPECT_FALSE(colouring->isChecked()) << layout;
    EXPECT_FALSE(frmmainform->IsUndercutColoringOn()) << layout;
    colouring->click();
    EXPECT_TRUE(frmmainform->IsUndercutColoringOn()) << layout;
  }
}

// The Volume menu's "Threshold Surface" floats the panel over the views with the slices tinted
// from its threshold up; unchecking the entry, or any layout change, hides it and ends the tint.
TEST_F(MainFormSurfacePages, TheVolumeMenuShowsThePanelUntilTheLayoutChanges) {
  QAction* entry = frmmainform->GetVolumeMenuAction("Threshold Surface");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isCheckable());
  QWidget* panel = ui->pnlGenerateSurface;
  EXPECT_FALSE(panel->isVisible());
  ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_MPR, false), 1);
  T2DProvider* axial = frmmainform->GetSliceView(AXIAL)->GetProvider();
  ASSERT_NE(axial, nullptr);
  const int high = frmmainform->RawData()->GetScalarHigh();

  for (const bool byLayout : {false, true}) {
    entry->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(panel->isVisible()) << byLayout;
    EXPECT_TRUE(frmmainform->IsThresholdSurfacePanelShown());
    // Out of the form's column, whole and inside the window, above the views.
    EXPECT_EQ(ui->pnlParent->layout()->indexOf(panel), -1);
    EXPECT_TRUE(ui->pnlParent->rect().contains(panel->geometry())) << panel->geometry().x() << "," << panel->geometry().y();
    EXPECT_GE(panel->width(), ui->btnGenerateSurface->width());
    EXPECT_EQ(axial->GetThresholdOverlayMode(), 1);
    EXPECT_EQ(axial->GetThresholdOverlayLow(), ui->sldThreshold->value());
    EXPECT_EQ(axial->GetThresholdOverlayHigh(), high);
    ui->edtThreshold->setValue(1100);
    EXPECT_EQ(axial->GetThresholdOverlayLow(), 1100);

    if (byLayout) {
      ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_3D, false), 1);
    } else {
      entry->trigger();
    }
    QApplication::processEvents();
    EXPECT_FALSE(panel->isVisible()) << byLayout;
    EXPECT_FALSE(frmmainform->IsThresholdSurfacePanelShown());
    EXPECT_EQ(frmmainform->GetSliceView(AXIAL)->GetProvider()->GetThresholdOverlayMode(), 0) << byLayout;
    // The menu shows the entry unchecked again.
    auto* menu = qobject_cast<QMenu*>(entry->associatedWidgets().value(0));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    EXPECT_FALSE(entry->isChecked());
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(MainFormWizardTemplates, ATemplateThatDoesNotLoadLeavesItsPresetAndTheLaterOnesUnwired) {
  vltest::App();
  QTemporaryDir fresh;
  ASSERT_TRUE(fresh.isValid());
  vltest::DataFolderOverride folder(fresh.path());
  // A folder where the third template should be: it exists but cannot be read as one.
  ASSERT_TRUE(QDir().mkpath(fresh.path() + "/3D_Templates/Wizard_Template_2.3dv"));
  vltest::MessageRecorder messages;
  vltest::PlannerHost host = BallHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1000, 800));
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  int errors = 0;
  for (const auto& message : messages.Messages())
    if (message.text.contains("Error loading wizard template:") && message.text.contains("Wizard_Template_2.3dv"))
      ++errors;
  EXPECT_EQ(errors, 1);
  // The bones preset works; the soft-tissue preset no longer releases it.
  ui->bonesBtn->setChecked(false);
  ui->bonesBtn->click();
  EXPECT_TRUE(ui->bonesBtn->isChecked());
  ui->xRayBtn->click();
  EXPECT_FALSE(ui->bonesBtn->isChecked()) << "x-ray is wired";
  ui->bonesBtn->click();
  ui->softTissueBtn->click();
  EXPECT_TRUE(ui->bonesBtn->isChecked()) << "soft tissue is not wired";
  EXPECT_EQ(ui->bonesBtn->height(), 32);
  delete frmmainform;
}

}  // namespace
