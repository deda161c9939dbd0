#pragma once
// Abutment shrinks for every pillar of a custom abutment reconstruction, held the way a stored
// project holds them: one "AbutmentShrink" per pillar, keyed by its tooth, read into the record
// through its own reader.  Each shrink's frame stands on the pillar's foot with its -X up the
// pillar (the insertion direction, towards the crown's top); its volume is the signed distance
// (negative inside) of the tooth's merged crown, closed at its lowest level, in that frame, or of
// the capsule of CapsuleShrinkFixture.h where the tooth has no merged crown.  A crown's shrink
// ends as a lab's does: on a lower boundary loop inside the crown, kBoundaryLift above its lowest
// level (a circle about the axis, 0.6 times the crown's narrower half-width), under a cut sheet
// across the axis 0.37 above that loop plus the cut level.  Where the shrink can be built, its
// body becomes its shrinking profile inside a cage of two rings (the top one, towards -X, with its
// centre the editable half).  Saved with the document, the pair is a project that opens in the
// program on the shrinking abutments tool.

#include "CapsuleShrinkFixture.h"
#include "xAbutmentShrink.h"
#include "xCustomAbutmentReconstruction.h"
#include "xDeformedMesh.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xReconstructionBottom.h"
#include "xSaveProject.h"

#include <QDomDocument>
#include <QString>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace shrinkproject {

constexpr double kSpacing = 0.25;
constexpr double kMargin = 1.5;

// The shrink's frame on the pillar: origin at its foot, -x along its axis (the insertion
// direction), y and z across it.
inline void PillarFrame(const xPillar& pillar, vtkTransform* frame) {
  double foot[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  pillar.GetTotalTransform()->TransformPoint(foot, foot);
  pillar.GetTotalTransform()->TransformVector(axis, axis);
  vtkMath::Normalize(axis);
  double across[3], third[3];
  vtkMath::Perpendiculars(axis, third, across, 0.0);
  vtkNew<vtkMatrix4x4> m;
  for (int r = 0; r < 3; ++r) {
    m->SetElement(r, 0, -axis[r]);
    m->SetElement(r, 1, across[r]);
    m->SetElement(r, 2, third[r]);
    m->SetElement(r, 3, foot[r]);
  }
  frame->SetMatrix(m);
}

// The crown's bounds in the frame's coordinates.
inline void LocalBounds(vtkPolyData* world, vtkTransform* frame, double lo[3], double hi[3]) {
  vtkNew<vtkTransform> toLocal;
  toLocal->SetMatrix(frame->GetMatrix());
  toLocal->Inverse();
  for (int c = 0; c < 3; ++c) {
    lo[c] = 1e30;
    hi[c] = -1e30;
  }
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i) {
    double p[3];
    toLocal->TransformPoint(world->GetPoint(i), p);
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], p[c]);
      hi[c] = std::max(hi[c], p[c]);
    }
  }
}

// How far the lower boundary lies above the crown's lowest level (its largest local x): a merged
// crown may be open at its bottom, and the loop has to stand where the crown's shape is solid.
constexpr double kBoundaryLift = 1.5;

// The lower boundary (a closed line of 48 points) and the cut volume of a crown's shrink: the loop
// kBoundaryLift above the crown's lowest level, the cut sheet across the axis above it.
inline void FillCrownBoundary(const double lo[3], const double hi[3], xAbutmentShrink& shrink) {
  constexpr int kPoints = 48;
  const double cy = 0.5 * (lo[1] + hi[1]), cz = 0.5 * (lo[2] + hi[2]);
  const double radius = 0.3 * std::min(hi[1] - lo[1], hi[2] - lo[2]), foot = hi[0] - kBoundaryLift;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(kPoints + 1);
  for (int i = 0; i < kPoints; ++i) {
    const double a = 2 * vtkMath::Pi() * i / kPoints;
    points->InsertNextPoint(foot, cy + radius * std::cos(a), cz + radius * std::sin(a));
    lines->InsertCellPoint(i);
  }
  lines->InsertCellPoint(0);
  vtkPolyData* boundary = shrink.GetBottomBoundaryEdges();
  boundary->Initialize();
  boundary->SetPoints(points);
  boundary->SetLines(lines);
  // The cut surface is the iso-surface at the cut level L: the sheet x = foot - 0.37 - L, off the
  // grid's planes so that it crosses the body's edges rather than running through its points.
  vtkImageData* cut = shrink.GetCutVolume();
  cut->DeepCopy(shrink.GetShrinkVolume());
  vtkDataArray* values = cut->GetPointData()->GetScalars();
  for (vtkIdType h = 0; h < values->GetNumberOfTuples(); ++h) {
    double p[3];
    cut->GetPoint(h, p);
    values->SetComponent(h, 0, foot - 0.37 - p[0]);
  }
}

