// The tool modes of the 3D view: the measurement toolbox's measurements.
//
// While the toolbox is open, a click on the volume or an object puts the toolbox's active point
// of the current measurement there, labelled "Volume" or with the object's name, and a press on
// one of the measurement's point spheres drags that point.  In the implant-distance mode a press
// on an implant selects it and shows the lines to its neighbours; a press on a handle of one of
// those lines drags that end over the objects.

#include "TfrmMainForm.h"

#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "T3DToolPanels.h"
#include "TMeasurementPanel.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"
#include "TRenderWindow.h"
#include "TWidget3D.h"
#include "TfrmMainFormVolumeState.h"

#include <QMouseEvent>

#include <vtkActor.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkNew.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>

#include <initializer_list>

namespace {

constexpr int kImplantDistanceMode = 2;
constexpr int kHandles = 3;
// The implant distances are searched for a handle in this order (numbers 1..4).
constexpr int kDistanceOrder[] = {1, 3, 2, 4};

// The one of the props under the display position, null when none is.
vtkProp* PickAmong(TWidget3D* view, const QPoint& position, std::initializer_list<vtkProp*> props) {
  TPresenter3D* presenter = view ? view->GetPresenter() : nullptr;
  vtkRenderer* renderer = presenter ? presenter->GetRenderer() : nullptr;
  if (!renderer || !renderer->GetRenderWindow()) return nullptr;
  vtkNew<vtkPropCollection> candidates;
  for (vtkProp* prop : props) {
    if (prop) candidates->AddItem(prop);
  }
  if (candidates->GetNumberOfItems() == 0) return nullptr;
  int x = 0, y = 0;
  view->WidgetToDisplay(position, x, y);
  vtkAssemblyPath* path = renderer->PickPropFrom(x, y, candidates);
  return path ? path->GetFirstNode()->GetViewProp() : nullptr;
}

// The number of the distance's handle under the display position, -1 when none is.  The handles
// are not in the view's pick list, so they are picked among themselves.
int DistanceHandleAt(TWidget3D* view, const QPoint& position,
                     const TViewServices::ViewDistance* distance) {
  if (!distance) return -1;
  vtkProp* hit = PickAmong(view, position,
                           {distance->GetHandle(0), distance->GetHandle(1), distance->GetHandle(2)});
  for (int handle = 0; hit && handle < kHandles; ++handle) {
    if (distance->GetHandle(handle) == hit) return handle;
  }
  return -1;
}

}  // namespace

// ---- the window's side -------------------------------------------------------------------------

void TfrmMainForm::SetMeasurementPoint(const double point[3], int type, int index,
                                       const QString& label) {
  if (type == 1) {
    for (QString& text : measurementLabels3D_) text.clear();
    Clear3DMeasurement();
    return;
  }
  VolumeMenuState* state = volumeMenu_.get();
  TRenderWindow* view = GetRenderWindow();
  if (!state || !view || !point || index < 0 || index >= kHandles) return;
  T3DMeasurement* measurement = state->measurement.get();
  if (!measurement) {
    for (QString& text : measurementLabels3D_) text.clear();
    measurement = state->NewMeasurement(view);
  }
  measurement->SetPoint(point, index);
  measurementLabels3D_[index] = label;
  state->SyncPickProps(view);
  view->RenderInteractive();
}

QString TfrmMainForm::GetMeasurementPointLabel(int index) const {
  return index >= 0 && index < kHandles ? measurementLabels3D_[index] : QString();
}

// ---- helpers -----------------------------------------------------------------------------------

int TfrmMainForm::MeasurementHandleAt(const QPoint& position) {
  T3DMeasurement* measurement = Get3DMeasurement();
  if (!measurement) return -1;
  T3DMeasurementActors* actors = measurement->GetActors();
  vtkProp* hit = PickAmong(view3D_, position,
                           {actors->GetSphereActor(0), actors->GetSphereActor(1),
                            actors->GetSphereActor(2)});
  return actors->FindPointActor(hit);
}

QString TfrmMainForm::MeasurementLabelOf(vtkProp* prop) {
  if (!prop) return tr("Volume");
  TImplant* object =
      tItem3DCollection ? tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(prop), nullptr)
                        : nullptr;
  return object && !object->IsDeleted() ? object->GetName() : QString();
}

// ---- press, drag, hover ------------------------------------------------------------------------

