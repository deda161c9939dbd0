// TBB (under vtkSMPTools) before Qt headers.
#include <vtkSMPTools.h>

#include "xToothSeedPainting.h"

#include "xMeshRotations.h"

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkDataArray.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

int RoundToVoxelIndex(double v) {
  if (!std::isfinite(v)) return std::numeric_limits<int>::min();
  // Adding half away from zero and then truncating in the cast rounds 2.5 to 3 and -2.5 to -3.
  v = v < 0 ? v - 0.5 : v + 0.5;
  // The limits are tested as doubles, because casting a double beyond the int range is undefined.
  if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(v);
}

namespace {

// An image without scalars counts as having no inside, so ValueAt gives -1 and SetValue does
// nothing instead of reaching through a null pointer.
bool Inside(vtkImageData* image, const int v[3]) {
  if (!image || !image->GetScalarPointer()) return false;
  const int* d = image->GetDimensions();
  return v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[0] < d[0] && v[1] < d[1] && v[2] < d[2];
}

// Unchecked address of a voxel, x running fastest; callers test Inside first, and the scalars must
// be shorts. With dimensions 10 x 20 x 5, voxel (3, 2, 1) is at (1 * 20 + 2) * 10 + 3 = 223. The
// cast comes first so that the products are formed in vtkIdType rather than int.
short* Cell(vtkImageData* image, const int v[3]) {
  const int* d = image->GetDimensions();
  return static_cast<short*>(image->GetScalarPointer()) + (vtkIdType(v[2]) * d[1] + v[1]) * d[0] + v[0];
}

// A zero vector has no direction and becomes +z, so callers get a unit vector without dividing by
// zero.
void Unit(const double in[3], double out[3]) {
  const double n = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
  for (int a = 0; a < 3; ++a) out[a] = n > 0 ? in[a] / n : (a == 2 ? 1.0 : 0.0);
}

// The rotation taking the unit normal onto +z, as rows of a 3x3 matrix.
void PlaneRotation(const double normal[3], double r[3][3]) {
  double n[3];
  Unit(normal, n);
  const double z[3] = {0, 0, 1};
  vtkNew<vtkTransform> rotation;
  RotationBetweenVectors(n, z, rotation);
  vtkMatrix4x4* m = rotation->GetMatrix();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = m->GetElement(i, j);
}

void Rotate(const double r[3][3], const double p[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2];
}

// Multiplies by the transpose, which for a rotation is the inverse, so this undoes Rotate with the
// same matrix.
void RotateBack(const double r[3][3], const double p[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = r[0][i] * p[0] + r[1][i] * p[1] + r[2][i] * p[2];
}

// Runs f on the voxels in parallel and returns when all are done. f gets a reference to one value
// and must not touch shared state. An image of another scalar type is left alone, since the
// pointer cast would misread it.
template <class F>
void ForEachValue(vtkImageData* image, F&& f) {
  if (!image || !image->GetScalarPointer() || image->GetScalarType() != VTK_SHORT) return;
  short* values = static_cast<short*>(image->GetScalarPointer());
  vtkSMPTools::For(0, image->GetNumberOfPoints(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) f(values[i]);
  });
  // Writing through the raw pointer does not raise modification times, so the array and the image
  // are both marked for the mappers to notice.
  image->GetPointData()->GetScalars()->Modified();
  image->Modified();
}

// The even-odd crossing test in single precision.
bool InsidePolygon(const std::vector<std::array<double, 3>>& polygon, float x, float y) {
  bool inside = false;
  const size_t n = polygon.size();
  // j trails i and starts at the last point, so the edge that closes the polygon is tested as
  // well.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = float(polygon[i][0]), yi = float(polygon[i][1]);
    const float xj = float(polygon[j][0]), yj = float(polygon[j][1]);
    // The first condition is false for a horizontal edge, which keeps yj - yi from being zero in
    // the division.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

// The -1 for a voxel outside differs from 0, so the callers' test for an empty voxel also refuses
// positions outside the image.
short xSeedCanvas::ValueAt(const int voxel[3]) const { return Inside(image, voxel) ? *Cell(image, voxel) : -1; }

void xSeedCanvas::SetValue(const int voxel[3], short value) const {
  if (Inside(image, voxel)) *Cell(image, voxel) = value;
}

void xSeedCanvas::ProjectOntoPlane(double point[3]) const {
  double n[3];
  Unit(planeNormal, n);
  // Signed distance from the plane along the unit normal. For a plane at z = 5 with normal +z, a
  // point at z = 7 has d = 2 and moves back to z = 5.
  const double d = (point[0] - planeOrigin[0]) * n[0] + (point[1] - planeOrigin[1]) * n[1] +
                   (point[2] - planeOrigin[2]) * n[2];
  for (int a = 0; a < 3; ++a) point[a] -= d * n[a];
}

bool PaintSeedLine(const xSeedCanvas& canvas, const int cursorVoxel[3], const ToothSeed& cursorSeed, bool moved,
                   ToothSeedList& seeds, short value) {
  if (!moved) {
    if (canvas.ValueAt(cursorVoxel) != 0) return false;
    canvas.SetValue(cursorVoxel, value);
    seeds.push_back(cursorSeed);
    canvas.image->Modified();
    return true;
  }
  if (seeds.empty()) return false;
  int start[3];
  // The line starts at the last seed in the list, not at the previous mouse position, so skipped
  // mouse events leave no gap.
  if (!canvas.seedVoxel(seeds.back(), start)) return false;
  const int d[3] = {cursorVoxel[0] - start[0], cursorVoxel[1] - start[1], cursorVoxel[2] - start[2]};
  // The longest axis sets the number of steps, so neighbouring samples differ by at most one voxel
  // per axis. From (10, 10, 4) to (16, 7, 4) there are 6 steps, and the first two round to (11,
  // 10, 4) and (12, 9, 4). When n is 0 the loop is skipped and nothing is divided by it.
  const int n = std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
  for (int i = 1; i <= n; ++i) {
    int v[3];
    for (int a = 0; a < 3; ++a) v[a] = RoundToVoxelIndex(start[a] + double(i) * d[a] / n);
    double p[3];
    if (!canvas.voxelToPoint(v, p)) continue;
    canvas.ProjectOntoPlane(p);
    // Projecting onto the slice plane can shift the point into another voxel, so the voxel is
    // looked up again before testing whether it is free.
    if (!canvas.pointToVoxel(p, v) || canvas.ValueAt(v) != 0) continue;
    ToothSeed seed;
    // A refused seed is skipped before either the list or the image changes, which keeps the two
    // in step.
    if (!canvas.makeSeed(p, seed)) continue;
    seeds.push_back(seed);
    canvas.SetValue(v, value);
  }
  canvas.image->Modified();
  return true;
}

void StampLassoDisk(const xSeedCanvas& canvas, const double centre[3], double diameter, double spacing) {
  if (!(spacing > 0) || !(diameter > 0)) return;
  double r[3][3];
  PlaneRotation(canvas.planeNormal, r);
  // Half the grid width in steps. Diameter 2 and spacing 0.5 give c = 2, a 5 x 5 grid, of which
  // the 13 offsets within radius 1 are kept.
  const int c = RoundToVoxelIndex(diameter / 2 / spacing);
  const double limit = diameter * diameter / 4;
  for (int i = -c; i <= c; ++i)
    for (int j = -c; j <= c; ++j) {
      const double offset[3] = {i * spacing, j * spacing, 0};
      double q[3];
      RotateBack(r, offset, q);
      if (q[0] * q[0] + q[1] * q[1] + q[2] * q[2] > limit) continue;
      for (int a = 0; a < 3; ++a) q[a] += centre[a];
      canvas.ProjectOntoPlane(q);
      int v[3];
      // Only empty voxels take the 3. Seeds already there keep their value, so ClearLassoLabels
      // can later turn 3 into 0 without wiping them.
      if (canvas.pointToVoxel(q, v) && canvas.ValueAt(v) == 0) canvas.SetValue(v, 3);
    }
  canvas.image->Modified();
}

void RasterizeClosedStroke(vtkImageData* raster, const std::vector<std::array<double, 3>>& polygon, double spacing,
                           double radius, int halfWindow, short value) {
  if (!raster || !raster->GetScalarPointer() || polygon.empty() || !(spacing > 0)) return;
  const int* dims = raster->GetDimensions();
  short* values = static_cast<short*>(raster->GetScalarPointer());
  const double r2 = radius * radius;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const auto& to = polygon[i];
    // The first point is joined to the last, which closes the outline. A polygon of one point
    // joins itself, takes no steps and draws nothing.
    const auto& from = polygon[i == 0 ? polygon.size() - 1 : i - 1];
    const int x0 = RoundToVoxelIndex(from[0] / spacing), y0 = RoundToVoxelIndex(from[1] / spacing);
    const int x1 = RoundToVoxelIndex(to[0] / spacing), y1 = RoundToVoxelIndex(to[1] / spacing);
    const int dx = x1 - x0, dy = y1 - y0;
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int j = 1; j <= n; ++j) {
      const int cx = RoundToVoxelIndex(x0 + double(j) * dx / n), cy = RoundToVoxelIndex(y0 + double(j) * dy / n);
      for (int k = -halfWindow; k <= halfWindow; ++k)
        for (int l = -halfWindow; l <= halfWindow; ++l) {
          if ((k * spacing) * (k * spacing) + (l * spacing) * (l * spacing) > r2) continue;
          const int x = cx + k, y = cy + l;
          // The margin keeps the pen inside; a stray point is clipped, never written outside.
          if (x < 0 || y < 0 || x >= dims[0] || y >= dims[1]) continue;
          values[vtkIdType(y) * dims[0] + x] = value;
        }
    }
  }
}

