// Cutting a mesh inside a loop: which piece is inside for each cut kind, and bad loops.

#include "xCutSelection.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>

namespace {

vtkSmartPointer<xPolyData> Sphere() {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(10);
  source->SetThetaResolution(48);
  source->SetPhiResolution(48);
  source->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(source->GetOutput());
  return mesh;
}

// A loop on the sphere of radius 10 at height z, around the z axis.
vtkSmartPointer<vtkPoints> LatitudeLoop(double z, int count) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  const double r = std::sqrt(100.0 - z * z);
  for (int k = 0; k < count; ++k) {
    const double a = 2 * M_PI * k / count;
    loop->InsertNextPoint(r * std::cos(a), r * std::sin(a), z);
  }
  return loop;
}

double MaxZ(vtkPolyData* mesh) { return mesh->GetBounds()[5]; }

}  // namespace

TEST(CutSelection, CutKindsChooseTheInsidePiece) {
  struct Case {
    const char* name;
    int kind;
    float reference[3];
    bool capInside;  // the small cap above z = 6 is the inside piece
  };
  const Case cases[] = {
      {"larger maximum z", 2, {0, 0, 0}, true},
      {"smaller minimum z", 3, {0, 0, 0}, false},
      {"larger maximum x", 4, {0, 0, 0}, false},
      {"smaller minimum y", 7, {0, 0, 0}, false},
      {"nearest to a point below", 1, {0, 0, -20}, false},
      {"nearest to a point above", 1, {0, 0, 20}, true},
      {"along -z", 8, {0, 0, -1}, false},
      {"along +z", 8, {0, 0, 1}, true},
      {"tilted towards +z", 8, {0.5f, 0.2f, 1}, true},
      {"own direction: out through the loop", 8, {0, 0, 0}, true},
      {"no choice: the side outside the selected region", 9, {0, 0, 0}, false},
  };
  auto source = Sphere();
  auto loop = LatitudeLoop(6.0, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<xPolyData> inside;
    vtkNew<xPolyData> rest;
    xCutSelection cut(source, inside, rest, loop, c.kind);
    if (c.kind == 1) cut.SetReferencePoint(c.reference[0], c.reference[1], c.reference[2]);
    if (c.kind == 8) cut.SetReferenceVector(c.reference[0], c.reference[1], c.reference[2]);
    ASSERT_TRUE(cut.CutMeshInsideLoop(false));
    ASSERT_GT(inside->GetNumberOfPolys(), 0);
    ASSERT_GT(rest->GetNumberOfPolys(), 0);
    vtkPolyData* cap = c.capInside ? inside.Get() : rest.Get();
    vtkPolyData* body = c.capInside ? rest.Get() : inside.Get();
    EXPECT_NEAR(cap->GetBounds()[4], 6.0, 0.5);
    EXPECT_NEAR(body->GetBounds()[4], -10.0, 0.1);
    EXPECT_NEAR(MaxZ(body), 6.0, 0.5);
    EXPECT_EQ(cap->GetPointData()->GetScalars(), nullptr);
    EXPECT_EQ(body->GetPointData()->GetScalars(), nullptr);
  }
}

