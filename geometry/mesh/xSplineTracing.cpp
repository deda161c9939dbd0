/*
 * Draws a closed curve on a mesh by blending a spline with geodesic paths. TraceSplineOnMesh first
 * gets the geodesic sections between consecutive control ids, then builds one closed spline
 * through the same points. For each section it walks spline and geodesic side by side with the
 * same parameter, and projects each spline sample onto the surface after shifting it by an offset
 * carried from the sample before. The samples depend on one another, so they have to be computed
 * in order.
 */
#include "xSplineTracing.h"

#include "xGeodesicDistances.h"
#include "xMeshGeometry.h"
#include "xPointSequences.h"
#include "xPolyLineInterpolation.h"
#include "xSplineInterpolation.h"
#include "xSurfaceClosestPointQuery.h"

#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Releases the sections ComputeGeodesicSegments hands over.
struct SectionList {
  // Holds one reference per section and drops it on whichever return is taken; entries may be
  // null.
  std::vector<vtkPoints*> sections;
  ~SectionList() {
    for (vtkPoints* section : sections)
      if (section) section->Delete();
  }
};

float TracedLength3(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

void TraceSplineOnMesh(vtkPolyData* mesh, const std::vector<vtkIdType>& controlIds,
                       vtkPoints* result, int splineType, float spacing) {
  // Written as !(spacing > 0) so that NaN is turned away too.
  if (!mesh || !result || controlIds.size() < 2 || !(spacing > 0.0f) || !std::isfinite(spacing))
    return;
  const vtkIdType np = mesh->GetNumberOfPoints();
  // All ids are checked before anything is appended, so a bad id leaves result unchanged.
  for (const vtkIdType id : controlIds)
    if (id < 0 || id >= np) return;

  vtkNew<vtkIdList> ids;
  for (const vtkIdType id : controlIds) ids->InsertNextId(id);
  SectionList geodesics;
  ComputeGeodesicSegments(mesh, ids, geodesics.sections, 1, 10);
  const std::size_t g = geodesics.sections.size();
  if (g == 0) return;

  vtkNew<vtkPoints> controls;
  controls->SetDataTypeToFloat();
  // Leaves out the last id, which repeats the first: SetClosed already joins the ends, and the
  // repeat would add a control point.
  for (std::size_t k = 0; k + 1 < controlIds.size(); ++k)
    controls->InsertNextPoint(mesh->GetPoint(controlIds[k]));
  vtkNew<xSplineInterpolation> spline;
  spline->SetSplineType(splineType);
  spline->SetClosed(true);
  spline->SetParameterizeByLength(false);
  spline->SetPoints(controls);

  const xSurfaceClosestPointQuery query(mesh);
  const float unusedAxis[3] = {0.0f, 0.0f, 1.0f};
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  for (std::size_t h = 0; h < g; ++h) {
    vtkPoints* section = geodesics.sections[h];
    const vtkIdType sectionPoints = section ? section->GetNumberOfPoints() : 0;
    if (sectionPoints < 2) continue;

    // The spline over this section: 2 |m| samples from h / g to (h + 1) / g inclusive.
    const vtkIdType sampleCount = 2 * sectionPoints;
    vtkNew<vtkPoints> samples;
    samples->SetDataTypeToFloat();
    samples->SetNumberOfPoints(sampleCount);
    for (vtkIdType i = 0; i < sampleCount; ++i) {
      // With g = 4, h = 1 and 6 samples, u runs from 0.25 (i = 0) to 0.25 + 5 / 20 = 0.5 (i = 5).
      // A section has at least two points, so sampleCount - 1 is at least 3.
      const double u = static_cast<double>(h) / static_cast<double>(g) +
                       static_cast<double>(i) /
                           (static_cast<double>(g) * static_cast<double>(sampleCount - 1));
      float p[3];
      spline->Evaluate(static_cast<float>(u), p);
      samples->SetPoint(i, p[0], p[1], p[2]);
    }
    const xPolyLineInterpolation S(samples, false, unusedAxis, nullptr);
    const xPolyLineInterpolation M(section, false, unusedAxis, nullptr);

    const float length = PolylineLength(section, false);
    // The cap keeps the conversion to int in range. Length 10 at spacing 3 gives 3 points, and
    // length 1 also gives 3.
    const int count = std::max(3, static_cast<int>(std::min(length / spacing, 1e9f)));
    // The offset starts from zero in each section, so a section's first sample is projected
    // straight from the spline.
    float o[3] = {0.0f, 0.0f, 0.0f};
    for (int j = 0; j < count; ++j) {
      // t stops short of 1, since the section's end is the start of the next one and would be
      // stored twice.
      const float t = static_cast<float>(j) / static_cast<float>(count);
      float m[3], s[3], ts[3] = {0.0f, 0.0f, 0.0f};
      M.Evaluate(t, m);
      S.Evaluate(t, s, ts);
      // Towards the geodesic path.
      float d[3] = {m[0] - s[0], m[1] - s[1], m[2] - s[2]};
      NormalizeVectorF(d);
      // The carried offset, moved onto the surface.
      const double x[3] = {s[0] + o[0], s[1] + o[1], s[2] + o[2]};
      double q[3];
      // One slot is enough because this loop is serial.
      query.FindClosestPoint(x, q, 0);
      float u[3] = {static_cast<float>(q[0]) - s[0], static_cast<float>(q[1]) - s[1],
                    static_cast<float>(q[2]) - s[2]};
      const float r = TracedLength3(u);
      NormalizeVectorF(u);
      // Normal of the plane that holds the spline's tangent and the pull towards the surface.
      float n[3] = {ts[1] * u[2] - ts[2] * u[1], ts[2] * u[0] - ts[0] * u[2],
                    ts[0] * u[1] - ts[1] * u[0]};
      NormalizeVectorF(n);
      float next[3];
      ProjectPointOnPlaneF(d, origin, n, next);
      NormalizeVectorF(next);
      // Only the length comes from this sample's distance to the surface, halved; the direction is
      // the one towards the geodesic, laid into that plane.
      for (int k = 0; k < 3; ++k) o[k] = next[k] * (r * 0.5f);
      result->InsertNextPoint(q);
    }
  }
  result->Modified();
}

void SplineGeodesicPath(vtkPolyData* mesh, const std::vector<vtkIdType>& closedIds, vtkPoints* path,
                        int splineType, double step) {
  // The step is narrowed to float before it is checked, so zero, negative or NaN leaves path as it
  // is.
  TraceSplineOnMesh(mesh, closedIds, path, splineType, float(step));
}
