// The free-modelling panel's tray handle buttons in a running CAD module: "Add holder" and "Add
// STL" start the handle tools 37 and 38 and stay checked only while their tool runs, "Merge
// holder/STL" is enabled by the tool's placed callback and ends the tool; without the module
// nothing starts and nothing stays checked.
#include "TFreeModellation.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xKelmoCAD.h"
#include "xStlFiles.h"
#include "xVolumeAddHandleWidget.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include <vtkPolyData.h>

#include <memory>

namespace {

TEST(FreeModellationHandles, ButtonsStartTheHandleToolsAndMergeEndsThem) {
  vltest::App();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TFreeModellation panel;
  EXPECT_EQ(panel.btnTrayHandle->text(), "Add holder");
  EXPECT_EQ(panel.btnTrayHandleOther->text(), "Add STL");
  EXPECT_EQ(panel.btnMergeTrayHandle->text(), "Merge holder/STL");
  EXPECT_FALSE(panel.btnMergeTrayHandle->isEnabled());

  // No module: the click starts nothing and leaves the button unchecked.
  panel.btnTrayHandle->click();
  EXPECT_FALSE(panel.btnTrayHandle->isChecked());

  auto window = std::make_unique<QWidget>();
  ASSERT_NE(cad.StartModule(nullptr, window.get(), 40), nullptr);
  // A user's STL behind the file dialog.
  QTemporaryDir dir;
  const QString stl = dir.filePath("handle.stl");
  QByteArray bytes;
  WriteBinaryStl(vltest::CubeMesh(), bytes);
  ASSERT_TRUE(vltest::WriteFileBytes(stl, bytes));
  const xVolumeAddHandleWidget::StlFileChooser kept = xVolumeAddHandleWidget::FileChooser();
  xVolumeAddHandleWidget::FileChooser() = [stl](QWidget*) { return stl; };
  panel.btnVolumeFill->setChecked(true);
  panel.btnTrayHandleOther->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 38);
  EXPECT_TRUE(panel.btnTrayHandleOther->isChecked());
  EXPECT_FALSE(panel.btnVolumeFill->isChecked()) << "one tool button checked at a time";
  auto* tool = dynamic_cast<xVolumeAddHandleWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->onPlaced);
  EXPECT_FALSE(panel.btnMergeTrayHandle->isEnabled());
  tool->onPlaced();  // what the tool calls when a click fixes its handle
  EXPECT_TRUE(panel.btnMergeTrayHandle->isEnabled());
  tool->onSecond();
  EXPECT_FALSE(panel.btnMergeTrayHandle->isEnabled());
  tool->onPlaced();

  // Merge with nothing fixed merges nothing, and still ends the tool.
  panel.btnMergeTrayHandle->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(panel.btnTrayHandleOther->isChecked());
  EXPECT_FALSE(panel.btnMergeTrayHandle->isEnabled()) << "the tool change disables it again";

  // A click on the checked button of the running tool ends it.
  panel.btnTrayHandleOther->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 38);
  panel.btnTrayHandleOther->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(panel.btnTrayHandleOther->isChecked());

  // A cancelled dialog: the tool never starts, the button stays unchecked.
  xVolumeAddHandleWidget::FileChooser() = [](QWidget*) { return QString(); };
  panel.btnTrayHandleOther->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(panel.btnTrayHandleOther->isChecked());

  xVolumeAddHandleWidget::FileChooser() = kept;
  cad.StopModule();
}

}  // namespace
