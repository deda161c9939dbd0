// The sweep of xIBar: rings interpolating the control points' sections along the bar, closed by
// flat or rounded ends.
#include "xIBar.h"

#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <vtkCellArray.h>
#include <vtkContourTriangulator.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSCurveSpline.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Vec = std::array<double, 3>;
using Tri = std::array<vtkIdType, 3>;

constexpr int kCapSamples = 15;
constexpr double kCapInset = 0.25;
constexpr double kCapHeight = 0.5;

Vec Sub(const Vec& a, const Vec& b) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}}; }
Vec Add(const Vec& a, const Vec& b) { return {{a[0] + b[0], a[1] + b[1], a[2] + b[2]}}; }
Vec Scale(const Vec& a, double s) { return {{a[0] * s, a[1] * s, a[2] * s}}; }
Vec Cross(const Vec& a, const Vec& b) {
  return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Unit(Vec a) {
  const double n = std::sqrt(Dot(a, a));
  return n > 0 ? Scale(a, 1.0 / n) : Vec{{0, 0, 0}};
}

// Open and by length; the cardinal spline when smooth, else the S-curve spline.
vtkSmartPointer<vtkParametricSpline> MakeSpline(const std::vector<Vec>& through, bool smooth) {
  vtkNew<vtkPoints> points;
  for (const Vec& p : through) points->InsertNextPoint(p.data());
  auto spline = vtkSmartPointer<vtkParametricSpline>::New();
  if (!smooth) {
    vtkNew<vtkSCurveSpline> x, y, z;
    spline->SetXSpline(x);
    spline->SetYSpline(y);
    spline->SetZSpline(z);
  }
  spline->SetPoints(points);
  spline->ClosedOff();
  spline->ParameterizeByLengthOn();
  return spline;
}

Vec Evaluate(vtkParametricSpline* spline, double u) {
  double t[3] = {std::clamp(u, 0.0, 1.0), 0, 0}, p[3], d[9];
  spline->Evaluate(t, p, d);
  return {{p[0], p[1], p[2]}};
}

// A control point's frame: x along the axis square to the curve, z along the curve (towards the
// bar's end), y = z x x.
struct Frame {
  Vec origin, x, y, z;
  Vec Apply(const std::array<float, 3>& q) const {
    return Add(origin, Add(Scale(x, q[0]), Scale(y, q[1])));
  }
};

Frame MakeFrame(const Vec& origin, Vec tangent, const Vec& axis) {
  Frame f;
  f.origin = origin;
  f.z = tangent;
  f.x = Unit(Sub(axis, Scale(tangent, Dot(axis, tangent))));
  if (Dot(f.x, f.x) < 0.5) {
    // The axis gives no direction across the curve: any unit vector across it keeps the ring.
    double t[3] = {tangent[0], tangent[1], tangent[2]}, across[3];
    vtkMath::Perpendiculars(t, across, nullptr, 0.0);
    f.x = {{across[0], across[1], across[2]}};
  }
  f.y = Cross(f.z, f.x);
  return f;
}

// Triangulates the closed polygon over `ids` and turns each triangle to face along `out`.  Reads
// only the polygon's own points, so the two caps may run at once.
void AppendFlatPolygon(const std::vector<vtkIdType>& ids, const std::vector<Vec>& points, const Vec& out,
                       std::vector<Tri>& triangles) {
  vtkNew<vtkPoints> plane;
  vtkNew<vtkIdList> polygon;
  for (vtkIdType id : ids) polygon->InsertNextId(plane->InsertNextPoint(points[static_cast<size_t>(id)].data()));
  vtkNew<vtkCellArray> cells;
  vtkContourTriangulator::TriangulatePolygon(polygon, plane, cells);
  vtkNew<vtkIdList> cell;
  for (cells->InitTraversal(); cells->GetNextCell(cell);) {
    if (cell->GetNumberOfIds() != 3) continue;
    Tri t{{ids[static_cast<size_t>(cell->GetId(0))], ids[static_cast<size_t>(cell->GetId(1))],
           ids[static_cast<size_t>(cell->GetId(2))]}};
    const Vec a = points[static_cast<size_t>(t[0])], b = points[static_cast<size_t>(t[1])],
              c = points[static_cast<size_t>(t[2])];
    if (Dot(Cross(Sub(b, a), Sub(c, a)), out) < 0) std::swap(t[1], t[2]);
    triangles.push_back(t);
  }
}

// Closes a flat end: a fan from the ring's centre when every triangle of it faces along `out`
// (even triangles, which later subdivision and booleans take well), else the contour
// triangulation.
void AppendFlatEnd(const std::vector<vtkIdType>& ids, std::vector<Vec>& points, const Vec& out,
                   std::vector<Tri>& triangles) {
  Vec centre{{0, 0, 0}};
  for (vtkIdType id : ids) centre = Add(centre, points[static_cast<size_t>(id)]);
  centre = Scale(centre, 1.0 / static_cast<double>(ids.size()));
  const size_t n = ids.size();
  // The fan holds when the ring turns one way about its centre all round.
  int positive = 0, negative = 0;
  for (size_t k = 0; k < n; ++k) {
    const Vec a = points[static_cast<size_t>(ids[k])], b = points[static_cast<size_t>(ids[(k + 1) % n])];
    const double turn = Dot(Cross(Sub(a, centre), Sub(b, centre)), out);
    positive += turn > 1e-12;
    negative += turn < -1e-12;
  }
  const bool star = positive == static_cast<int>(n) || negative == static_cast<int>(n);
  if (!star) {
    AppendFlatPolygon(ids, points, out, triangles);
    return;
  }
  const vtkIdType c = static_cast<vtkIdType>(points.size());
  points.push_back(centre);
  for (size_t k = 0; k < n; ++k) {
    Tri t{{c, ids[k], ids[(k + 1) % n]}};
    if (negative > 0) std::swap(t[1], t[2]);
    triangles.push_back(t);
  }
}

// A rounded cap over the ring `ring` (ids into the bar's points, counter-clockwise about `along`,
// the curve's direction there), bulging out along `out`: per ring point a cubic Hermite curve
// rising to the ring inset across the bar and lifted by the cap's height, then the flat top.
// New points go to `points` from `base` on; `points` must already hold room for them.
void BuildRoundedEndCap(const std::vector<vtkIdType>& ring, const Vec& along, const Vec& out, vtkIdType base,
                        std::vector<Vec>& points, std::vector<Tri>& triangles) {
  const size_t n = ring.size();
  Vec centre{{0, 0, 0}};
  for (vtkIdType id : ring) centre = Add(centre, points[static_cast<size_t>(id)]);
  centre = Scale(centre, 1.0 / static_cast<double>(n));
  double nearest = 1e30;
  for (vtkIdType id : ring) {
    const Vec d = Sub(points[static_cast<size_t>(id)], centre);
    nearest = std::min(nearest, std::sqrt(Dot(d, d) - Dot(d, along) * Dot(d, along)));
  }
  // A thin bar gets a smaller inset, so the top never turns inside out.
  const double inset = std::min(kCapInset, 0.5 * nearest);
  const auto id = [&](size_t k, int i) {
    return i == 0 ? ring[k] : base + static_cast<vtkIdType>(k) * (kCapSamples - 1) + (i - 1);
  };
  for (size_t k = 0; k < n; ++k) {
    const Vec r = points[static_cast<size_t>(ring[k])];
    const Vec tangent = Sub(points[static_cast<size_t>(ring[(k + 1) % n])], points[static_cast<size_t>(ring[(k + n - 1) % n])]);
    const Vec inward = Unit(Cross(along, tangent));
    const Vec s = Add(r, Add(Scale(inward, inset), Scale(out, kCapHeight)));
    const Vec m0 = Scale(Unit(Add(Unit(Sub(s, r)), out)), 0.5), m1 = Scale(inward, 0.5);
    for (int i = 1; i < kCapSamples; ++i) {
      const double t = double(i) / (kCapSamples - 1), t2 = t * t, t3 = t2 * t;
      const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
      points[static_cast<size_t>(id(k, i))] = Add(Add(Scale(r, h00), Scale(m0, h10)), Add(Scale(s, h01), Scale(m1, h11)));
    }
  }
  // The curves run with the bar at its end and against it at its start.
  const bool forward = Dot(along, out) > 0;
  for (size_t k = 0; k < n; ++k) {
    const size_t q = (k + n - 1) % n;
    for (int i = 0; i + 1 < kCapSamples; ++i) {
      if (forward) {
        triangles.push_back({{id(q, i), id(k, i), id(q, i + 1)}});
        triangles.push_back({{id(k, i), id(k, i + 1), id(q, i + 1)}});
      } else {
        triangles.push_back({{id(q, i), id(q, i + 1), id(k, i)}});
        triangles.push_back({{id(k, i), id(q, i + 1), id(k, i + 1)}});
      }
    }
  }
  std::vector<vtkIdType> top(n);
  for (size_t k = 0; k < n; ++k) top[k] = id(k, kCapSamples - 1);
  AppendFlatPolygon(top, points, out, triangles);
}

}  // namespace

