// The tray and free-modelling panels hand their stored settings to the CAD tool properties: the
// stored value (or the property's own default) with the fixed range and step, keyed by page and
// brush mode; without a running CAD module nothing is set and nothing breaks.
#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TCreateTrayWidget.h"
#include "TFreeModellation.h"
#include "TestSupport.h"
#include "xPropertyTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QToolButton>

namespace {

// options.ini in a folder of its own, and a property table as the running module has it.
class CADPropertyPushes : public ::testing::Test {
 protected:
  CADPropertyPushes() {
    vltest::App();
    previousFolder = ApplicationFolder();
    CloseGlobalSettings();
    SetApplicationFolder(dir.path() + QStringLiteral("/"));
    GlobalSettingsOpen();
    xPropertyTable::Build();
  }
  ~CADPropertyPushes() override {
    xPropertyTable::Release();
    CloseGlobalSettings();
    SetApplicationFolder(previousFolder);
  }
  static void ExpectEntry(int id, float value, float min, float max, float step) {
    SCOPED_TRACE(id);
    const xRangeProperty<float>* p = GetPropertyTable()->FindRange(id);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->GetValue(), value);
    EXPECT_FLOAT_EQ(p->GetDefault(), value);
    EXPECT_FLOAT_EQ(p->GetMin(), min);
    EXPECT_FLOAT_EQ(p->GetMax(), max);
    EXPECT_FLOAT_EQ(p->GetStep(), step);
  }
  QTemporaryDir dir;
  QString previousFolder;
};

TEST_F(CADPropertyPushes, TraySettingsGoToEntriesTwentyToTwentyThree) {
  TCreateTrayWidget tray;
  tray.ApplyTraySettings();  // nothing stored: the properties' own defaults
  ExpectEntry(23, 5, 0.5f, 30, 0.5f);
  ExpectEntry(20, 2.5f, 0, 5, 0.1f);
  ExpectEntry(21, 3, 1, 8, 0.1f);
  ExpectEntry(22, 0, 1, 8, 0.1f);  // below its minimum, as stored: nothing is clamped
  WriteSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_Main_Offset"), 1.25);
  WriteSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_StopRegion_Brush"), 7.5);
  tray.ApplyTraySettings();
  ExpectEntry(20, 1.25f, 0, 5, 0.1f);
  ExpectEntry(23, 7.5f, 0.5f, 30, 0.5f);
}

TEST_F(CADPropertyPushes, FreeModellingSettingsFollowPageAndMode) {
  TFreeModellation panel;
  WriteSettingDouble(QStringLiteral("Volume_Tools"), QStringLiteral("volumeToolSizeSlider_SurgicalFill"), 8);
  WriteSettingDouble(QStringLiteral("Volume_Tools"), QStringLiteral("volumeToolStrengthSlider_SurgicalFill"), 35);
  WriteSettingDouble(QStringLiteral("Volume_Tools"), QStringLiteral("volumeToolSizeSlider_TraySmooth"), 3);
  WriteSettingDouble(QStringLiteral("Volume_Tools"), QStringLiteral("cylinderLengthSlider_Surgical"), 12);

  panel.ApplyToolSettings();  // no brush checked: the empty mode, nothing stored under it
  EXPECT_EQ(panel.GetBrushMode(), "");
  ExpectEntry(9, 5, 0.5f, 30, 0.5f);
  ExpectEntry(10, 60, 10, 100, 1);

  panel.btnVolumeFill->setChecked(true);
  panel.btnVolumeAdd->setChecked(true);
  EXPECT_EQ(panel.GetBrushMode(), "Fill") << "fill wins over add";
  panel.ApplyToolSettings();
  ExpectEntry(9, 8, 0.5f, 30, 0.5f);
  ExpectEntry(10, 35, 10, 100, 1);

  panel.SetPageTag(QStringLiteral("_Tray"));
  panel.btnVolumeFill->setChecked(false);
  panel.btnVolumeAdd->setChecked(false);
  panel.btnVolumeSmooth->setChecked(true);
  panel.ApplyToolSettings();
  ExpectEntry(9, 3, 0.5f, 30, 0.5f);

  // A hole button: the three hole entries, keyed by page alone; the brushes stay.
  panel.SetPageTag(QStringLiteral("_Surgical"));
  panel.btnExtrusionsSlot->setChecked(true);
  panel.ApplyToolSettings();
  ExpectEntry(11, 5, 0.5f, 30, 0.5f);
  ExpectEntry(12, 12, 1, 50, 1);
  ExpectEntry(13, 0, 0, 180, 5);
  ExpectEntry(9, 3, 0.5f, 30, 0.5f);
}

TEST(CADPropertyPushesWithoutModule, ChangeNothing) {
  vltest::App();
  ASSERT_EQ(GetPropertyTable(), nullptr);
  TCreateTrayWidget tray;
  TFreeModellation panel;
  tray.ApplyTraySettings();
  panel.ApplyToolSettings();
  EXPECT_EQ(GetPropertyTable(), nullptr);
}

}  // namespace