// The signed distance of the crown (world), closed at its lowest level, over a grid round it in
// the frame's coordinates, and the lower boundary and cut volume under it; false when the crown has
// no triangles.
inline bool FillCrownVolume(const xMeshLabel& crown, vtkTransform* frame, xAbutmentShrink& shrink) {
  vtkNew<vtkPolyData> world;
  crown.GetWorldMesh(world);
  if (world->GetNumberOfPolys() == 0) return false;
  vtkImageData* image = shrink.GetShrinkVolume();
  double lo[3], hi[3];
  LocalBounds(world, frame, lo, hi);
  const double crownLo[3] = {lo[0], lo[1], lo[2]}, crownHi[3] = {hi[0], hi[1], hi[2]};
  int dims[3];
  for (int c = 0; c < 3; ++c) {
    lo[c] -= kMargin;
    dims[c] = int(std::ceil((hi[c] + kMargin - lo[c]) / kSpacing)) + 1;
  }
  image->SetOrigin(lo);
  image->SetSpacing(kSpacing, kSpacing, kSpacing);
  image->SetDimensions(dims);
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(world);
  vtkNew<vtkDoubleArray> values;
  values->SetNumberOfTuples(vtkIdType(dims[0]) * dims[1] * dims[2]);
  for (vtkIdType h = 0; h < values->GetNumberOfTuples(); ++h) {
    double p[3];
    image->GetPoint(h, p);
    // Below its lowest level the crown is closed by the plane there: a crown open at its bottom
    // still gives a closed shape.
    const double below = p[0] - crownHi[0];
    frame->TransformPoint(p, p);
    values->SetValue(h, std::max(distance->EvaluateFunction(p), below));
  }
  image->GetPointData()->SetScalars(values);
  FillCrownBoundary(crownLo, crownHi, shrink);
  return true;
}

constexpr int kRing = 8;
constexpr int kHalf = kRing + 1;

// A closed cage round the body (local frame): centre and ring beyond its top (-x end), centre and
// ring beyond its foot, the rings 1.3 times the body's widest radius about its axis.
inline vtkSmartPointer<vtkPolyData> TwoRingCage(vtkPolyData* body) {
  double b[6];
  body->GetBounds(b);
  const double cy = 0.5 * (b[2] + b[3]), cz = 0.5 * (b[4] + b[5]);
  double radius = 0.0;
  for (vtkIdType i = 0; i < body->GetNumberOfPoints(); ++i) {
    const double* p = body->GetPoint(i);
    radius = std::max(radius, std::hypot(p[1] - cy, p[2] - cz));
  }
  radius *= 1.3;
  vtkNew<vtkPoints> points;
  for (int level = 0; level < 2; ++level) {
    const double x = level == 0 ? b[0] - 0.5 : b[1] + 0.5, turn = level == 0 ? 0 : vtkMath::Pi() / kRing;
    points->InsertNextPoint(x, cy, cz);
    for (int k = 0; k < kRing; ++k) {
      const double a = turn + 2 * vtkMath::Pi() * k / kRing;
      points->InsertNextPoint(x, cy + radius * std::cos(a), cz + radius * std::sin(a));
    }
  }
  vtkNew<vtkCellArray> triangles;
  for (int k = 0; k < kRing; ++k) {
    const vtkIdType a = 1 + k, b2 = 1 + (k + 1) % kRing, c = kHalf + 1 + k, d = kHalf + 1 + (k + 1) % kRing;
    const vtkIdType top[3] = {0, b2, a}, foot[3] = {kHalf, c, d}, s1[3] = {a, d, c}, s2[3] = {a, b2, d};
    for (const vtkIdType* t : {top, foot, s1, s2}) triangles->InsertNextCell(3, t);
  }
  auto cage = vtkSmartPointer<vtkPolyData>::New();
  cage->SetPoints(points);
  cage->SetPolys(triangles);
  return cage;
}

// The shrink's body with the default values as its shrinking profile; nothing when it can not be
// built (no document, nothing left).
inline void GiveShrinkingProfile(xAbutmentShrink& shrink) {
  vtkNew<vtkPolyData> body;
  if (!shrink.ComputeShrink(AbutmentShrinkValues(), body) || body->GetNumberOfPolys() == 0) return;
  auto profile = std::make_shared<xDeformedMesh>(kHalf);
  profile->SetUp(body, TwoRingCage(body));
  shrink.SetShrinkingProfile(profile);
}

// Reads one shrink per pillar into the record; scratch is a folder for the data file.  False when
// the record has no pillar or its reader refuses the element.
inline bool GiveAbutmentShrinks(xCustomAbutmentReconstruction& record, const QString& scratch) {
  const std::map<int, xPillar*> pillars = record.GetPillarsByTooth();
  if (pillars.empty()) return false;
  xSaveProject save(scratch, "shrinks", 3);
  QDomDocument doc;
  QDomElement holder = doc.createElement("AbutmentShrinks");
  doc.appendChild(holder);
  holder.setAttribute("Count", int(pillars.size()));
  for (const auto& [tooth, pillar] : pillars) {
    if (!pillar) continue;
    xAbutmentShrink shrink;
    vtkNew<vtkTransform> frame;
    PillarFrame(*pillar, frame);
    const xReconstructionBottom* bottom = record.GetCrownBottom(tooth);
    const xMeshLabel* crown = bottom ? bottom->GetMergedMesh() : nullptr;
    if (!crown || !FillCrownVolume(*crown, frame, shrink)) capsule::FillVolume(shrink.GetShrinkVolume());
    shrink.SetTransform(frame, 0);
    GiveShrinkingProfile(shrink);
    shrink.WriteData(doc, holder, &save).setAttribute("Key", tooth);
  }
  xLoadProject load(scratch, "shrinks", 3);
  load.SetDataBytes(save.GetData());
  return record.ReadData(holder, &load);
}

}  // namespace shrinkproject