TEST(CutSelection, BadInputWritesNothing) {
  auto source = Sphere();
  auto loop = LatitudeLoop(6.0, 40);
  auto keep = Sphere();  // stands for earlier contents of the outputs
  const vtkIdType before = keep->GetNumberOfPolys();
  struct Case {
    const char* name;
    vtkPolyData* source;
    vtkPoints* loop;
  };
  vtkNew<vtkPoints> two;
  two->InsertNextPoint(10, 0, 0);
  two->InsertNextPoint(0, 10, 0);
  vtkNew<vtkPoints> closedTwo;  // two points and the closing repeat: still under three corners
  closedTwo->DeepCopy(two);
  closedTwo->InsertNextPoint(10, 0, 0);
  vtkNew<xPolyData> empty;
  const Case cases[] = {
      {"loop of two points", source, two},
      {"closed loop of two corners", source, closedTwo},
      {"empty source", empty, loop},
      {"no loop", source, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto rest = Sphere();
    xCutSelection cut(c.source, keep, rest, c.loop, 2);
    EXPECT_FALSE(cut.CutMeshInsideLoop(false));
    EXPECT_EQ(keep->GetNumberOfPolys(), before);
    EXPECT_EQ(rest->GetNumberOfPolys(), before);
  }
}

// The source may be an output, and the rest may be left out.
TEST(CutSelection, SourceAsOutputAndNoRest) {
  auto mesh = Sphere();
  const vtkIdType whole = mesh->GetNumberOfPolys();
  vtkNew<xPolyData> cap;
  auto upper = LatitudeLoop(6.0, 40);
  xCutSelection cut(mesh, cap, mesh, upper, 2);
  ASSERT_TRUE(cut.CutMeshInsideLoop(false));
  EXPECT_NEAR(cap->GetBounds()[4], 6.0, 0.5);
  EXPECT_NEAR(mesh->GetBounds()[5], 6.0, 0.5);  // the source became the rest
  EXPECT_GT(cap->GetNumberOfPolys() + mesh->GetNumberOfPolys(), whole);

  auto source = Sphere();
  vtkNew<xPolyData> only;
  auto lower = LatitudeLoop(-6.0, 40);
  xCutSelection alone(source, only, nullptr, lower, 3);
  ASSERT_TRUE(alone.CutMeshInsideLoop(false));
  EXPECT_NEAR(only->GetBounds()[5], -6.0, 0.5);  // the cap below
  EXPECT_EQ(source->GetNumberOfPolys(), whole);
}

namespace {

double SurfaceArea(vtkPolyData* mesh) {
  double area = 0;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    double p[3][3];
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(c, n, ids);
    if (n != 3) continue;
    for (int k = 0; k < 3; ++k) mesh->GetPoint(ids[k], p[k]);
    const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
    area += 0.5 * std::sqrt(x * x + y * y + z * z);
  }
  return area;
}

}  // namespace

TEST(CutSelection, AlongLoopPassMovesTheBandAlongTheRimToTheRest) {
  auto sphere = Sphere();
  const double whole = SurfaceArea(sphere);
  auto loop = LatitudeLoop(6, 64);
  vtkNew<vtkPolyData> cap, rest;
  xCutSelection cut(sphere, cap, rest, loop, 2);
  ASSERT_TRUE(cut.CutMeshInsideLoop(false));
  const double capArea = SurfaceArea(cap);
  const vtkIdType capCells = cap->GetNumberOfCells();

  for (float nothing : {0.0f, std::nanf("")}) {
    EXPECT_FALSE(cut.CutMeshAlongLoop(nothing));
    EXPECT_EQ(cap->GetNumberOfCells(), capCells) << "nothing moves";
  }
  ASSERT_TRUE(cut.CutMeshAlongLoop(1.0f));
  EXPECT_LT(SurfaceArea(cap), capArea - 1.0) << "a band of the cap is gone";
  EXPECT_NEAR(SurfaceArea(cap) + SurfaceArea(rest), whole, 1e-3 * whole) << "to the rest, nothing lost";
  for (vtkIdType i = 0; i < cap->GetNumberOfPoints(); ++i)
    ASSERT_GT(cap->GetPoint(i)[2], 6.3) << "the cap keeps only what lies beyond the band";
}

TEST(CutSelection, StripCutTakesTheBandAlongTheLoop) {
  auto sphere = Sphere();
  const double whole = SurfaceArea(sphere);
  auto loop = LatitudeLoop(0, 64);
  vtkNew<vtkPolyData> strip, rest;
  xCutSelection::SetStripOnce(2.0f);
  xCutSelection cut(sphere, strip, rest, loop, 1);
  ASSERT_TRUE(cut.DidStripCut());
  ASSERT_GT(strip->GetNumberOfCells(), 0);
  for (vtkIdType i = 0; i < strip->GetNumberOfPoints(); ++i)
    ASSERT_LE(std::fabs(strip->GetPoint(i)[2]), 2.0 + 1e-3) << "within the width of the equator";
  EXPECT_NEAR(SurfaceArea(strip), 2 * M_PI * 10 * 4, 0.02 * 2 * M_PI * 10 * 4) << "the zone of height 4";
  EXPECT_NEAR(SurfaceArea(strip) + SurfaceArea(rest), whole, 1e-3 * whole);

  vtkNew<vtkPolyData> again;
  xCutSelection plain(sphere, again, nullptr, loop, 1);
  EXPECT_FALSE(plain.DidStripCut()) << "the option is used up by one cut";
  EXPECT_EQ(again->GetNumberOfCells(), 0);
}
