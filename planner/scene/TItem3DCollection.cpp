// TItem3DCollection: construction, creation by kind, the panoramic curves, lookups and counters,
// the selection object and the base operations it overrides (mode, loading, selection, the
// refresh and deletion).

#include "TItem3DCollection.h"

#include "CXml.h"
#include "CountedEntries.h"
#include "MessageBoxes.h"
#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TCurveVTK.h"
#include "TFlyCamera.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TNerve.h"
#include "TObject3DSelection.h"
#include "TPanoramicSink.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TSphereIndicator.h"
#include "TThinslab.h"
#include "TToothMarker.h"
#include "TToothSelectionForm.h"
#include "TVLMaxillaMandible.h"
#include "TWidget2D.h"

#include <QDialog>

#include <cmath>

namespace {

// Object kinds the base skips when it loads (never created from a project).
bool SkippedOnLoad(int type) {
  return type == _FLY_CAMERA || type == _THIN_SLAB || type == _SCULPTING_POLYGON ||
         type == _SELECTION;
}

// Kinds AddObject creates (a sub kind 33 makes an implant of any other kind too).
bool Creatable(int type, int subType) {
  switch (type) {
    case _NERVE:
    case _IMPLANT:
    case _CPR_CURVE:
    case _FLY_CAMERA:
    case _THIN_SLAB:
    case _TOOTH_MARKER:
    case _TOOTH:
    case _MESH_OBJECT:
    case _SELECTION:
    case _SPHERE_INDICATOR:
      return true;
    default:
      return subType == _MESH_OBJECT;
  }
}

TWidget2D* WidgetOf(TPresenterWindow* window) { return window ? window->GetWidget2D() : nullptr; }

// The view of the image type in the pane: its central view when that is of the type, else the
// first such view.  A pane may show the axial, coronal and sagittal views side by side, whose
// central view is then the coronal one: the axial plane must not be taken from it or put on it.
TWidget2D* WidgetOf(TPresenterWindow* window, int imageType) {
  TWidget2D* central = WidgetOf(window);
  if (!central || central->GetImageType() == imageType) return central;
  for (int i = 0; i < window->GetWidget2DCount(); ++i) {
    TWidget2D* view = window->GetWidget2DAt(i);
    if (view && view->GetImageType() == imageType) return view;
  }
  return nullptr;
}

double Distance(const double a[3], const double b[3]) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Raised for the time the collection reads a project; lowered on every way out.
class LoadingFlag {
 public:
  explicit LoadingFlag(bool& flag) : flag(flag) { flag = true; }
  ~LoadingFlag() { flag = false; }
  LoadingFlag(const LoadingFlag&) = delete;
  LoadingFlag& operator=(const LoadingFlag&) = delete;

 private:
  bool& flag;
};

}  // namespace

// ---- construction and naming ---------------------------------------------------------------

TItem3DCollection::TItem3DCollection() {
  // The selection object lives in the item table like every other item (reached, drawn and
  // destroyed the same way); it joins it through AddObject(35, 0), which every project load
  // runs, so that a fresh collection holds no items.
  BuildToothDialog();
}

TItem3DCollection::~TItem3DCollection() {
  mainImplant = nullptr;
  mainImplantSet = false;
  drawList.clear();
  drawTarget = nullptr;
  selectionObject = nullptr;
  activeItem = nullptr;
  // The items go while this collection is still whole: whatever an item reaches of the main
  // window's 3D collection on its way out finds this one, not the bare base.  Each leaves the
  // table before it is destroyed, as in the base.
  while (!items.empty()) {
    std::unique_ptr<TObject3D> item = std::move(items.front());
    items.erase(items.begin());
    item.reset();
  }
  DestroyToothDialog();
}

void TItem3DCollection::SetUniqueName(TObject3D* item, const QString& base) {
  if (!item) return;
  auto taken = [this, item](const QString& name) {
    for (const auto& entry : items) {
      if (entry.get() != item && entry->GetName() == name) return true;
    }
    return false;
  };
  QString name = base;
  for (int n = 1; taken(name); ++n) name = base + QString::number(n);
  item->SetName(name);
}

