// Sculpt labels of a mesh object (painted by the 3D view's brush, read when the sculpting
// finishes), its size and material.

#include "TPolyObjectVTK.h"

#include <vtkActor.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>

namespace {

const char* const kLabelArray = "Colors";

// The colour a label type writes: 1 selected, 2 second selection, any other none.
void LabelColour(int type, unsigned char out[3]) {
  out[0] = out[1] = out[2] = 0;
  if (type == 1) {
    out[0] = 255;
    out[1] = 192;
    out[2] = 1;
  } else if (type == 2) {
    out[0] = 254;
  }
}

// Labels of a mesh of n points: a fresh, empty array when there are none or they were made for
// another point count.
void FitLabels(vtkSmartPointer<vtkUnsignedCharArray>& labels, vtkIdType n) {
  if (labels && labels->GetNumberOfTuples() == n) return;
  labels = vtkSmartPointer<vtkUnsignedCharArray>::New();
  labels->SetName(kLabelArray);
  labels->SetNumberOfComponents(3);
  labels->SetNumberOfTuples(n);
  labels->FillValue(0);
}

}  // namespace

// ---- sculpt labels ---------------------------------------------------------------------------------
// The labels are one tuple per mesh point.  A mesh whose point count changed since they were made
// gets a fresh, empty array on the next marking or reset.

void TPolyObjectVTK::MarkSculptSphere(const double centre[3], double radius, int type) {
  vtkPolyData* mesh = GetPolyData();
  const vtkIdType n = mesh->GetNumberOfPoints();
  FitLabels(sculptLabels, n);
  mesh->GetPointData()->SetScalars(sculptLabels);
  mapper->ScalarVisibilityOn();

  unsigned char colour[3];
  LabelColour(type, colour);
  // A negative or non-finite radius or centre marks nothing.
  if (centre && radius > 0 && std::isfinite(radius)) {
    const double r2 = radius * radius;
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      const double d2 = (p[0] - centre[0]) * (p[0] - centre[0]) + (p[1] - centre[1]) * (p[1] - centre[1]) +
                        (p[2] - centre[2]) * (p[2] - centre[2]);
      if (d2 < r2) sculptLabels->SetTypedTuple(i, colour);
    }
  }
  sculptLabels->Modified();
  mesh->GetPointData()->Modified();
  mesh->Modified();
  mapper->Modified();
  SetColor(160 / 255.0, 160 / 255.0, 164 / 255.0);
}

void TPolyObjectVTK::ResetSculptLabels() {
  vtkPolyData* mesh = GetPolyData();
  const vtkIdType n = mesh->GetNumberOfPoints();
  FitLabels(sculptLabels, n);
  sculptLabels->FillValue(0);
  sculptLabels->Modified();
  mesh->GetPointData()->Modified();
  mesh->Modified();
  mapper->Modified();
}

void TPolyObjectVTK::InvertSculptLabels() {
  vtkPolyData* mesh = GetPolyData();
  // Labels made for another mesh would swap the wrong points.
  if (!sculptLabels || sculptLabels->GetNumberOfTuples() != mesh->GetNumberOfPoints()) return;
  unsigned char selected[3], none[3];
  LabelColour(1, selected);
  LabelColour(0, none);
  for (vtkIdType i = 0; i < sculptLabels->GetNumberOfTuples(); ++i)
    sculptLabels->SetTypedTuple(i, sculptLabels->GetValue(3 * i) == 0 ? selected : none);
  sculptLabels->Modified();
  mesh->GetPointData()->Modified();
  mesh->Modified();
  mapper->Modified();
}

int TPolyObjectVTK::CountSculptLabels(int type) const {
  if (!sculptLabels || (type != 1 && type != 2)) return 0;
  const unsigned char mark = type == 1 ? 255 : 254;
  int count = 0;
  for (vtkIdType i = 0; i < sculptLabels->GetNumberOfTuples(); ++i)
    if (sculptLabels->GetValue(3 * i) == mark) ++count;
  return count;
}

vtkDataArray* TPolyObjectVTK::GetSculptLabels() const { return sculptLabels; }

// ---- size, material --------------------------------------------------------------------------------

void TPolyObjectVTK::GetSize(double extents[3]) {
  GetPolyDataAlgorithm();  // brings a pipeline up to date
  vtkPolyData* mesh = GetPolyData();
  extents[0] = extents[1] = extents[2] = 0;
  if (mesh->GetNumberOfPoints() == 0) return;
  double b[6];
  mesh->GetBounds(b);
  for (int i = 0; i < 3; ++i) extents[i] = std::fabs(b[2 * i + 1] - b[2 * i]);
}

void TPolyObjectVTK::GetMaterial(double& ambient, double& diffuse, double& specular,
                                 double& specularPower) const {
  vtkProperty* property = actor->GetProperty();
  ambient = property->GetAmbient();
  diffuse = property->GetDiffuse();
  specular = property->GetSpecular();
  specularPower = property->GetSpecularPower();
}
