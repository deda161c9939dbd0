// The thin slab's display under a real X server (the 3D pane's navigation column needs its GL
// view): while the 3D collection reports a slab, the visible 3D pane's column is in its thin-slab
// state; without a column nothing is touched.
#include "../../../tests/gl/Planner3DViewTest.h"

#include "TImageType.h"
#include "TLayoutManager.h"
#include "TPresenterWindow.h"
#include "TZapperToolbar.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

namespace {

class ThinSlabColumn : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1000, 900);
    if (HasFatalFailure()) return;
    ASSERT_NE(frmmainform->tLayoutManager, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::BoneBlockHost();
};

TEST_F(ThinSlabColumn, TheThreeDColumnFollowsTheSlab) {
  TPresenterWindow* pane = frmmainform->tLayoutManager->GetPresenterWindow(IMAGE_3D, false);
  ASSERT_NE(pane, nullptr);
  frmmainform->SetShowZappers(false);
  frmmainform->SetThinSlabDisplay(true);  // no column: nothing to switch
  frmmainform->SetThinSlabDisplay(false);

  frmmainform->SetShowZappers(true);
  auto* column = qobject_cast<TZapperToolbar*>(pane->GetZapperWidget());
  ASSERT_NE(column, nullptr);
  EXPECT_FALSE(column->IsThinSlab());
  frmmainform->SetThinSlabDisplay(true);
  EXPECT_TRUE(column->IsThinSlab());
  frmmainform->SetThinSlabDisplay(false);
  EXPECT_FALSE(column->IsThinSlab());
  frmmainform->SetShowZappers(false);
}

}  // namespace
