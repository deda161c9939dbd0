// The settings dialog of a toolbar without a planner window: what a fresh options.ini opens
// with, the keys OK writes under their groups (read back by python3's configparser) and the
// keys Cancel leaves alone, the rendering speeds' round trip, the zapper switch loaded from its
// setting, and the fixed size and pictures of the pages.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TButton.h"
#include "TClickLabel.h"
#include "TMainToolbar.h"
#include "TModalRunner.h"
#include "TestSupport.h"
#include "Ui_settingsDialog.h"
#include "ConfigParserKeys.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Every key OK writes without a planner window, as "group/key" (a top-level key has no group).
// A colour stands for its three component keys.
const char* const kOkKeys[] = {
    "MainSettings/TextIconShow",       "MainSettings/ShowZappers",       "MainSettings/UseUSToothMap",
    "ImplantStepTool/ShowSteps",       "ImplantStepTool/StepValue",      "Show_CPR_Scout_Plane",
    "Show_Axial_Scout_Plane",          "ResetCrosssectionPan",           "ShowImplantPreview",
    "Implant/AutoCreateAbutments",     "Implant/ShowBLAngle",            "CrossSectionSize",
    "Implant/Centerline_Thickness",    "Implant/Top_Centerline_Thickness", "Implant/Nerve_Warning_Distance",
    "Implant/Enable_Nerve_Warning",    "Implant/Security_Zone_Size",     "Implant/Security_Zone_Visible",
    "Implant/Security_Zone_Transparency", "Implant/Abutment_Height",     "Implant/Abutment_Cone_Height",
    "Show_3D_for_CPR_layouts",         "Use_3D_as_default_layout",       "Volume/USE_GPU",
    "Stereo_Mode",                     "Volume/HighRenderQuality",       "Volume/LowRenderQuality",
    "Volume/FlyRenderQuality",         "Volume/HighRender2DQuality",     "Volume/LowRender2DQuality",
    "Implant/Color*",                  "Implant/Abutment_Color*",        "Implant/Nerve_Color*",
    "Implant/Model_Color*",            "Implant/Prosthesis_Color*",      "Implant/Teeth_Color*",
    "Implant/Security_Zone_Color*",    "Implant/Collision_Color*",       "ModelTools/Color*",
    "Sleeves/Color*",                  "Guides/Color*",                  "ModelTools/Tolerance",
    "Override_DefaultWL",              "DefaultWW",                      "DefaultWL",
    "ReportLogo/DefaultDoctorName",    "ReportLogo/DefaultPatientName",  "ReportLogo/BaseFontSize",
};
// Keys that act at once and are not written by OK.
const char* const kNotByOk[] = {"coordinateSystem/displayMode", "MainSettings/WLOnMiddleButton",
                                "GUISettings/ScreenCaptureDialog", "ReportLogo/ReportLogoFile"};

QStringList Expand(const QStringList& keys) {
  QStringList out;
  for (const QString& key : keys) {
    if (!key.endsWith('*')) {
      out << key;
      continue;
    }
    const QString base = key.chopped(1);
    out << base + "_red" << base + "_green" << base + "_blue";
  }
  return out;
}

class SettingsDialogAlone : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    folder = std::make_unique<vltest::DataFolderOverride>(dir.path());
    // options.ini of this test's own folder, also after a test that chose another one.
    CloseGlobalSettings();
    savedApplicationFolder = ApplicationFolder();
    SetApplicationFolder(dir.path() + "/");
    GlobalSettingsOpen();
    previous = TModalRunner::SetDialogRunner([this](QDialog& dialog) { return answer(dialog); });
  }
  void TearDown() override {
    TModalRunner::SetDialogRunner(previous);
    toolbar.reset();
    CloseGlobalSettings();
    SetApplicationFolder(savedApplicationFolder);
  }
  TMainToolbar* Make() {
    toolbar = std::make_unique<TMainToolbar>("Main Toolbar", 0, nullptr);
    return toolbar.get();
  }
  // Opens the dialog on the page, lets `look` see it and closes it with the result.
  void Open(int page, int result, const std::function<void(Ui_settingsDialog&)>& look = {}) {
    answer = [&](QDialog&) {
      if (look) look(*toolbar->SettingsForm());
      return result;
    };
    toolbar->settingsSelected(page);
  }
  QString Options() const {
    GlobalSettings()->sync();
    return GlobalSettings()->fileName();
  }

  QTemporaryDir dir;
  QString savedApplicationFolder;
  std::unique_ptr<vltest::DataFolderOverride> folder;
  std::unique_ptr<TMainToolbar> toolbar;
  std::function<int(QDialog&)> answer;
  TModalRunner::DialogRunner previous;
};

