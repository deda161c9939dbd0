// TBB before any Qt header: Qt's emit keyword would break its profiling header.
#include <tbb/parallel_for.h>

#include "xParametricCrossSection.h"

#include "xArc2DLabel.h"
#include "xCrossSectionThumbnail.h"
#include "xLoadProject.h"
#include "xMeshGeometry.h"
#include "xParametricSpline.h"
#include "xPointSequences.h"
#include "xPolyLine2DLabel.h"

#include <QDateTime>

#include <vtkMath.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>

namespace {

// Returns null for an object that is neither a polyline nor an arc; the assignment operator then
// leaves that object out of the copy.
std::unique_ptr<xVisual2DObject> CopyObject(const xVisual2DObject& object) {
  if (const auto* line = dynamic_cast<const xPolyLine2DLabel*>(&object)) return std::make_unique<xPolyLine2DLabel>(*line);
  if (const auto* arc = dynamic_cast<const xArc2DLabel*>(&object)) return std::make_unique<xArc2DLabel>(*arc);
  return nullptr;
}

vtkIdType ControlCount(const xVisual2DObject& object) { return object.GetControlMesh()->GetPoints()->GetNumberOfPoints(); }

// Needs at least one control point; IsClosed and ClosesContour check ControlCount before they call
// it.
void FirstPoint(const xVisual2DObject& object, float point[3]) {
  double p[3];
  object.GetControlMesh()->GetPoints()->GetPoint(0, p);
  for (int k = 0; k < 3; ++k) point[k] = float(p[k]);
}

float Sign(double v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The closed spline through a copy of the outline (each caller its own, so threads share nothing).
vtkSmartPointer<xParametricSpline> OutlineSpline(vtkPoints* outline, int kind) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->DeepCopy(outline);
  auto spline = vtkSmartPointer<xParametricSpline>::New();
  spline->SetSplineType(kind);
  spline->SetPoints(points);
  spline->ClosedOn();
  spline->ParameterizeByLengthOn();
  return spline;
}

// Clamping keeps a parameter that rounding pushed slightly out of [0, 1] on the curve. The
// derivatives in d are demanded by the spline's interface and dropped here.
void Evaluate(xParametricSpline* spline, double u, float point[3]) {
  double t[3] = {std::clamp(u, 0.0, 1.0), 0, 0}, p[3], d[9];
  spline->Evaluate(t, p, d);
  for (int k = 0; k < 3; ++k) point[k] = float(p[k]);
}

// Where the closed outline crosses the ray from the origin along +x, the bar's axis: the
// parameter of the crossing farthest out, found on the spline between the two outline points
// whose chord crosses the ray; 0 when no chord crosses it.  Sections start their samples there,
// so that a drawn or read outline, whose first point is a corner off the axis, meets a built-in
// one point for point instead of turned against it.
double AxisCrossing(vtkPoints* outline, xParametricSpline* spline) {
  const vtkIdType n = outline->GetNumberOfPoints();
  // at[i] is the chord length from point 0 to point i, and the last entry adds the closing chord.
  // A unit square gives 0, 1, 2, 3, 4, so its third corner lies at parameter 2 / 4 = 0.5.
  std::vector<double> at(size_t(n) + 1, 0.0);
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    outline->GetPoint(i, a);
    outline->GetPoint((i + 1) % n, b);
    at[size_t(i) + 1] = at[size_t(i)] + std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  const double length = at.back();
  // Written as a negation so that a NaN length is caught along with zero, before the divisions
  // below.
  if (!(length > 0)) return 0.0;
  double best = 0.0, outermost = 0.0;
  bool found = false;
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    outline->GetPoint(i, a);
    outline->GetPoint((i + 1) % n, b);
    // Counter-clockwise, the outline passes the ray going from -y to +y.
    if (!(a[1] < 0.0 && b[1] >= 0.0)) continue;
    // s is the fraction of the chord below the axis: from (2, -1) to (4, 1) it is 0.5, which puts
    // the crossing at x = 3.
    const double s = -a[1] / (b[1] - a[1]), x = a[0] + s * (b[0] - a[0]);
    if (x <= 0.0 || (found && x <= outermost)) continue;
    // A chord ending on the axis needs no search: the crossing is that outline point, at hi.
    // Otherwise the chord fraction gives a first estimate, kept when the spline does not bracket
    // the axis between lo and hi.
    double lo = at[size_t(i)] / length, hi = at[size_t(i) + 1] / length, u = b[1] == 0.0 ? hi : lo + s * (hi - lo);
    float p[3];
    Evaluate(spline, lo, p);
    const bool below = p[1] < 0.0f;
    Evaluate(spline, hi, p);
    if (b[1] != 0.0 && below && p[1] >= 0.0f) {
      // Bisection keeps the spline below the axis at lo and on or above it at hi; 40 halvings
      // shrink the interval about 10^12 times.
      for (int k = 0; k < 40; ++k) {
        u = 0.5 * (lo + hi);
        Evaluate(spline, u, p);
        (p[1] < 0.0f ? lo : hi) = u;
      }
      u = hi;
    }
    // Parameters 1 and 0 are the same point of a closed curve. A built-in shape starts on the
    // axis, so its closing chord yields 1 and is reported as 0.
    best = u >= 1.0 ? 0.0 : u;
    outermost = x;
    found = true;
  }
  return best;
}

