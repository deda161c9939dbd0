#include "xSupportBottom.h"

#include "xBottomSurface.h"
#include "xMeshLabel.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <utility>

xSupportBottom::xSupportBottom(xToothInfo* tooth_, int supportId_, const double origin_[3],
                               std::vector<std::array<double, 3>> ring_)
    : tooth(tooth_),
      supportId(supportId_),
      origin{origin_[0], origin_[1], origin_[2]},
      ring(std::move(ring_)),
      curve(vtkSmartPointer<vtkPolyData>::New()),
      borderMesh(vtkSmartPointer<vtkPolyData>::New()) {
  Rebuild();
}

xSupportBottom::~xSupportBottom() = default;

vtkTransform* xSupportBottom::GetSupportTransform() const {
  const xMeshLabel* support = FindDocumentMesh(supportId);
  return support ? support->GetTransform() : nullptr;
}

void xSupportBottom::Apply(const xSupportBottomParameters& record) {
  parameters = record;
  Rebuild();
}

void xSupportBottom::Rebuild() {
  const vtkIdType n = static_cast<vtkIdType>(ring.size());
  vtkNew<vtkPoints> curvePoints;
  vtkNew<vtkPoints> borderPoints;
  const double angle = vtkMath::RadiansFromDegrees(double(parameters.Angle));
  for (const auto& p : ring) {
    // Outward: away from the axis, in the plane across it.
    double out[3] = {p[0] - origin[0], p[1] - origin[1], 0.0};
    if (vtkMath::Normalize(out) == 0.0) out[0] = 1.0, out[1] = 0.0;
    const double c[3] = {p[0] + parameters.HorizontalOffset * out[0], p[1] + parameters.HorizontalOffset * out[1],
                         p[2] - parameters.VerticalOffset};
    curvePoints->InsertNextPoint(c);
    const double along = parameters.AngledLength * std::cos(angle), down = parameters.AngledLength * std::sin(angle);
    borderPoints->InsertNextPoint(c);
    borderPoints->InsertNextPoint(c[0] + along * out[0], c[1] + along * out[1], c[2] - down);
  }
  vtkNew<vtkCellArray> line;
  if (n > 1) {
    line->InsertNextCell(n + 1);
    for (vtkIdType i = 0; i < n; ++i) line->InsertCellPoint(i);
    line->InsertCellPoint(0);
  }
  curve->Initialize();
  curve->SetPoints(curvePoints);
  curve->SetLines(line);
  curve->Modified();

  borderMesh->Initialize();
  if (parameters.EnableSupportBorder && n > 2) {
    vtkNew<vtkCellArray> triangles;
    for (vtkIdType i = 0; i < n; ++i) {
      const vtkIdType j = (i + 1) % n;
      const vtkIdType a = 2 * i, b = 2 * i + 1, c = 2 * j, d = 2 * j + 1;
      const vtkIdType first[3] = {a, c, b}, second[3] = {b, c, d};
      triangles->InsertNextCell(3, first);
      triangles->InsertNextCell(3, second);
    }
    borderMesh->SetPoints(borderPoints);
    borderMesh->SetPolys(triangles);
  }
  borderMesh->Modified();
}
