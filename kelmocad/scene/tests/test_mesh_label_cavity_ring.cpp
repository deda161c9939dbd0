// The margin ring round a bowl cavity in a block, as a user clicked it and the margin tool handed
// it to the label's loop cut: the patch is the cavity, whichever way the ring runs.
#include "CavityBlock.h"
#include "xMeshLabel.h"
#include "xPoissonReconstruct.h"
#include "xPoissonRunner.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPoints.h>

TEST(MeshLabelCavityRing, TheSavedRingCutsTheCavityWhicheverWayItRuns) {
  // The side test reads the surface through the ring from the reconstruction the program installs.
  struct Reconstruction {
    Reconstruction() { SetPoissonRunner(&PoissonReconstructDefault); }
    ~Reconstruction() { SetPoissonRunner({}); }
  } reconstruction;
  xMeshLabel model("cavity_tooth", 0, 1, cavityblock::Block(), false);
  ASSERT_EQ(model.GetMesh()->GetNumberOfCells(), 6944);
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
    vtkNew<vtkPoints> used;
    vtkNew<xPolyData> patch;
    // As the margin tool calls it, with the CAD default resampling distance (a float).
    model.CutInsideSplineLoop(cavityblock::SavedRing(reversed), double(0.025f), used, patch, 0.0f, 0, nullptr, 0, false,
                              nullptr);
    ASSERT_GT(patch->GetNumberOfCells(), 0);
    EXPECT_LT(patch->GetNumberOfCells(), 700) << "the cavity, not the rest of the block";
    double bounds[6];
    patch->GetBounds(bounds);
    EXPECT_LT(bounds[1] - bounds[0], 4.2);
    EXPECT_LT(bounds[3] - bounds[2], 4.2);
    EXPECT_GT(bounds[4], 1.5) << "the patch holds nothing of the block's bottom";
  }
}
