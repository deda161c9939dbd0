// Cuts and primitive meshes judged by independent tools: VTK's vtkMassProperties and
// vtkFeatureEdges for the pieces of a cut sphere, admesh for the closed primitives (closed,
// oriented, volume against the closed form).

#include "AdmeshReport.h"
#include "MeshChecks.h"
#include "xCutSelection.h"
#include "xMeshClipping.h"
#include "xPolyData.h"
#include "xPrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using vltest::AdmeshReport;
using vltest::RunAdmesh;

// The vertices lie on the given radius and the facets cut inside it, so the mesh is a little
// smaller than the true sphere. Tests must compare its pieces with its own measured area and not
// with 4 pi r^2. The deep copy lets the mesh outlive the source.
vtkSmartPointer<xPolyData> Sphere(double radius) {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(radius);
  source->SetThetaResolution(48);
  source->SetPhiResolution(48);
  source->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(source->GetOutput());
  return mesh;
}

// A sum over triangles, so it also holds for an open piece with a rim; the volume from the same
// filter would need a closed surface.
double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

// Connected rims: boundary edges only, counted as connected regions.
int RimCount(vtkPolyData* mesh) {
  const vtkSmartPointer<vtkPolyData> edges = vltest::BoundaryEdges(mesh);
  vtkNew<vtkPolyDataConnectivityFilter> regions;
  regions->SetInputData(edges);
  regions->SetExtractionModeToAllRegions();
  regions->Update();
  // A mesh without boundary lines has no rims, and that answer comes from the edge count itself,
  // not from the region count of a filter that ran on empty input.
  return edges->GetNumberOfLines() == 0 ? 0 : regions->GetNumberOfExtractedRegions();
}

// vtkFeatureEdges has its boundary and feature edges switched on by default. They are turned off
// here so that the lines counted are just the edges shared by more than two triangles; a rim left
// by a cut must not count.
int NonManifoldEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOff();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOn();
  edges->ManifoldEdgesOff();
  edges->Update();
  return static_cast<int>(edges->GetOutput()->GetNumberOfLines());
}

void ExpectPiecesMakeTheWhole(vtkPolyData* whole, vtkPolyData* a, vtkPolyData* b) {
  const double total = Area(whole);
  EXPECT_NEAR(Area(a) + Area(b), total, 1e-4 * total);
  EXPECT_EQ(RimCount(a), 1);
  EXPECT_EQ(RimCount(b), 1);
  EXPECT_EQ(NonManifoldEdges(a), 0);
  EXPECT_EQ(NonManifoldEdges(b), 0);
}

// The regular polygon inscribed in the circle: one triangle per step, each radius^2 / 2 * sin(2 pi
// / steps). With 32 steps and radius 2 that is 12.49, against 12.57 for the circle.
double PolygonArea(int steps, double radius) {
  return steps / 2.0 * radius * radius * std::sin(2 * M_PI / steps);
}

}  // namespace

TEST(CutsOnSpherePeer, BoxClipPiecesSumToTheWholeWithOneRimEach) {
  auto sphere = Sphere(10);
  // Five faces lie at 20, well outside the sphere of radius 10, so just the plane z = 4 cuts it.
  // The seam is one circle of radius sqrt(100 - 16), about 9.17, which is why one rim per piece is
  // right.
  const double box[6] = {-20, 20, -20, 20, 4, 20};
  vtkNew<xPolyData> cap;
  vtkNew<xPolyData> body;
  // The calls differ in the last flag alone and must give complementary pieces. Both read the same
  // sphere, which is measured afterwards as the whole, so the check relies on the clip leaving its
  // input unchanged.
  ClipMeshWithBox(sphere, cap, box, true);
  ClipMeshWithBox(sphere, body, box, false);
  ExpectPiecesMakeTheWhole(sphere, cap, body);
}

