#include "xSpacer.h"

#include "xLoopPrisms.h"
#include "xLoopSurfaces.h"
#include "xMeshCleaning.h"
#include "xPillar.h"
#include "xPillarOutlines.h"
#include "xToothInfo.h"

#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

constexpr int kSweepSteps = 200;
constexpr int kArcPoints = 10;
constexpr float kSkirtReach = 5.0f;
// How far the fused body's skirt stands off the margin circle: far above the float rounding of
// scan coordinates, far below what a scan or a mill resolves.
constexpr double kFusedSkirtClearance = 0.01;

}  // namespace

void SpacerProfile(const xSpacerParameters& p, int n, vtkPoints* out) {
  out->Reset();
  const double O = p.BottomOffset, Re = p.BottomExtRadii, Ri = p.BottomIntRadii, Ce = p.BottomExtRoundness,
               Ci = p.BottomIntRoundness, H = p.Height, Rt = p.TopRadii, Ct = p.TopRoundness;
  const double step = n > 1 ? vtkMath::Pi() / 2 / (n - 1) : 0;
  out->InsertNextPoint(Re, 0, O - Ce - p.BottomExtension);
  for (int k = 0; k < n; ++k) {
    const double b = k * step;
    out->InsertNextPoint(Re - (1 - std::cos(b)) * Ce, 0, O - (1 - std::sin(b)) * Ce);
  }
  for (int k = 0; k < n; ++k) {
    const double c = (n - 1 - k) * step;
    out->InsertNextPoint(Ri + (1 - std::cos(c)) * Ci, 0, O + (1 - std::sin(c)) * Ci);
  }
  for (int k = 0; k < n; ++k) {
    const double b = k * step;
    out->InsertNextPoint(Rt - (1 - std::cos(b)) * Ct, 0, O + H - (1 - std::sin(b)) * Ct);
  }
  out->InsertNextPoint(0, 0, O + H);
}

xSpacer::xSpacer(const xToothInfo* tooth) {
  if (tooth) {
    PlaceOnToothAxis(placement, tooth->GetPosition(0), tooth->GetDirection(0));
    // Below half a millimetre the inner radii would vanish: such a line gives no size.
    const float r = FirstMarginLineRadius(*tooth);
    if (r > 0.5f) {
      params.BottomExtRadii = r;
      params.BottomIntRadii = r - 0.5f;
      params.TopRadii = r - 0.5f;
      params.Height = 1.25f * r + 1.0f;
    }
  }
  GetMesh(meshData);
}

xSpacer::~xSpacer() = default;

void xSpacer::SetParams(const xSpacerParameters& value) {
  params = value;
  GetMesh(meshData);
}

void xSpacer::AfterRead(xLoadProject*) { GetMesh(meshData); }

void xSpacer::GetMesh(vtkPolyData* out) const {
  // out may be the kept mesh: it is written only at the end.
  vtkNew<vtkPoints> points;
  SpacerProfile(params, kArcPoints, points);
  SweepOutline(points, false, kSweepSteps, out);
}

void xSpacer::GetExtrudedMesh(vtkPolyData* out) const {
  // The skirt is sized to lie on the implant part's wall below the margin, and a straight scan
  // body's wall is exactly there.  Swept as a polygon whose chords cut inside the circle, the
  // skirt would weave through that faceted wall at grazing angles, and the union with the model
  // leaves slivers too thin to be one manifold surface.  The fused body's skirt therefore
  // encloses the margin circle: its chords stand a clearance outside it.
  xSpacerParameters fused = params;
  fused.BottomExtRadii = float((params.BottomExtRadii + kFusedSkirtClearance) / std::cos(vtkMath::Pi() / kSweepSteps));
  vtkNew<vtkPoints> points;
  SpacerProfile(fused, kArcPoints, points);
  SweepOutline(points, false, kSweepSteps, out);
  const float down[3] = {0, 0, -1};
  ExtrudeBoundary(out, kSkirtReach, down, false, false, 1);
  // The blockout model unites the spacers with the scanned model, and the union takes closed
  // bodies only: the deepened rim, 5 mm inside the model, is closed by a flat fan.
  CapBoundaryLoops(out, down, out);
  MakeOrientationConsistent(out, out, true);
}

namespace {

struct SpacerKey {
  const char* name;
  float xSpacerParameters::*member;
};

// In the order they are written.
const SpacerKey kSpacerKeys[] = {
    {"BottomOffset", &xSpacerParameters::BottomOffset},
    {"BottomExtRadii", &xSpacerParameters::BottomExtRadii},
    {"BottomIntRadii", &xSpacerParameters::BottomIntRadii},
    {"BottomExtRoundness", &xSpacerParameters::BottomExtRoundness},
    {"BottomIntRoundness", &xSpacerParameters::BottomIntRoundness},
    {"BottomExtension", &xSpacerParameters::BottomExtension},
    {"Height", &xSpacerParameters::Height},
    {"TopRadii", &xSpacerParameters::TopRadii},
    {"TopRoundness", &xSpacerParameters::TopRoundness},
};

}  // namespace

QDomElement xSpacer::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("Spacer"));
  parent.appendChild(element);
  for (const SpacerKey& key : kSpacerKeys) WriteArray32(doc, element, QLatin1String(key.name), &(params.*key.member), 1);
  return element;
}

bool xSpacer::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  for (const SpacerKey& key : kSpacerKeys)
    if (tag == QLatin1String(key.name)) return ReadValues(element, &(params.*key.member), 1, 4);
  // Another name (a newer file's key or a wrapper) is no error; its children are read as if
  // they stood here.
  return ReadChildren(this, element, project, false);
}
