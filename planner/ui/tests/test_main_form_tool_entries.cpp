// Ways in from the planner window's toolbars to tools of the scene: the measuring toolbar's
// "Probe Tool" switches the sphere probe on at the axial view's slice origin and off again, and
// the sculpting selection's "Invert" swaps the kept side of the selection.  (The sculpting toolbar
// and the "Change Orientation" menu need the 3D view: their tests run under an X server.)
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPolygon.h"
#include "TPresenterWindow.h"
#include "TSphereIndicator.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>

namespace {

class MainFormToolEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1000, 800));
  }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::RampPlannerHost();
};

}  // namespace

// The probe comes on around the axial view's slice origin with the statistics of the voxels
// there (the ramp rises along every axis, so the mean is the value at the centre), and goes off
// with its button; switching on again reuses the one probe.
TEST_F(MainFormToolEntries, ProbeToolPlacesTheProbeAtTheAxialOriginAndSwitchesItOff) {
  vltest::MessageRecorder boxes;
  QAction* probeTool = frmmainform->GetToolEntryAction("Probe Tool");
  ASSERT_NE(probeTool, nullptr);
  EXPECT_TRUE(probeTool->isCheckable());
  EXPECT_EQ(frmmainform->GetProbe(), nullptr);

  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  double origin[3];
  axial->GetOrigin(origin);
  probeTool->setChecked(true);
  TSphereIndicator* probe = frmmainform->GetProbe();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->IsEnabled(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(probe->GetCentre()[i], origin[i]) << i;
  EXPECT_GT(probe->GetInsideCount(), 0);
  EXPECT_GT(probe->GetMaximumValue(), probe->GetMinimumValue());

  probeTool->setChecked(false);
  EXPECT_EQ(probe->IsEnabled(), 0);
  probeTool->setChecked(true);
  EXPECT_EQ(frmmainform->GetProbe(), probe);
  EXPECT_EQ(probe->IsEnabled(), 1);
  int probes = 0;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  for (int i = 0; i < items->GetCount(); ++i)
    if (items->GetItem(i)->GetType() == _SPHERE_INDICATOR) ++probes;
  EXPECT_EQ(probes, 1);
  EXPECT_TRUE(boxes.Messages().empty());
}

// "Invert" turns the volume's sculpting selection inside out and back; without a selection it
// does nothing.
TEST_F(MainFormToolEntries, InvertSwapsTheKeptSideOfTheSculptingSelection) {
  frmmainform->inverSculpting();  // nothing to invert: no harm
  TItem2DCollection* items = frmmainform->GetItem2DCollection();
  auto* selection = qobject_cast<TPolygon*>(items->AddObject(_SCULPTING_POLYGON, 0));
  ASSERT_NE(selection, nullptr);
  ASSERT_EQ(selection->IsInverted(), 0);
  frmmainform->inverSculpting();
  EXPECT_EQ(selection->IsInverted(), 1);
  frmmainform->inverSculpting();
  EXPECT_EQ(selection->IsInverted(), 0);
}
