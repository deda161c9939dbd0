// The project set-up page's "Object Placement" button in a running CAD module: it switches the
// transform tool on and off, stays checked while the tool is active, and the page's tool panel
// then offers the tool's "Reset Center Of Rotation".
#include "TProjectSetupWizard.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractButton>
#include <QWidget>

#include <memory>

namespace {

TEST(ProjectSetupPlacement, TheButtonSwitchesTheTransformTool) {
  vltest::App();
  auto window = std::make_unique<QWidget>();
  ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, window.get(), 36), nullptr);
  {
    TProjectSetupWizard page(window.get());
    window->show();
    page.show();
    QAbstractButton* placement = page.GetObjectPlacementButton();
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->text(), "Object Placement");
    placement->click();
    EXPECT_EQ(GetInputMode()->GetToolId(), 1);
    EXPECT_TRUE(placement->isChecked());
    QCoreApplication::processEvents();
    bool offered = false;
    for (auto* button : page.findChildren<QAbstractButton*>())
      offered = offered || button->text() == "Reset Center Of Rotation";
    EXPECT_TRUE(offered) << "the tool panel shows the tool's action";
    placement->click();
    EXPECT_EQ(GetInputMode()->GetToolId(), 0);
    EXPECT_FALSE(placement->isChecked());
  }
  xKelmoCAD::Instance().StopModule();
}

}  // namespace
