#include "xMillingSubtractionBody.h"

#include "xParametricSpline.h"

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

Vec Add(const Vec& a, const Vec& b, double s = 1.0) { return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]}; }
Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

double PolylineLength(vtkPoints* points) {
  double length = 0;
  for (vtkIdType i = 1; i < points->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    points->GetPoint(i - 1, a);
    points->GetPoint(i, b);
    length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  return length;
}

// The section across (x, along W) and down (y, along A), convex, counter-clockwise seen with
// x to the right and y downwards.
std::vector<std::array<double, 2>> Section(const xMillingSubtractionParameters& p) {
  const double r = 0.5 * double(p.Diameter);
  double f = (1.0 - double(p.FlatPercentage) / 100.0) * r;
  double D = double(p.Depth) - f;
  // A corner taller than the depth starts at the path itself.
  if (D < 0) {
    f = double(p.Depth);
    D = 0;
  }
  const double slant = D * std::tan(vtkMath::RadiansFromDegrees(double(p.Angle)));
  std::vector<std::array<double, 2>> section;
  section.push_back({0.0, -xMillingSubtractionBody::kLift});
  section.push_back({0.0, 0.0});
  for (int i = 0; i <= xMillingSubtractionBody::kCornerSteps; ++i) {
    const double t = 0.5 * vtkMath::Pi() * i / xMillingSubtractionBody::kCornerSteps;
    section.push_back({slant + (1.0 - std::cos(t)) * r, D + std::sin(t) * f});
  }
  const double outer = slant + r + double(p.OuterOffset);
  section.push_back({outer, D + f});
  section.push_back({outer, -xMillingSubtractionBody::kLift});
  // A flat tool's corner collapses onto one point: no section point twice, or the tube gets
  // faces without area.
  std::vector<std::array<double, 2>> distinct;
  for (const auto& q : section)
    if (distinct.empty() || std::hypot(q[0] - distinct.back()[0], q[1] - distinct.back()[1]) > 1e-9)
      distinct.push_back(q);
  return distinct;
}

double SignedVolume(vtkPolyData* mesh) {
  double volume = 0;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    double a[3], b[3], c[3], bc[3];
    mesh->GetPoint(ids[0], a);
    mesh->GetPoint(ids[1], b);
    mesh->GetPoint(ids[2], c);
    vtkMath::Cross(b, c, bc);
    volume += vtkMath::Dot(a, bc) / 6.0;
  }
  return volume;
}

}  // namespace

xMillingSubtractionBody::xMillingSubtractionBody()
    : outputMesh(vtkSmartPointer<vtkPolyData>::New()),
      pathSpline(vtkSmartPointer<xParametricSpline>::New()),
      changeCommand(vtkSmartPointer<vtkCallbackCommand>::New()),
      controlPoints(vtkSmartPointer<vtkPoints>::New()),
      controlPointMesh(vtkSmartPointer<vtkPolyData>::New()) {
  controlPoints->SetDataTypeToFloat();
  controlPointMesh->SetPoints(controlPoints);
  pathSpline->SetSplineType(1);
  pathSpline->ClosedOff();
  pathSpline->SetPoints(controlPoints);
  changeCommand->SetClientData(this);
  changeCommand->SetCallback(&xMillingSubtractionBody::OnPathChanged);
  pathSpline->AddObserver(vtkCommand::ModifiedEvent, changeCommand);
}

xMillingSubtractionBody::~xMillingSubtractionBody() { pathSpline->RemoveObserver(changeCommand); }

void xMillingSubtractionBody::OnPathChanged(vtkObject*, unsigned long, void* client, void*) {
  static_cast<xMillingSubtractionBody*>(client)->Update();
}

void xMillingSubtractionBody::SetDirection(const double value[3]) {
  Vec d{value[0], value[1], value[2]};
  if (vtkMath::Normalize(d.data()) <= 0) {
    direction.reset();
    return;
  }
  direction = d;
}

void xMillingSubtractionBody::SetInteractive(bool on) {
  interactive = on;
  if (!on) Update();
}