bool TItem3DCollection::Holds(const TObject3D* item) const { return item && IndexOf(item) >= 0; }

void TItem3DCollection::GetPlacementStart(double out[2]) const {
  out[0] = placementStart[0];
  out[1] = placementStart[1];
}

// ---- creation ------------------------------------------------------------------------------

TObject3D* TItem3DCollection::AddObject(TObjectType type, int subType) {
  GlobalLog("TItem3DCollection::AddObject type=" + QString::number(type) +
            " subType=" + QString::number(subType));
  DeleteInvalidItems();
  TObject3D* item = nullptr;
  switch (type) {
    case _NERVE:
      item = CreateNerve();
      break;
    case _CPR_CURVE:
      item = CreateCPRCurve("curve");
      break;
    case _IMPLANT:
    case _TOOTH:
    case _MESH_OBJECT:
      item = CreateImplant(0, true);
      break;
    case _FLY_CAMERA:
      item = FindOrCreateFlyCamera();
      break;
    case _THIN_SLAB:
      item = FindOrCreateThinSlab(subType);
      break;
    case _TOOTH_MARKER:
      item = CreateToothMarker();
      break;
    case _SELECTION:
      if ((item = AppendItem(std::make_unique<TObject3DSelection>()))) {
        item->ConnectToViews();
        selectionObject = static_cast<TObject3DSelection*>(item);
      }
      break;
    case _SPHERE_INDICATOR:
      item = AppendItem(std::make_unique<TSphereIndicator>());
      break;
    default:
      if (subType == _MESH_OBJECT) item = CreateImplant(0, true);
      break;
  }
  if (item) item->SetSubType(subType);
  return item;
}

TNerve* TItem3DCollection::CreateNerve() {
  auto* nerve = static_cast<TNerve*>(AppendItem(std::make_unique<TNerve>()));
  if (!nerve) return nullptr;
  nerve->SetName(nerveCounter == 0 ? QString("Nerve") : "Nerve" + QString::number(nerveCounter));
  ++nerveCounter;
  nerve->StartDrawing();
  nerve->ConnectToViews();
  activeItem = nerve;
  // 0 is what a missing main window answers; the nerve keeps its own step then.
  const int step = PlannerServices().GetNerveStepDistance();
  if (step > 0) nerve->SetStepDistance(step);
  return nerve;
}

TObject3D* TItem3DCollection::FindOrCreateFlyCamera() {
  TObject3D* camera = FindItemOfType(_FLY_CAMERA);
  if (!camera) {
    camera = AppendItem(std::make_unique<TFlyCamera>());
    if (!camera) return nullptr;
    camera->SetName("Fly Camera" + QString::number(GetCount()));
  }
  camera->StartDrawing();
  camera->SetEnabled(1);
  camera->ConnectToViews();
  activeItem = camera;
  return camera;
}

TObject3D* TItem3DCollection::FindOrCreateThinSlab(int subType) {
  TObject3D* slab = FindItemOfKind(_THIN_SLAB, subType);
  if (!slab) {
    slab = AppendItem(std::make_unique<TThinslab>());
    if (!slab) return nullptr;
    slab->SetName("Thin Slab" + QString::number(GetCount()));
  }
  slab->StartDrawing();
  slab->ConnectToViews();
  activeItem = slab;
  return slab;
}