TEST_F(SettingsDialogAlone, FreshSettingsOpenWithTheirDefaultsEveryTime) {
  TMainToolbar* bar = Make();
  bool looked = false;
  Open(0, QDialog::Rejected, [&](Ui_settingsDialog& form) {
    looked = true;
    EXPECT_TRUE(form.smallCordinatesButton->isChecked()) << "display mode 3, Centered";
    const int positions[] = {5, 25, 50, 5, 25};
    const char* labels[] = {"1", "5", "10", "1", "5"};
    for (int i = 0; i < Ui_settingsDialog::kSliderCount; ++i) {
      EXPECT_EQ(form.Slider(i)->value(), positions[i]) << i;
      EXPECT_EQ(form.SliderLabel(i)->text(), labels[i]) << i;
    }
    ASSERT_EQ(form.cmbDefaultWLType->count(), 3);
    EXPECT_EQ(form.cmbDefaultWLType->currentText(), "Define custom W/L values");
    EXPECT_EQ(form.edtWW->value(), 4000);
    EXPECT_EQ(form.edtWL->value(), 1000);
    EXPECT_EQ(form.implantColorBtn->GetColor(), QColor(0, 255, 0));
    EXPECT_EQ(form.implantColorBtn->size(), QSize(27, 27));
    EXPECT_EQ(form.showTextCheckBox->isChecked(), ReadSettingInt("MainSettings", "TextIconShow", 1) == 1);
    EXPECT_FALSE(form.hideZappersCheckBox->isChecked());
  });
  EXPECT_TRUE(looked);
  // A second opening refills the choice: still three entries, on the stored one.
  WriteSettingInt("", "Override_DefaultWL", 2);
  Open(0, QDialog::Rejected, [&](Ui_settingsDialog& form) {
    ASSERT_EQ(form.cmbDefaultWLType->count(), 3);
    EXPECT_EQ(form.cmbDefaultWLType->currentIndex(), 2);
    EXPECT_EQ(form.cmbDefaultWLType->itemText(0), "Read W/L from DICOM files");
    EXPECT_EQ(form.cmbDefaultWLType->itemText(2), "Use Auto Contrast");
  });
  EXPECT_EQ(bar->SettingsDialog()->size(), QSize(681, 570));
}