TEST(CutsOnSpherePeer, LoopCutPiecesSumToTheWholeWithOneRimEach) {
  auto sphere = Sphere(10);
  vtkNew<vtkPoints> loop;
  // A tilted loop, not along the sphere's rings.
  for (int k = 0; k < 60; ++k) {
    // k stops at 59, so the first point is not repeated at the end; the loop is handed over
    // without a closing duplicate.
    const double a = 2 * M_PI * k / 60;
    double p[3] = {5 * std::cos(a), 5 * std::sin(a), 8};
    const double tilt = 0.3;
    const double y = p[1] * std::cos(tilt) - p[2] * std::sin(tilt);
    const double z = p[1] * std::sin(tilt) + p[2] * std::cos(tilt);
    // The turn about x keeps the length, so n is sqrt(25 + 64), about 9.43, for every point.
    // Scaling by 10 / n puts the loop on the sphere the facets are inscribed in.
    const double n = std::sqrt(p[0] * p[0] + y * y + z * z);
    loop->InsertNextPoint(10 * p[0] / n, 10 * y / n, 10 * z / n);
  }
  vtkNew<xPolyData> inside;
  vtkNew<xPolyData> rest;
  xCutSelection cut(sphere, inside, rest, loop, 2);
  ASSERT_TRUE(cut.CutMeshInsideLoop(false));
  ExpectPiecesMakeTheWhole(sphere, inside, rest);
  // The sum of the areas would not notice swapped pieces. The loop opens about 32 degrees around
  // its axis, so the inside is roughly 8 % of the sphere.
  EXPECT_LT(Area(inside), Area(rest));
}

TEST(PrimitiveMeshesPeer, ClosedPrimitivesPassAdmeshWithTheirVolumes) {
  const float origin[3] = {0, 0, 0};
  const float moved[3] = {3, -2, 1};
  struct Case {
    const char* name;
    std::function<void(vtkPolyData*)> make;
    double volume;
    double tolerance;  // relative
  };
  // Solids with flat facets are held to the volume of their polygon, so 1e-5 is enough: the
  // cylinder must give 12.49 * 5 = 62.4, and the round one's 62.8 would fail. The sphere, rounded
  // cylinder and torus are held to the smooth formula and need room for what their facets cut off.
  const Case cases[] = {
      {"cylinder", [&](vtkPolyData* m) { MakeCylinderMesh(m, moved, 2, 5, 32, 0); },
       PolygonArea(32, 2) * 5, 1e-5},
      {"cylinder with rings", [&](vtkPolyData* m) { MakeCylinderMesh(m, moved, 2, 5, 32, 3); },
       PolygonArea(32, 2) * 5, 1e-5},
      {"tube ring", [&](vtkPolyData* m) { MakeTubeRingMesh(m, moved, 4, 1, 2, 48); },
       (PolygonArea(48, 4) - PolygonArea(48, 3)) * 2, 1e-5},
      {"cone", [&](vtkPolyData* m) { MakeConeMesh(m, moved, 2, 3, 40); },
       PolygonArea(40, 2) * 3 / 3, 1e-5},
      {"box", [&](vtkPolyData* m) {
         const double b[6] = {-1, 2, 0, 3, -4, 1};
         MakeBoxMesh(m, b);
       }, 3.0 * 3.0 * 5.0, 1e-6},
      {"sphere", [&](vtkPolyData* m) { MakeSphereMesh(m, origin, 3, 96); },
       4.0 / 3.0 * M_PI * 27, 2e-3},
      {"rounded cylinder", [&](vtkPolyData* m) {
         // With e = 1 the integrand is (1 + s)^2, s = sqrt(1 - t^2), and its terms 1, 2s and s^2
         // integrate to 1, pi / 2 and 2 / 3. Middle and ends together come to about 70.6.
         MakeRoundedCylinderMesh(m, origin, 2, 6, 0.5f, 30, 360);
       },
       // r = 2, e = r * 0.5 = 1, h = 6: the straight middle pi r^2 (h - 2e) and two rounded
       // ends, each pi times the integral over t in [0, e] of (r - e + sqrt(e^2 - t^2))^2.
       M_PI * 4 * (6 - 2) + 2 * M_PI * (1 * 1 * 1 + 1 * M_PI * 1 / 2 + 2.0 / 3.0),
       2e-3},
      {"torus", [&](vtkPolyData* m) { MakeTorusMesh(m, 5, 2, 96); },
       2 * M_PI * M_PI * 5 * 1 * 1, 3e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<xPolyData> mesh;
    c.make(mesh);
    ASSERT_GT(mesh->GetNumberOfPolys(), 0);
    const AdmeshReport r = RunAdmesh(mesh);
    // The numbers below mean something only if admesh ran, so this one stops the test.
    ASSERT_TRUE(r.ran) << r.text;
    EXPECT_EQ(r.disconnectedFacets, 0);
    EXPECT_EQ(r.backwardsEdges, 0);
    EXPECT_EQ(r.facetsReversed, 0);
    EXPECT_EQ(r.parts, 1);
    // The volume is compared with its sign, so a negative one fails. The fixed 1e-4 matters most
    // for the tightest case: the box of 45 gets 4.5e-5 from its relative tolerance and 1.45e-4 in
    // all.
    EXPECT_NEAR(r.volume, c.volume, c.tolerance * c.volume + 1e-4);
  }
}