TCPRCurve* TItem3DCollection::CreateCPRCurve(const QString& name) {
  auto* curve = static_cast<TCPRCurve*>(AppendItem(std::make_unique<TCPRCurve>()));
  if (!curve) return nullptr;
  SetUniqueName(curve, name);
  curve->SetSubType(TCPRCurve::kSubTypeDental);
  if (name == "Mandible_CPR") {
    curve->SetJaw(1);
  } else if (name == "Maxilla_CPR") {
    curve->SetJaw(-1);
  } else if (name == "Custom" || name == "PathTracker") {
    curve->SetSubType(TCPRCurve::kSubTypeCustom);
  }

  TPlannerServices& services = PlannerServices();
  if (!services.HasLayoutManager()) return curve;
  curve->SetOwnerLayout(services.GetLayoutType());
  // Without an axial window the curve has no stored plane and leaves the axial view alone.
  if (TWidget2D* axial = WidgetOf(services.GetPresenterWindow(AXIAL, 1), AXIAL)) {
    curve->CaptureOwnerPlane(axial);
  }
  ++curvesCreated;
  curve->StartDrawing();
  curve->ConnectToViews();
  if (TPresenterWindow* panoramic = services.GetPresenterWindow(CPR, 0)) {
    LinkToPanoramicView(curve, panoramic->GetWidget2D());
    services.Draw(panoramic);
    SetCurrentCPR(curve);
    // Hiding the other curves may end the creation mode, which removes incomplete items.
    if (!Holds(curve)) return nullptr;
  }
  return curve;
}

TImplant* TItem3DCollection::CreateImplant(int implantType, bool makeActive) {
  DeleteInvalidItems();
  auto* implant = static_cast<TImplant*>(AppendItem(std::make_unique<TImplant>()));
  if (!implant) return nullptr;
  implant->SetName("noname");
  ++implantCounter;
  implant->SetImplantType(implantType);
  if (implantType != 0) {
    implant->SetInfoVisible(0);
    implant->SetSubType(_MESH_OBJECT);
  } else if (makeActive) {
    implant->StartDrawing();
    activeItem = implant;
  }
  implant->ConnectToViews();
  return implant;
}

TToothMarker* TItem3DCollection::CreateToothMarker() {
  auto* marker = static_cast<TToothMarker*>(AppendItem(std::make_unique<TToothMarker>()));
  if (marker) marker->ConnectToViews();
  return marker;
}

TCPRCurve* TItem3DCollection::AutoCreateCPR(TWidget2D* view) {
  if (!view) return nullptr;
  TCPRCurve* curve = CreateCPRCurve("Auto-created");
  if (!curve) return nullptr;
  T2DProvider* provider = view->GetProvider();
  const int w = provider ? provider->GetWidth() : 0;
  const int h = provider ? provider->GetHeight() : 0;
  const int image[3][2] = {{w / 4, 3 * h / 4}, {w / 2, h / 3}, {3 * w / 4, 3 * h / 4}};
  for (const auto& p : image) {
    const double pixel[2] = {static_cast<double>(p[0]), static_cast<double>(p[1])};
    double screen[2] = {pixel[0], pixel[1]};
    if (TPresenter2D* presenter = view->GetPresenter()) presenter->ImageToScreen(pixel, screen);
    curve->AppendPoint(screen, view);
  }
  curve->FinishDrawing();
  if (!Holds(curve)) return nullptr;
  curve->SetEnabled(1);
  curve->RebuildCurve(0);
  curve->UpdateInfoText();
  PlannerServices().Draw(nullptr);
  return curve;
}

// ---- panoramic curves ----------------------------------------------------------------------

TCPRCurve* TItem3DCollection::GetCurrentCPR() const {
  for (const auto& item : items) {
    if (item->GetType() == _CPR_CURVE && item->IsVisible()) {
      return dynamic_cast<TCPRCurve*>(item.get());
    }
  }
  return nullptr;
}

const TCurveSource* TItem3DCollection::GetCurrentCPRSource() const {
  const TCPRCurve* curve = GetCurrentCPR();
  if (!curve) return nullptr;
  // Without a panoramic provider the input curve stands in for the resampled one, as it does
  // when the curve draws itself.
  return curve->GetResampledCurve() ? curve->GetResampledCurve() : &curve->GetInputCurve();
}

void TItem3DCollection::GetCurrentCPRLengthRange(double out[2]) const {
  out[0] = 0;
  out[1] = 0;
  const TCurveSource* source = GetCurrentCPRSource();
  if (source && xRawDataGlobal) out[1] = xRawDataGlobal->ModelToMm(source->GetSampleCount());
}

