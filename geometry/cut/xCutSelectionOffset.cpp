// xCutSelection::CutOffset: the band swept by the offset profile along the cut loop.

#include "xCutSelection.h"

#include "xMeshAppend.h"
#include "xMeshNormals.h"

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkStaticPointLocator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Vec = std::array<double, 3>;
constexpr double kPi = 3.14159265358979323846;

Vec operator+(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec operator-(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec operator*(double s, const Vec& a) { return {s * a[0], s * a[1], s * a[2]}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
Vec Normalised(const Vec& a) {
  // A zero vector comes back unchanged instead of dividing by zero, so callers can detect a failed
  // direction by testing for a zero norm, as CutOffset does with the fixed direction and the
  // turning axis.
  const double length = Norm(a);
  return length > 0.0 ? (1.0 / length) * a : a;
}
// v turned by angle (radians) about the unit axis, right-handed.
Vec Turned(const Vec& v, const Vec& axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Rodrigues' formula, valid only for a unit axis. For example (1, 0, 0) turned by 90 degrees
  // about (0, 0, 1) has c = 0 and s = 1, which leaves the cross product (0, 1, 0).
  return c * v + s * Cross(axis, v) + ((1.0 - c) * Dot(axis, v)) * axis;
}
// (x, y) turned by angle about (0, 0, -1): clockwise seen from +z.
void TurnedAboutMinusZ(double x, double y, double angle, double& ox, double& oy) {
  // For example (1, 0) at 90 degrees becomes (0, -1). A negative angle turns counter-clockwise.
  ox = x * std::cos(angle) + y * std::sin(angle);
  oy = -x * std::sin(angle) + y * std::cos(angle);
}

// A frame: the images of the x and y axes and of the origin (z = x cross y).
struct Frame {
  Vec X, Y, Origin;
  Vec Apply(double x, double y, double z) const {
    return Origin + x * X + y * Y + z * Cross(X, Y);
  }
};

// Normalised window sums over entries i - w/2 .. i + w/2 with wrap-around over n entries.
void SmoothDirections(std::vector<Vec>& values, int n, int window, int passes) {
  // The half width is an integer division, so windows 4 and 5 both sum offsets -2 to 2. A window
  // of 0, 1 or less leaves just the entry itself, normalised.
  const int half = std::max(0, window) / 2;
  for (int pass = 0; pass < passes; ++pass) {
    // Each pass reads from this copy and writes to values. That keeps the result independent of
    // visiting order and lets the parallel loop write entries without disturbing its neighbours'
    // sums. Entries from n on, such as a closing duplicate, are neither read nor written.
    const std::vector<Vec> copy(values.begin(), values.begin() + n);
    vtkSMPTools::For(0, n, [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i) {
        Vec sum{0, 0, 0};
        for (int o = -half; o <= half; ++o) {
          // The remainder of a negative number is negative in C++, hence the second wrap: i = 0, o
          // = -3, n = 10 gives -3, then 7.
          sum = sum + copy[static_cast<size_t>(((i + o) % n + n) % n)];
        }
        values[static_cast<size_t>(i)] = Normalised(sum);
      }
    });
  }
}

vtkDataArray* PointNormals(vtkPolyData* mesh, vtkSmartPointer<vtkPolyData>& holder) {
  vtkDataArray* normals = mesh->GetPointData()->GetNormals();
  if (normals && normals->GetNumberOfComponents() == 3 &&
      normals->GetNumberOfTuples() == mesh->GetNumberOfPoints()) {
    return normals;
  }
  // The computed normals belong to the shallow copy, so mesh gets no new array of its own. The
  // returned pointer is not owned by the caller: holder must outlive its use.
  holder = vtkSmartPointer<vtkPolyData>::New();
  holder->ShallowCopy(mesh);
  ComputeMeshNormals(holder);
  return holder->GetPointData()->GetNormals();
}

}  // namespace

// Builds one profile frame per loop point, smooths the frames around the loop, then places an arc
// and a fillet in each and joins neighbouring rings. With fixedDirection the same direction serves
// as normal everywhere and labelMesh is not read; without it the normals come from labelMesh and
// may be turned to avoid Primary.
bool xCutSelection::CutOffset(vtkPolyData* labelMesh, vtkPolyData* output,
                              const xCutOffsetProfile& profile, const float* fixedDirection,
                              const xCutOffsetSettings& settings) {
  const double W = profile.Width, Rc = profile.ArcRadius, Q = profile.ArcExtent;
  const double Rf = profile.FilletRadius, Af = profile.FilletAngle;
  const int S = settings.ArcSamples, S2 = settings.FilletSamples;
  // The two chord tests keep the asin arguments below within -1 to 1, and at least two samples
  // keep S - 1 and S2 - 1 from being zero divisors. The comparisons are written negated so that
  // NaN is refused as well.
  if (!output || !Loop || S < 2 || S2 < 2 || !(Rc > 0.0) || !(std::fabs(W / 2) <= Rc) ||
      !(std::fabs((Q + W) / 2) <= Rc) || !std::isfinite(Rf) || !std::isfinite(Af)) {
    return false;
  }
  // 1. The loop's distinct points, reversed with the first kept first.  The caller's loop is
  // only read, so it keeps its order and closure.
  std::vector<Vec> loop;
  for (vtkIdType i = 0; i < Loop->GetNumberOfPoints(); ++i) {
    double p[3];
    Loop->GetPoint(i, p);
    loop.push_back({p[0], p[1], p[2]});
  }
  // Only an exactly equal last point counts as the closing one. The modulo indexing below closes
  // the loop itself, and a repeated point would enter the window sums twice.
  if (loop.size() >= 2 && loop.front() == loop.back()) loop.pop_back();
  const int n = static_cast<int>(loop.size());
  if (n < 3) return false;
  // A, B, C, D becomes A, D, C, B. The order sets the sign of the tangents, hence of the side
  // vectors and the side to which the profile bulges.
  std::reverse(loop.begin() + 1, loop.end());

  const bool fixed = fixedDirection != nullptr;
  Vec direction{0, 0, 0};
  if (fixed) {
    direction = Normalised({fixedDirection[0], fixedDirection[1], fixedDirection[2]});
    if (Norm(direction) == 0.0) return false;
  }
  std::vector<Vec> loopNormals(static_cast<size_t>(n));
  vtkNew<vtkCellLocator> primaryLocator;
  const bool testCollisions = !fixed && settings.CollisionProbes > 0 && Primary &&
                              Primary->GetNumberOfCells() > 0;
  if (!fixed) {
    if (!labelMesh || labelMesh->GetNumberOfPoints() == 0) return false;
    // Must stay in scope until the normals have been read in the loop below, because it may own
    // their array.
    vtkSmartPointer<vtkPolyData> withNormals;
    vtkDataArray* normals = PointNormals(labelMesh, withNormals);
    if (!normals) return false;
    vtkNew<vtkStaticPointLocator> nearest;
    nearest->SetDataSet(labelMesh);
    nearest->BuildLocator();
    for (int i = 0; i < n; ++i) {
      double t[3];
      // Takes the normal of the nearest mesh vertex without interpolation; the averaging over
      // neighbours in step 2 evens out the jumps between vertices.
      normals->GetTuple(nearest->FindClosestPoint(loop[static_cast<size_t>(i)].data()), t);
      loopNormals[static_cast<size_t>(i)] = {t[0], t[1], t[2]};
    }
    if (testCollisions) {
      primaryLocator->SetDataSet(Primary);
      primaryLocator->BuildLocator();
    }
  }

  // Height of the arc over a chord of length W. With W = 6 and Rc = 5 the half chord is 3, the
  // cosine 0.8 and h = 1. Shifting the base by h along the side vector makes the unsmoothed arc
  // pass through the loop point itself.
  const double h = Rc - Rc * std::cos(std::asin((W / 2) / Rc));
  // Angle of the arc over the chord Q + W. Continuing with Q = 2, the half chord is 4, phi is
  // about 106.26 degrees and theta0 about 36.87 degrees.
  const double phi = 2.0 * std::asin(((Q + W) / 2) / Rc);
  const double theta0 = kPi / 2 - phi / 2;
  // First arc point, in coordinates where the arc's top is (0, 0) and its centre (0, -Rc). The
  // example gives (4, -2); the last arc point mirrors it at (-4, -2).
  const double a0x = Rc * std::cos(theta0), a0y = Rc * std::sin(theta0) - Rc;
  // The fillet's centre lies on the radius through the first arc point, at distance Rf from that
  // point, so arc and fillet share a tangent where they meet.
  const double c2x = (Rc - Rf) * std::cos(theta0), c2y = (Rc - Rf) * std::sin(theta0) - Rc;
  const auto frameAt = [&](const Vec& p, const Vec& normal, const Vec& side) {
    return Frame{normal, side, p + (W / 2) * normal};
  };

  // 2. Frames, turned away from Primary where the profile would run into it.
  std::vector<Vec> N(static_cast<size_t>(n + 1)), T(static_cast<size_t>(n + 1));
  for (int i = 0; i < n; ++i) {
    const int prev = (i + n - 1) % n, next = (i + 1) % n;
    const Vec& p = loop[static_cast<size_t>(i)];
    // Central difference over both neighbours, following the reversed order of the loop.
    const Vec t = Normalised(loop[static_cast<size_t>(next)] - loop[static_cast<size_t>(prev)]);
    Vec normal = fixed ? direction
                       : Normalised(loopNormals[static_cast<size_t>(prev)] +
                                    loopNormals[static_cast<size_t>(i)] +
                                    loopNormals[static_cast<size_t>(next)]);
    if (testCollisions) {
      const Frame f = frameAt(p, normal, Normalised(Cross(t, normal)));
      const Vec base = f.Apply(0, h, 0);
      double ex, ey;
      TurnedAboutMinusZ(a0x - c2x, a0y - c2y, Af, ex, ey);
      const Frame g{f.X, f.Y, base};
      // The far end of the fillet, after the full turn Af. The probes below run from the loop
      // point towards it.
      const Vec end = g.Apply(c2x + ex, c2y + ey, 0);
      Vec d = Normalised(end - p);
      const double L = Norm(end - p);
      const int P = settings.CollisionProbes;
      const auto collides = [&]() {
        double tHit, x[3], pcoords[3];
        int subId = 0;
        const Vec b = Normalised(Cross(d, t));
        for (int k = 1; k <= P; ++k) {
          // Probes start at equal steps along the line to the fillet end and grow with distance.
          // With L = 8 and P = 4 they start 2, 4, 6 and 8 from the loop point and have those same
          // lengths, perpendicular to the line.
          Vec a = p + (L * k / P) * d;
          Vec e = a + (L * k / P) * b;
          if (primaryLocator->IntersectWithLine(a.data(), e.data(), 0.0, tHit, x, pcoords,
                                                subId)) {
            return true;
          }
        }
        Vec back = p + L * d;
        Vec to = p;
        // The last probe runs back from the fillet end to the loop point. A hit in the final
        // thousandth is the contact at the loop point itself and does not count.
        return primaryLocator->IntersectWithLine(back.data(), to.data(), 0.0, tHit, x, pcoords,
                                                 subId) != 0 &&
               tHit < 0.999;
      };
      const double degree = kPi / 180.0;
      // Turns by one degree until no probe hits, at most 179 times; after the last turn the normal
      // is taken without another test.
      for (int turn = 0; turn < 179 && collides(); ++turn) {
        normal = Turned(normal, t, degree);
        // collides reads d by reference, so it must turn together with the normal. The frame turns
        // rigidly about the tangent through p, which leaves L valid.
        d = Turned(d, t, degree);
      }
    }
    N[static_cast<size_t>(i)] = normal;
    T[static_cast<size_t>(i)] = t;
  }

  // 3.-5. Smoothed frames; T becomes the side vector; the closing entries repeat the first.
  const int frameWindow =
      n < settings.FrameSmoothWindow ? n - 1 : settings.FrameSmoothWindow;
  // On short loops the window shrinks to n - 1 so that no neighbour is summed twice: 10 points and
  // a window of 15 give 9, offsets -4 to 4.
  SmoothDirections(N, n, frameWindow, settings.FrameSmoothPasses);
  SmoothDirections(T, n, frameWindow, settings.FrameSmoothPasses);
  for (int i = 0; i < n; ++i) {
    // Has to follow both smoothings, since it overwrites the tangents with side vectors built from
    // the smoothed pair.
    T[static_cast<size_t>(i)] = Normalised(Cross(T[static_cast<size_t>(i)], N[static_cast<size_t>(i)]));
  }
  N[static_cast<size_t>(n)] = N[0];
  T[static_cast<size_t>(n)] = T[0];

  // 6. Base points and profile axes.
  std::vector<Vec> B(static_cast<size_t>(n + 1)), Sa(static_cast<size_t>(n + 1)),
      Na(static_cast<size_t>(n + 1));
  for (int i = 0; i <= n; ++i) {
    const Frame f = frameAt(loop[static_cast<size_t>(i % n)], N[static_cast<size_t>(i)],
                            T[static_cast<size_t>(i)]);
    B[static_cast<size_t>(i)] = f.Apply(0, h, 0);
    Sa[static_cast<size_t>(i)] = f.Y;
    Na[static_cast<size_t>(i)] = f.X;
  }

  // 7. Base points: window sums over BaseSmoothWindow + 1.
  {
    const int half = std::max(0, settings.BaseSmoothWindow) / 2;
    const double divisor = settings.BaseSmoothWindow + 1.0;
    for (int pass = 0; pass < settings.BaseSmoothPasses; ++pass) {
      // Positions are averaged from a copy too, so a point already moved in this pass does not
      // pull on the next one.
      const std::vector<Vec> copy(B.begin(), B.begin() + n);
      for (int i = 0; i < n; ++i) {
        Vec sum{0, 0, 0};
        for (int o = -half; o <= half; ++o) sum = sum + copy[static_cast<size_t>(((i + o) % n + n) % n)];
        B[static_cast<size_t>(i)] = (1.0 / divisor) * sum;
      }
    }
    B[static_cast<size_t>(n)] = B[0];
  }

  // 8. Axes: smoothed, then Na made perpendicular to Sa in their common plane.
  for (int pass = 0; pass < settings.VectorSmoothPasses; ++pass) {
    SmoothDirections(Sa, n, settings.VectorSmoothWindow, 1);
    SmoothDirections(Na, n, settings.VectorSmoothWindow, 1);
    for (int i = 0; i < n; ++i) {
      const Vec axis = Normalised(Cross(Sa[static_cast<size_t>(i)], Na[static_cast<size_t>(i)]));
      if (Norm(axis) > 0.0) {
        // Sa is kept and Na gives way. For Sa = (0, 1, 0) and Na = (0.8, 0.6, 0) the axis is (0,
        // 0, -1) and Na becomes (1, 0, 0). Parallel vectors have no common plane, and Na then
        // stays as smoothed.
        Na[static_cast<size_t>(i)] = Turned(Sa[static_cast<size_t>(i)], axis, kPi / 2);
      }
    }
  }

  // 9.-10. Rings and the triangles between neighbouring rings.
  vtkNew<vtkPoints> mainPoints, filletPoints;
  mainPoints->SetDataTypeToFloat();
  filletPoints->SetDataTypeToFloat();
  mainPoints->SetNumberOfPoints(static_cast<vtkIdType>(n) * S);
  filletPoints->SetNumberOfPoints(static_cast<vtkIdType>(n) * S2);
  for (int i = 0; i < n; ++i) {
    const Frame r{Na[static_cast<size_t>(i)], Sa[static_cast<size_t>(i)], B[static_cast<size_t>(i)]};
    for (int j = 0; j < S; ++j) {
      // Dividing by S - 1 puts the last sample exactly on the arc's end: theta0 = 40, phi = 100
      // and S = 5 give 40, 65, 90, 115 and 140 degrees.
      const double theta = theta0 + j * phi / (S - 1);
      const Vec x = r.Apply(Rc * std::cos(theta), Rc * std::sin(theta) - Rc, 0);
      mainPoints->SetPoint(static_cast<vtkIdType>(i) * S + j, x.data());
    }
    for (int k = 0; k < S2; ++k) {
      double ex, ey;
      // At k = 0 the angle is zero and the point falls on the ring's first arc point, which is the
      // seam between both surfaces.
      TurnedAboutMinusZ(a0x - c2x, a0y - c2y, k * Af / (S2 - 1), ex, ey);
      const Vec x = r.Apply(c2x + ex, c2y + ey, 0);
      filletPoints->SetPoint(static_cast<vtkIdType>(i) * S2 + k, x.data());
    }
  }
  vtkNew<vtkCellArray> mainCells, filletCells;
  for (int i = 0; i < n; ++i) {
    // Ring 0 is joined to ring n - 1, which closes the band without a duplicate ring.
    const vtkIdType ip = (i + n - 1) % n;
    for (int j = 1; j < S; ++j) {
      const vtkIdType a[3] = {i * S + j - 1, i * S + j, ip * S + j - 1};
      const vtkIdType b[3] = {ip * S + j - 1, i * S + j, ip * S + j};
      mainCells->InsertNextCell(3, a);
      mainCells->InsertNextCell(3, b);
    }
    for (int k = 1; k < S2; ++k) {
      // Wound the other way round from the arc's triangles, because the fillet leaves the seam in
      // the opposite direction. The seam edge is thus traversed once each way and the band keeps
      // one orientation.
      const vtkIdType a[3] = {ip * S2 + k - 1, i * S2 + k, i * S2 + k - 1};
      const vtkIdType b[3] = {ip * S2 + k, i * S2 + k, ip * S2 + k - 1};
      filletCells->InsertNextCell(3, a);
      filletCells->InsertNextCell(3, b);
    }
  }
  vtkNew<vtkPolyData> mainSurface, filletSurface;
  mainSurface->SetPoints(mainPoints);
  mainSurface->SetPolys(mainCells);
  filletSurface->SetPoints(filletPoints);
  filletSurface->SetPolys(filletCells);

  // 11. One band, joined along the common first arc points.
  std::vector<vtkPolyData*> parts = {mainSurface, filletSurface};
  // output is first written here, so a false return above leaves it as it was.
  AppendMeshes(parts, output, false, false, false);
  return true;
}
