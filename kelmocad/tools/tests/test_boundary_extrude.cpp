// The boundary extrusion on an open hemisphere (its rim the equator): the panel shows the
// reconstruction's values, the base ring lies in the plane perpendicular to the direction at
// the extrusion height beyond the rim point reaching furthest along it (closed form), the shell
// starts on the base ring, an unchanged height runs nothing and a closed model has no ring; the
// direction is an arrow on the ring's centre whose changes move the base ring and are undone as
// "Change Insert Direction" steps, leaving the model's own insertion direction alone.
#include "../../core/tests/CADRuntimeFixture.h"

#include "xBoundaryEdgesExtrudeWidget.h"
#include "xMeshLabel.h"
#include "xModelReconstruction.h"
#include "xObject.h"
#include "xInsertDirectionWidget.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

class BoundaryExtrudeTest : public ::testing::Test {
 protected:
  void Make(double endPhi) {
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(10.0);
    sphere->SetThetaResolution(48);
    sphere->SetPhiResolution(24);
    sphere->SetEndPhi(endPhi);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(sphere->GetOutputPort());
    triangles->Update();
    model = std::make_shared<xMeshLabel>("model", 0, runtime.document->NextObjectId(), triangles->GetOutput(), false);
    runtime.document->GetObjects().push_back(model);
    record.AddObjectId(model->GetId());
    options.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&record)));
    tool = std::make_unique<xBoundaryEdgesExtrudeWidget>(&options);
  }
  // Every base point b of the ring: b.d = max over rim points of p.d + h, and b - p along d.
  void ExpectBaseAt(double h) {
    const vtkIdType n = tool->GetRingSize();
    vtkPolyData* extrusion = record.GetMesh(0);
    ASSERT_EQ(extrusion->GetNumberOfPoints(), 2 * n);
    const std::array<double, 3> direction = tool->GetDirection();
    const double* d = direction.data();
    double furthest = -DBL_MAX;
    for (vtkIdType i = 0; i < n; ++i) furthest = std::max(furthest, vtkMath::Dot(extrusion->GetPoint(i), d));
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3], b[3], along[3];
      extrusion->GetPoint(i, p);
      extrusion->GetPoint(n + i, b);
      EXPECT_NEAR(vtkMath::Dot(b, d), furthest + h, 1e-5) << "points are stored as float";
      vtkMath::Subtract(b, p, along);
      double cross[3];
      vtkMath::Cross(along, d, cross);
      EXPECT_NEAR(vtkMath::Norm(cross), 0.0, 1e-5) << "moved along the direction";
      double shell[3];
      record.GetMesh(1)->GetPoint(i, shell);
      EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(shell, b)), 0.0, 1e-12);
    }
  }

  CADRuntimeFixture runtime;
  xModelReconstruction record;
  std::shared_ptr<xMeshLabel> model;
  xObject options;
  std::unique_ptr<xBoundaryEdgesExtrudeWidget> tool;
};

TEST_F(BoundaryExtrudeTest, AFreshReconstructionShowsItsValuesAndABaseAtFiveBelowThePlanarRim) {
  Make(90.0);
  xBoundaryEdgesExtrudeParams* params = tool->GetParams();
  EXPECT_EQ(tool->GetTitle(), "Boundary Extrude");
  EXPECT_FLOAT_EQ(params->ExtrusionHeight.GetValue(), 5.0f) << "the record's height, not the panel's 10";
  EXPECT_FLOAT_EQ(params->ShellThickness.GetValue(), 2.0f);
  EXPECT_TRUE(params->Shell.GetValue());
  EXPECT_EQ(tool->GetRingSize(), 48);
  EXPECT_NEAR(tool->GetDirection()[2], -1.0, 1e-9) << "away from the dome across the rim's plane";
  for (vtkIdType i = 0; i < 48; ++i) EXPECT_NEAR(record.GetMesh(0)->GetPoint(48 + i)[2], -5.0, 1e-9);
  ExpectBaseAt(5.0);
}