bool TItem3DCollection::IsCurrentCPRMaxilla() const {
  const TCPRCurve* curve = GetCurrentCPR();
  return curve && curve->GetJaw() == -1;
}

void TItem3DCollection::LinkToPanoramicView(TCPRCurve* curve, TWidget2D* view) {
  if (!curve || !view) return;
  curve->SetOwnView(view);
  // The panoramic provider, when the view has one, is the curve's sink.
  curve->SetPanoramicSink(dynamic_cast<TPanoramicSink*>(view->GetProvider()));
}

void TItem3DCollection::SetCurrentCPR(TCPRCurve* curve) {
  // Disabling a complete curve that is still being edited finishes it, and a finished curve ends
  // the creation mode through the main window, which would remove the incomplete curve that is
  // becoming current here.  Switching curves is no end of the creation: that refresh is held
  // back while the others are put away.
  const bool wasRefreshing = refreshing;
  refreshing = true;
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    if (item->GetType() != _CPR_CURVE || item == curve) continue;
    item->SetVisible(0);
    item->SetEnabled(0);
  }
  refreshing = wasRefreshing;
  if (!curve || !Holds(curve)) return;
  curve->SetVisible(1);
  TPlannerServices& services = PlannerServices();
  // Without a panoramic window the curve is current without a view of its own.
  LinkToPanoramicView(curve, WidgetOf(services.GetPresenterWindow(CPR, 1)));
  curve->RebuildCurve(0);
  curve->UpdateReferenceCurves();
  if (curve->GetSubType() == TCPRCurve::kSubTypeDental) {
    curve->RestoreOwnerPlane(WidgetOf(services.GetPresenterWindow(AXIAL, 1), AXIAL));
  }
}

void TItem3DCollection::HideCPRCurves() {
  if (TCPRCurve* current = GetCurrentCPR()) current->DetachFromProvider();
  for (const auto& item : items) {
    if (item->GetType() == _CPR_CURVE) item->SetVisible(0);
  }
}

int TItem3DCollection::DeleteCurrentCPR(bool selectNext) {
  PlannerServices().HidePanoramicShapeIndicator();
  TCPRCurve* current = GetCurrentCPR();
  if (!current) return -1;
  current->FinishDrawing();
  if (Holds(current)) DeleteItemByPointer(current);
  if (!selectNext) return 0;
  auto* next = dynamic_cast<TCPRCurve*>(FindItemOfType(_CPR_CURVE));
  if (!next) return 0;
  SetCurrentCPR(next);
  return 1;
}

void TItem3DCollection::DeleteIfIncomplete(TObject3D* item) {
  if (!Holds(item)) return;
  const int type = item->GetType();
  if ((type == _CPR_CURVE || type == _NERVE) && item->GetPointCount() < 2) {
    DeleteItemByPointer(item);
  }
}

void TItem3DCollection::DeleteInvalidItems() {
  bool deleted = false;
  int i = 0;
  while (i < GetCount()) {
    TObject3D* item = GetItem(i);
    if (item->IsDeleted() || item->IsComplete()) {
      ++i;
      continue;
    }
    const int before = GetCount();
    deleted = DeleteItemByPointer(item) || deleted;
    // The item that closes up the gap is tested at the same index; one kept for undo stays.
    if (GetCount() == before) ++i;
  }
  if (deleted) PlannerServices().RefreshImplantTable();
}

// ---- lookups and counters ------------------------------------------------------------------

TToothMarker* TItem3DCollection::FindToothMarker(const QString& name) const {
  for (const auto& item : items) {
    if (item->GetType() == _TOOTH_MARKER && item->GetName() == name) {
      return dynamic_cast<TToothMarker*>(item.get());
    }
  }
  return nullptr;
}

TNerve* TItem3DCollection::FindNerveByActor(vtkActor* actor) const {
  if (!actor) return nullptr;
  for (const auto& item : items) {
    if (item->GetType() != _NERVE) continue;
    auto* nerve = dynamic_cast<TNerve*>(item.get());
    if (nerve && nerve->GetTube() && nerve->GetTube()->GetActor() == actor) return nerve;
  }
  return nullptr;
}