TEST_F(SettingsDialogAlone, OkWritesEveryKeyUnderItsGroupAndCancelWritesNone) {
  if (QStandardPaths::findExecutable("python3").isEmpty()) GTEST_SKIP() << "python3 is not installed";
  Make();
  QStringList okKeys;
  for (const char* key : kOkKeys) okKeys << key;
  okKeys = Expand(okKeys);
  QStringList notByOk;
  for (const char* key : kNotByOk) notByOk << key;

  // Cancel, after changing controls that wait for OK: none of OK's keys is written (the text
  // switch is the toolbar's own, written when the toolbar is made).
  const QStringList madeWith = vltest::ConfigParserFinds(Options(), okKeys);
  EXPECT_EQ(madeWith, QStringList({"MainSettings/TextIconShow"}));
  Open(2, QDialog::Rejected, [](Ui_settingsDialog& form) {
    form.implantStepValueSetting->setValue(2.5);
    form.hideZappersCheckBox->setChecked(true);
    form.defaultDoctor->setText("Dr. Who");
  });
  EXPECT_EQ(vltest::ConfigParserFinds(Options(), okKeys), madeWith);

  // OK without changes: every key under its group, the at-once keys still absent, the zapper
  // switch as stored (0 on a fresh file).
  Open(0, QDialog::Accepted);
  const QStringList found = vltest::ConfigParserFinds(Options(), okKeys + notByOk);
  for (const QString& key : okKeys) EXPECT_TRUE(found.contains(key)) << key.toStdString();
  for (const QString& key : notByOk) EXPECT_FALSE(found.contains(key)) << key.toStdString();
  EXPECT_EQ(ReadSettingInt("MainSettings", "ShowZappers", -1), 0);
  EXPECT_EQ(ReadSettingColor("Implant", "Color", Qt::black), QColor(0, 255, 0));
  EXPECT_DOUBLE_EQ(ReadSettingDouble("ModelTools", "Tolerance", -1), 0.2);
  EXPECT_EQ(ReadSettingInt("", "Override_DefaultWL", -1), 1);

  // Edited values go where they belong.
  Open(3, QDialog::Accepted, [](Ui_settingsDialog& form) {
    form.defaultDoctor->setText("Dr. Who");
    form.reportFontSize->setValue(14);
    form.sldSecurityZone->setValue(60);
    form.useHDrender->setChecked(true);
  });
  EXPECT_EQ(ReadSettingString("ReportLogo", "DefaultDoctorName", QString()), "Dr. Who");
  EXPECT_EQ(ReadSettingInt("ReportLogo", "BaseFontSize", -1), 14);
  EXPECT_EQ(ReadSettingInt("Implant", "Security_Zone_Transparency", -1), 60);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("Volume", "USE_GPU", -1), 1.0);
}

