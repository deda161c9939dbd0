// The model creation panel's buttons without a planner window: Model Region warns and logs, Clear
// and Extrude find no scan and do nothing, the inert buttons change nothing, and "New Text"
// starts the CAD module's text tool (39) only where the module runs.
#include "TCreateModelWidget.h"
#include "TestSupport.h"
#include "Ui_createModelUI.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

TEST(ModelPanel, ModelRegionWarnsAndTheRestIsInert) {
  vltest::App();
  vltest::MessageRecorder messages;
  TCreateModelWidget panel;
  Ui::createModelUI& ui = panel.Form();
  EXPECT_TRUE(ui.insertDirectionBtn->isHidden());
  EXPECT_TRUE(ui.cutScansBtn->isHidden());
  EXPECT_TRUE(ui.selectRegionBtn->isCheckable());
  for (QToolButton* inert : {static_cast<QToolButton*>(ui.chooseScanCMBtn), static_cast<QToolButton*>(ui.setPointsCMBtn),
                             static_cast<QToolButton*>(ui.withBrushCMBtn), static_cast<QToolButton*>(ui.deselectCMBtn),
                             static_cast<QToolButton*>(ui.invertCMBtn), static_cast<QToolButton*>(ui.removeTxtCMBtn),
                             static_cast<QToolButton*>(ui.subtractCMBtn), static_cast<QToolButton*>(ui.clearRegionBtn),
                             static_cast<QToolButton*>(ui.btnGenerateExtrusion)})
    inert->click();
  EXPECT_TRUE(messages.Messages().empty());
  ui.generateGuideBtn->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages().back().title, "Warning");
  EXPECT_EQ(messages.Messages().back().text, "Please define the guide region!");

  // No module: "New Text" only toggles.
  ui.btnSignature->click();
  EXPECT_TRUE(ui.btnSignature->isChecked());
  EXPECT_EQ(xKelmoCAD::Instance().GetCurrentToolId(), 0);
  ui.btnSignature->click();
  EXPECT_FALSE(ui.btnSignature->isChecked());
}

TEST(ModelPanel, NewTextRunsTheTextToolWhereTheModuleRuns) {
  vltest::App();
  QWidget window;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, &window, 35), nullptr);
  TCreateModelWidget panel;
  QToolButton* text = panel.Form().btnSignature;
  text->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 39);
  EXPECT_TRUE(text->isChecked());
  text->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(text->isChecked());
  cad.StopModule();
}

}  // namespace
