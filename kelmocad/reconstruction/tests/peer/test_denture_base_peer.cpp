// The denture base over the top face of libcgal-demo's u.off scaled to an arch's size (50 mm,
// split finer as a scan would be), judged by peers: VTK's distance from the base's points to the
// model (vtkDistancePolyDataFilter) puts the base's inner surface over the face's middle at
// Offset and its outer surface at Offset + Thickness, nothing in between; admesh finds the base
// closed, although the plate's rim is a right-angled edge along a few long mesh edges, where the
// shell round the inside part runs on down the plate's sides until the rim strip cuts it off.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "AdmeshReport.h"
#include "TestSupport.h"
#include "xArchivedMeshes.h"
#include "xDenture.h"
#include "xMeshLabel.h"

#include <vtkDistancePolyDataFilter.h>
#include <vtkIdList.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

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

// Builds the base over the plate's top and counts its points over the face's middle at Offset
// (near), at Offset + Thickness (far) and elsewhere; the admesh report of the base.
void BaseOverThePlate(int& near, int& far, int& between, vltest::AdmeshReport& admesh) {
  vltest::App();
  CADRuntimeFixture runtime;
  QTemporaryDir folder;
  const vtkSmartPointer<vtkPolyData> plate = vltest::ReadArchivedOffScaled(folder, "u.off", 50.0);
  ASSERT_TRUE(plate) << "libcgal-demo's data archive";
  vtkNew<vtkLinearSubdivisionFilter> finer;
  finer->SetInputData(plate);
  finer->SetNumberOfSubdivisions(2);
  finer->Update();
  auto model = std::make_shared<xMeshLabel>(QStringLiteral("Plate"), 0, runtime.document->NextObjectId(),
                                            finer->GetOutput(), false);
  const double up[3] = {0, 0, 1};
  model->SetUndercutDir(up);
  runtime.document->AddObject(model, false);
  std::vector<Vec> inner;
  const std::vector<vtkIdType> loop = TopOutline(model->GetMesh(), 3.0, inner);
  ASSERT_GT(loop.size(), 10u);
  ASSERT_GE(inner.size(), 3u);
  vtkNew<vtkPoints> outline;
  for (size_t i = 0; i + 1 < loop.size(); ++i) outline->InsertNextPoint(model->GetMesh()->GetPoint(loop[i]));

  xDenture denture;
  denture.ModelProvider = [&model] { return model.get(); };
  xDentureParameters values;
  values.Offset = 0.3f;
  values.Thickness = 2.5f;
  const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, outline);
  ASSERT_TRUE(base) << denture.GetLastMessage().toStdString();
  vtkNew<vtkPolyData> surface;
  base->GetWorldMesh(surface);

  vtkNew<vtkDistancePolyDataFilter> distance;
  distance->SetInputData(0, surface);
  distance->SetInputData(1, model->GetMesh());
  distance->SignedDistanceOff();
  distance->ComputeSecondDistanceOff();
  distance->Update();
  vtkDataArray* d = distance->GetOutput()->GetPointData()->GetArray("Distance");
  ASSERT_NE(d, nullptr);
  const double* spacing = denture.GetVolume()->GetSpacing();
  const double tolerance = 1.5 * std::max({spacing[0], spacing[1], spacing[2]});
  near = far = between = 0;
  double modelBounds[6];
  model->GetMesh()->GetBounds(modelBounds);
  const double top = modelBounds[5];
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) {
    const double* p = surface->GetPoint(i);
    // Only over the face's middle, away from the rim that the strips trim.
    if (p[2] < top) continue;
    const bool middle = std::any_of(inner.begin(), inner.end(), [p](const Vec& c) {
      return std::hypot(p[0] - c[0], p[1] - c[1]) < 0.5;
    });
    if (!middle) continue;
    const double v = d->GetTuple1(i);
    if (std::abs(v - 0.3) <= tolerance) ++near;
    else if (std::abs(v - 2.8) <= tolerance) ++far;
    else ++between;
  }
  admesh = vltest::RunAdmesh(surface);
}

}  // namespace

TEST(DentureBasePeer, OverTheTopOfAnArchedPlateTheSurfacesLieAtOffsetAndAtOffsetAndThickness) {
  int near = 0, far = 0, between = 0;
  vltest::AdmeshReport admesh;
  BaseOverThePlate(near, far, between, admesh);
  EXPECT_GT(near, 20) << "the inner surface at Offset";
  EXPECT_GT(far, 20) << "the outer surface at Offset + Thickness";
  EXPECT_EQ(between, 0);
}

// The outline runs along the plate's right-angled rim over a few edges millimetres long: the rim
// strip must keep to the rim there (not be smoothed off it round the outline's corners), the
// floods must start over the top rather than beside the plate's sides, and the second strip,
// left with nothing to trim, must not undo the base.
TEST(DentureBasePeer, OverTheTopOfAnArchedPlateTheBaseIsClosed) {
  int near = 0, far = 0, between = 0;
  vltest::AdmeshReport admesh;
  BaseOverThePlate(near, far, between, admesh);
  ASSERT_TRUE(admesh.ran) << "admesh";
  EXPECT_EQ(admesh.disconnectedFacets, 0) << admesh.text;
  EXPECT_EQ(admesh.edgesFixed, 0) << admesh.text;
  EXPECT_EQ(admesh.facetsAdded, 0) << admesh.text;
  EXPECT_EQ(admesh.backwardsEdges, 0) << admesh.text;
  EXPECT_GT(admesh.volume, 0) << admesh.text;
}
