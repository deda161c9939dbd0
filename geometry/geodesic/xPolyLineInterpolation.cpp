/*
 * Turns a polyline into relative positions and answers queries by searching them. The building
 * constructor copies the points into one flat float array, measures the step between neighbours
 * and divides the running sums by their total; the loading constructor adopts ready-made arrays
 * instead. Evaluate and GetNearestPoint settle the exact ends themselves and leave other values of
 * t to Locate. BuildDisplay reads the flat array, so both constructors call it only once the
 * points are in place.
 */
#include "xPolyLineInterpolation.h"

#include "xMeshGeometry.h"
#include "xSplineInterpolation.h"

#include <vtkActor.h>
#include <vtkParametricFunctionSource.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

#include <vtkNew.h>

#include <cmath>
#include <utility>

namespace {

// A function-local static is constructed on first use, so the removal can be installed or read at
// any stage of program start-up.
std::function<void(vtkProp*)>& ActorRemoval() {
  static std::function<void(vtkProp*)> removal;
  return removal;
}

}  // namespace

// The destructor looks the function up when it runs, so a removal installed late also serves
// interpolations that already exist.
void xPolyLineInterpolation::SetActorRemoval(std::function<void(vtkProp*)> removal) {
  ActorRemoval() = std::move(removal);
}

xPolyLineInterpolation::xPolyLineInterpolation() = default;

xPolyLineInterpolation::~xPolyLineInterpolation() {
  // The smart pointer members are released after this body, so the removal still receives a live
  // actor. Calling an empty std::function would throw, hence the second test.
  if (actor && ActorRemoval()) ActorRemoval()(actor);
}

vtkActor* xPolyLineInterpolation::GetActor() const { return actor; }

void xPolyLineInterpolation::BuildDisplay() {
  if (!render || points.empty()) return;
  const vtkIdType n = GetNumberOfPoints();
  vtkNew<vtkPoints> copy;
  copy->SetDataTypeToFloat();
  copy->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) copy->SetPoint(i, GetPoint(i));
  spline = vtkSmartPointer<xSplineInterpolation>::New();
  spline->SetSplineType(0);
  // Nodes are spaced one unit apart whatever their distance, so the curve passes point i at i / (n
  // - 1).
  spline->ParameterizeByLengthOff();
  spline->SetPoints(copy);
  source = vtkSmartPointer<vtkParametricFunctionSource>::New();
  source->SetParametricFunction(spline);
  source->SetUResolution(int(n));
  source->SetVResolution(int(n));
  source->SetWResolution(int(n));
  mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(source->GetOutputPort());
  mapper->ScalarVisibilityOff();
  actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->PickableOff();
  vtkProperty* property = actor->GetProperty();
  property->SetColor(0, 0, 0);
  property->EdgeVisibilityOn();
  property->SetEdgeColor(0, 0, 0);
  property->SetLineWidth(2.0f);
  property->SetPointSize(1.0f);
  property->LightingOff();
}

xPolyLineInterpolation::xPolyLineInterpolation(vtkPoints* input, bool angular, const float axis[3],
                                               const float* centre, bool renderFlag)
    : render(renderFlag) {
  // A null input counts as an empty polyline: no points, no positions and a total of 0.
  const vtkIdType n = input ? input->GetNumberOfPoints() : 0;
  points.resize(3 * n);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    input->GetPoint(i, p);
    for (int c = 0; c < 3; ++c) points[3 * i + c] = float(p[c]);
  }
  BuildDisplay();
  // Below two points there is no segment: n - 1 would be no valid size for the steps, and
  // parameters.back() needs an element. The display is built before this so that a single point
  // still gets its actor.
  if (n < 2) return;
  std::vector<float> steps(n - 1, 0.f);
  if (angular) {
    float c[3] = {0, 0, 0};
    if (centre) {
      for (int k = 0; k < 3; ++k) c[k] = centre[k];
    } else {
      for (vtkIdType i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) c[k] += points[3 * i + k] / float(n);
      }
    }
    // A unit normal keeps the projection a projection whatever length the caller's axis has.
    float unitAxis[3] = {axis[0], axis[1], axis[2]};
    NormalizeVectorF(unitAxis);
    auto direction = [&](vtkIdType i, float d[3]) {
      float projected[3];
      ProjectPointOnPlaneF(&points[3 * i], c, unitAxis, projected);
      for (int k = 0; k < 3; ++k) d[k] = projected[k] - c[k];
    };
    float previous[3];
    direction(0, previous);
    for (vtkIdType i = 1; i < n; ++i) {
      float d[3];
      direction(i, d);
      // Angles are unsigned, so turning back adds to the total: directions at 0, 30 and 0 degrees
      // sum to 60 and give the positions 0.5 and 1.
      steps[i - 1] = AngleBetweenVectorsF(previous, d);
      for (int k = 0; k < 3; ++k) previous[k] = d[k];
    }
  } else {
    for (vtkIdType i = 1; i < n; ++i) {
      const float* a = &points[3 * (i - 1)];
      const float* b = &points[3 * i];
      steps[i - 1] = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                               (b[2] - a[2]) * (b[2] - a[2]));
    }
  }
  for (const float s : steps) total += s;
  parameters.resize(n - 1);
  float sum = 0.f;
  for (vtkIdType i = 1; i < n; ++i) {
    sum += steps[i - 1];
    // Steps of 1 and 3 give the positions 0.25 and 1. Without a total, three points get 0.5 and 1
    // from their indices, which avoids dividing by zero.
    parameters[i - 1] = total > 0.f ? sum / total : float(i) / float(n - 1);
  }
  // The last position must be exactly 1 so that Locate finds a segment for every t up to 1.
  parameters.back() = 1.f;
}

