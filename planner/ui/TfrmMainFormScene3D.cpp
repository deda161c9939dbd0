// The planning objects in the 3D view: picking, grabbing, moving and rotating them, the implant
// handles and distances, the registration markers, the scout display and the refresh of the views
// after the volume's voxels changed.

#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "PlannerViewMarker.h"
#include "TCPRCurve.h"

#include "T2DProvider.h"
#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "TImplant.h"
#include "TCurveVTK.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObject3DSelection.h"
#include "TObjectType.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TPolyObjectVTK.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "x3DEngine.h"
#include "xMarker.h"

#include <QAction>
#include <QMouseEvent>

#include <vtkActor.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkWorldPointPicker.h>

#include <algorithm>
#include <cmath>

namespace {

// How far (in widget pixels, in x and in y) the pointer may be from a handle to grab it.
constexpr double kHandlePickPixels = 8.0;
// Handles sit this share of the implant's length beyond its ends.
constexpr double kHandleReach = 0.25;
// Group moves smaller than this move nothing.
constexpr double kLeastGroupMove = 0.00001;
constexpr int kCollisionNoRedraw = 1;

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool Unit(double v[3]) {
  const double length = std::sqrt(Dot(v, v));
  if (!(length > 1e-12)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= length;
  return true;
}

// The point projected onto the plane through `origin` normal to the unit `normal`.
void ProjectOntoPlane(const double point[3], const double origin[3], const double normal[3],
                      double out[3]) {
  double offset[3];
  for (int i = 0; i < 3; ++i) offset[i] = point[i] - origin[i];
  const double along = Dot(offset, normal);
  for (int i = 0; i < 3; ++i) out[i] = point[i] - along * normal[i];
}

TImplant* AsImplant(TObject3D* object) { return dynamic_cast<TImplant*>(object); }

// An implant the 3D view takes part with: a placed mesh not deleted for undo.
TImplant* PlacedImplant(TObject3D* object) {
  TImplant* implant = AsImplant(object);
  return implant && !implant->IsDeleted() && implant->GetImplantMesh() ? implant : nullptr;
}

// The origin and the half-axis (origin to the platform point) of a placed implant.
void AxisOf(TImplant* implant, double origin[3], double half[3]) {
  double platform[3];
  implant->GetOrigin(origin);
  implant->GetPlatformPoint(platform);
  for (int i = 0; i < 3; ++i) half[i] = platform[i] - origin[i];
}

void HandlePoints(TImplant* implant, double first[3], double second[3]) {
  double origin[3], half[3];
  AxisOf(implant, origin, half);
  const double reach = 1.0 + 2.0 * kHandleReach;
  for (int i = 0; i < 3; ++i) {
    first[i] = origin[i] + reach * half[i];
    second[i] = origin[i] - reach * half[i];
  }
}

// Turns the implant so that its axis points at `target`: mode 0 about its origin, mode 1 (the
// coronal handle) keeping the apex, mode 2 (the apical handle) keeping the platform point.
void RotateTowardPoint(TImplant* implant, const double target[3], int mode) {
  double origin[3], half[3];
  AxisOf(implant, origin, half);
  const double length = std::sqrt(Dot(half, half));
  double axis[3], centre[3];
  if (mode == 1 || mode == 2) {
    const double sign = mode == 1 ? -1.0 : 1.0;
    double kept[3];
    for (int i = 0; i < 3; ++i) kept[i] = origin[i] + sign * half[i];
    for (int i = 0; i < 3; ++i) axis[i] = mode == 1 ? target[i] - kept[i] : kept[i] - target[i];
    if (!Unit(axis)) return;
    for (int i = 0; i < 3; ++i) centre[i] = kept[i] - sign * length * axis[i];
  } else {
    for (int i = 0; i < 3; ++i) axis[i] = target[i] - origin[i];
    if (!Unit(axis)) return;
    for (int i = 0; i < 3; ++i) centre[i] = origin[i];
  }
  implant->PlaceAlong(centre, axis);
}

// An implant distance: a 3D distance measurement between two points.  The renderer it draws in
// is held until the measurement is gone, which takes its actors out of it.
class ImplantDistance : public TViewServices::ViewDistance {
 public:
  ImplantDistance(vtkRenderer* renderer, const double first[3], const double second[3])
      : keep(renderer), measurement(std::make_unique<T3DMeasurement>()) {
    measurement->SetPoint(first, 0);
    measurement->SetPoint(second, 1);
  }
  void Update() override { measurement->UpdateView(); }
  vtkProp* GetHandle(int index) const override {
    return measurement->GetActors()->GetSphereActor(index);
  }
  bool HasProp(vtkProp* prop) const override {
    T3DMeasurementActors* actors = measurement->GetActors();
    return prop && (actors->FindPointActor(prop) >= 0 || actors->GetDistanceLineActor() == prop);
  }
  void SetHandlePoint(int index, const double point[3]) override {
    measurement->SetPoint(point, index);
  }
  bool GetHandlePoint(int index, double point[3]) const override {
    T3DMeasurementActors* actors = measurement->GetActors();
    if (!actors->IsPointSet(index)) return false;
    const double* at = actors->GetPoint(index);
    for (int c = 0; c < 3; ++c) point[c] = at[c];
    return true;
  }

 private:
  vtkSmartPointer<vtkRenderer> keep;
  std::unique_ptr<T3DMeasurement> measurement;
};

}  // namespace

// ---- the view's services -------------------------------------------------------------------------

QObject* TfrmMainForm::ObjectGuard(TObject3D* object) { return object; }

bool TfrmMainForm::IsSelectableIn3D(TObject3D* object) {
  if (!object || object->IsDeleted()) return false;
  const int layout = GetLayoutType();
  const QString name = object->GetName();
  if (name == "Surgical Guide" || (name == "Tray" && (layout == 33 || layout == 34))) return false;
  return object->GetSubType() != _MESH_OBJECT || layout == 31 || layout == 33;
}

void TfrmMainForm::SelectSceneObject(TObject3D* object, int add) {
  if (!tItem3DCollection || !object) return;
  // Mode 1 of the collection toggles: adding an object already selected keeps it selected.
  if (!(add && object->IsSelected())) tItem3DCollection->SelectItem(object, add ? 1 : 0);
  ShowSelectedImplant();
  CentreSlicesOn(object);
  // In the tooth-naming step the implant clicked is the one the next tooth names, also when it
  // was selected already (its selection then does not change).
  if (TImplant* implant = PlacedImplant(object);
      implant && !add && tLayoutManager && GetLayoutType() == _WIZARD_TOOTH_NUMBERS &&
      implant->GetType() == _IMPLANT && implant->GetImplantType() == 0 && !implant->IsFixationPin())
    tLayoutManager->SetNamingImplant(implant);
}

void TfrmMainForm::CentreSlicesOn(TObject3D* object) {
  TImplant* implant = PlacedImplant(object);
  if (!implant) return;
  double origin[3];
  implant->GetOrigin(origin);
  for (TWidget2D* view : SliceViews()) {
    if (!view->GetProvider()) continue;
    view->GetProvider()->SetOrigin(origin);
    view->GetPresenter()->UpdateProvider();
    view->Draw(0);
  }
  if (presenter3D_ && presenter3D_->GetScoutMode() != 0) {
    ApplyScoutMode(presenter3D_, presenter3D_->GetScoutMode());
  }
}

bool TfrmMainForm::IsEnabledImplant(TObject3D* object) {
  TImplant* implant = PlacedImplant(object);
  if (!implant || implant->GetType() != _IMPLANT || !implant->IsEnabled()) return false;
  implant->Show3DIndicator(1);
  return true;
}

int TfrmMainForm::GetImplantHandles(TObject3D* object, double first[3], double second[3],
                                    QString& label, QColor& colour) {
  TImplant* implant = PlacedImplant(object);
  if (!implant) return 0;
  if (!implant->IsEnabled() || implant->GetSubType() == _MESH_OBJECT) return 1;
  HandlePoints(implant, first, second);
  colour = Qt::white;
  label.clear();
  TItem3DCollection* items = tItem3DCollection.get();
  // The angle is measured against the main implant; without one there is nothing to check.
  if (items && items->HasMainImplant() && items->GetMainImplant() != implant) {
    const double degrees = items->GetOrientationDeviation(implant) * 180.0 / M_PI;
    label = QString("%1").arg(degrees, 3, 'f', 1, QLatin1Char(' ')) + QChar(0x00B0);
    if (!items->IsOrientationWithinLimit(degrees)) colour = Qt::red;
  }
  return 2;
}

int TfrmMainForm::GetImplantDistanceLines(TObject3D* object, double lines[4][6]) {
  if (!tItem3DCollection) return -1;
  TImplant* implant = PlacedImplant(object);
  if (!object) implant = PlacedImplant(tItem3DCollection->FindSelectedItem(_IMPLANT, 0));
  if (!implant) return -1;
  double centre[3];
  implant->GetOrigin(centre);
  // The other real implants (no pins, no scans), nearest first.
  std::vector<std::pair<double, TImplant*>> others;
  for (int i = 0; i < tItem3DCollection->GetCount(); ++i) {
    TImplant* other = PlacedImplant(tItem3DCollection->GetItem(i));
    if (!other || other == implant || other->GetType() != _IMPLANT || other->GetImplantType() != 0 ||
        other->IsFixationPin() || !other->IsVisible()) {
      continue;
    }
    double position[3];
    other->GetOrigin(position);
    double d[3];
    for (int c = 0; c < 3; ++c) d[c] = position[c] - centre[c];
    others.emplace_back(std::sqrt(Dot(d, d)), other);
  }
  std::stable_sort(others.begin(), others.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  int made = 0;
  double platform[3];
  implant->GetPlatformPoint(platform);
  for (size_t n = 0; n < std::min<size_t>(2, others.size()); ++n) {
    TImplant* other = others[n].second;
    double otherCentre[3], otherPlatform[3];
    other->GetOrigin(otherCentre);
    other->GetPlatformPoint(otherPlatform);
    const int centreLine = int(n), endLine = int(n) + 2;
    for (int c = 0; c < 3; ++c) {
      lines[centreLine][c] = centre[c];
      lines[centreLine][c + 3] = otherCentre[c];
      lines[endLine][c] = platform[c];
      lines[endLine][c + 3] = otherPlatform[c];
    }
    made |= (1 << centreLine) | (1 << endLine);
  }
  return made;
}

std::unique_ptr<TViewServices::ViewDistance> TfrmMainForm::CreateViewDistance(
    TRenderWindow* owner, const double first[3], const double second[3]) {
  if (!owner) return nullptr;
  return std::make_unique<ImplantDistance>(owner->GetRenderer(), first, second);
}

std::unique_ptr<TViewMarker> TfrmMainForm::CreateRegistrationMarker(TRenderWindow* owner,
                                                                   const double* position,
                                                                   const QString& text,
                                                                   const QColor& colour,
                                                                   double radius) {
  return std::make_unique<PlannerViewMarker>(
      std::make_unique<xMarker>(owner, position, text, colour, radius));
}

xMarker* TfrmMainForm::RegistrationMarkerOf(const TViewMarker* marker) const {
  const auto* registration = dynamic_cast<const PlannerViewMarker*>(marker);
  return registration ? registration->Get() : nullptr;
}

bool TfrmMainForm::IsViewMarkerDeleted(const TViewMarker* marker) {
  const xMarker* planning = RegistrationMarkerOf(marker);
  return planning && planning->IsDeleted();
}

void TfrmMainForm::RedrawAllViews() { RefreshVisibleWindows(); }

void TfrmMainForm::RefreshVolumeViews(int) {
  if (!rawData_) return;
  // A turn rebuilt the volume's image: the slab engine and the 3D view take the new one.
  if (engine_) engine_->SetVolumeInputData(rawData_->GetImageData());
  if (presenter3D_ && volumeInitialised_) presenter3D_->RecreateVolumeMapper(true);
  if (tLayoutManager) ShowVolumeInViews();
  ShowMiddleSlice();
  if (presenter3D_) presenter3D_->RenderHighQuality();
}

void TfrmMainForm::ApplyScoutMode(TRenderWindow* window, int mode) {
  // A planner started without volume display has no slices to show in the scene.
  if (VolumeMode == kVolumeModeNoVolume) return;
  const std::vector<TWidget2D*> slices = SliceViews();
  if (!window || !rawData_ || slices.size() < 3) return;
  const T2DProvider* axial = slices[0]->GetProvider();
  const T2DProvider* coronal = slices[1]->GetProvider();
  const T2DProvider* sagittal = slices[2]->GetProvider();
  if (!axial || !coronal || !sagittal) return;

  // With a panoramic curve the third scout is its cross-section: it spans the curve's height
  // (half of it to either side of the centre, along the direction the curve was drawn across).
  std::vector<double> points;
  double halfHeight[3] = {0, 0, 0};
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (curve && curve->GetPointCount() > 0 && GetLayoutType() != kLayoutMatching &&
      ((curve->GetPointCount() > 1 && curve->GetSubType() == TCPRCurve::kSubTypeDental) ||
       IsVesselAnalysis())) {
    for (int i = 0; i < curve->GetPointCount(); ++i) {
      const double* point = curve->GetPointData(i);
      if (point) points.insert(points.end(), point, point + 3);
    }
    double direction[3] = {0, 0, 1};
    if (curve->IsOwnerPlaneDefined()) curve->GetOwnerNormal(direction);
    if (!Unit(direction)) {
      direction[0] = direction[1] = 0.0;
      direction[2] = 1.0;
    }
    const double half = 0.5 * rawData_->MmToModel(curve->GetCPRHeight());
    for (int i = 0; i < 3; ++i) halfHeight[i] = direction[i] * half;
  }
  // A curve the scouts cannot follow (a single point, not a dental curve) leaves the slices'
  // scouts: the scene still shows the mode the buttons show.
  const int count = int(points.size() / 3);
  window->SetScoutMode(mode, axial->GetOrigin(), axial->GetXAxis(), axial->GetYAxis(),
                       coronal->GetXAxis(), coronal->GetYAxis(), sagittal->GetXAxis(),
                       sagittal->GetYAxis(), count, count ? points.data() : nullptr,
                       count ? halfHeight : nullptr, nullptr);
}

bool TfrmMainForm::IsVesselAnalysis() {
  // Read once, as the rest of the start-up settings.
  if (vesselAnalysis_ < 0) {
    vesselAnalysis_ = ReadSettingInt("MainSettings", "IsVesselAnalysis", 0) == 1 ? 1 : 0;
  }
  return vesselAnalysis_ == 1;
}

void TfrmMainForm::SetSceneWireframe(bool on) {
  if (tItem3DCollection) tItem3DCollection->SetWireframeMode(on);
}

void TfrmMainForm::SetSceneShading(bool on) {
  if (tItem3DCollection) tItem3DCollection->SetShadingMode(on);
}

void TfrmMainForm::Notify3DView(TObject3D*) {
  RefreshPickList();
  if (presenter3D_) presenter3D_->RequestRender(1);
}

// ---- undo of the object steps --------------------------------------------------------------------

// The implant's snapshot keeps its pose, so the step's undo needs nothing more here.
void TfrmMainForm::OpenObjectStep(TImplant* object, const QString& text) {
  if (objectUndo3D_ >= 0) return;
  objectUndo3D_ = StartUndoOperation(object, text, 0);
  objectStep3D_ = object;
}

// ---- the mouse ---------------------------------------------------------------------------------

TImplant* TfrmMainForm::GrabbedObject3D() const {
  return PlacedImplant(qobject_cast<TObject3D*>(grabbed3D_.data()));
}

bool TfrmMainForm::Object3DPress(const TWidget3DPress& press) {
  if (!view3D_ || !view3D_->GetPresenter() || !tItem3DCollection) return false;
  const bool left = press.buttons == Qt::LeftButton;
  const bool controlRight =
      press.buttons == Qt::RightButton && (press.modifiers & Qt::ControlModifier);
  if (!left && !controlRight) return false;
  if (left && PressToothNumberLabel(press)) return true;
  // A placement in progress takes the left button for itself.
  const int mode = tItem3DCollection->GetMode();
  if (mode == TItem3DCollection::kModeImplant || mode == TItem3DCollection::kModeTooth ||
      mode == TItem3DCollection::kModePin || view3D_->HasSelectionCurve()) {
    return false;
  }
  TImplant* object = nullptr;
  // A press on a rotation handle grabs the implant it belongs to.
  if (left && view3D_->GetGrabbedHandle() != 0) {
    object = PlacedImplant(view3D_->GetSelectedImplant());
  }
  if (!object) {
    object = tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(press.prop), nullptr);
    // The hit handle is forgotten when the press lands on another object.
    view3D_->SetGrabbedHandle(0);
  }
  if (!PlacedImplant(object)) return false;
  // The tray layouts keep the press for their own tools; the tooth layout grabs only teeth.
  const int layout = GetLayoutType();
  if (layout == 27 || layout == 32 || (layout == 31 && object->GetType() != _TOOTH)) return false;
  GrabObject3D(object, press);
  return true;
}

void TfrmMainForm::GrabObject3D(TImplant* object, const TWidget3DPress& press) {
  view3D_->SetPickedObject(object);
  TObject3DSelection* selection = tItem3DCollection->GetSelectionObject();
  if ((press.modifiers & Qt::ControlModifier) && selection && selection->IndexOf(object) < 0) {
    tItem3DCollection->ToggleInSelection(object);
  }
  // The members of the multi-selection move together with the grabbed one.
  grabGroup3D_.clear();
  if (selection && selection->GetMemberCount() >= 2 && selection->IndexOf(object) >= 0) {
    for (TObject3D* member : selection->GetMembers()) {
      if (TImplant* implant = PlacedImplant(member)) {
        std::array<double, 3> origin{};
        implant->GetOrigin(origin.data());
        grabGroup3D_.emplace_back(QPointer<QObject>(implant), origin);
      }
    }
  }
  grabbed3D_ = object;
  objectUndo3D_ = -1;
  object->GetOrigin(grabOrigin3D_);
  view3D_->WorldAt(press.position, grabLastWorld3D_);
  // The grab point's distance from the origin, both in the plane facing the viewer.
  double normal[3], projected[3], offset[3];
  view3D_->GetPresenter()->GetViewPlaneNormal(normal);
  Unit(normal);
  ProjectOntoPlane(grabOrigin3D_, grabLastWorld3D_, normal, projected);
  for (int i = 0; i < 3; ++i) offset[i] = grabLastWorld3D_[i] - projected[i];
  grabDistance3D_ = std::sqrt(Dot(offset, offset));
  if (!object->IsVisible()) {
    object->SetVisible(1);
    OnChangeItemCount(0);
  }
  view3D_->SelectObjectIn3D(object, press.buttons == Qt::RightButton ? 1 : 0);
}

bool TfrmMainForm::Object3DDrag(QMouseEvent* event) {
  if (!view3D_ || !view3D_->GetPresenter() || event->buttons() != Qt::LeftButton) return false;
  TImplant* object = GrabbedObject3D();
  if (!object || !object->IsEnabled()) return false;
  if (ToothToolDrag3D(object, event)) return true;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool control = modifiers & Qt::ControlModifier;
  const int handle = view3D_->GetGrabbedHandle();
  if (!(modifiers & Qt::ShiftModifier) &&
      ((control && object->GetType() == _TOOTH) || (handle != 0 && !control))) {
    RotateObject3D(object, event, control ? 0 : handle);
    return true;
  }
  if (handle != 0) return false;
  MoveObject3D(object, event);
  return true;
}

void TfrmMainForm::MoveObject3D(TImplant* object, QMouseEvent* event) {
  OpenObjectStep(object, "Move Object");
  double p[3], shift[3];
  view3D_->WorldAt(event->pos(), p);
  for (int i = 0; i < 3; ++i) shift[i] = p[i] - grabLastWorld3D_[i];
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (object->GetType() == _IMPLANT && !control) {
    if (!grabGroup3D_.empty()) {
      if (std::sqrt(Dot(shift, shift)) > kLeastGroupMove) {
        for (const auto& member : grabGroup3D_) {
          TImplant* implant = PlacedImplant(qobject_cast<TObject3D*>(member.first.data()));
          if (!implant) continue;
          double origin[3];
          for (int i = 0; i < 3; ++i) origin[i] = member.second[size_t(i)] + shift[i];
          implant->SetPosition(origin);
        }
      }
    } else {
      double origin[3];
      for (int i = 0; i < 3; ++i) origin[i] = grabOrigin3D_[i] + shift[i];
      object->SetPosition(origin);
    }
  } else if (object->GetType() == _TOOTH) {
    double origin[3];
    for (int i = 0; i < 3; ++i) origin[i] = grabOrigin3D_[i] + shift[i];
    object->SetPosition(origin);
  } else {
    return;
  }
  tItem3DCollection->CheckCollisions(object, kCollisionNoRedraw);
  if (view3D_->GetSelectedImplant() == object) view3D_->ShowImplantHandles(object);
  double unused[6];
  if (view3D_->GetImplantDistance(0, unused, unused + 3)) view3D_->ShowImplantDistances(object);
  view3D_->GetPresenter()->RenderInteractive();
}

void TfrmMainForm::RotateObject3D(TImplant* object, QMouseEvent* event, int handle) {
  OpenObjectStep(object, "Rotate Object");
  TPresenter3D* presenter = view3D_->GetPresenter();
  double p[3], direction[3], first[3], second[3], target[3];
  view3D_->WorldAt(event->pos(), p);
  presenter->GetViewPlaneNormal(direction);
  for (double& c : direction) c = -c;
  Unit(direction);
  HandlePoints(object, first, second);
  ProjectOntoPlane(p, handle == 2 ? second : first, direction, target);
  RotateTowardPoint(object, target, handle);
  object->UpdateDirections();
  for (int i = 0; i < 3; ++i) grabLastWorld3D_[i] = p[i];
  if (object->GetType() == _IMPLANT) view3D_->ShowImplantHandles(object);
  tItem3DCollection->CheckCollisions(object, kCollisionNoRedraw);
  double unused[6];
  if (view3D_->GetImplantDistance(0, unused, unused + 3)) view3D_->ShowImplantDistances(object);
  presenter->RenderInteractive();
}

void TfrmMainForm::Object3DHover(QMouseEvent* event) {
  if (!view3D_ || !view3D_->GetPresenter()) return;
  // Items added or removed without telling the view become pickable before the next press.
  if (tItem3DCollection && tItem3DCollection->GetCount() != pickListItemCount_) RefreshPickList();
  double handles[2][3];
  int grabbed = 0;
  if (view3D_->GetImplantHandles(handles[0], handles[1])) {
    int x = 0, y = 0;
    view3D_->WidgetToDisplay(event->pos(), x, y);
    for (int h = 0; h < 2 && grabbed == 0; ++h) {
      double display[3];
      view3D_->GetPresenter()->WorldPointToDisplay(handles[h], display);
      if (std::fabs(display[0] - x) < kHandlePickPixels &&
          std::fabs(display[1] - y) < kHandlePickPixels) {
        grabbed = h + 1;
      }
    }
  }
  view3D_->SetGrabbedHandle(grabbed);
}

bool TfrmMainForm::Object3DRelease(QMouseEvent* event) {
  // A scaling drag applies its scale before the grab is let go.
  if (event->button() == Qt::LeftButton) FinishToothScaling3D();
  if (objectUndo3D_ >= 0) {
    EndUndoOperation(objectUndo3D_, 0);
    objectUndo3D_ = -1;
  }
  TImplant* object = GrabbedObject3D();
  grabbed3D_.clear();
  grabGroup3D_.clear();
  if (!view3D_ || !view3D_->GetPresenter() || event->button() != Qt::LeftButton || !object ||
      !object->IsEnabled()) {
    return false;
  }
  // The slices show the object where the drag left it.
  CentreSlicesOn(object);
  RefreshVisibleWindows();
  view3D_->GetPresenter()->RenderHighQuality();
  return true;
}

namespace {

// The actor of the implant's part as the middle-button commands number them; null for none.
vtkActor* PartActor(TImplant* implant, int part) {
  TPolyObjectVTK* mesh = nullptr;
  switch (part) {
    case TImplant::kPickBody:
    case TImplant::kPickCenterline: return implant->GetImplantMesh()->GetActor();
    case TImplant::kPickAbutment: mesh = implant->GetPart(TImplant::kAbutment); break;
    case TImplant::kPickScanAbutment: mesh = implant->GetPart(TImplant::kScanAbutment); break;
    case TImplant::kPickSleeve: mesh = implant->GetSleeveShapeObject(); break;
    case TImplant::kPickHealingCap: mesh = implant->GetPart(TImplant::kHealingCap); break;
    default: break;
  }
  return mesh ? mesh->GetActor() : nullptr;
}

void SetPartVisible(TImplant* implant, int part, int visible) {
  switch (part) {
    case TImplant::kPickBody: implant->SetVisible(visible); break;
    case TImplant::kPickCenterline: implant->SetCenterlineVisible(visible); break;
    case TImplant::kPickAbutment: implant->SetAbutmentVisible(visible); break;
    case TImplant::kPickScanAbutment: implant->SetScanAbutmentVisible(visible); break;
    case TImplant::kPickSleeve: implant->UpdateSleeve(visible, visible); break;
    case TImplant::kPickHealingCap: implant->SetHealingCapVisible(visible); break;
    default: break;
  }
}

}  // namespace

bool TfrmMainForm::Object3DMiddleCommand(const TWidget3DPress& press) {
  if (!view3D_ || !view3D_->GetPresenter() || !tItem3DCollection) return false;
  TPresenter3D* presenter = view3D_->GetPresenter();
  const Qt::KeyboardModifiers modifiers = press.modifiers;
  const bool control = modifiers & Qt::ControlModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  if (control && shift) {
    if (ShowLastHiddenObject()) RedrawAllViews();
    return true;
  }
  if (!press.picked) return true;
  int part = 0;
  TImplant* object =
      tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(press.prop), &part);
  if (object && !PlacedImplant(object)) object = nullptr;
  if (shift && !control) {
    // On the volume the view's own command makes it transparent.
    if (!object) return false;
    vtkActor* actor = PartActor(object, part);
    if (!actor) return true;
    const int step = StartUndoOperation(object, "Change Transparency", 0);
    const double opacity = actor->GetProperty()->GetOpacity();
    actor->GetProperty()->SetOpacity(opacity <= 0.5 ? 1.0 : 0.5);
    EndUndoOperation(step, 0);
    presenter->RenderProgressive();
    return true;
  }
  if (!control) return false;
  if (object) {
    const int step = StartUndoOperation(object, tr("Hide Object"), 0);
    SetPartVisible(object, part, 0);
    EndUndoOperation(step, 0);
    HideObject(object, tr("Hide Object"), part);
  } else {
    const int step = StartUndoOperation(presenter, tr("Hide DICOM Image"), 0);
    presenter->SetVolumeVisible(0);
    EndUndoOperation(step, 0);
    HideObject(presenter, tr("Hide DICOM Image"), 0);
  }
  OnChangeItemCount(0);
  presenter->RenderProgressive();
  return true;
}

void TfrmMainForm::Object3DDoubleClick(const TWidget3DPress& press) {
  if (!view3D_ || !view3D_->GetPresenter() || !tItem3DCollection) return;
  const int layout = GetLayoutType();
  if (layout == kLayoutImplants || layout == kLayoutImplantsColoured) {
    // An implant or pin double clicked in the implant layouts opens its editing (not while the
    // sleeves are being edited, which keep the double click for themselves) and is selected.
    TImplant* implant = PlacedImplant(
        tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(press.prop), nullptr));
    if (!implant || implant->GetType() != _IMPLANT || IsSleeveEditing()) return;
    ModifyImplants(true, true, implant->IsFixationPin() ? 1 : 0);
    view3D_->SelectObjectIn3D(implant, 0);
    return;
  }
  // The guide step's region drawn in this view: a double click finishes it as Apply does.
  if (layout == _WIZARD_CREATE_GUIDE && view3D_->GetSelectionPointIds().size() >= 3) {
    GenerateGuide();
    OnCADToolChanged(0);
  }
}

