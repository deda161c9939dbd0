// The planner window's "Crop Box" switch under a real X server: the action on the planning
// toolbar shows the 3D view's crop box on the loaded volume and hides it again.
#include "../PlannerHost.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "vtkBoxRepresentation2.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>

#include <vector>

namespace {

constexpr int kSize = 24;

vltest::PlannerHost BoneHost() {
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [](int i, int j, int k) { return 1800; });
}

}  // namespace

TEST(MainFormCropBox, ActionShowsAndHidesTheBoxOnTheVolume) {
  vltest::App();
  vltest::MessageRecorder messages;
  vltest::PlannerHost host = BoneHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(900, 700));

  // One action on the planning toolbar, however often the set-up asks for it.
  frmmainform->BuildCropBoxAction();
  frmmainform->BuildCropBoxAction();
  auto* bar = frmmainform->findChild<QToolBar*>("planToolbar");
  ASSERT_NE(bar, nullptr);
  int found = 0;
  for (QAction* action : bar->actions()) found += action->text() == "Crop Box";
  EXPECT_EQ(found, 1);
  QAction* action = frmmainform->GetCropBoxAction();
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->isCheckable());
  ASSERT_TRUE(action->isEnabled());

  TWidget3D* view = frmmainform->Get3DView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->IsCropBoxShown());
  action->setChecked(true);
  EXPECT_TRUE(view->IsCropBoxShown());
  // On the loaded volume's bounds (model units: the 0.5 mm voxels are one unit each).
  const double* bounds = view->GetCropBoxRepresentation()->GetBounds();
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(bounds[2 * i], 0.0);
    EXPECT_DOUBLE_EQ(bounds[2 * i + 1], kSize - 1.0);
  }
  action->setChecked(false);
  EXPECT_FALSE(view->IsCropBoxShown());
  // The window's own call follows the action.
  frmmainform->SetCropBoxShown(true);
  EXPECT_TRUE(action->isChecked());
  EXPECT_TRUE(view->IsCropBoxShown());

  delete frmmainform;
}