// Copies exactly one value of the field's width; any other length fails the read.
template <class T>
bool ReadOne(const QDomElement& element, T& field) {
  // Reading into a local first leaves the field at its former value when the read fails.
  T value;
  if (!xSerialize::ReadValues(element, &value, 1, int(sizeof(T)))) return false;
  field = value;
  return true;
}

}  // namespace

xParametricCrossSection::xParametricCrossSection() : outline(vtkSmartPointer<vtkPoints>::New()) {
  outline->SetDataTypeToFloat();
  Update();
}

xParametricCrossSection::xParametricCrossSection(ObjectList& list) : xParametricCrossSection() {
  ShapeCode = Custom;
  for (auto& object : list)
    if (object) objects.push_back(std::move(object));
  // The moved entries are null by now, so the list is emptied rather than handed back full of null
  // pointers.
  list.clear();
  Update();
}

xParametricCrossSection::xParametricCrossSection(const xParametricCrossSection& other)
    : xCrossSection(), outline(vtkSmartPointer<vtkPoints>::New()) {
  // The outline must exist before the assignment, which ends in Update and writes into it.
  outline->SetDataTypeToFloat();
  *this = other;
}

xParametricCrossSection& xParametricCrossSection::operator=(const xParametricCrossSection& other) {
  if (this == &other) return *this;
  splineType = other.splineType;
  ShapeCode = other.ShapeCode;
  MinorDiameter = other.MinorDiameter;
  MajorDiameter = other.MajorDiameter;
  GridSpacing = other.GridSpacing;
  Maxilla = other.Maxilla;
  GridSize = other.GridSize;
  ObjectList copies;
  for (const auto& object : other.objects)
    if (object)
      if (auto copy = CopyObject(*object)) copies.push_back(std::move(copy));
  objects = std::move(copies);
  // The outline is rebuilt, not copied, so the copy reflects the current values even if the source
  // was changed without an Update.
  Update();
  return *this;
}

xParametricCrossSection::~xParametricCrossSection() = default;

xParametricCrossSection xParametricCrossSection::MakeCircle(float diameter) {
  xParametricCrossSection section;
  // The diameter goes in first because SetShape rebuilds the outline and the diameter setter does
  // not.
  section.SetMinorDiameter(diameter);
  section.SetShape(Circle);
  return section;
}

void xParametricCrossSection::Update() {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  if (ShapeCode != Custom) {
    const int n = kSampleCount;
    points->SetNumberOfPoints(n);
    const double step = 2.0 * std::acos(-1.0) / double(float(n));
    const double major = 0.5 * MajorDiameter, minor = 0.5 * MinorDiameter;
    const std::int32_t shape = ShapeCode;
    // Direct float access relies on the float type and the point count set above; each iteration
    // writes only its own three floats, so the loop needs no lock.
    float* raw = static_cast<float*>(points->GetVoidPointer(0));
    tbb::parallel_for(0, n, [&](int i) {
      const double theta = i * step, c = std::cos(theta), s = std::sin(theta);
      double x = 0, y = 0;
      if (shape == Square) {
        // The square roots give (x / major)^4 + (y / minor)^4 = cos² + sin² = 1. At 45 degrees a 5
        // by 3 section reaches about (2.10, 1.26), where an ellipse would reach (1.77, 1.06).
        x = major * Sign(c) * std::sqrt(std::abs(c));
        y = minor * Sign(s) * std::sqrt(std::abs(s));
      } else if (shape == Circle) {
        x = minor * c;
        y = minor * s;
      } else if (shape == Ellipse) {
        x = major * c;
        y = minor * s;
      }
      float* p = raw + 3 * i;
      p[0] = float(x);
      p[1] = float(y);
      p[2] = 0.0f;
    });
  } else {
    // Every piece but its last point: the next piece starts there, and the last ends on the first.
    for (const auto& object : objects) {
      vtkPoints* own = object->GetPoints();
      const vtkIdType n = own ? own->GetNumberOfPoints() : 0;
      for (vtkIdType i = 0; i + 1 < n; ++i) points->InsertNextPoint(own->GetPoint(i));
    }
    const bool maxilla = Maxilla;
    float* raw = points->GetNumberOfPoints() > 0 ? static_cast<float*>(points->GetVoidPointer(0)) : nullptr;
    tbb::parallel_for(vtkIdType(0), points->GetNumberOfPoints(), [&](vtkIdType i) {
      float* p = raw + 3 * i;
      // The drawn point (2, 3) becomes (3, -2) for the upper jaw and (3, 2) for the lower. The
      // lower mapping is a mirror and reverses the direction of travel, so the loop is oriented
      // only after this step.
      const float x = maxilla ? p[0] : -p[0], y = p[1];
      p[0] = y;
      p[1] = -x;
      p[2] = 0.0f;
    });
  }
  if (points->GetNumberOfPoints() > 2) {
    const float centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, reference[3] = {1, 0, 0};
    std::vector<vtkPoints*> loops{points.Get()};
    OrientLoopsInPlane(loops, centre, normal, reference, true, true);
  }
  // Copying into the existing object keeps pointers handed out by GetOutlinePoints valid across
  // updates.
  outline->DeepCopy(points);
  outline->Modified();
}