bool TfrmMainForm::MeasurementPress(const TWidget3DPress& press) {
  TMeasurementPanel* panel = GetMeasurementPanel();
  if (!panel || press.button != Qt::LeftButton ||
      press.buttons != Qt::LeftButton) {
    return false;
  }
  measurementPoint3D_ = -1;
  activeMeasurement3D_ = -1;
  if (panel->getActiveMode() == kImplantDistanceMode) {
    TImplant* object =
        press.prop && tItem3DCollection
            ? tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(press.prop), nullptr)
            : nullptr;
    if (object && !object->IsDeleted()) {
      view3D_->SelectObjectIn3D(object, 0);
      // The object drag that follows rebuilds the distance lines after every step.
      GrabObject3D(object, press);
      view3D_->ShowImplantDistances(object);
      return true;
    }
    for (int number : kDistanceOrder) {
      const int handle =
          DistanceHandleAt(view3D_, press.position, view3D_->GetImplantDistanceObject(number - 1));
      if (handle < 0) continue;
      measurementPoint3D_ = handle;
      activeMeasurement3D_ = number - 1;
      return true;
    }
    return false;
  }
  if (const int handle = MeasurementHandleAt(press.position); handle >= 0) {
    measurementPoint3D_ = handle;
    return true;
  }
  const int active = panel->GetActivePoint();
  if (!press.picked || active < 0) return false;
  // The label follows the hit of this press, whatever the last hover said.
  pointLabel3D_ = MeasurementLabelOf(press.prop);
  if (presenter3D_) presenter3D_->ShowMarker(nullptr, QString(), QColor(), 0.0);
  Set3DMeasurementPoint(press.point.data(), 0, active, pointLabel3D_);
  return true;
}

bool TfrmMainForm::MeasurementDrag(QMouseEvent* event) {
  if (!GetMeasurementPanel() || measurementPoint3D_ < 0) return false;
  TRenderWindow* view = GetRenderWindow();
  if (!view) return true;
  if (activeMeasurement3D_ >= 0) {
    TViewServices::ViewDistance* distance = view3D_->GetImplantDistanceObject(activeMeasurement3D_);
    if (!distance) return true;
    double point[3];
    vtkProp* prop = nullptr;
    // Only a point on an object counts: the distance's own actors are looked past.
    if (Pick3DAt(event->pos(), 0, point, &prop) > 0 && prop && !distance->HasProp(prop) &&
        MeasurementLabelOf(prop) != QString()) {
      distance->SetHandlePoint(measurementPoint3D_, point);
      RefreshPickList();
      view->RenderInteractive();
    }
    return true;
  }
  VolumeMenuState* state = volumeMenu_.get();
  if (!state || !state->measurement) return true;
  // The dragged sphere lies under the pointer: the pick looks past the measurement's spheres.
  state->WithdrawPickProps();
  double point[3];
  vtkProp* prop = nullptr;
  const bool hit = Pick3DAt(event->pos(), 0, point, &prop) > 0 &&
                   state->measurement->GetActors()->FindPointActor(prop) < 0;
  state->SyncPickProps(view);
  if (hit) {
    pointLabel3D_ = MeasurementLabelOf(prop);
    Set3DMeasurementPoint(point, 0, measurementPoint3D_, pointLabel3D_);
  }
  return true;
}

bool TfrmMainForm::MeasurementHover(QMouseEvent* event) {
  TMeasurementPanel* panel = GetMeasurementPanel();
  if (!panel) return false;
  view3D_->unsetCursor();
  double point[3];
  vtkProp* prop = nullptr;
  const bool hit = Pick3DAt(event->pos(), 0, point, &prop) > 0;
  bool overHandle = MeasurementHandleAt(event->pos()) >= 0;
  // The distances' handles are not in the pick list: the hit above never is one of them.
  for (int i = 0; i < 4 && !overHandle; ++i) {
    overHandle = DistanceHandleAt(view3D_, event->pos(), view3D_->GetImplantDistanceObject(i)) >= 0;
  }
  if (overHandle) view3D_->setCursor(Qt::ArrowCursor);
  if (panel->getActiveMode() != kImplantDistanceMode && panel->GetActivePoint() >= 0 &&
      presenter3D_) {
    if (hit) {
      pointLabel3D_ = MeasurementLabelOf(prop);
      presenter3D_->ShowMarker(point, QString(), QColor(Qt::green), 1.0);
    } else {
      presenter3D_->ShowMarker(nullptr, QString(), QColor(), 0.0);
    }
  }
  return true;
}
