#pragma once
// Abutment shrinks for every pillar of a custom abutment reconstruction, held the way a stored
// project holds them: one "AbutmentShrink" per pillar, keyed by its tooth, read into the record
// through its own reader.  Each shrink's frame stands on the pillar's foot with its -X up the
// pillar (the insertion direction, towards the crown's top); its volume is the signed distance (negative inside) of the
// tooth's merged crown in that frame, or of the capsule of CapsuleShrinkFixture.h where the tooth
// has no merged crown.  Saved with the document, the pair is a project that opens in the program
// on the shrinking abutments tool.

#include "CapsuleShrinkFixture.h"
#include "xAbutmentShrink.h"
#include "xCustomAbutmentReconstruction.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xReconstructionBottom.h"
#include "xSaveProject.h"

#include <QDomDocument>
#include <QString>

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

// The signed distance of the crown (world) over a grid round it in the frame's coordinates; false
// when the crown has no triangles.
inline bool FillCrownVolume(const xMeshLabel& crown, vtkTransform* frame, vtkImageData* image) {
  vtkNew<vtkPolyData> world;
  crown.GetWorldMesh(world);
  if (world->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkTransform> toLocal;
  toLocal->SetMatrix(frame->GetMatrix());
  toLocal->Inverse();
  double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i) {
    double p[3];
    toLocal->TransformPoint(world->GetPoint(i), p);
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], p[c]);
      hi[c] = std::max(hi[c], p[c]);
    }
  }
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
    frame->TransformPoint(p, p);
    values->SetValue(h, distance->EvaluateFunction(p));
  }
  image->GetPointData()->SetScalars(values);
  return true;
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
    if (!crown || !FillCrownVolume(*crown, frame, shrink.GetShrinkVolume())) capsule::FillVolume(shrink.GetShrinkVolume());
    shrink.SetTransform(frame, 0);
    shrink.WriteData(doc, holder, &save).setAttribute("Key", tooth);
  }
  xLoadProject load(scratch, "shrinks", 3);
  load.SetDataBytes(save.GetData());
  return record.ReadData(holder, &load);
}

}  // namespace shrinkproject