void xParametricCrossSection::EvaluateOutline(double u, float point[3]) const {
  const vtkIdType n = outline->GetNumberOfPoints();
  point[0] = point[1] = point[2] = 0.0f;
  if (n == 0) return;
  if (n == 1) {
    double p[3];
    outline->GetPoint(0, p);
    for (int k = 0; k < 3; ++k) point[k] = float(p[k]);
    return;
  }
  // A new spline is built on every call, which lets threads call this together but is costly in a
  // loop; SampleOutline builds one for all its points.
  Evaluate(OutlineSpline(outline, splineType), u, point);
}

std::vector<std::array<float, 3>> xParametricCrossSection::SampleOutline(int n) const {
  std::vector<std::array<float, 3>> samples(size_t(std::max(n, 0)), {{0.f, 0.f, 0.f}});
  if (n <= 0 || outline->GetNumberOfPoints() < 2) {
    for (auto& p : samples) EvaluateOutline(0.0, p.data());
    return samples;
  }
  const auto spline = OutlineSpline(outline, splineType);
  const double start = AxisCrossing(outline, spline);
  for (int k = 0; k < n; ++k) {
    // The start is below 1 and k / n is too, so one subtraction is enough to wrap. With start 0.9
    // and n = 4 the parameters are 0.9, 0.15, 0.4 and 0.65.
    const double u = start + double(k) / n;
    Evaluate(spline, u >= 1.0 ? u - 1.0 : u, samples[size_t(k)].data());
  }
  return samples;
}

float xParametricCrossSection::GetTopAlongAxis() const {
  const vtkIdType n = outline->GetNumberOfPoints();
  if (n == 0) return 0.0f;
  // Starting from the first point rather than from 0 lets an outline lying wholly below the path
  // give a negative result.
  double top = outline->GetPoint(0)[0];
  for (vtkIdType i = 1; i < n; ++i) top = std::max(top, outline->GetPoint(i)[0]);
  return float(top);
}

void xParametricCrossSection::SetShape(std::int32_t code) {
  ShapeCode = code;
  Update();
}

void xParametricCrossSection::SetMinorDiameter(float diameter) {
  // The finite check is needed because std::max with NaN as its first argument returns NaN, and
  // infinity would pass as well.
  MinorDiameter = std::isfinite(diameter) ? std::max(diameter, 0.1f) : 0.1f;
}

void xParametricCrossSection::SetMajorDiameter(float diameter) {
  MajorDiameter = std::isfinite(diameter) ? std::max(diameter, 0.1f) : 0.1f;
}

void xParametricCrossSection::Notify() const {
  if (changed) changed();
}

// Only the callback runs here; the outline keeps its old points until Update is called. The same
// holds for the two removal methods below.
void xParametricCrossSection::AddObject(std::unique_ptr<xVisual2DObject> object) {
  if (!object) return;
  objects.push_back(std::move(object));
  Notify();
}

void xParametricCrossSection::ClearObjects() {
  objects.clear();
  Notify();
}

void xParametricCrossSection::RemoveLastObject() {
  if (objects.empty()) return;
  objects.pop_back();
  Notify();
}

bool xParametricCrossSection::IsClosed() const {
  if (ShapeCode != Custom) return true;
  if (objects.empty()) return false;
  // A single piece answers for itself. For several, only the chain's first and last points are
  // compared, not the joints between them.
  if (objects.size() == 1) return objects.front()->IsClosed();
  const xVisual2DObject& first = *objects.front();
  const xVisual2DObject& last = *objects.back();
  if (ControlCount(first) < 2 || ControlCount(last) < 2) return false;
  float a[3], b[3];
  FirstPoint(first, a);
  last.GetLastPoint(b);
  return PointsCoincideF(a, b);
}

