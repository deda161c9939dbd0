// The loop cut's strip pre-split on a real mesh: libcgal-demo's refined elephant (scaled to
// millimetres) and a loop that VTK's plane cutter finds around one leg.  The ribbon along the
// loop, the boolean's split by it and the crossing curve must give a mesh of the same volume,
// still closed, whose edges carry the loop, and a cut along it that keeps the area.

#include "TMeshBoolean.h"
#include "xArchivedMeshes.h"
#include "xCutSelection.h"
#include "xLineSelection.h"

#include <gtest/gtest.h>

#include <vtkCutter.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>

#include <cmath>


TEST(CutSelectionPeer, StripPreSplitOfALegLoopOnTheElephantKeepsTheSolidAndCarriesTheLoop) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> elephant = vltest::ReadArchivedOffScaled(dir, "refined_elephant.off", 100);
  ASSERT_TRUE(elephant);
  double foot[3];
  vltest::LowestPoint(elephant, 1, foot);
  // The section 8 mm above the sole, as VTK's cutter gives it, joined into polylines; the one
  // nearest the foot is the loop around that leg.
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(foot[0], foot[1] + 8.0, foot[2]);
  plane->SetNormal(0, 1, 0);
  vtkNew<vtkCutter> cutter;
  cutter->SetInputData(elephant);
  cutter->SetCutFunction(plane);
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  vtkNew<vtkPolyData> section;
  section->DeepCopy(stripper->GetOutput());
  const float near[3] = {static_cast<float>(foot[0]), static_cast<float>(foot[1] + 8.0), static_cast<float>(foot[2])};
  KeepLineNearestPoint(section, near);
  vtkNew<vtkIdList> ids;
  section->GetLines()->GetCellAtId(0, ids);
  ASSERT_GT(ids->GetNumberOfIds(), 20);
  ASSERT_EQ(ids->GetId(0), ids->GetId(ids->GetNumberOfIds() - 1)) << "a closed loop around the leg";
  vtkNew<vtkPoints> loop;
  for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) loop->InsertNextPoint(section->GetPoint(ids->GetId(k)));

  vtkNew<vtkPolyData> sole, rest;
  xCutSelection::StripRequested = true;
  xCutSelection cut(elephant, sole, rest, loop, 7);
  ASSERT_TRUE(cut.DidStripCut());
  vtkPolyData* split = cut.GetSourceMesh();
  const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(split);
  EXPECT_TRUE(info.closed);
  EXPECT_FALSE(info.selfIntersecting);
  EXPECT_NEAR(vltest::MeasureMesh(split).volume, vltest::MeasureMesh(elephant).volume, 1e-6 * vltest::MeasureMesh(elephant).volume);
  // The curve lies on the split mesh's edges and around the leg, at the section's height.
  vtkPoints* curve = cut.GetLoop();
  ASSERT_GT(curve->GetNumberOfPoints(), 20);
  for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i) {
    const double* p = curve->GetPoint(i);
    double nearest = 1e300;
    for (vtkIdType j = 0; j < split->GetNumberOfPoints(); ++j)
      nearest = std::min(nearest, vtkMath::Distance2BetweenPoints(p, split->GetPoint(j)));
    ASSERT_LT(std::sqrt(nearest), 1e-4);
    EXPECT_NEAR(p[1], foot[1] + 8.0, 0.2);
  }
  // The cut along it: the sole below, the rest above, the area kept.
  ASSERT_TRUE(cut.CutMeshInsideLoop(false));
  EXPECT_NEAR(sole->GetBounds()[2], foot[1], 1e-3);
  EXPECT_NEAR(sole->GetBounds()[3], foot[1] + 8.0, 0.2);
  EXPECT_NEAR(vltest::MeasureMesh(sole).area + vltest::MeasureMesh(rest).area, vltest::MeasureMesh(elephant).area, 2e-3 * vltest::MeasureMesh(elephant).area);
}
