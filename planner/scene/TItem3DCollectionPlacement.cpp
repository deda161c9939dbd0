// TItem3DCollection: implants, fixation pins, library teeth and the tray handle placed at a
// point, and the dragging of the selected implants in the 3D view.

#include "TItem3DCollection.h"
#include "UnitDirection.h"

#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TCurveSource.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"
#include "TToothMarker.h"
#include "VectorFunctions.h"

#include <QColor>
#include <QFileInfo>
#include <QVariant>

#include <cmath>

namespace {

// The layout that shows the tooth markers (the others hide them once a tooth is placed).
constexpr int kToothMarkerLayout = 18;

// Stand-in sizes (mm) for a mesh whose file is missing from the installation: a pin, a tooth
// and the tray handle still appear, move and take part in the checks.
constexpr double kPinDiameterMm = 1.5;
constexpr double kPinLengthMm = 20.0;
constexpr double kToothDiameterMm = 7.0;
constexpr double kToothLengthMm = 20.0;
constexpr double kHandleDiameterMm = 5.0;
constexpr double kHandleLengthMm = 25.0;

// Marks the implants whose origin StoreImplantOrigins took, so that a drag never moves an
// implant selected after the drag started from a stale origin.
const char* const kOriginStoredProperty = "originStored";

bool IsFinitePoint(const double* p) {
  return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// A library name used inside a file path must stay a plain file name.
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && !name.contains('\\') &&
         !name.startsWith('.') && !name.contains(QChar(0));
}

// The mesh file is taken when it exists (the mesh is built from it at placement); a file missing
// from the installation gives a generic mesh of that size instead, and the log says so.  Asking
// the implant for a missing file would stop the placement with an error box.
void SetMeshFile(TImplant* object, const QString& file, double diameterMm, double lengthMm) {
  if (!file.isEmpty() && QFileInfo(file).isFile()) {
    object->SetSTLFileName(file);
    return;
  }
  GlobalLog("Mesh file missing, using a generic mesh: " + file);
  object->SetGenericMesh(diameterMm, lengthMm);
}

// Sleeve and model tool by the stored names, else the libraries' defaults.
void ApplyGuideTools(TImplant* implant) {
  const QString sleeve = implant->GetSleeveName();
  if (sleeve.isEmpty()) {
    implant->ApplyDefaultSleeve();
  } else {
    implant->ApplySleeveByName(sleeve);
  }
  const QString tool = implant->GetModelToolName();
  if (tool.isEmpty()) {
    implant->ApplyDefaultModelTool();
  } else {
    implant->ApplyModelToolByName(tool);
  }
}

bool IsDraggable(TObject3D* item) {
  return (item->GetType() == _IMPLANT || item->GetSubType() == _MESH_OBJECT) &&
         item->IsSelected() && !item->IsDeleted();
}

}  // namespace

TImplant* TItem3DCollection::AddImplantAtPoint(const double point[3], const double* direction) {
  TPlannerServices& services = PlannerServices();
  if (!IsFinitePoint(point)) {
    GlobalLog("AddImplantAtPoint: no valid point");
    placementPending = false;
    services.ResetToolState();
    return nullptr;
  }
  nextName = pendingNames.isEmpty() || pendingIndex < 0 || pendingIndex >= pendingNames.size()
                 ? QString::number(GetCount())
                 : pendingNames.at(pendingIndex);

  TImplant* implant = services.SetImplantFromLibrary(nextName);
  if (!implant || IndexOf(implant) < 0) {
    placementPending = false;
    services.ResetToolState();
    services.Draw(nullptr);
    return nullptr;
  }

  activeItem = implant;
  double axis[3];
  if (!UnitCopy(direction, axis)) GetDefaultImplantDirection(axis);
  implant->PlaceAlong(point, axis);
  implant->SetScanAbutmentVisible(0);
  implant->SetAnalogVisible(0);
  implant->SetHealingCapVisible(0);

  if (pendingIndex < pendingNames.size() - 1) {
    ++pendingIndex;
    services.IncreaseImplantCounter();
  } else {
    pendingNames.clear();
    pendingIndex = 0;
  }

  ApplyGuideTools(implant);

  const int undo = services.StartUndoOperation(implant, "Add Implant", 1);
  services.EndUndoOperation(undo, 0);
  ClearMode();
  services.ModifyImplants(true, true, 0);

  GlobalLog("AddImplantAtPoint 1");
  GlobalLog("AddImplantAtPoint 1debug");
  services.Notify3DView(implant);
  GlobalLog("AddImplantAtPoint 1a");
  implant->CreateBoneDensitySectors(boneAnalysis);
  implant->UpdateBoneDensity();
  placementPending = false;
  services.ResetToolState();
  services.UpdateModeActions();
  // The implant just placed is the one the panels describe and the tables mark.
  if (!SelectItem(implant, 0)) services.SelectObjectRows(implant);
  services.RefreshImplantTable();
  GlobalLog("AddImplantAtPoint 2");
  return implant;
}