// Nothing is recomputed or checked here. Locate indexes the positions by the number of points and
// takes the first one that reaches t, so they must match the coordinates in count and must not
// decrease.
xPolyLineInterpolation::xPolyLineInterpolation(std::vector<float> coordinates,
                                               std::vector<float> positions, float totalMeasure,
                                               bool renderFlag)
    : points(std::move(coordinates)),
      parameters(std::move(positions)),
      total(totalMeasure),
      render(renderFlag) {
  BuildDisplay();
}

// Scans for the first segment whose end position reaches t, so a t equal to a node's position
// selects the segment ending there. With positions 0.25 and 1, t = 0.5 gives segment 1 and
// fraction 0.25 / 0.75 = 1/3. It needs at least one point, which both callers check, and leaves
// the fraction unset when it returns false.
bool xPolyLineInterpolation::Locate(float t, int& segment, float& fraction) const {
  const int n = GetNumberOfPoints();
  segment = 0;
  while (segment < n - 1 && !(ParameterOf(segment + 1) >= t)) ++segment;
  if (segment == n - 1) return false;
  const float t0 = ParameterOf(segment), t1 = ParameterOf(segment + 1);
  // The two positions coincide when the polyline starts with a step of zero measure and t is below
  // 0; fraction 1 then avoids the division by zero.
  fraction = t1 > t0 ? (t - t0) / (t1 - t0) : 1.f;
  return true;
}

float xPolyLineInterpolation::Evaluate(float t, float point[3], float* tangent) const {
  const int n = GetNumberOfPoints();
  if (n == 0 || std::isnan(t)) return -1.f;
  // The negated comparison also sends a total that is not a number down this path.
  if (n == 1 || !(total > 0.f)) {
    // Nothing to travel along: the first point, the first segment's direction.
    for (int c = 0; c < 3; ++c) point[c] = points[c];
    if (tangent) {
      for (int c = 0; c < 3; ++c) tangent[c] = n > 1 ? points[3 + c] - points[c] : 0.f;
      return n > 1 ? NormalizeVectorF(tangent) : 0.f;
    }
    return 0.f;
  }
  int segment;
  float fraction;
  // The ends bypass Locate because in angular mode different points can share a position. If the
  // first two lie in the same direction, both sit at 0 and Locate would return the second;
  // likewise it would stop at the first of several points sharing position 1.
  if (t == 0.f) {
    segment = 0;
    fraction = 0.f;
  } else if (t == 1.f) {
    segment = n - 2;
    fraction = 1.f;
  } else if (!Locate(t, segment, fraction)) {
    return -1.f;
  }
  const float* a = &points[3 * segment];
  const float* b = &points[3 * (segment + 1)];
  float d[3];
  for (int c = 0; c < 3; ++c) {
    d[c] = b[c] - a[c];
    // At the end of a segment b is copied, since a + (b - a) can differ from b by rounding.
    point[c] = fraction == 1.f ? b[c] : a[c] + fraction * d[c];
  }
  // This is the straight distance between the two nodes in angular mode too, not the angle between
  // them.
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (tangent) {
    for (int c = 0; c < 3; ++c) tangent[c] = d[c];
    NormalizeVectorF(tangent);
  }
  return length;
}

const float* xPolyLineInterpolation::GetNearestPoint(float t, std::int64_t& index) const {
  const int n = GetNumberOfPoints();
  index = 0;
  if (n == 0) return nullptr;
  if (!(total > 0.f) || t == 0.f) return GetPoint(0);
  if (t == 1.f) {
    index = n - 1;
    return GetPoint(index);
  }
  int segment;
  float fraction;
  // Nearness is measured in position, not in space, and a tie at one half goes to the later node.
  if (Locate(t, segment, fraction)) index = fraction < 0.5f ? segment : segment + 1;
  return GetPoint(index);
}
