// Where the volume generation puts the shell's surfaces, judged by VTK's distance to the model
// (vtkImplicitPolyDataDistance): along lines out of a dome (the open upper half of a sphere) and
// out of the top face of libcgal-demo's u.off scaled to an arch's size, the body's zero level
// lies at the inner offset and at the inner offset plus the thickness; with the thicknesses
// unequal, the stretch puts it at offset / f and offset + the larger thickness along x.
#include "../VolumeGenerationFixture.h"

#include "GenerateVolumeFromMeshes.h"
#include "MeshFixtures.h"
#include "xArchivedMeshes.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

// The first two places along the line from start in direction where the body's value turns
// positive and back (steps of 0.01 mm over length); NaN where none.
std::pair<Vec, Vec> ShellCrossings(xVolumeLabel& body, const Vec& start, const Vec& direction, double length) {
  const double nan = std::nan("");
  std::pair<Vec, Vec> crossings{Vec{nan, nan, nan}, Vec{nan, nan, nan}};
  bool inside = false, entered = false;
  for (double s = 0; s <= length; s += 0.01) {
    const double p[3] = {start[0] + s * direction[0], start[1] + s * direction[1], start[2] + s * direction[2]};
    double value = -1;
    body.SampleAt(p, value);
    if (!inside && value > 0 && !entered) {
      crossings.first = {p[0], p[1], p[2]};
      inside = entered = true;
    } else if (inside && value <= 0) {
      crossings.second = {p[0], p[1], p[2]};
      break;
    }
  }
  return crossings;
}

double DistanceTo(vtkPolyData* model, Vec p) {
  auto distance = vtkSmartPointer<vtkImplicitPolyDataDistance>::New();
  distance->SetInput(model);
  return std::abs(distance->EvaluateFunction(p.data()));
}

vtkSmartPointer<vtkPolyData> Transformed(vtkPolyData* mesh, vtkTransform* transform) {
  auto filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  filter->SetInputData(mesh);
  filter->SetTransform(transform);
  filter->Update();
  return filter->GetOutput();
}

// The ids of the mesh points nearest n points of the ring polar degrees from the dome's top (its
// axis +z before the transform), the first repeated at the end.
std::vector<vtkIdType> DomeRing(vtkPolyData* mesh, double radius, double polarDegrees, int n,
                                vtkTransform* transform) {
  auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  const double polar = polarDegrees * M_PI / 180;
  std::vector<vtkIdType> ids;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    double p[3] = {radius * std::sin(polar) * std::cos(a), radius * std::sin(polar) * std::sin(a),
                   radius * std::cos(polar)};
    transform->TransformPoint(p, p);
    ids.push_back(locator->FindClosestPoint(p));
  }
  ids.push_back(ids.front());
  return ids;
}

using VolumeShellLevels = volumetest::VolumeGenerationFixture;
constexpr double kDome = 10.0;

// f = 1: out of the dome along its normals (up to 30 degrees from the top, the contour at 50),
// the shell starts at the offset and ends at the offset plus the thickness.
TEST_F(VolumeShellLevels, OnADomeTheShellLiesAtTheOffsetAndTheOffsetPlusTheThickness) {
  auto identity = vtkSmartPointer<vtkTransform>::New();
  xMeshLabel model(QStringLiteral("Dome"), 0, -1, vltest::DomeMesh(96, 48, kDome), false);
  const double up[3] = {0, 0, 1};
  model.SetUndercutDir(up);
  params.Offset = 0.2f;
  params.MaxThickness = params.PerimeterThickness = 2.0f;
  auto body = Generate(model, DomeRing(model.GetMesh(), kDome, 50, 24, identity));
  ASSERT_TRUE(body);
  const double tolerance = 1.5 * body->GetMaxSpacing();
  for (const double polar : {0.0, 15.0, 30.0})
    for (const double azimuth : {0.0, 120.0, 240.0}) {
      SCOPED_TRACE(testing::Message() << polar << " " << azimuth);
      const double t = polar * M_PI / 180, a = azimuth * M_PI / 180;
      const Vec normal{std::sin(t) * std::cos(a), std::sin(t) * std::sin(a), std::cos(t)};
      const Vec start{kDome * normal[0], kDome * normal[1], kDome * normal[2]};
      const auto [in, out] = ShellCrossings(*body, start, normal, 5.0);
      EXPECT_NEAR(DistanceTo(model.GetMesh(), in), 0.2, tolerance);
      EXPECT_NEAR(DistanceTo(model.GetMesh(), out), 2.2, tolerance);
    }
}

