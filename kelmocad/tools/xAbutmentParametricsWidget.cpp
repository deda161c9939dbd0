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
  vtkPolyData* mesh = selected->GetTempMesh();
  if (mesh && mesh->GetPoints()) {
    vtkNew<vtkPoints> points;
    points->DeepCopy(mesh->GetPoints());
    vtkNew<vtkCellArray> vertices;
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) vertices->InsertNextCell(1, &i);
    controlPoints->SetPoints(points);
    controlPoints->SetVerts(vertices);
  }
  controlPoints->Modified();
}

QString xAbutmentParametricsWidget::GetTitle() const { return QObject::tr("Abutment"); }

void xAbutmentParametricsWidget::OnViewEvent(xViewWidget* view, int code) { display->OnViewEvent(view, code); }

void xAbutmentParametricsWidget::OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) {
  (void)sender, (void)view;
}