TImplant* TItem3DCollection::AddPinAtPoint(const double point[3]) {
  if (!IsFinitePoint(point)) {
    GlobalLog("AddPinAtPoint: no valid point");
    return nullptr;
  }
  TPlannerServices& services = PlannerServices();
  const QString file = ResourceFolder() + "fixation_pin.stl";

  auto* pin = dynamic_cast<TImplant*>(AddObject(_IMPLANT, _FIXATION_PIN));
  if (!pin) return nullptr;

  // The first free number; pins kept for undo keep theirs, so an undo never makes two equal.
  int number = 1;
  for (bool taken = true; taken; ) {
    taken = false;
    const QString candidate = "pin_" + QString::number(number);
    for (int i = 0; i < GetCount() && !taken; ++i) {
      TObject3D* item = GetItem(i);
      auto* other = item->GetType() == _IMPLANT ? dynamic_cast<TImplant*>(item) : nullptr;
      taken = other && other != pin && other->GetName() == candidate &&
              (other->IsFixationPin() || other->GetSubType() == _FIXATION_PIN);
    }
    if (taken) ++number;
  }
  pin->SetName("pin_" + QString::number(number));
  pin->setProperty("pinname", number);
  SetMeshFile(pin, file, kPinDiameterMm, kPinLengthMm);

  // Pins go through the jaw across the arch: along the panoramic curve's normal at the sample
  // nearest the point.  Without a curve there is no arch to cross, and the pin takes the
  // direction new implants take.
  TItem3DCollection* owner = services.GetItem3DCollection();
  const TCurveSource* curve = (owner ? owner : this)->GetCurrentCPRSource();
  double axis[3];
  double normal[3];
  const int sample = curve ? curve->FindNearestSample(point) : -1;
  if (sample >= 0 && curve->GetSampleFrame(nullptr, normal, nullptr, nullptr, sample) &&
      UnitCopy(normal, axis)) {
    pin->PlaceAlong(point, axis);
  } else {
    GlobalLog("AddPinAtPoint: no panoramic curve, the pin takes the default implant direction");
    GetDefaultImplantDirection(axis);
    pin->PlaceAlong(point, axis);
  }

  ApplyGuideTools(pin);

  const int undo = services.StartUndoOperation(pin, "Add Pin", 1);
  services.EndUndoOperation(undo, 0);
  ClearMode();
  services.ModifyImplants(true, true, 1);
  services.Notify3DView(pin);
  return pin;
}