// f = 2 / 3: a voxel holds the distance between the images of its place and of the model under
// the stretch x -> f x, so the judge measures on the stretched dome: the shell starts at the
// offset there and ends at Q = (offset + the larger thickness) x f, along the normals and along x
// (where the real distance is offset / f for a face normal to x); at the top, across x, it runs
// from the offset to Q.
TEST_F(VolumeShellLevels, UnequalThicknessesStretchTheShellAlongX) {
  auto identity = vtkSmartPointer<vtkTransform>::New();
  xMeshLabel model(QStringLiteral("Dome"), 0, -1, vltest::DomeMesh(96, 48, kDome), false);
  const double up[3] = {0, 0, 1};
  model.SetUndercutDir(up);
  params.Offset = 0.2f;
  params.MaxThickness = 3.0f;
  params.PerimeterThickness = 2.0f;
  const double f = 2.0 / 3.0, q = 3.2 * f;
  auto body = Generate(model, DomeRing(model.GetMesh(), kDome, 70, 24, identity));
  ASSERT_TRUE(body);
  auto squeeze = vtkSmartPointer<vtkTransform>::New();
  squeeze->Scale(f, 1, 1);
  const vtkSmartPointer<vtkPolyData> stretched = Transformed(model.GetMesh(), squeeze);
  const auto stretchedDistance = [&](const Vec& p) { return DistanceTo(stretched, {p[0] * f, p[1], p[2]}); };
  const double tolerance = 1.5 * body->GetMaxSpacing();

  const auto [topIn, topOut] = ShellCrossings(*body, {0, 0, kDome}, {0, 0, 1}, 5.0);
  EXPECT_NEAR(topIn[2] - kDome, 0.2, tolerance);
  EXPECT_NEAR(topOut[2] - kDome, q, tolerance);
  for (const double polar : {10.0, 25.0}) {
    SCOPED_TRACE(polar);
    const double t = polar * M_PI / 180;
    const Vec start{kDome * std::sin(t), 0, kDome * std::cos(t)};
    for (const Vec& direction : {Vec{std::sin(t), 0, std::cos(t)}, Vec{1, 0, 0}}) {
      const auto [in, out] = ShellCrossings(*body, start, direction, 8.0);
      EXPECT_NEAR(stretchedDistance(in), 0.2, tolerance);
      EXPECT_NEAR(stretchedDistance(out), q, tolerance);
    }
  }
}

