// The thin slab's handles in the 3D view: releasing a handle hands the slab back to the thin slab
// control, which places it at its centre again and moves the cursor cross there.
#include "Planner3DViewTest.h"

#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TThinslab.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

namespace {

class SlabHandles3D : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 900, 700);
    if (HasFatalFailure()) return;
    form = frmmainform;
  }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::RampPlannerHost();
  TfrmMainForm* form = nullptr;
};

TEST_F(SlabHandles3D, ReleasingAHandleCentresTheCursorCrossOnTheSlab) {
  ASSERT_FALSE(HasFatalFailure());
  TControl3DCollection* controls = form->GetControl3DCollection();
  controls->EnableCursorCross();
  TCoordinateSystem* cross = controls->GetCoordinateSystem(nullptr);
  ASSERT_NE(cross, nullptr);
  auto* slab = dynamic_cast<TThinslab*>(items->AddObject(_THIN_SLAB, 0));
  ASSERT_NE(slab, nullptr);
  slab->FinishDrawing();
  slab->SetEnabled(1);
  // The camera looks down the slab's normal at its centre, where its near marker is.
  const double centre[3] = {20, 20, 12}, normal[3] = {0, 0, 1}, up[3] = {0, 1, 0};
  presenter->SetThinSlab(true, centre, normal, up, 8);
  form->RefreshPickList();
  presenter->Render();
  const double elsewhere[3] = {8, 10, 6};
  cross->SetPosition(elsewhere, nullptr);

  Click(At(centre));
  double moved[3];
  cross->GetCentre(moved);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(moved[i], centre[i], 1e-6) << i;
}

}  // namespace
