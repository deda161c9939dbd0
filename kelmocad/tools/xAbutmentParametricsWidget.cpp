#include "xAbutmentParametricsWidget.h"

#include "x3DMeshRepresentation.h"
#include "xAbutmentParametric.h"
#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xUndoManager.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkActor.h>

#include <QObject>

xAbutmentParametricsWidget::xAbutmentParametricsWidget(const AbutmentMap* abutmentMap)
    : xWidget(false), abutments(abutmentMap), controlPoints(vtkSmartPointer<vtkPolyData>::New()) {
  const float red[4] = {1.f, 0.f, 0.f, 1.f};
  display = std::make_unique<x3DMeshRepresentation>(static_cast<vtkDataObject*>(controlPoints), red, 1.f, nullptr,
                                                    false, 0.f);
  display->GetActor()->GetProperty()->SetPointSize(6.f);
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).AddListener(this);
}

xAbutmentParametricsWidget::~xAbutmentParametricsWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).RemoveListener(this);
}

void xAbutmentParametricsWidget::SelectAbutment(xAbutmentParametric* abutment, const QString& name) {
  DropUndo();
  selected = abutment;
  toothName = abutment ? name : QString();
  controlPoints->Initialize();
  controlPoints->Modified();
  RefreshControlPoints();
}

void xAbutmentParametricsWidget::DropUndo() {
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

void xAbutmentParametricsWidget::RefreshControlPoints() {
  if (!selected) return;
  controlPoints->Initialize();
  if (selected->HasTempMesh()) {
    vtkNew<vtkPoints> points;
    for (int ring = 1; ring < selected->GetRingCount(); ++ring) {
      vtkPoints* source = selected->GetRing(ring);
      for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i) points->InsertNextPoint(source->GetPoint(i));
    }
    vtkNew<vtkCellArray> vertices;
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) vertices->InsertNextCell(1, &i);
    controlPoints->SetPoints(points);
    controlPoints->SetVerts(vertices);
  }
  controlPoints->Modified();
}

bool xAbutmentParametricsWidget::MoveControlPoint(int ring, int index, double distance, bool radial) {
  if (!selected || ring < 1 || ring >= selected->GetRingCount() || index < 0 ||
      index >= selected->GetRing(ring)->GetNumberOfPoints())
    return false;
  double direction[3], axis[3], radialDir[3], tangent[3], p[3];
  selected->GetControlDirection(index, direction, radial, axis, radialDir, tangent);
  vtkPoints* points = selected->GetRing(ring);
  points->GetPoint(index, p);
  for (int k = 0; k < 3; ++k) p[k] += distance * direction[k];
  points->SetPoint(index, p);
  points->Modified();
  const bool rebuilt = selected->RebuildAfterRingEdit(ring);
  RefreshControlPoints();
  return rebuilt;
}

QString xAbutmentParametricsWidget::GetTitle() const { return QObject::tr("Abutment"); }

void xAbutmentParametricsWidget::OnViewEvent(xViewWidget* view, int code) { display->OnViewEvent(view, code); }

void xAbutmentParametricsWidget::OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) {
  (void)sender, (void)view;
}
