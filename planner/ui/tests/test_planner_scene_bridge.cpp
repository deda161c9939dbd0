// The guide export's channel cut through the planner's mesh boolean: a guide block with two
// implants loses, by CGAL's volume, exactly the union of each implant's lower and upper sleeve
// extrusion; a failed boolean leaves the guide as it was.
#include "TMeshBoolean.h"
#include "TPlannerSceneBridge.h"
#include "xSleeveExtrusionCut.h"

#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

namespace {

vtkSmartPointer<vtkPolyData> Triangles(vtkPolyDataAlgorithm* source) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  triangles->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(triangles->GetOutput());
  return out;
}

vtkSmartPointer<vtkPolyData> Box(double cx, double cy, double cz, double dx, double dy, double dz) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(cx, cy, cz);
  cube->SetXLength(dx);
  cube->SetYLength(dy);
  cube->SetZLength(dz);
  return Triangles(cube);
}

// An upright cylinder (axis z) through the centre.
vtkSmartPointer<vtkPolyData> Pillar(double cx, double cy, double cz, double radius, double height) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetResolution(24);
  cylinder->SetRadius(radius);
  cylinder->SetHeight(height);
  cylinder->SetCenter(cx, cz, -cy);  // the source's axis is y; turned below
  cylinder->CappingOn();
  auto mesh = Triangles(cylinder);
  // Turn y up into z: (x, y, z) -> (x, -z, y).
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    points->SetPoint(i, p[0], -p[2], p[1]);
  }
  return mesh;
}

double Volume(vtkPolyData* mesh) {
  const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(mesh);
  EXPECT_TRUE(info.boundsVolume) << info.message;
  return info.volume;
}

}  // namespace

TEST(PlannerSceneBridge, SleeveExtrusionsAreCutOutOfTheGuide) {
  TPlannerSceneBridge bridge(nullptr);
  const xMeshBooleanRunner run = [&bridge](vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int op) {
    return bridge.RunMeshBoolean(a, b, result, op, QStringLiteral("Sleeve Extrusion"));
  };

  auto guide = Box(0, 0, 0, 40, 14, 6);
  const double before = Volume(guide);
  // Each implant: a lower extrusion through the guide and an upper one above it, overlapping.
  auto lower1 = Pillar(-10, 0, 0, 2.5, 10), upper1 = Pillar(-10, 0, 4, 3.5, 6);
  auto lower2 = Pillar(11, 1, 0, 2.0, 10), upper2 = Pillar(11, 1, 4, 3.0, 6);
  double removed = 0;
  for (auto [lower, upper] : {std::pair{lower1, upper1}, std::pair{lower2, upper2}}) {
    vtkNew<vtkPolyData> channel, inside;
    ASSERT_TRUE(run(lower, upper, channel, 0));
    ASSERT_TRUE(bridge.RunMeshBoolean(guide, channel, inside, 1, QStringLiteral("check")));
    removed += Volume(inside);
  }
  ASSERT_GT(removed, 1.0);

  EXPECT_EQ(CutSleeveExtrusions(guide, {{lower1, upper1}, {lower2, upper2}}, run), 2);
  EXPECT_NEAR(Volume(guide), before - removed, 1e-6 * before);

  // An open extrusion fails its boolean: that implant leaves the guide unchanged.
  vtkNew<vtkPolyData> open;
  open->DeepCopy(Box(0, 0, 0, 2, 2, 20));
  open->GetPolys()->Initialize();
  const double cut = Volume(guide);
  EXPECT_EQ(CutSleeveExtrusions(guide, {{open, upper1}, {lower1, nullptr}}, run), 0);
  EXPECT_DOUBLE_EQ(Volume(guide), cut);
}