void xMillingSubtractionBody::SetParameters(const xMillingSubtractionParameters& values) {
  parameters = values;
  Update();
}

int xMillingSubtractionBody::SampleCount() const {
  const vtkIdType K = controlPoints->GetNumberOfPoints();
  if (K < 2) return 0;
  const auto bySpacing = static_cast<vtkIdType>(std::lround(PolylineLength(controlPoints) / kSampleSpacing));
  return static_cast<int>(std::max(K, bySpacing));
}

void xMillingSubtractionBody::Update() {
  if (updating) return;
  updating = true;
  outputMesh->Initialize();
  const int n = SampleCount();
  if (n < 2 || !direction) {
    outputMesh->Modified();
    updating = false;
    return;
  }
  // Evaluating a spline of changed points must not count as a change of the path.
  pathSpline->RemoveObserver(changeCommand);
  std::vector<Vec> samples(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    double u[3] = {double(k) / double(n - 1), 0, 0};
    double du[9];
    pathSpline->Evaluate(u, samples[size_t(k)].data(), du);
  }
  pathSpline->AddObserver(vtkCommand::ModifiedEvent, changeCommand);

  const Vec& A = *direction;
  const std::vector<std::array<double, 2>> section = Section(parameters);
  const auto m = static_cast<vtkIdType>(section.size());
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  Vec across{0, 0, 0};
  for (int k = 0; k < n; ++k) {
    const Vec forward = Sub(samples[size_t(std::min(k + 1, n - 1))], samples[size_t(std::max(k - 1, 0))]);
    Vec w;
    vtkMath::Cross(forward.data(), A.data(), w.data());
    // Along the milling direction the path has no side: keep the last one.
    if (vtkMath::Normalize(w.data()) > 1e-12) across = w;
    for (const auto& s : section) {
      const Vec p = Add(Add(samples[size_t(k)], across, s[0]), A, s[1]);
      points->InsertNextPoint(p.data());
    }
  }
  vtkNew<vtkCellArray> triangles;
  for (vtkIdType k = 0; k + 1 < n; ++k)
    for (vtkIdType j = 0; j < m; ++j) {
      const vtkIdType a = k * m + j, b = k * m + (j + 1) % m, c = a + m, d = b + m;
      const vtkIdType t1[3] = {a, b, d};
      const vtkIdType t2[3] = {a, d, c};
      triangles->InsertNextCell(3, t1);
      triangles->InsertNextCell(3, t2);
    }
  // The caps fan out from each end section's centroid (inside it, the section being convex), so
  // that a straight run of the outline gives no flat triangle.
  const vtkIdType last = (n - 1) * m;
  for (const vtkIdType start : {vtkIdType(0), last}) {
    double centre[3] = {0, 0, 0};
    for (vtkIdType j = 0; j < m; ++j) {
      double q[3];
      points->GetPoint(start + j, q);
      vtkMath::Add(centre, q, centre);
    }
    vtkMath::MultiplyScalar(centre, 1.0 / double(m));
    const vtkIdType c = points->InsertNextPoint(centre);
    for (vtkIdType j = 0; j < m; ++j) {
      const vtkIdType a = start + j, b = start + (j + 1) % m;
      const vtkIdType fan[3] = {c, start == 0 ? b : a, start == 0 ? a : b};
      triangles->InsertNextCell(3, fan);
    }
  }
  outputMesh->SetPoints(points);
  outputMesh->SetPolys(triangles);
  // The sweep's handedness follows the path's turn sense: oriented outwards afterwards.
  if (SignedVolume(outputMesh) < 0) {
    vtkNew<vtkCellArray> flipped;
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    for (triangles->InitTraversal(); triangles->GetNextCell(count, ids);) {
      const vtkIdType t[3] = {ids[0], ids[2], ids[1]};
      flipped->InsertNextCell(3, t);
    }
    outputMesh->SetPolys(flipped);
  }
  outputMesh->Modified();
  updating = false;
}

xParametricSpline* xMillingSubtractionBody::GetPathSpline() const { return pathSpline; }