TEST_F(SettingsDialogAlone, RenderingSpeedsOpenAsSliderPositionsAndStoreThemBack) {
  Make();
  struct Case {
    double stored;
    int position;
    const char* label;
    double written;
  } const cases[] = {{0.3, 1, "0.2", 0.2}, {0.0, 1, "0.2", 0.2}, {25.0, 100, "20", 20.0}, {1.0, 5, "1", 1.0},
                     {7.3, 36, "7.2", 7.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteSettingDouble("Volume", "HighRenderQuality", c.stored);
    Open(1, QDialog::Accepted, [&](Ui_settingsDialog& form) {
      EXPECT_EQ(form.hqRenderSpeed->value(), c.position);
      EXPECT_EQ(form.hqRenderSpeedLbl->text(), c.label);
    });
    EXPECT_NEAR(ReadSettingDouble("Volume", "HighRenderQuality", -1), c.written, 1e-9);
  }
}

TEST_F(SettingsDialogAlone, TheZapperSwitchOpensAsStoredSoOkKeepsIt) {
  Make();
  for (int stored : {1, 0, 1}) {
    SCOPED_TRACE(stored);
    WriteSettingInt("MainSettings", "ShowZappers", stored);
    bool shown = !stored;
    Open(0, QDialog::Accepted, [&](Ui_settingsDialog& form) { shown = form.hideZappersCheckBox->isChecked(); });
    EXPECT_EQ(shown, stored == 1);
    EXPECT_EQ(ReadSettingInt("MainSettings", "ShowZappers", -1), stored);
  }
}

TEST_F(SettingsDialogAlone, EveryPageHasTheFixedSizeAndOnlyToolPagesLoadPictures) {
  TMainToolbar* bar = Make();
  Ui_settingsDialog* form = bar->SettingsForm();
  ASSERT_EQ(form->settingsWidget->count(), 6);
  const bool picturesInstalled = QFile::exists(ResourceFolder() + "settingsImages/pin_sleeve.png");
  for (int page : {4, 0, 5, 3, 6, -1, 2}) {
    SCOPED_TRACE(page);
    bar->setSettingsSize(page);
    EXPECT_EQ(bar->SettingsDialog()->size(), QSize(681, 570));
    EXPECT_EQ(form->settingsWidget->height(), 500);
    const bool toolPage = page >= 4 && page <= 6;
    for (QLabel* label : {form->sleevePinLbl, form->modelImplantLbl, form->modelPinLbl}) {
      // The pictures come from the resources; where a file is missing its label stays empty.
      const bool hasPicture = !label->pixmap(Qt::ReturnByValue).isNull();
      if (!toolPage) {
        EXPECT_FALSE(hasPicture) << label->objectName().toStdString();
      } else if (picturesInstalled) {
        EXPECT_TRUE(hasPicture) << label->objectName().toStdString();
      }
    }
    if (toolPage) {
      EXPECT_TRUE(form->implantSettingsImage->styleSheet().contains("sleevesettings.png"));
    }
  }
}

TEST_F(SettingsDialogAlone, EachPageShowsItsOwnControlsAndTheSleeveDrawing) {
  TMainToolbar* bar = Make();
  Ui_settingsDialog& form = *bar->SettingsForm();
  QWidget* own[Ui_settingsDialog::kPageCount] = {form.fontComboBox,   form.hqRenderSpeed, form.implantColorBtn,
                                                 form.logoLabel,      form.dExtSleeve,    form.l1Model};
  // As the opening does: the size first, then the dialog shown; each page switch keeps it.
  bar->setSettingsSize(0);
  bar->SettingsDialog()->show();
  for (int page = 0; page < Ui_settingsDialog::kPageCount; ++page) {
    SCOPED_TRACE(page);
    form.settingsWidget->setCurrentIndex(page);
    vltest::Settle();
    for (int other = 0; other < Ui_settingsDialog::kPageCount; ++other)
      EXPECT_EQ(own[other]->isVisible(), other == page) << own[other]->objectName().toStdString();
    EXPECT_EQ(bar->SettingsDialog()->size(), QSize(681, 570));
  }
  form.settingsWidget->setCurrentIndex(4);
  vltest::Settle();
  // The drawing is painted behind the sleeve values: dark lines on the light page.
  if (QFile::exists(ResourceFolder() + "settingsImages/sleevesettings.png")) {
    const QImage shown = form.implantSettingsImage->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(dark, 500);
  }
  bar->SettingsDialog()->hide();
}

}  // namespace

// "Change Logo Image": the chosen picture is stored and shown at once, scaled down to the label
// when larger; a cancelled choice stores an empty path and clears the label.
TEST_F(SettingsDialogAlone, TheChosenReportLogoIsStoredAndShownAtOnce) {
  TMainToolbar* bar = Make();
  QLabel* label = bar->SettingsForm()->logoLabel;
  ASSERT_NE(label, nullptr);
  label->resize(120, 60);
  const QString logo = dir.filePath("logo.png");
  QImage picture(480, 120, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(logo));
  QString askedFilter;
  TMainToolbar::ReportLogoChooser() = [&](QWidget*, const QString&, const QString&, const QString& filter) {
    askedFilter = filter;
    return logo;
  };
  bar->changeLogoPressed();
  EXPECT_TRUE(askedFilter.startsWith("Images (")) << askedFilter.toStdString();
  EXPECT_TRUE(askedFilter.contains("*.png")) << askedFilter.toStdString();
  EXPECT_EQ(ReadSettingString("ReportLogo", "ReportLogoFile", QString()), logo);
  ASSERT_FALSE(label->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), QSize(120, 30));  // 4:1 kept inside 120 x 60

  TMainToolbar::ReportLogoChooser() = [](QWidget*, const QString&, const QString&, const QString&) {
    return QString();
  };
  bar->changeLogoPressed();
  EXPECT_EQ(ReadSettingString("ReportLogo", "ReportLogoFile", "unset"), QString());
  EXPECT_TRUE(label->pixmap(Qt::ReturnByValue).isNull());
  TMainToolbar::ReportLogoChooser() = {};
}
