// The tool defaults per CAD mode and the tool settings in options.ini that start from them.
#include "CADRuntimeFixture.h"
#include "DataFolder.h"
#include "GlobalSettings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace {

TEST(ToolDefaults, TableByMode) {
  const xToolDefaults defaults;
  // The table holds 33 + 40 = 73 entries in all, so an added or dropped default shows up here even
  // if no case below names it.
  EXPECT_EQ(defaults.GetTable().size(), 3 * 11 + 5 * 8);
  struct Case {
    const char* mode;
    const char* section;
    const char* setting;
    float expected;  // -1: the caller's own default
  };
  const Case cases[] = {
      {"CAD_MODEL", "Mesh_Fill", "ToolSize", 2.0f},
      {"CAD_EDIT_STL", "Mesh_RobustSmooth", "ToolStrength", 20.0f},
      {"CAD_RECONSTRUCTION", "Mesh_AddMaterial", "ToolSize", 3.0f},
      {"CAD_RECONSTRUCTION", "Volume_Add", "ToolStrength", 50.0f},
      {"CAD_TOOTH_SEGMENTATION", "Volume_Fill", "ToolStrength", 40.0f},
      {"CAD_MODEL", "LocalGeometryTransform", "ToolSize", 3.0f},
      {"CAD_MODEL", "LocalGeometryTransform", "ToolStrength", -1.0f},
      {"CAD_SURGICAL_GUIDE", "Mesh_Smooth", "ToolSize", -1.0f},
      {"CAD_MODEL", "Volume_Smooth", "ToolSize", -1.0f},
      {"CAD_EDIT_STL_ONLY", "Mesh_Smooth", "ToolSize", -1.0f},
      {"CAD_UNKNOWN", "Volume_Remove", "ToolSize", -1.0f},
  };
  // The fallback of -1 comes back wherever the table has no entry, be it for the mode, the section
  // or just the setting: LocalGeometryTransform has a size in CAD_MODEL but no strength.
  for (const Case& c : cases) EXPECT_EQ(defaults.Lookup(c.mode, c.section, c.setting, -1.0f), c.expected) << c.mode << c.section << c.setting;

  xToolDefaults changed;
  changed.RegisterMeshToolDefaults("CAD_TRAY");
  // With 0 as the fallback, a 10 can only come from the table.
  EXPECT_EQ(changed.Lookup("CAD_TRAY", "Mesh_Fill", "ToolStrength", 0), 10.0f);
}

TEST(ToolDefaults, SettingsStartFromTheDefaultsOfTheCurrentMode) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString previousFolder = ApplicationFolder();
  // The settings are closed before the folder changes and opened again after it, so this test
  // reads and writes the options.ini in its own temporary folder.
  CloseGlobalSettings();
  SetApplicationFolder(dir.path() + "/");
  GlobalSettingsOpen();
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;

  doc.SetMode(7);
  ASSERT_EQ(doc.GetModeName(), "CAD_MODEL");
  // The fallback 9 differs from the default 2, so the result tells which of the two was used.
  EXPECT_EQ(doc.ReadToolSetting("Mesh_Fill", "ToolSize", 9.0f), 2.0f);
  EXPECT_TRUE(SettingExists("CAD_MODEL", "Mesh_Fill_ToolSize")) << "the first read stores the default";
  doc.WriteToolSetting("Mesh_Fill", "ToolSize", 4.5f);
  EXPECT_EQ(doc.ReadToolSetting("Mesh_Fill", "ToolSize", 9.0f), 4.5f);

  // The 4.5 was stored for CAD_MODEL only. This mode starts from its own default and stores that
  // under CAD_EDIT_STL, as the file shows at the end.
  doc.SetMode(6);
  EXPECT_EQ(doc.ReadToolSetting("Mesh_Fill", "ToolSize", 9.0f), 2.0f) << "another mode, another group";
  doc.SetMode(1);
  EXPECT_EQ(doc.GetToolDefault("Mesh_Fill", "ToolSize", 9.0f), 9.0f) << "no mesh tools in the guide mode";

  // Closed first, so that the values are in the file when a second QSettings reads it, and the
  // earlier folder is put back for the tests that follow.
  CloseGlobalSettings();
  if (!previousFolder.isEmpty()) SetApplicationFolder(previousFolder);
  QSettings ini(dir.path() + "/options.ini", QSettings::IniFormat);
  EXPECT_EQ(ini.value("CAD_MODEL/Mesh_Fill_ToolSize").toDouble(), 4.5);
  EXPECT_EQ(ini.value("CAD_EDIT_STL/Mesh_Fill_ToolSize").toDouble(), 2.0);
}

}  // namespace