// Flattens the stroke into its plane, draws it into a temporary raster with a wide pen and clears
// the middle with a narrower one. The band left on either side of the line is mapped back pixel by
// pixel to CT voxels, which become seeds.
void ConvertLasso(const xLassoInput& lasso, vtkImageData* sliceSeeds, ToothSeedList& foreSeeds,
                  ToothSeedList& backSeeds) {
  if (lasso.stroke.size() < 2 || !(lasso.smallest > 0) || !sliceSeeds || !sliceSeeds->GetScalarPointer()) return;
  const double s = lasso.smallest;
  double r[3][3];
  PlaneRotation(lasso.planeNormal, r);
  double n[3];
  Unit(lasso.planeNormal, n);
  // The centroid, projected onto the plane through the stroke's first point.
  double c[3] = {0, 0, 0};
  for (const auto& p : lasso.stroke)
    for (int a = 0; a < 3; ++a) c[a] += p[a] / double(lasso.stroke.size());
  const auto& first = lasso.stroke.front();
  const double off = (c[0] - first[0]) * n[0] + (c[1] - first[1]) * n[1] + (c[2] - first[2]) * n[2];
  for (int a = 0; a < 3; ++a) c[a] -= off * n[a];
  std::vector<std::array<double, 3>> polygon;
  double xmin = std::numeric_limits<double>::max(), ymin = xmin;
  double xmax = -xmin, ymax = -xmin;
  for (const auto& p : lasso.stroke) {
    const double rel[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    std::array<double, 3> q{};
    Rotate(r, rel, q.data());
    xmin = std::min(xmin, q[0]), xmax = std::max(xmax, q[0]);
    ymin = std::min(ymin, q[1]), ymax = std::max(ymax, q[1]);
    polygon.push_back(q);
  }
  // The border is wider than the outer pen radius (half the diameter plus two of the smallest
  // spacings), so the pen does not run off the raster.
  const double C = lasso.diameter / 2 + 5 * lasso.largest;
  for (auto& q : polygon) q = {q[0] - (xmin - C), q[1] - (ymin - C), 0.0};
  // Kept as doubles so that the size test can reject NaN or huge extents before anything is cast
  // to int.
  const double nxd = std::ceil((xmax - xmin + 2 * C) / s), nyd = std::ceil((ymax - ymin + 2 * C) / s);
  // A lasso too large to raster (a stray point far away) makes nothing rather than a huge image.
  if (!(nxd >= 1 && nyd >= 1) || nxd * nyd > 64e6) return;
  vtkNew<vtkImageData> raster;
  raster->SetDimensions(int(nxd), int(nyd), 1);
  raster->SetSpacing(s, s, 5);
  raster->AllocateScalars(VTK_SHORT, 1);
  short* values = static_cast<short*>(raster->GetScalarPointer());
  std::fill(values, values + raster->GetNumberOfPoints(), short(0));
  const double r1 = lasso.diameter / 2 + 2 * s, r2 = lasso.diameter / 2;
  // The order matters: the wide pen fills with 255, then the narrow one clears the core. With
  // diameter 2 and spacing 0.5 the radii are 2 and 1, leaving a band from 1 to 2 units away from
  // the line.
  RasterizeClosedStroke(raster, polygon, s, r1, int(std::ceil(r1 / s)), 255);
  RasterizeClosedStroke(raster, polygon, s, r2, int(std::ceil(r2 / s)), 0);
  xSeedCanvas slice;
  slice.image = sliceSeeds;
  for (int py = 0; py < int(nyd); ++py)
    for (int px = 0; px < int(nxd); ++px) {
      if (values[vtkIdType(py) * int(nxd) + px] == 0) continue;
      const bool inside = InsidePolygon(polygon, float(px * s), float(py * s));
      // Reverses the shift into raster coordinates; the rotation back and the centroid added below
      // then give the canvas point.
      const double q[3] = {px * s + xmin - C, py * s + ymin - C, 0};
      double w[3];
      RotateBack(r, q, w);
      for (int a = 0; a < 3; ++a) w[a] += c[a];
      double world[3] = {w[0], w[1], w[2]};
      if (lasso.toWorld && !lasso.toWorld(w, world)) continue;
      int v[3];
      // Several raster pixels can fall in one CT voxel. The first takes it and SetValue marks it,
      // so the later ones are refused here.
      if (!lasso.toCTVoxel(world, v) || slice.ValueAt(v) != 0) continue;
      ToothSeed seed;
      std::copy(world, world + 3, seed.point);
      std::copy(v, v + 3, seed.index);
      (inside ? foreSeeds : backSeeds).push_back(seed);
      slice.SetValue(v, inside ? 2 : 1);
    }
  sliceSeeds->Modified();
}

int EraseSeedsAt(ToothSeedList& seeds, const int voxel[3], const double planeOrigin[3], const double planeNormal[3],
                 double tolerance) {
  double n[3];
  Unit(planeNormal, n);
  const auto under = [&](const ToothSeed& seed) {
    const double d = (seed.point[0] - planeOrigin[0]) * n[0] + (seed.point[1] - planeOrigin[1]) * n[1] +
                     (seed.point[2] - planeOrigin[2]) * n[2];
    // The distance is taken without sign, so the direction of the normal does not matter. Both
    // tests must hold: a seed in the right voxel but further off the plane stays.
    return std::abs(d) <= tolerance && seed.index[0] == voxel[0] && seed.index[1] == voxel[1] &&
           seed.index[2] == voxel[2];
  };
  const size_t before = seeds.size();
  seeds.erase(std::remove_if(seeds.begin(), seeds.end(), under), seeds.end());
  return int(before - seeds.size());
}

int EraseSeedsMappedTo(ToothSeedList& seeds, const int voxel[3],
                       const std::function<bool(const ToothSeed&, int[3])>& seedVoxel) {
  const size_t before = seeds.size();
  seeds.erase(std::remove_if(seeds.begin(), seeds.end(),
                             [&](const ToothSeed& seed) {
                               int v[3];
                               // v is read only after seedVoxel succeeded; a seed that does not
                               // map into the canvas is kept.
                               return seedVoxel(seed, v) && v[0] == voxel[0] && v[1] == voxel[1] && v[2] == voxel[2];
                             }),
              seeds.end());
  return int(before - seeds.size());
}

void ReplaceSeedLabel(vtkImageData* seedImage, short from, short to) {
  ForEachValue(seedImage, [from, to](short& v) {
    if (v == from) v = to;
  });
}

void CommitStrokeLabels(vtkImageData* seedImage) {
  ForEachValue(seedImage, [](short& v) {
    // One pass handles both codes, and values other than 5 and 4 stay as they are.
    if (v == 5) v = 2;
    else if (v == 4) v = 1;
  });
}

void ClearLassoLabels(vtkImageData* seedImage) { ReplaceSeedLabel(seedImage, 3, 0); }