// The object need not be in the list yet, so a piece can be tested before AddObject takes it.
bool xParametricCrossSection::ClosesContour(const xVisual2DObject& object) const {
  if (objects.empty() || ControlCount(*objects.front()) < 2) return false;
  float a[3], b[3];
  FirstPoint(*objects.front(), a);
  object.GetLastPoint(b);
  return PointsCoincideF(a, b);
}

bool xParametricCrossSection::IsEquivalentTo(const xParametricCrossSection& other) const {
  // The values must match exactly, while the outline points further down are compared index by
  // index through PointsCoincideF. The spline type takes no part.
  if (ShapeCode != other.ShapeCode || MinorDiameter != other.MinorDiameter || MajorDiameter != other.MajorDiameter ||
      GridSpacing != other.GridSpacing || GridSize != other.GridSize || Maxilla != other.Maxilla ||
      objects.size() != other.objects.size())
    return false;
  const vtkIdType n = outline->GetNumberOfPoints();
  if (n != other.outline->GetNumberOfPoints()) return false;
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    outline->GetPoint(i, a);
    other.outline->GetPoint(i, b);
    const float fa[3] = {float(a[0]), float(a[1]), float(a[2])}, fb[3] = {float(b[0]), float(b[1]), float(b[2])};
    if (!PointsCoincideF(fa, fb)) return false;
  }
  return true;
}

bool xParametricCrossSection::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  bool ok = true;
  if (tag == QLatin1String("Shape")) {
    ok = ReadOne(element, ShapeCode);
  } else if (tag == QLatin1String("MinorDiameter")) {
    ok = ReadOne(element, MinorDiameter);
  } else if (tag == QLatin1String("MajorDiameter")) {
    ok = ReadOne(element, MajorDiameter);
  } else if (tag == QLatin1String("GridSpacing")) {
    ok = ReadOne(element, GridSpacing);
  } else if (tag == QLatin1String("GridSize")) {
    ok = ReadOne(element, GridSize);
  } else if (tag == QLatin1String("Maxilla")) {
    // The flag is stored as one byte, and any nonzero value reads as true.
    unsigned char value = 0;
    ok = ReadOne(element, value);
    if (ok) Maxilla = value != 0;
  } else if (tag == QLatin1String("PolyLine2DLabel") || tag == QLatin1String("Arc2DLabel")) {
    std::unique_ptr<xVisual2DObject> object;
    if (tag == QLatin1String("PolyLine2DLabel"))
      object = std::make_unique<xPolyLine2DLabel>();
    else
      object = std::make_unique<xArc2DLabel>();
    if (!ReadChildren(object.get(), element, project, true)) return false;
    // Added directly rather than through AddObject, so loading does not fire the change callback.
    objects.push_back(std::move(object));
    return true;
  }
  if (!ok) return false;
  // A tag matched by no branch, such as "Objects", is no error: it arrives here with ok still true
  // and its children are read into this section.
  return ReadChildren(this, element, project, false);
}

QDomElement xParametricCrossSection::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  QDomElement element = document.createElement(QStringLiteral("ParametricCrossSection"));
  if (parent.isNull()) {
    // Nineteen characters hold the ISO date and time down to the second.
    element.setAttribute(QStringLiteral("Timestamp"), QDateTime::currentDateTime().toString(Qt::ISODate).left(19));
    document.appendChild(element);
  } else {
    parent.appendChild(element);
  }
  WriteArray32(document, element, QStringLiteral("Shape"), &ShapeCode, 1);
  WriteArray32(document, element, QStringLiteral("MinorDiameter"), &MinorDiameter, 1);
  WriteArray32(document, element, QStringLiteral("MajorDiameter"), &MajorDiameter, 1);
  WriteArray32(document, element, QStringLiteral("GridSpacing"), &GridSpacing, 1);
  WriteArray32(document, element, QStringLiteral("GridSize"), &GridSize, 1);
  const unsigned char maxilla = Maxilla ? 1 : 0;
  WriteBytes(document, element, QStringLiteral("Maxilla"), &maxilla, 1);
  if (!objects.empty()) {
    QDomElement list = document.createElement(QStringLiteral("Objects"));
    element.appendChild(list);
    for (const auto& object : objects) object->WriteData(document, list, project);
  }
  return element;
}

// The outline is not stored in the record, so it is derived here once the values and pieces have
// been read.
void xParametricCrossSection::AfterRead(xLoadProject*) { Update(); }

bool xParametricCrossSection::RenderThumbnail(QImage& image, int width, int height, const QColor& background,
                                              double zoom) const {
  return RenderCrossSectionThumbnail(*this, image, width, height, background, zoom);
}
