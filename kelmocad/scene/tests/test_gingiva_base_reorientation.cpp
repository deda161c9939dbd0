// The insertion direction a contour implies, read straight off the estimator: a hairpin outline
// along the labial face of an upright disc of bone (radius 20, front facing -y, on a grid of 0.5)
// gives the face's outward side, whichever width apart its two ways run and wherever round it the
// outline starts.
#include "xCreateGingivaBaseReorientation.h"

#include "xGeodesicDistances.h"
#include "xMeshDecimation.h"

#include <vtkFlyingEdges3D.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kWall = 20.0;

// The disc's surface, wound outward, lightened to half its triangles as the graft lightens a
// bone's surface.
vtkSmartPointer<vtkPolyData> LabialWall() {
  vtkNew<vtkImageData> field;
  const double spacing = 0.5;
  field->SetDimensions(98, 98, 34);
  field->SetSpacing(spacing, spacing, spacing);
  field->SetOrigin(-24.25, -24.25, -8.25);  // no sample on a face
  field->AllocateScalars(VTK_FLOAT, 1);
  int dims[3];
  field->GetDimensions(dims);
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        double p[3];
        field->TransformContinuousIndexToPhysicalPoint(i, j, k, p);
        const double inside = std::min(kWall - std::hypot(p[0], p[1]), 6.0 - std::abs(p[2]));
        field->SetScalarComponentFromDouble(i, j, k, 0, inside);
      }
  vtkNew<vtkFlyingEdges3D> surface;
  surface->SetInputData(field);
  surface->SetValue(0, 0.0);
  surface->ComputeNormalsOff();
  surface->ComputeGradientsOff();
  surface->ComputeScalarsOff();
  vtkNew<vtkPolyDataNormals> outward;
  outward->SetInputConnection(surface->GetOutputPort());
  outward->SplittingOff();
  outward->ConsistencyOn();
  outward->AutoOrientNormalsOn();
  outward->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(outward->GetOutput());
  mesh->GetPointData()->Initialize();
  DecimateMesh(mesh, mesh, 0.5f, nullptr, false, std::string(), 5.0f);
  return mesh;
}

// The loop on the surface through the face points at the given degrees round from the front,
// at the given heights, closed, as the base preparation walks it.
vtkSmartPointer<vtkPoints> LoopThrough(vtkPolyData* mesh, const std::vector<std::pair<double, double>>& clicks) {
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  vtkNew<vtkIdList> ids;
  for (const auto& [degrees, z] : clicks) {
    const double a = vtkMath::RadiansFromDegrees(degrees);
    const double p[3] = {kWall * std::sin(a), -kWall * std::cos(a), z};
    ids->InsertNextId(locator->FindClosestPoint(p));
  }
  ids->InsertNextId(ids->GetId(0));
  auto loop = vtkSmartPointer<vtkPoints>::New();
  GeodesicPathThroughPoints(mesh, ids, loop);
  return loop;
}

// Six clicks out along the face and back `width` beside them; near the outline's middle the way
// from the band's centre to the loop runs along the face's normal and the vote there means
// nothing.  One such vote used to turn every vote after it: at 2.0 apart the direction pointed
// into the wall, and the rest of the bone was taken for the part the outline encloses.
TEST(ContourInsertionDirection, AHairpinAlongACurvedFacePointsOutOfTheFace) {
  const auto mesh = LabialWall();
  ASSERT_GT(mesh->GetNumberOfPolys(), 1000);
  const double jawSide[3] = {0, 0, 1};  // a lower jaw's side, at right angles to the face
  const double outOfFace[3] = {0, -1, 0};
  const struct {
    double width;
    double start;  // where round the outline the clicks begin: 0 at an end, 1 at the middle
  } cases[] = {{0.6, 0}, {1.0, 0}, {1.5, 0}, {2.0, 0}, {2.5, 0}, {3.0, 0}, {2.0, 1}, {3.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << ", start " << c.start);
    std::vector<std::pair<double, double>> clicks;
    for (const double a : {-50.0, 0.0, 50.0}) clicks.emplace_back(a, c.width / 2);
    for (const double a : {50.0, 0.0, -50.0}) clicks.emplace_back(a, -c.width / 2);
    std::rotate(clicks.begin(), clicks.begin() + int(c.start), clicks.end());
    const auto loop = LoopThrough(mesh, clicks);
    ASSERT_GT(loop->GetNumberOfPoints(), 50);
    double direction[3] = {0, 0, 0};
    ASSERT_TRUE(EstimateContourInsertionDirection(mesh, loop, jawSide, direction));
    EXPECT_NEAR(vtkMath::Norm(direction), 1.0, 1e-6);
    EXPECT_LT(vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(direction, outOfFace)), 30.0)
        << direction[0] << " " << direction[1] << " " << direction[2];
  }
}

}  // namespace
