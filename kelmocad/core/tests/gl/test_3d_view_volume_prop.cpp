// The main CAD 3D view carries the CT volume display: the MPR state's volume prop joins the
// main renderer of a kind-0 view when it is made and leaves it with the view; other kinds and a
// missing MPR state leave the renderer alone.
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xMPRData.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>

#include <memory>

namespace {

TEST(CAD3DView, TheMainViewShowsTheVolumePropAndGivesItBack) {
  vltest::App();
  xMPRData** slot = GetVolumePropSlot();
  xMPRData* saved = *slot;
  xMPRData mpr;
  vtkNew<vtkVolume> prop;
  mpr.SetVolumeProp(prop);
  *slot = &mpr;
  {
    auto main = std::make_unique<x3DViewWidget>(0);
    auto other = std::make_unique<x3DViewWidget>(6);
    EXPECT_TRUE(main->GetRenderer()->HasViewProp(prop));
    EXPECT_FALSE(other->GetRenderer()->HasViewProp(prop));
    EXPECT_EQ(prop->GetNumberOfConsumers(), 1);
    main.reset();
    EXPECT_EQ(prop->GetNumberOfConsumers(), 0) << "the prop left the renderer with the view";
  }
  // Without an MPR state, or one without a prop, the view is made as before.
  xMPRData empty;
  for (xMPRData* state : {static_cast<xMPRData*>(nullptr), &empty}) {
    *slot = state;
    x3DViewWidget view(0);
    EXPECT_EQ(view.GetRenderer()->GetViewProps()->GetNumberOfItems(), 0);
  }
  *slot = saved;
}

}  // namespace
