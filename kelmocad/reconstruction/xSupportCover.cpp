#include "xSupportCover.h"

#include "xMeshLabel.h"

#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>

#include <cmath>
#include <limits>
#include <vector>

namespace support_cover {

// The support's top: its points within this height (mm) of its highest one, in its own frame.
constexpr double kSupportTopBand = 0.5;

struct TopPoint {
  double point[3];
};

// The top points of the support and their centre (the middle of a cap over its screw opening),
// in world coordinates.
std::vector<TopPoint> SupportTopInWorld(const xMeshLabel& support) {
  std::vector<TopPoint> top;
  vtkPolyData* mesh = support.GetMesh();
  if (!mesh || mesh->GetNumberOfPoints() == 0) return top;
  double bounds[6];
  mesh->GetBounds(bounds);
  double centre[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    TopPoint s;
    mesh->GetPoint(i, s.point);
    if (s.point[2] < bounds[5] - kSupportTopBand) continue;
    vtkMath::Add(centre, s.point, centre);
    top.push_back(s);
  }
  vtkMath::MultiplyScalar(centre, 1.0 / static_cast<double>(top.size()));
  top.push_back({{centre[0], centre[1], centre[2]}});
  vtkTransform* toWorld = support.GetTransform();
  for (TopPoint& s : top) toWorld->TransformPoint(s.point, s.point);
  return top;
}

}  // namespace support_cover

bool CrownCoversSupportTop(const xMeshLabel& crown, const xMeshLabel& support, double clearance) {
  const std::vector<support_cover::TopPoint> top = support_cover::SupportTopInWorld(support);
  if (top.empty()) return true;
  vtkNew<vtkPolyData> world;
  crown.GetWorldMesh(world);
  if (world->GetNumberOfCells() == 0) return false;
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(world);
  tree->BuildLocator();

  double axis[3];
  const double z[3] = {0.0, 0.0, 1.0};
  support.GetTransform()->TransformVector(z, axis);
  if (vtkMath::Normalize(axis) == 0.0) return true;
  double crownBounds[6];
  world->GetBounds(crownBounds);
  const double reach = 2.0 * std::sqrt(vtkMath::Distance2BetweenPoints(crownBounds, crownBounds + 3)) + 1.0;

  vtkNew<vtkPoints> hits;
  vtkNew<vtkIdList> cells;
  for (const support_cover::TopPoint& s : top) {
    const double end[3] = {s.point[0] + reach * axis[0], s.point[1] + reach * axis[1], s.point[2] + reach * axis[2]};
    hits->Reset();
    cells->Reset();
    if (tree->IntersectWithLine(s.point, end, hits, cells) == 0 || hits->GetNumberOfPoints() == 0) return false;
    // A ray through a shared edge meets both triangles; on a smooth surface they face alike.
    vtkIdType nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (vtkIdType i = 0; i < hits->GetNumberOfPoints(); ++i) {
      const double d = vtkMath::Dot(axis, hits->GetPoint(i)) - vtkMath::Dot(axis, s.point);
      if (d < best) best = d, nearest = i;
    }
    double a[3], b[3], c[3], normal[3];
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    world->GetCellPoints(cells->GetId(nearest), count, ids);
    if (count < 3) continue;
    world->GetPoint(ids[0], a);
    world->GetPoint(ids[1], b);
    world->GetPoint(ids[2], c);
    vtkTriangle::ComputeNormal(a, b, c, normal);
    // The crown's underside over the point: the point lies below the crown, not in it.
    if (vtkMath::Dot(normal, axis) <= 0.0) continue;
    if (best < clearance) return false;
  }
  return true;
}