// The top face's outline of a closed mesh (the triangles whose points all lie within 0.01 of
// the highest z) as ordered point ids, the first repeated at the end; its faces' centroids
// farther than clear from the outline in the plane.
std::vector<vtkIdType> TopOutline(vtkPolyData* mesh, double clear, std::vector<Vec>& inner) {
  double bounds[6];
  mesh->GetBounds(bounds);
  const auto high = [&](vtkIdType id) { return mesh->GetPoint(id)[2] > bounds[5] - 0.01; };
  std::map<std::pair<vtkIdType, vtkIdType>, int> edges;
  std::vector<Vec> centroids;
  auto ids = vtkSmartPointer<vtkIdList>::New();
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    if (ids->GetNumberOfIds() != 3 || !high(ids->GetId(0)) || !high(ids->GetId(1)) || !high(ids->GetId(2))) continue;
    Vec centroid{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = ids->GetId(k), b = ids->GetId((k + 1) % 3);
      ++edges[{std::min(a, b), std::max(a, b)}];
      for (int x = 0; x < 3; ++x) centroid[size_t(x)] += mesh->GetPoint(a)[x] / 3;
    }
    centroids.push_back(centroid);
  }
  std::map<vtkIdType, std::vector<vtkIdType>> next;
  for (const auto& [edge, count] : edges)
    if (count == 1) {
      next[edge.first].push_back(edge.second);
      next[edge.second].push_back(edge.first);
    }
  std::vector<vtkIdType> loop;
  if (next.empty()) return loop;
  vtkIdType previous = -1, current = next.begin()->first;
  do {
    loop.push_back(current);
    const auto& around = next[current];
    const vtkIdType following = around[0] == previous ? around[1] : around[0];
    previous = current;
    current = following;
  } while (current != loop.front() && loop.size() <= next.size());
  loop.push_back(loop.front());
  for (const Vec& c : centroids) {
    double nearest = 1e300;
    for (size_t i = 0; i + 1 < loop.size(); ++i) {
      const double* a = mesh->GetPoint(loop[i]);
      const double ax = a[0], ay = a[1];
      const double* b = mesh->GetPoint(loop[i + 1]);
      const double dx = b[0] - ax, dy = b[1] - ay;
      const double t = std::clamp(((c[0] - ax) * dx + (c[1] - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      nearest = std::min(nearest, std::hypot(c[0] - ax - t * dx, c[1] - ay - t * dy));
    }
    if (nearest > clear) inner.push_back(c);
  }
  return loop;
}

// u.off scaled to 50 mm (an arch's size, 8 mm high), the contour round its top face.  On the
// file's own 168 triangles the first strip stands off the shell: nothing is made, and the caller
// is told why.  Split finer, over the face's middle the shell lies at the offset and the offset
// plus the thickness.
TEST_F(VolumeShellLevels, OverTheTopOfAnArchedPlateTheShellLiesAtTheOffsetAndTheThickness) {
  QTemporaryDir folder;
  const vtkSmartPointer<vtkPolyData> plate = vltest::ReadArchivedOffScaled(folder, "u.off", 50.0);
  ASSERT_TRUE(plate) << "libcgal-demo's data archive";
  params.Offset = 0.3f;
  params.MaxThickness = params.PerimeterThickness = 2.5f;
  {
    xMeshLabel coarse(QStringLiteral("Plate"), 0, -1, plate, false);
    const double up[3] = {0, 0, 1};
    coarse.SetUndercutDir(up);
    std::vector<Vec> unused;
    xVolumeFromMeshResult result;
    EXPECT_EQ(GenerateVolumeFromMeshes(result, &coarse, TopOutline(coarse.GetMesh(), 3.0, unused), params), nullptr);
    EXPECT_EQ(result.Message.toStdString(), "a cutting strip along the contour misses the shell");
    EXPECT_TRUE(runtime.document->GetObjects().empty());
  }
  // Its 168 triangles split into 2688, as a scan's would be.
  auto finer = vtkSmartPointer<vtkLinearSubdivisionFilter>::New();
  finer->SetInputData(plate);
  finer->SetNumberOfSubdivisions(2);
  finer->Update();
  xMeshLabel model(QStringLiteral("Plate"), 0, -1, finer->GetOutput(), false);
  const double up[3] = {0, 0, 1};
  model.SetUndercutDir(up);
  std::vector<Vec> inner;
  const std::vector<vtkIdType> outline = TopOutline(model.GetMesh(), 3.0, inner);
  ASSERT_GT(outline.size(), 10u);
  ASSERT_GE(inner.size(), 3u);
  auto body = Generate(model, outline);
  ASSERT_TRUE(body);
  const double tolerance = 1.5 * body->GetMaxSpacing();
  for (const Vec& start : inner) {
    SCOPED_TRACE(testing::Message() << start[0] << " " << start[1]);
    const auto [in, out] = ShellCrossings(*body, start, {0, 0, 1}, 5.0);
    EXPECT_NEAR(DistanceTo(model.GetMesh(), in), 0.3, tolerance);
    EXPECT_NEAR(DistanceTo(model.GetMesh(), out), 2.8, tolerance);
  }
}

}  // namespace