TImplant* TItem3DCollection::FindImplantByPart(vtkActor* actor, int* part) const {
  if (part) *part = 0;
  if (!actor) return nullptr;
  for (const auto& item : items) {
    const int type = item->GetType();
    if (item->IsDeleted()) continue;
    if (type != _IMPLANT && type != _TOOTH && item->GetSubType() != _MESH_OBJECT) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (!implant) continue;
    const int found = implant->FindPart(actor);
    if (found != 0) {
      if (part) *part = found;
      return implant;
    }
  }
  return nullptr;
}

TImplant* TItem3DCollection::GetViewAlignedImplant(int clear) {
  TImplant* aligned = nullptr;
  for (const auto& item : items) {
    if (item->GetSubType() != _MESH_OBJECT) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (!implant) continue;
    if (clear == 1) {
      implant->SetViewAligned(false);
    } else if (!aligned && !implant->IsDeleted() && implant->IsViewAligned()) {
      aligned = implant;
    }
  }
  return aligned;
}

TNerve* TItem3DCollection::GetWizardNerve() const {
  TObject3D* right = nullptr;
  TObject3D* left = nullptr;
  for (const auto& item : items) {
    if (item->IsDeleted() || item->GetType() != _NERVE) continue;
    if (!right && item->GetSubType() == _RIGHT_NERVE) right = item.get();
    if (!left && item->GetSubType() == _LEFT_NERVE) left = item.get();
  }
  if (!right) return nullptr;
  if (left && !right->IsEnabled()) return dynamic_cast<TNerve*>(left);
  return dynamic_cast<TNerve*>(right);
}

TNerve* TItem3DCollection::ActivateWizardNerve() {
  if (!activeItem) return nullptr;
  const int subType = activeItem->GetSubType();
  if (subType != _LEFT_NERVE && subType != _RIGHT_NERVE) return nullptr;
  auto* nerve = dynamic_cast<TNerve*>(activeItem);
  if (!nerve) return nullptr;
  nerve->SetEnabled(1);
  nerve->StartDrawing();
  return nerve;
}

int TItem3DCollection::IsActiveThinSlabEditing() const {
  return activeItem && activeItem->GetType() == _THIN_SLAB ? activeItem->IsDrawing() : 0;
}

TImplant* TItem3DCollection::FirstRealImplant() const {
  for (const auto& item : items) {
    if (TImplant* implant = AsRealImplant(item.get())) return implant;
  }
  return nullptr;
}

bool TItem3DCollection::IsPin(TImplant* implant) {
  // Placed pins carry both marks; either one makes a pin (a pin whose mesh file is missing has
  // only the sub kind).
  return implant && (implant->IsFixationPin() || implant->GetSubType() == _FIXATION_PIN);
}

TImplant* TItem3DCollection::AsRealImplant(TObject3D* item) {
  if (!item || item->GetType() != _IMPLANT || item->IsDeleted()) return nullptr;
  auto* implant = dynamic_cast<TImplant*>(item);
  return implant && implant->GetImplantType() == 0 ? implant : nullptr;
}

bool TItem3DCollection::HasGuideParts() const {
  const TImplant* implant = FirstRealImplant();
  return implant && implant->GetGuideObject();
}

bool TItem3DCollection::HasModelTools() const {
  const TImplant* implant = FirstRealImplant();
  return implant && implant->GetModelToolObject();
}

bool TItem3DCollection::HasSleeves() const {
  const TImplant* implant = FirstRealImplant();
  return implant && implant->GetSleeveObject();
}

int TItem3DCollection::CountImplantMeshes(bool pins) const {
  int count = 0;
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT || item->GetSubType() == _TOOTH) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (implant && implant->GetImplantMesh() && IsPin(implant) == pins) ++count;
  }
  return count;
}

int TItem3DCollection::CountItems(int type, bool alsoSubType) const {
  int count = 0;
  for (const auto& item : items) {
    if (item->IsDeleted()) continue;
    if (item->GetType() == type || (alsoSubType && item->GetSubType() == type)) ++count;
  }
  return count;
}

