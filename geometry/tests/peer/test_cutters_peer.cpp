// The program's cutters on a real scanned mesh (libcgal-demo's femur), judged by VTK's own
// vtkCutter: the same set of section segments, end point for end point.

#include "ArchivedOffMesh.h"
#include "vtkCutter2.h"

#include <gtest/gtest.h>

#include <vtkCutter.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Segment = std::array<double, 6>;

// Every line of a cut as its two end points, the lexicographically smaller first; sorted.
std::vector<Segment> Segments(vtkPolyData* cut) {
  std::vector<Segment> out;
  for (vtkIdType c = 0; c < cut->GetNumberOfCells(); ++c) {
    vtkCell* cell = cut->GetCell(c);
    if (cell->GetNumberOfPoints() != 2) continue;
    std::array<double, 3> a, b;
    cut->GetPoint(cell->GetPointId(0), a.data());
    cut->GetPoint(cell->GetPointId(1), b.data());
    if (b < a) std::swap(a, b);
    out.push_back({a[0], a[1], a[2], b[0], b[1], b[2]});
  }
  std::sort(out.begin(), out.end());
  return out;
}

void ExpectSameSegments(const std::vector<Segment>& ours, const std::vector<Segment>& theirs) {
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    for (int k = 0; k < 6; ++k) ASSERT_NEAR(ours[i][k], theirs[i][k], 1e-5) << i;
  }
}

// Planes through the femur's middle and near its ends, tilted.
std::vector<vtkSmartPointer<vtkPlane>> FemurPlanes(vtkPolyData* mesh) {
  double b[6];
  mesh->GetBounds(b);
  std::vector<vtkSmartPointer<vtkPlane>> planes;
  const double normals[3][3] = {{0, 0, 1}, {0.3, -0.2, 1}, {1, 0.5, 0.1}};
  for (int i = 0; i < 3; ++i) {
    auto plane = vtkSmartPointer<vtkPlane>::New();
    const double t = 0.3 + 0.15 * i;
    plane->SetOrigin(b[0] + t * (b[1] - b[0]), b[2] + t * (b[3] - b[2]), b[4] + t * (b[5] - b[4]));
    plane->SetNormal(normals[i][0], normals[i][1], normals[i][2]);
    planes.push_back(plane);
  }
  return planes;
}

}  // namespace

TEST(CuttersPeer, FemurSectionsEqualVtksCutter) {
  QTemporaryDir dir;
  auto femur = vltest::ReadArchivedOff(dir, "femur.off");
  ASSERT_TRUE(femur) << "libcgal-demo's data archive is needed";
  for (const auto& plane : FemurPlanes(femur)) {
    vtkNew<vtkCutter2> ours;
    ours->SetInputData(femur);
    ours->SetCutFunction(plane);
    ours->Update();
    vtkNew<vtkCutter> theirs;
    theirs->SetInputData(femur);
    theirs->SetCutFunction(plane);
    theirs->Update();
    const auto segments = Segments(ours->GetOutput());
    EXPECT_GT(segments.size(), 10u);
    ExpectSameSegments(segments, Segments(theirs->GetOutput()));
  }
}
