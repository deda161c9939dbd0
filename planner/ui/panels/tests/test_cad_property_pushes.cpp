// The tray and free-modelling panels hand their stored settings to the CAD tool properties: the
// stored value (or the property's own default) with the fixed range and step, keyed by page and
// brush mode; without a running CAD module nothing is set and nothing breaks.  Their rows show
// the stored values, save every change at once under the page and mode, and bound to a running
// tool take its ranges and set its parameter, whose change hook hears only real changes.
#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TCreateTrayWidget.h"
#include "TFreeModellation.h"
#include "TestSupport.h"
#include "TVLSettingsSlider.h"
#include "xDocument.h"
#include "xDrawSurgicalGuideParams.h"
#include "xKelmoCAD.h"
#include "xPropertyTable.h"
#include "xVolumeImpressionParams.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <memory>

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

// The tray offset has two defaults on purpose: its row shows 1.0, its tool property starts at 2.5.
TEST_F(CADPropertyPushes, TrayOffsetRowAndPropertyKeepTheirOwnDefaults) {
  ASSERT_FALSE(SettingExists(QStringLiteral("MainSettings"), QStringLiteral("Trey_Main_Offset")));
  TCreateTrayWidget tray;
  EXPECT_DOUBLE_EQ(tray.GetTrayOffsetRow()->value(), 1.0);
  EXPECT_DOUBLE_EQ(tray.GetThicknessRow()->value(), 3.0);
  EXPECT_DOUBLE_EQ(tray.GetBrushRow()->value(), 5.0);
  tray.ApplyTraySettings();
  ExpectEntry(20, 2.5f, 0, 5, 0.1f);
  // A row moved with no tool bound only writes the settings, all four at once.
  tray.GetBrushRow()->setValue(7.25);
  EXPECT_DOUBLE_EQ(ReadSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_StopRegion_Brush"), 0), 7.25);
  EXPECT_DOUBLE_EQ(ReadSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_Main_Offset"), 0), 1.0);
  TCreateTrayWidget again;
  EXPECT_DOUBLE_EQ(again.GetBrushRow()->value(), 7.25) << "the next panel shows what was saved";
}

// A running module with the tray undercut drawn on: the contour tool's parameters bind the rows.
class BoundRows : public CADPropertyPushes {
 protected:
  BoundRows() {
    xKelmoCAD& cad = xKelmoCAD::Instance();
    started = cad.StartModule(nullptr, &window, 33) != nullptr;
    if (!started) return;
    xDocument* document = cad.GetDocument();
    document->AddObject(std::make_shared<xVolumeLabel>(QStringLiteral("Tray Undercut"), 26, document->NextObjectId()), false);
  }
  ~BoundRows() override {
    xKelmoCAD::Instance().StopModule();
  }
  QWidget window;
  bool started = false;
};

TEST_F(BoundRows, AnEqualValueIsSavedWithoutTheChangeHook) {
  ASSERT_TRUE(started);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TCreateTrayWidget tray;
  tray.GetDrawButton(0)->click();
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  xToolParameterList parameters;
  cad.GetToolParameters(parameters);
  ASSERT_FALSE(parameters.empty());
  auto* params = qobject_cast<xDrawSurgicalGuideParams*>(parameters.front().second);
  ASSERT_NE(params, nullptr);
  EXPECT_FLOAT_EQ(params->MainOffset.GetValue(), 2.5f) << "the tool starts from the property's default";
  TVLSettingsSlider* row = tray.GetTrayOffsetRow();
  EXPECT_DOUBLE_EQ(row->value(), 2.5) << "the bound row shows the tool's value";
  int hooks = 0;
  auto toolHook = params->MainOffset.OnChanged;
  params->MainOffset.OnChanged = [&hooks, toolHook](float now, float before) {
    ++hooks;
    if (toolHook) toolHook(now, before);
  };
  WriteSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_Main_Offset"), 9);
  emit row->valueChangedF(row->value());
  EXPECT_EQ(hooks, 0) << "an equal value reaches no hook";
  EXPECT_DOUBLE_EQ(ReadSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_Main_Offset"), 0), 2.5)
      << "but is saved";
  row->setValue(3.5);
  EXPECT_EQ(hooks, 1);
  EXPECT_FLOAT_EQ(params->MainOffset.GetValue(), 3.5f);
  EXPECT_FLOAT_EQ(GetPropertyTable()->FindRange(20)->GetValue(), 3.5f) << "the next tool starts from it";
  EXPECT_DOUBLE_EQ(ReadSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_Main_Offset"), 0), 3.5);
  // The tool's own change moves the row.
  params->MainOffset.Set(1.5f);
  emit params->NotifyMainOffsetChanged();
  EXPECT_DOUBLE_EQ(row->value(), 1.5);
  // After the tool ends the row keeps its value and only saves.
  cad.SetTool(0);
  row->setValue(4.0);
  EXPECT_EQ(hooks, 2) << "the Set(1.5) above; nothing after the tool ended";
  EXPECT_DOUBLE_EQ(ReadSettingDouble(QStringLiteral("MainSettings"), QStringLiteral("Trey_Main_Offset"), 0), 4.0);
}

TEST_F(BoundRows, TheHoleRotationRowTakesTheBoundRange) {
  ASSERT_TRUE(started);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TFreeModellation panel;
  panel.SetToolsEnabled(true);
  TVLSettingsSlider* rotation = panel.GetHoleRotationRow();
  const double scale = std::pow(10.0, rotation->decimals());
  EXPECT_DOUBLE_EQ(rotation->minimum() / scale, -90);
  EXPECT_DOUBLE_EQ(rotation->maximum() / scale, 90);
  panel.btnExtrusions->click();
  ASSERT_EQ(cad.GetCurrentToolId(), 33);
  EXPECT_TRUE(panel.btnExtrusions->isChecked());
  EXPECT_DOUBLE_EQ(rotation->minimum() / scale, 0);
  EXPECT_DOUBLE_EQ(rotation->maximum() / scale, 180);
  EXPECT_DOUBLE_EQ(rotation->slider()->singleStep() / scale, 5);
  EXPECT_DOUBLE_EQ(panel.GetHoleSizeRow()->value(), 5);
  EXPECT_DOUBLE_EQ(panel.GetHoleLengthRow()->value(), 20) << "nothing stored: the defaults";
  EXPECT_DOUBLE_EQ(rotation->value(), 0);
  // A second click ends the tool and leaves every tool button unchecked.
  panel.btnExtrusions->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  for (QToolButton* b : {panel.btnVolumeAdd, panel.btnVolumeSmooth, panel.btnVolumeFill, panel.btnExtrusions,
                         panel.btnExtrusionsSlot, panel.btnTrayHandle, panel.btnTrayHandleOther})
    EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
}

// The rows save under page tag and brush mode as they move; python's configparser reads the
// stored file back as another program would.
TEST_F(BoundRows, KeysPerTagAndModeReadBackByConfigparser) {
  ASSERT_TRUE(started);
  TFreeModellation panel;
  panel.SetToolsEnabled(true);
  const struct {
    const char* tag;
    QToolButton* button;
    double size, strength;
  } brushes[] = {{"_Surgical", panel.btnVolumeAdd, 6.5, 30},
                 {"_Surgical", panel.btnVolumeFill, 8.5, 70},
                 {"_TrayFreeform", panel.btnVolumeAdd, 2.5, 90},
                 {"_Tray", panel.btnVolumeSmooth, 4, 20}};
  for (const auto& b : brushes) {
    panel.SetPageTag(QString::fromLatin1(b.tag));
    b.button->click();
    ASSERT_TRUE(b.button->isChecked()) << b.tag;
    panel.GetBrushSizeRow()->setValue(b.size);
    panel.GetBrushStrengthRow()->setValue(b.strength);
    b.button->click();
  }
  // The "Add" brush on the guide page starts again from its own values, not from the fill's.
  panel.SetPageTag(QStringLiteral("_Surgical"));
  panel.btnVolumeAdd->click();
  EXPECT_DOUBLE_EQ(panel.GetBrushSizeRow()->value(), 6.5);
  panel.btnVolumeAdd->click();
  panel.SetPageTag(QStringLiteral("_TrayFreeform"));
  panel.btnExtrusionsSlot->click();
  panel.GetHoleSizeRow()->setValue(3.25);
  panel.GetHoleLengthRow()->setValue(12);
  panel.GetHoleRotationRow()->setValue(45);
  panel.btnExtrusionsSlot->click();
  CloseGlobalSettings();

  const QString script = QStringLiteral(
      "import configparser,sys\n"
      "c=configparser.ConfigParser(); c.optionxform=str; c.read(sys.argv[1])\n"
      "v=c['Volume_Tools']\n"
      "for k in sorted(v): print(k+'='+str(float(v[k])))\n");
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, dir.path() + QStringLiteral("/options.ini")});
  ASSERT_TRUE(python.waitForFinished(20000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  const QStringList expected = {
      "cylinderAngleSlider_TrayFreeform=45.0",     "cylinderLengthSlider_TrayFreeform=12.0",
      "cylinderSizeSlider_TrayFreeform=3.25",      "volumeToolSizeSlider_SurgicalAdd=6.5",
      "volumeToolSizeSlider_SurgicalFill=8.5",     "volumeToolSizeSlider_TrayFreeformAdd=2.5",
      "volumeToolSizeSlider_TraySmooth=4.0",       "volumeToolStrengthSlider_SurgicalAdd=30.0",
      "volumeToolStrengthSlider_SurgicalFill=70.0", "volumeToolStrengthSlider_TrayFreeformAdd=90.0",
      "volumeToolStrengthSlider_TraySmooth=20.0"};
  for (const QString& line : expected) EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join('\n').toStdString();
  GlobalSettingsOpen();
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