int TItem3DCollection::CountModels(bool visibleOnly) const {
  int count = 0;
  for (const auto& item : items) {
    const int type = item->GetType();
    if (item->IsDeleted() || (type != _MESH_OBJECT && type != _MODEL && type != _PROSTHESIS)) {
      continue;
    }
    if (!visibleOnly || item->IsVisible()) ++count;
  }
  return count;
}

bool TItem3DCollection::FindNeighbourImplants(TImplant* implant, TImplant** nearest,
                                              TImplant** opposite) const {
  if (nearest) *nearest = nullptr;
  if (opposite) *opposite = nullptr;
  if (!implant || !implant->GetImplantMesh()) return false;
  double centre[3];
  implant->GetImplantMesh()->GetPosition(centre);

  struct Candidate {
    TImplant* implant;
    double offset[3];
    double distance;
  };
  std::vector<Candidate> candidates;
  for (const auto& item : items) {
    TImplant* other = AsRealImplant(item.get());
    if (!other || other == implant || IsPin(other) || !other->IsVisible() ||
        !other->GetImplantMesh()) {
      continue;
    }
    Candidate c{other, {0, 0, 0}, 0};
    double position[3];
    other->GetImplantMesh()->GetPosition(position);
    for (int k = 0; k < 3; ++k) c.offset[k] = position[k] - centre[k];
    c.distance = Distance(position, centre);
    candidates.push_back(c);
  }

  const Candidate* best = nullptr;
  double minimum = 1e8;
  for (const Candidate& c : candidates) {
    if (c.distance < minimum) {
      minimum = c.distance;
      best = &c;
    }
  }
  if (!best) return false;
  if (nearest) *nearest = best->implant;

  const Candidate* across = nullptr;
  minimum = 1e8;
  for (const Candidate& c : candidates) {
    if (&c == best) continue;
    const double dot = c.offset[0] * best->offset[0] + c.offset[1] * best->offset[1] +
                       c.offset[2] * best->offset[2];
    if (dot < 0 && c.distance < minimum) {
      minimum = c.distance;
      across = &c;
    }
  }
  if (opposite && across) *opposite = across->implant;
  return true;
}

int TItem3DCollection::FindImplantNearPoint(const double point[3], double origin[3],
                                            double up[3]) const {
  if (!point) return 0;
  // The base lookup is not const; it reads only.
  auto* self = const_cast<TItem3DCollection*>(this);
  auto* first = dynamic_cast<TImplant*>(self->FindSelectedItem(_IMPLANT, 0));
  if (!first || !first->IsComplete()) return 0;
  double firstOrigin[3];
  first->GetOrigin(firstOrigin);
  const double oneMm = xRawDataGlobal ? xRawDataGlobal->MmToModel(1.0) : 1.0;
  double minimum = Distance(firstOrigin, point) + oneMm;
  TImplant* winner = nullptr;
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT || item->IsDeleted() || !item->IsSelected()) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (!implant || !implant->IsViewAligned()) continue;
    double o[3];
    implant->GetOrigin(o);
    const double d = Distance(o, point);
    if (d < minimum) {
      minimum = d;
      winner = implant;
    }
  }
  if (!winner) return 0;
  if (up) winner->GetUpDirection(up);
  if (origin) winner->GetOrigin(origin);
  return winner->GetSubType() == _FIXATION_PIN ? 2 : 1;
}

// ---- selection -----------------------------------------------------------------------------

TObject3DSelection* TItem3DCollection::GetSelectionObject() const {
  for (const auto& item : items) {
    if (item->GetType() == _SELECTION) return dynamic_cast<TObject3DSelection*>(item.get());
  }
  return nullptr;
}

void TItem3DCollection::ToggleInSelection(TObject3D* object) {
  if (TObject3DSelection* selection = GetSelectionObject()) selection->Toggle(object);
}

void TItem3DCollection::ClearSelection() {
  if (TObject3DSelection* selection = GetSelectionObject()) selection->Clear();
}

// ---- overrides of the base -----------------------------------------------------------------

