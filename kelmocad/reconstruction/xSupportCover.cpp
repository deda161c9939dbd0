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

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace support_cover {

// The support's top: its points within this height (mm) of its highest one, in its own frame.
constexpr double kSupportTopBand = 0.5;
// A crossing this close (mm) under a top point counts as at the point (the ray starts there), and
// a face this close under the clearance as at it (the least lift puts one exactly there); the
// meshes' points are single precision.
constexpr double kAtPoint = 1e-5;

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

// Where the crown's surface crosses the support's axis line through a top point: the distance
// along the axis from the point (negative below it), and whether the face there looks along the
// axis (the crown's outside, above its inside).
struct Crossing {
  double along;
  bool outward;
};

// Every top point's crossings, lowest first.
struct AxisLines {
  bool hasTop = false;
  bool crownHasFaces = false;
  double axis[3] = {0, 0, 0};
  std::vector<std::vector<Crossing>> lines;
};

AxisLines CrossingsOverSupportTop(const xMeshLabel& crown, const xMeshLabel& support) {
  AxisLines result;
  const std::vector<TopPoint> top = SupportTopInWorld(support);
  SupportAxisInWorld(support, result.axis);
  vtkNew<vtkPolyData> world;
  crown.GetWorldMesh(world);
  result.hasTop = !top.empty();
  result.crownHasFaces = world->GetNumberOfCells() > 0;
  if (top.empty() || !result.crownHasFaces || vtkMath::Norm(result.axis) == 0.0) return result;
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(world);
  tree->BuildLocator();
  double crownBounds[6];
  world->GetBounds(crownBounds);

  const double* axis = result.axis;
  vtkNew<vtkPoints> hits;
  vtkNew<vtkIdList> cells;
  for (const TopPoint& s : top) {
    // Far enough both ways to meet every face of the crown on the line.
    double reach = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
      const double c[3] = {crownBounds[corner & 1], crownBounds[2 + ((corner >> 1) & 1)], crownBounds[4 + (corner >> 2)]};
      reach = std::max(reach, std::sqrt(vtkMath::Distance2BetweenPoints(c, s.point)));
    }
    reach += 1.0;
    const double from[3] = {s.point[0] - reach * axis[0], s.point[1] - reach * axis[1], s.point[2] - reach * axis[2]};
    const double to[3] = {s.point[0] + reach * axis[0], s.point[1] + reach * axis[1], s.point[2] + reach * axis[2]};
    hits->Reset();
    cells->Reset();
    std::vector<Crossing> line;
    if (tree->IntersectWithLine(from, to, hits, cells) != 0)
      for (vtkIdType i = 0; i < hits->GetNumberOfPoints(); ++i) {
        vtkIdType count = 0;
        const vtkIdType* ids = nullptr;
        world->GetCellPoints(cells->GetId(i), count, ids);
        if (count < 3) continue;
        double a[3], b[3], c[3], normal[3];
        world->GetPoint(ids[0], a);
        world->GetPoint(ids[1], b);
        world->GetPoint(ids[2], c);
        vtkTriangle::ComputeNormal(a, b, c, normal);
        line.push_back({vtkMath::Dot(axis, hits->GetPoint(i)) - vtkMath::Dot(axis, s.point), vtkMath::Dot(normal, axis) > 0.0});
      }
    // A ray through a shared edge meets both triangles; on a smooth surface they face alike.
    std::sort(line.begin(), line.end(), [](const Crossing& x, const Crossing& y) { return x.along < y.along; });
    result.lines.push_back(std::move(line));
  }
  return result;
}

// Whether the point of `line` is covered by `clearance` with the crown lifted by `lift`.
bool Covered(const std::vector<Crossing>& line, double lift, double clearance) {
  for (const Crossing& c : line) {
    if (c.along + lift < -kAtPoint) continue;
    // The crown's underside over the point: the point lies below the crown, not in it.
    if (!c.outward) return true;
    return c.along + lift + kAtPoint >= clearance;
  }
  return false;  // no crown surface above: the point comes through, or the crown is beside it
}

bool AllCovered(const AxisLines& lines, double lift, double clearance) {
  return std::all_of(lines.lines.begin(), lines.lines.end(),
                     [&](const std::vector<Crossing>& line) { return Covered(line, lift, clearance); });
}

}  // namespace support_cover

void SupportAxisInWorld(const xMeshLabel& support, double axis[3]) {
  const double z[3] = {0.0, 0.0, 1.0};
  support.GetTransform()->TransformVector(z, axis);
  if (vtkMath::Normalize(axis) == 0.0) axis[0] = axis[1] = axis[2] = 0.0;
}

bool CrownCoversSupportTop(const xMeshLabel& crown, const xMeshLabel& support, double clearance) {
  const support_cover::AxisLines lines = support_cover::CrossingsOverSupportTop(crown, support);
  if (!lines.hasTop) return true;
  if (!lines.crownHasFaces) return false;
  return support_cover::AllCovered(lines, 0.0, clearance);
}

std::optional<double> SupportCoverLift(const xMeshLabel& crown, const xMeshLabel& support, double clearance) {
  const support_cover::AxisLines lines = support_cover::CrossingsOverSupportTop(crown, support);
  if (!lines.hasTop) return 0.0;
  if (!lines.crownHasFaces) return std::nullopt;
  if (support_cover::AllCovered(lines, 0.0, clearance)) return 0.0;
  // Lifting the crown until its underside passes over a point would also pass the test (a crown
  // floating over the support), but that covers nothing: only the lifts that bring an outer face
  // to `clearance` over a point are tried, the least first.
  std::vector<double> lifts;
  for (const auto& line : lines.lines)
    for (const support_cover::Crossing& c : line)
      if (c.outward && clearance - c.along > 0.0) lifts.push_back(clearance - c.along);
  std::sort(lifts.begin(), lifts.end());
  for (double lift : lifts)
    if (support_cover::AllCovered(lines, lift, clearance)) return lift;
  return std::nullopt;
}
