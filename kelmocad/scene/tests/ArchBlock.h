#pragma once
// A blocked-out lower arch: a closed horseshoe block 10 high (top at z = 10), its middle line a
// half circle of radius 20 round the origin (y >= 0) running on into two straight arms down to
// y = -12, 10 wide, its edges rounded by 1.5; the surface the iso-contour of that shape's
// distance on a 0.4 grid, as the block-out makes it.  And an outline as a user clicks it on the
// top inside the rim, round the band 3 either side of the middle line.

#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace archblock {

inline constexpr double kArc = 20.0;      // the middle line's radius
inline constexpr double kArm = -12.0;     // where the arms end
inline constexpr double kHalfWidth = 5.0;
inline constexpr double kTop = 10.0;

// The distance in the plane from (x, y) to the middle line.
inline double FromMiddleLine(double x, double y) {
  if (y >= 0) return std::abs(std::hypot(x, y) - kArc);
  const double along = std::max(y, kArm);
  return std::min(std::hypot(x - kArc, y - along), std::hypot(x + kArc, y - along));
}

// The top's height at (x, y): flat at kTop, or with cusps 3 high every 8 along the middle line.
inline double TopAt(double x, double y, bool cusps) {
  if (!cusps) return kTop;
  const double along = y >= 0 ? kArc * std::atan2(y, std::abs(x)) : y;
  return kTop + 3.0 * std::cos(2 * M_PI * along / 8.0);
}

// turned: the block turned half round about z, its arms running to +y.
inline vtkSmartPointer<vtkPolyData> Block(bool cusps = false, bool turned = false) {
  constexpr double step = 0.4, round = 1.5;
  auto image = vtkSmartPointer<vtkImageData>::New();
  const int nx = 151, ny = 131, nz = 50;
  image->SetDimensions(nx, ny, nz);
  image->SetOrigin(-30, -22, -3);
  image->SetSpacing(step, step, step);
  image->AllocateScalars(VTK_FLOAT, 1);
  auto* values = static_cast<float*>(image->GetScalarPointer());
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const double x = -30 + i * step, y = -22 + j * step, z = -3 + k * step;
        if (turned) {
          const double u = -x, v = -(y - 3);  // about the middle of the grid's y range
          const double top = TopAt(u, v, cusps);
          const double qx = FromMiddleLine(u, v) - kHalfWidth + round, qz = std::abs(z - top / 2) - top / 2 + round;
          const double outside = std::hypot(std::max(qx, 0.0), std::max(qz, 0.0));
          values[(k * ny + j) * nx + i] = float(outside + std::min(std::max(qx, qz), 0.0) - round);
          continue;
        }
        // A rounded box across the middle line: its half width, and half its height.
        const double top = TopAt(x, y, cusps);
        const double qx = FromMiddleLine(x, y) - kHalfWidth + round, qz = std::abs(z - top / 2) - top / 2 + round;
        const double outside = std::hypot(std::max(qx, 0.0), std::max(qz, 0.0));
        values[(k * ny + j) * nx + i] = float(outside + std::min(std::max(qx, qz), 0.0) - round);
      }
  auto contour = vtkSmartPointer<vtkFlyingEdges3D>::New();
  contour->SetInputData(image);
  contour->SetValue(0, 0.0);
  contour->ComputeNormalsOff();
  contour->ComputeGradientsOff();
  contour->ComputeScalarsOff();
  auto triangles = vtkSmartPointer<vtkTriangleFilter>::New();
  triangles->SetInputConnection(contour->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// The outline's corners on the top, counter-clockwise seen from above: the outer side of the band
// (3 out from the middle line) from the right arm's end round to the left's, then the inner side
// back; the arms' ends (at y = end) closed by half circles.
inline std::vector<std::array<double, 3>> OutlinePoints(double end = kArm + 1.0) {
  const double out = kArc + kHalfWidth - 2.0, in = kArc - kHalfWidth + 2.0;
  std::vector<std::array<double, 3>> points;
  for (double y = end; y < 0; y += 4) points.push_back({out, y, kTop});
  for (int k = 0; k <= 12; ++k) {
    const double a = M_PI * k / 12;
    points.push_back({out * std::cos(a), out * std::sin(a), kTop});
  }
  for (double y = -4; y > end; y -= 4) points.push_back({-out, y, kTop});
  const double middle = (out + in) / 2, radius = (out - in) / 2;
  for (int k = 0; k <= 4; ++k) {
    const double a = M_PI * k / 4;
    points.push_back({-middle - radius * std::cos(a), end - radius * std::sin(a), kTop});
  }
  for (double y = end + 4; y < 0; y += 4) points.push_back({-in, y, kTop});
  for (int k = 12; k >= 0; --k) {
    const double a = M_PI * k / 12;
    points.push_back({in * std::cos(a), in * std::sin(a), kTop});
  }
  for (double y = -4; y > end; y -= 4) points.push_back({in, y, kTop});
  for (int k = 0; k < 4; ++k) {
    const double a = M_PI * k / 4;
    points.push_back({middle - radius * std::cos(a), end - radius * std::sin(a), kTop});
  }
  return points;
}

// An outline clicked as a user clicks one round the teeth: nine points down the outer side and
// round the front, seven back up the inner side close to the lingual rim, the arms' ends closed by
// the straight step from the last point to the first.
inline std::vector<std::array<double, 3>> ClickedOutlinePoints() {
  static constexpr double clicks[16][2] = {{752, 343},  {752, 527},  {818, 686},  {923, 791},  {1081, 844}, {1240, 791},
                                           {1345, 686}, {1411, 527}, {1418, 343}, {1306, 343}, {1253, 554}, {1160, 686},
                                           {1081, 712}, {1002, 686}, {910, 554},  {857, 343}};
  std::vector<std::array<double, 3>> points;
  for (const auto& c : clicks) points.push_back({(c[0] - 1085) * 0.069, kArm + 1.0 + (c[1] - 343) * 0.069, kTop});
  return points;
}

// The outline as the tray tool hands it on: the ids of the mesh points nearest its corners, the
// first repeated at the end; reversed, the other way round.
inline std::vector<vtkIdType> OutlineIds(vtkPolyData* mesh, bool reversed = false, bool clicked = false,
                                         double end = kArm + 1.0, bool cusps = false, bool turned = false) {
  auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  std::vector<vtkIdType> ids;
  for (auto p : clicked ? ClickedOutlinePoints() : OutlinePoints(end)) {
    p[2] = TopAt(p[0], p[1], cusps);
    if (turned) {
      p[0] = -p[0];
      p[1] = 3 - p[1];
    }
    ids.push_back(locator->FindClosestPoint(p.data()));
  }
  if (reversed) std::reverse(ids.begin() + 1, ids.end());
  ids.push_back(ids.front());
  return ids;
}

// Whether (x, y) lies within the outline's band seen from above (with a margin).
inline bool WithinOutline(double x, double y, double margin, double end = kArm + 1.0) {
  return FromMiddleLine(x, y) <= kHalfWidth - 2.0 + margin && y >= end - (kHalfWidth - 2.0) - margin;
}

}  // namespace archblock
