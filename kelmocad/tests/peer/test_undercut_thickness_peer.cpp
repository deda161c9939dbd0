// "Show Thickness" in the guide step: the thickness colouring of the undercut against the model
// it was computed on, through the module's SetUndercutThicknessDisplay, judged by VTK's
// vtkDistancePolyDataFilter (unsigned distance of every surface point to the model) and, for a
// ball shell around a sphere, by the closed form (the shell's radius less the sphere's).  The
// model is placed by a turn and a shift, so the two frames have to be told apart.
#include "TestSupport.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"

#include <QWidget>

#include <vtkDataArray.h>
#include <vtkDistancePolyDataFilter.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kRadius = 5.0;
const double kCentre[3] = {12.0, -3.0, 7.5};

vtkSmartPointer<vtkPolyData> Sphere(double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(120);
  sphere->SetPhiResolution(120);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

// The ball of `radius` around the world point as a label in world coordinates.
std::shared_ptr<xVolumeLabel> BallShell(int id, double radius, double spacing) {
  auto label = std::make_shared<xVolumeLabel>(QStringLiteral("Surgical Guide"), 25, id);
  const int n = int(2 * radius / spacing) + 7;
  const int dims[3] = {n, n, n};
  const double step[3] = {spacing, spacing, spacing};
  const double origin[3] = {kCentre[0] - n / 2 * spacing, kCentre[1] - n / 2 * spacing, kCentre[2] - n / 2 * spacing};
  EXPECT_TRUE(label->SetGrid(dims, step, origin));
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        label->GetVolumeValues()[size_t(x + n * (y + n * z))] =
            radius - std::hypot(origin[0] + x * spacing - kCentre[0], origin[1] + y * spacing - kCentre[1],
                                origin[2] + z * spacing - kCentre[2]);
  label->UpdatePipeline();
  return label;
}

vtkSmartPointer<vtkPolyData> World(vtkPolyData* mesh, vtkTransform* placement) {
  auto moved = vtkSmartPointer<vtkPolyData>::New();
  moved->DeepCopy(mesh);
  TransformMesh(moved, placement, false);
  return moved;
}

// VTK's distance of every point of `surface` to `model`, both in world coordinates: (min, max).
std::pair<double, double> VtkDistanceRange(vtkPolyData* surface, vtkPolyData* model) {
  vtkNew<vtkDistancePolyDataFilter> distance;
  distance->SetInputData(0, surface);
  distance->SetInputData(1, model);
  distance->SignedDistanceOff();
  distance->ComputeSecondDistanceOff();
  distance->Update();
  double range[2];
  distance->GetOutput()->GetPointData()->GetArray("Distance")->GetRange(range);
  return {range[0], range[1]};
}

class UndercutThicknessPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    window = std::make_unique<QWidget>();
    ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, window.get(), 28), nullptr);
    // The scan, centred on the origin in its own frame, turned and moved to the centre.
    placement->PostMultiply();
    placement->RotateX(35);
    placement->RotateZ(-20);
    placement->Translate(kCentre);
    local = Sphere(kRadius);
    xDocument& document = *xKelmoCAD::Instance().GetDocument();
    model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, document.NextObjectId(), local, false);
    model->SetTransform(placement->GetMatrix());
    document.AddObject(model, false);
  }
  void TearDown() override { xKelmoCAD::Instance().StopModule(); }

  std::unique_ptr<QWidget> window;
  vtkNew<vtkTransform> placement;
  vtkSmartPointer<vtkPolyData> local;
  std::shared_ptr<xMeshLabel> model;
};

}  // namespace

// A shell 1 mm off the scan, and the block-out the undercut tool computes on the scan itself: the
// lowest and highest thickness the toggle reports are VTK's, and the colouring goes with the
// toggle.
TEST_F(UndercutThicknessPeer, ThicknessRangeIsTheDistanceToTheModel) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  xDocument& document = *cad.GetDocument();
  const struct {
    const char* name;
    bool ball;
    double closedForm;  // the thickness everywhere; < 0: none
  } cases[] = {{"ball 1 mm off the scan", true, 1.0}, {"the undercut tool's block-out", false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<xVolumeLabel> undercut;
    if (c.ball) {
      undercut = BallShell(document.NextObjectId(), kRadius + 1.0, 0.25);
    } else {
      // Blocked out along +Z with a 0.2 mm offset and no retention or smoothing, as tool 31 does.
      const double up[3] = {0, 0, 1};
      xUndercutPreview computing(model.get(), up, false, false);
      undercut = std::make_shared<xVolumeLabel>(QStringLiteral("Model - Undercut"), 25, document.NextObjectId());
      const float margins[6] = {2, 0, 2, 2, 2, 2};
      ASSERT_TRUE(computing.ComputeUndercutVolume(model.get(), undercut.get(), 0.2f, 0.0f, 0.0f, 0, margins, false));
    }
    undercut->SetProperty("ModelId", model->GetId());
    document.AddObject(undercut, false);
    ASSERT_GT(undercut->GetMesh()->GetNumberOfPoints(), 1000);

    const auto range = cad.SetUndercutThicknessDisplay(true);
    ASSERT_TRUE(range.has_value());
    vtkNew<vtkPolyData> surface;
    undercut->GetWorldMesh(surface);
    const auto peer = VtkDistanceRange(surface, World(model->GetMesh(), placement));
    EXPECT_NEAR(range->first, peer.first, 1e-6);
    EXPECT_NEAR(range->second, peer.second, 1e-6);
    if (c.closedForm > 0) {
      // Within the faceting of the sphere and the voxel sampling of the ball.
      EXPECT_NEAR(range->first, c.closedForm, 0.05);
      EXPECT_NEAR(range->second, c.closedForm, 0.05);
    } else {
      // The offset over the seen half, the filled shadow below the equator much thicker.
      EXPECT_LT(range->first, 0.5);
      EXPECT_GT(range->second, 1.0) << "the undercut below the equator is filled";
    }
    vtkDataArray* thickness = undercut->GetMesh()->GetPointData()->GetArray("Thickness");
    ASSERT_NE(thickness, nullptr);
    EXPECT_EQ(thickness->GetNumberOfTuples(), undercut->GetMesh()->GetNumberOfPoints());

    EXPECT_FALSE(cad.SetUndercutThicknessDisplay(false).has_value());
    EXPECT_EQ(undercut->GetMesh()->GetPointData()->GetArray("Thickness"), nullptr);
    cad.DeleteObjectsOfKind(25);
  }
}