TEST_F(BoundaryExtrudeTest, ANewHeightAndATiltedDirectionKeepTheBasePlaneInClosedForm) {
  Make(90.0);
  xBoundaryEdgesExtrudeParams* params = tool->GetParams();
  params->ExtrusionHeight.Set(12.0f);
  EXPECT_FLOAT_EQ(record.GetExtrusionHeight(), 12.0f) << "stored at once";
  ExpectBaseAt(12.0);
  const double tilted[3] = {1.0, 0.0, -1.0};
  tool->SetDirection(tilted);
  tool->UpdateExtrusion();
  tool->UpdateShell();
  ExpectBaseAt(12.0);
  params->ShellThickness.Set(3.5f);
  params->Shell.Set(false);
  EXPECT_FLOAT_EQ(record.GetShellThickness(), 3.5f);
  EXPECT_FALSE(record.Shell);
  const unsigned long stamp = record.GetMesh(0)->GetMTime();
  EXPECT_FALSE(params->ExtrusionHeight.Set(12.0f)) << "the same height runs no hook";
  EXPECT_EQ(record.GetMesh(0)->GetMTime(), stamp);
}

TEST_F(BoundaryExtrudeTest, AClosedModelHasNoRingAndMovesNothing) {
  Make(180.0);
  EXPECT_EQ(tool->GetRingSize(), 0);
  tool->GetParams()->ExtrusionHeight.Set(8.0f);
  EXPECT_FLOAT_EQ(record.GetExtrusionHeight(), 8.0f);
  EXPECT_EQ(record.GetMesh(0)->GetNumberOfPoints(), 0);
  tool->GetParams()->ResetExtrudeDirection.Invoke();
  tool->GetParams()->SetExtrudeDirectionFromView.Invoke();
  EXPECT_EQ(record.GetMesh(0)->GetNumberOfPoints(), 0);
  EXPECT_EQ(tool->GetDirectionWidget(), nullptr) << "no arrow without a ring";
  EXPECT_FALSE(tool->OnMouseMove(1, 1, 1, 1, 0, nullptr, nullptr));
  EXPECT_FALSE(tool->OnLeftButtonDown(1, 1, 0, nullptr));
  EXPECT_FALSE(tool->OnLeftButtonUp(1, 1, 0, nullptr));
}

TEST_F(BoundaryExtrudeTest, TheArrowStandsOnTheRingAndItsChangesMoveTheBaseAsUndoSteps) {
  Make(90.0);
  const double up[3] = {0, 0, 1};
  model->SetUndercutDir(up);
  xInsertDirectionWidget* arrow = tool->GetDirectionWidget();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->GetUndercutPreview(), nullptr);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(arrow->GetBase()[c], 0.0, 1e-5) << "the rim's centre";
  EXPECT_NEAR(arrow->GetTip()[2], -10.0, 1e-5);
  xUndoManager* undo = GetUndoManager();
  const int groups = undo->GetGroupCount();
  // A turned arrow (as a drag's release or the view would leave it) moves the base ring with it.
  double base[3] = {arrow->GetBase()[0], arrow->GetBase()[1], arrow->GetBase()[2]};
  double tip[3] = {base[0] + 10.0 / std::sqrt(2.0), base[1], base[2] - 10.0 / std::sqrt(2.0)};
  arrow->SwapEnds(base, tip);
  EXPECT_NEAR(tool->GetDirection()[0], 1.0 / std::sqrt(2.0), 1e-9);
  ExpectBaseAt(5.0);
  tool->GetParams()->ResetExtrudeDirection.Invoke();
  EXPECT_NEAR(tool->GetDirection()[2], -1.0, 1e-9);
  ExpectBaseAt(5.0);
  ASSERT_EQ(undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(undo->GetGroup(groups)->GetName(), "Change Insert Direction");
  ASSERT_TRUE(undo->Undo());
  EXPECT_NEAR(tool->GetDirection()[0], 1.0 / std::sqrt(2.0), 1e-9) << "undo turns the base ring back too";
  ExpectBaseAt(5.0);
  double kept[3];
  model->GetUndercutDir(kept);
  EXPECT_NEAR(kept[2], 1.0, 1e-12) << "the extrusion arrow is not the model's insertion direction";
  // Without a 3D view "from view" changes nothing and records nothing.
  const int before = undo->GetGroupCount();
  tool->GetParams()->SetExtrudeDirectionFromView.Invoke();
  EXPECT_EQ(undo->GetGroupCount(), before);
  EXPECT_NEAR(tool->GetDirection()[0], 1.0 / std::sqrt(2.0), 1e-9);
}

}  // namespace