TImplant* TItem3DCollection::AddToothAtPoint(const double* point, const QString& name,
                                             bool offsetPoint, bool markerOnly) {
  TPlannerServices& services = PlannerServices();
  services.Hide3DMarker();
  const QColor colour = ReadSettingColor("Implant", "Teeth_Color", QColor(255, 255, 255, 255));
  const bool hasPoint = IsFinitePoint(point);

  if (TToothMarker* marker = CreateToothMarker()) {
    const double origin[3] = {0, 0, 0};
    marker->SetMarker(hasPoint ? point : origin, name);
  }
  if (services.GetLayoutType() != kToothMarkerLayout) {
    for (int i = 0; i < GetCount(); ++i) {
      TObject3D* item = GetItem(i);
      if (item->GetType() == _TOOTH_MARKER) item->SetVisible(0);
    }
  }
  if (markerOnly) return nullptr;

  TImplant* tooth = CreateImplant(1, true);
  if (!tooth) return nullptr;
  tooth->SetType(_TOOTH);
  tooth->SetSubType(_MESH_OBJECT);
  QString file;
  if (!name.isEmpty()) {
    tooth->SetName(name);
    tooth->SetToothPosition(name);
    if (IsPlainFileName(name)) {
      file = ResourceFolder() + "TeethLibrary/" + name + ".stl";
    } else {
      GlobalLog("AddToothAtPoint: tooth name is not a file name: " + name);
    }
  }
  SetMeshFile(tooth, file, kToothDiameterMm, kToothLengthMm);
  if (!tooth->GetImplantMesh()) tooth->SetImplantOrientation(nullptr, nullptr, nullptr, -1.0);
  tooth->SetColor(colour);

  if (hasPoint) tooth->SetPosition(point);
  tooth->SetEnabled(1);

  // offsetPoint would move the caller's point along the tooth axis only; the tooth itself is not
  // moved by it, and the caller's point is read-only here.  Without it the tooth of the upper
  // jaw (no mandible curve) is turned over at the point.
  if (!offsetPoint && hasPoint && !FindItemByName("Mandible_CPR")) {
    double axis[3] = {0, 0, 0};
    tooth->GetAxisDirection(axis);
    double reversed[3];
    if (UnitCopy(axis, reversed)) {
      PointScale(reversed, -1.0);
      tooth->PlaceAlong(point, reversed);
    }
    tooth->SetPosition(point);
  }

  tooth->FinishDrawing();
  tooth->RotateAboutAxis(180.0);
  tooth->ShowStatusText(TObject3D::kModeMovePoint);
  tooth->RedrawViews();
  services.RefreshImplantTable();
  SelectItem(tooth, 0);
  tooth->UpdateDirections();
  services.Set3DToolMode(1);
  services.RefreshVisibleWindows();
  return tooth;
}

TImplant* TItem3DCollection::AddTrayHandle(const double point[3], int withRetention) {
  TPlannerServices& services = PlannerServices();
  services.Hide3DMarker();
  const QString file =
      ResourceFolder() + (withRetention == 1 ? "tray_retention.stl" : "tray_model.stl");

  TImplant* handle = CreateImplant(1, true);
  if (!handle) return nullptr;
  handle->SetType(_TOOTH);
  handle->SetSubType(_MESH_OBJECT);
  handle->SetName("tray_handle");
  SetMeshFile(handle, file, kHandleDiameterMm, kHandleLengthMm);
  if (!handle->GetImplantMesh()) handle->SetImplantOrientation(nullptr, nullptr, nullptr, -1.0);
  handle->SetColor(QColor(Qt::green));

  if (IsFinitePoint(point)) {
    double view[3];
    double axis[3];
    if (services.GetCameraDirection(view) && UnitCopy(view, axis)) {
      handle->PlaceAlong(point, axis);
    }
    handle->SetPosition(point);
  }
  handle->SetEnabled(1);
  handle->FinishDrawing();
  handle->ShowStatusText(TObject3D::kModeMovePoint);
  handle->RedrawViews();
  services.RefreshImplantTable();
  SelectItem(handle, 0);
  handle->UpdateDirections();
  services.Set3DToolMode(1);
  services.RefreshVisibleWindows();
  return handle;
}

void TItem3DCollection::StoreImplantOrigins() {
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    auto* implant = dynamic_cast<TImplant*>(item);
    if (!implant) continue;
    // Without a mesh there is no origin to take (asking would raise the critical box).
    const bool stored = IsDraggable(item) && implant->GetImplantMesh();
    if (stored) {
      double origin[3];
      implant->GetOrigin(origin);
      implant->SetStoredOrigin(origin);
    }
    implant->setProperty(kOriginStoredProperty, stored);
  }
}

void TItem3DCollection::MoveSelectedImplants(const double offset[3]) {
  if (!IsFinitePoint(offset)) return;
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    auto* implant = dynamic_cast<TImplant*>(item);
    if (!implant || !IsDraggable(item) || !implant->property(kOriginStoredProperty).toBool()) {
      continue;
    }
    double origin[3];
    implant->GetStoredOrigin(origin);
    PointAdd(origin, offset);
    implant->SetPosition(origin);
  }
}
