#pragma once
// Placed crowns (kind 2) on teeth 14 and 16 over their stumps (waxupfixture): what a crown merge
// brings down onto the margins.  A record with merged crowns but no placed ones merges every
// crown empty, and is told so.

#include "../crownbridge/tests/WaxupFixture.h"

#include <vtkNew.h>
#include <vtkSphereSource.h>

namespace placedcrowns {

// A closed crown about the stump at x = cx: the ellipsoid whose upper half is the merged dome
// shrinkfixture::CrownOverStump, so that the merge keeps that dome down to the margin.
inline vtkSmartPointer<vtkPolyData> CrownOverStump(double cx, double height = 5.6) {
  constexpr double kRim = 3.5;
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(cx, 0, 0);
  sphere->SetRadius(kRim);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(24);
  auto crown = shrinkfixture::Triangulated(sphere);
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    double p[3];
    crown->GetPoint(i, p);
    crown->GetPoints()->SetPoint(i, p[0], p[1], p[2] * height / kRim);
  }
  return crown;
}

// A placed crown over each stump, in the document and known to the record and to the tooth's
// bottom.
template <class Record>
void Place(xDocument& document, Record& record) {
  for (int i = 0; i < 2; ++i) {
    const int tooth = waxupfixture::kTeeth[i];
    const int id = waxupfixture::AddLabel(document, "Crown", 2, CrownOverStump(waxupfixture::kToothX[i]))->GetId();
    record.CrownId[tooth] = id;
    record.CrownBottoms.at(tooth)->CrownId = id;
  }
}

}  // namespace placedcrowns