void TItem3DCollection::SetMode(int value) {
  TObject3DCollection::SetMode(value);
  if (value == kModeImplant) placementPending = false;
}

bool TItem3DCollection::SelectItem(TObject3D* item, int selectMode) {
  if (!item) item = activeItem;
  const bool changed = TObject3DCollection::SelectItem(item, selectMode);
  if (changed && item) PlannerServices().SelectObjectRows(item);
  return changed;
}

void TItem3DCollection::ClearMode() {
  // A curve that finishes here ends the creation mode itself, which brings the main window back
  // to this refresh: the inner call has nothing left to do.  (SetCurrentCPR holds it back too.)
  if (refreshing) return;
  refreshing = true;
  DeleteInvalidItems();
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    if (item->IsDrawing()) item->FinishDrawing();
  }
  refreshing = false;
  TObject3DCollection::ClearMode();
}

bool TItem3DCollection::DeleteItemIndex(int index, int forceDelete) {
  TObject3D* item = GetItem(index);
  if (!item) return false;
  const bool destroyed = forceDelete || !(item->GetType() == _IMPLANT ||
                                          item->GetType() == _MESH_OBJECT ||
                                          item->GetSubType() == _IMPLANT ||
                                          item->GetSubType() == _MESH_OBJECT);
  if (destroyed) {
    // Nothing the collection keeps may point at an item that goes for good.
    if (item == mainImplant) {
      mainImplant = nullptr;
      mainImplantSet = false;
    }
    if (item == selectionObject) selectionObject = nullptr;
    drawList.clear();
  }
  return TObject3DCollection::DeleteItemIndex(index, forceDelete);
}

bool TItem3DCollection::DeleteItemAndRecheck(int index) {
  TObject3D* item = GetItem(index);
  if (!item) return false;
  TToothMarker* marker = item->GetType() == _TOOTH ? FindToothMarker(item->GetName()) : nullptr;
  const bool deleted = DeleteItemIndex(index, 0);
  if (marker) DeleteItemByPointer(marker);
  if (deleted) CheckCollisions(nullptr, 0);
  return deleted;
}

void TItem3DCollection::LoadFromXML(CXml* store, QString prefix) {
  if (!store) return;
  LoadingFlag flag(loading);
  // Every item goes (with its bookmark and every reference the main window keeps to it); so do
  // the collection's own references to them.
  mainImplant = nullptr;
  mainImplantSet = false;
  drawList.clear();
  drawTarget = nullptr;
  selectionObject = nullptr;
  DeleteAllItems();
  AddObject(_SELECTION, 0);

  // Entries without a kind this collection makes (a missing or broken OBJECT_TYPE) are left out
  // by the base; the user is told how many, the rest of the project loads.
  int announced = 0;
  store->GetIntData(prefix + "OBJECTS_COUNT", announced);
  int unknown = 0;
  for (const CountedEntry& entry : FindCountedEntries(store, prefix, "OBJECT_", announced)) {
    int type = 0;
    int subType = 0;
    entry.node->GetIntData("OBJECT_TYPE", type);
    entry.node->GetIntData("OBJECT_SUB_TYPE", subType);
    if (!SkippedOnLoad(type) && !Creatable(type, subType)) ++unknown;
  }

  TObject3DCollection::LoadFromXML(store, prefix);

  TObject3D* dental = FindItemOfKind(_CPR_CURVE, TCPRCurve::kSubTypeDental);
  if (auto* curve = dynamic_cast<TCPRCurve*>(dental)) SetCurrentCPR(curve);
  // Every loaded item has left its editing state: none of them takes the mouse.
  activeItem = nullptr;

  if (unknown > 0) {
    GlobalLog("TItem3DCollection::LoadFromXML objects of unknown kind left out: " +
              QString::number(unknown));
    ShowInformationMessage(tr("%1 objects of the project section \"%2\" have no known kind and "
                              "were not loaded. The other objects were loaded.")
                               .arg(unknown)
                               .arg(prefix),
                           PlannerServices().GetMainWindow());
  }
}
