/*
 * Keeps one polyline cell in step with the control points that the base class stores and saves.
 * Each rebuild replaces the whole line array.
 */
#include "xPolyLine2DLabel.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>

xPolyLine2DLabel::xPolyLine2DLabel(const std::vector<std::array<float, 3>>& points) {
  vtkPoints* own = GetControlMesh()->GetPoints();
  for (const auto& p : points) own->InsertNextPoint(p.data());
  // The points went in directly, not through AddPoint, so the lines are still to be built.
  UpdateGeometry();
}

QDomElement xPolyLine2DLabel::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  QDomElement element = document.createElement(QStringLiteral("PolyLine2DLabel"));
  parent.appendChild(element);
  xVisual2DObject::WriteData(document, element, project);
  return element;
}

void xPolyLine2DLabel::UpdateGeometry() {
  xPolyData* mesh = GetControlMesh();
  const vtkIdType n = mesh->GetPoints()->GetNumberOfPoints();
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  if (n > 1) {
    // The cell announces its size first, so exactly n ids must follow: 0, 1, 2 for three points.
    lines->InsertNextCell(n);
    for (vtkIdType i = 0; i < n; ++i) lines->InsertCellPoint(i);
  }
  mesh->SetLines(lines);
  mesh->Modified();
  RefreshDisplay();
}