void xIBar::SamplePath(vtkPoints* out) const {
  out->Initialize();
  if (ControlPoints.size() < 2) return;
  std::vector<Vec> through;
  for (const auto& p : ControlPoints) through.push_back({{p[0], p[1], p[2]}});
  vtkNew<vtkParametricFunctionSource> source;
  source->SetParametricFunction(MakeSpline(through, SmoothTransition));
  source->SetUResolution(40 * static_cast<int>(ControlPoints.size()));
  source->Update();
  if (vtkPoints* points = source->GetOutput()->GetPoints()) out->DeepCopy(points);
}

void xIBar::GetMesh(vtkPolyData* out) const {
  out->Initialize();
  const size_t m = ControlPoints.size();
  if (m < 2) return;
  std::vector<Vec> controls;
  std::vector<double> along{0.0};
  for (const auto& p : ControlPoints) {
    controls.push_back({{p[0], p[1], p[2]}});
    if (controls.size() > 1) {
      const Vec d = Sub(controls.back(), controls[controls.size() - 2]);
      along.push_back(along.back() + std::sqrt(Dot(d, d)));
    }
  }
  const double length = along.back();
  const vtkIdType b = static_cast<vtkIdType>(length / kSamplingStep);
  if (b < 2) return;

  // One frame and one sampled outline per control point.
  const auto path = MakeSpline(controls, SmoothTransition);
  const Vec axis{{Axis[0], Axis[1], Axis[2]}};
  std::vector<Frame> frames;
  std::vector<std::vector<std::array<float, 3>>> outlines;
  const xParametricCrossSection round = xParametricCrossSection::MakeCircle(2 * Radius);
  const xParametricCrossSection* sampled = nullptr;
  for (size_t i = 0; i < m; ++i) {
    const double u = along[i] / length, h = 1e-3;
    Vec tangent = Unit(Sub(Evaluate(path, u + h), Evaluate(path, u - h)));
    if (Dot(tangent, tangent) < 0.5) tangent = Unit(Sub(controls[std::min(i + 1, m - 1)], controls[i > 0 ? i - 1 : 0]));
    frames.push_back(MakeFrame(controls[i], tangent, axis));
    // Points sharing one section share its samples.
    const xParametricCrossSection* section = sections.empty() ? &round : sections[std::min(i, sections.size() - 1)].get();
    if (i > 0 && section == sampled) {
      outlines.push_back(outlines.back());
    } else {
      outlines.push_back(section->SampleOutline(kRingSize));
      sampled = section;
    }
  }

  const vtkIdType ringPoints = static_cast<vtkIdType>(kRingSize) * b;
  const vtkIdType capPoints = RoundedEnd ? kRingSize * (kCapSamples - 1) : 0;
  std::vector<Vec> points(static_cast<size_t>(ringPoints + 2 * capPoints));
  // Ring r runs along the bar through the r-th outline point of every section.
  tbb::parallel_for(0, kRingSize, [&](int r) {
    std::vector<Vec> through(m);
    for (size_t i = 0; i < m; ++i) through[i] = frames[i].Apply(outlines[i][static_cast<size_t>(r)]);
    const auto spline = MakeSpline(through, SmoothTransition);
    for (vtkIdType j = 0; j < b; ++j)
      points[static_cast<size_t>(r * b + j)] = Evaluate(spline, double(j) / double(b - 1));
  });

  std::vector<Tri> triangles;
  triangles.reserve(static_cast<size_t>(2 * kRingSize * (b - 1)));
  for (vtkIdType r = 0; r < kRingSize; ++r) {
    const vtkIdType p = r == 0 ? kRingSize - 1 : r - 1;
    for (vtkIdType j = 1; j < b; ++j) {
      triangles.push_back({{p * b + j - 1, r * b + j - 1, p * b + j}});
      triangles.push_back({{r * b + j - 1, r * b + j, p * b + j}});
    }
  }
  std::vector<vtkIdType> startRing, endRing;
  for (vtkIdType r = 0; r < kRingSize; ++r) {
    startRing.push_back(r * b);
    endRing.push_back(r * b + b - 1);
  }
  const Vec startOut = Scale(frames.front().z, -1.0), endOut = frames.back().z;
  if (RoundedEnd) {
    std::vector<Tri> startCap, endCap;
    tbb::task_group caps;
    caps.run([&] { BuildRoundedEndCap(startRing, frames.front().z, startOut, ringPoints, points, startCap); });
    caps.run([&] { BuildRoundedEndCap(endRing, frames.back().z, endOut, ringPoints + capPoints, points, endCap); });
    caps.wait();
    triangles.insert(triangles.end(), startCap.begin(), startCap.end());
    triangles.insert(triangles.end(), endCap.begin(), endCap.end());
  } else {
    AppendFlatEnd(startRing, points, startOut, triangles);
    AppendFlatEnd(endRing, points, endOut, triangles);
  }

  // Straight into the arrays: this runs on every edit.
  vtkNew<vtkFloatArray> coordinates;
  coordinates->SetNumberOfComponents(3);
  coordinates->SetNumberOfTuples(static_cast<vtkIdType>(points.size()));
  float* xyz = coordinates->WritePointer(0, static_cast<vtkIdType>(3 * points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t k = 0; k < 3; ++k) xyz[3 * i + k] = static_cast<float>(points[i][k]);
  vtkNew<vtkPoints> meshPoints;
  meshPoints->SetData(coordinates);
  const vtkIdType count = static_cast<vtkIdType>(triangles.size());
  vtkNew<vtkIdTypeArray> offsets, connectivity;
  offsets->SetNumberOfValues(count + 1);
  connectivity->SetNumberOfValues(3 * count);
  for (vtkIdType c = 0; c <= count; ++c) offsets->SetValue(c, 3 * c);
  for (vtkIdType c = 0; c < count; ++c)
    for (vtkIdType k = 0; k < 3; ++k) connectivity->SetValue(3 * c + k, triangles[static_cast<size_t>(c)][static_cast<size_t>(k)]);
  vtkNew<vtkCellArray> cells;
  cells->SetData(offsets, connectivity);
  out->SetPoints(meshPoints);
  out->SetPolys(cells);
}
