// TItem3DCollection: the warning recount (implant collisions, nerve distances, orientation
// against the main implant), the orientation reference itself and the implant-level questions
// the collection owns (tooth numbers, the old surgical guide).

#include "TItem3DCollection.h"
#include "UnitDirection.h"

#include "ConfirmDialog.h"
#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "TCPRCurve.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TNerve.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"
#include "VectorFunctions.h"
#include "xMarker.h"

#include <QMessageBox>
#include <QVariant>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

const char* const kGuideName = "Surgical Guide";
const char* const kGuideAskedProperty = "guideWarningAsked";

// A real implant: kind 8, not deleted, IMPLANT_TYPE 0.  Only real implants take part in the
// checks; registration scans, library teeth and the tray handle (IMPLANT_TYPE 1) never do.
TImplant* RealImplantOf(TObject3D* item) {
  if (!item || item->GetType() != _IMPLANT || item->IsDeleted()) return nullptr;
  auto* implant = dynamic_cast<TImplant*>(item);
  return implant && implant->GetImplantType() == 0 ? implant : nullptr;
}

// A pin is recognised by its mesh file; the sub kind covers a pin whose mesh file was missing
// and that was given a generic mesh instead.
bool IsPin(TImplant* implant) {
  return implant->IsFixationPin() || implant->GetSubType() == _FIXATION_PIN;
}

// The axis of the implant's mesh (its primary axis in world space); the implant's own axis
// direction when it has no mesh.
void MeshAxis(TImplant* implant, double out[3]) {
  if (TImplantVTK* mesh = implant->GetImplantMesh()) {
    double secondary[3];
    mesh->GetAxis(out, secondary);
  } else {
    implant->GetAxisDirection(out);
  }
}

// The reference direction while no main implant is set: up for the lower jaw and when no jaw is
// chosen, down for the upper jaw.
void JawDirection(const TItem3DCollection& collection, double out[3]) {
  int jaw = 1;
  if (const TCPRCurve* curve = collection.GetCurrentCPR()) {
    if (curve->GetJaw() != 0) jaw = curve->GetJaw() > 0 ? 1 : -1;
  }
  out[0] = 0;
  out[1] = 0;
  out[2] = jaw;
}

// The world box of a mesh as placed (its own box's corners through the actor's matrix); false
// for a mesh without points.
bool AddPlacedBox(TPolyObjectVTK* mesh, std::array<double, 6>& box) {
  vtkPolyData* data = mesh ? mesh->GetPolyData() : nullptr;
  if (!data || data->GetNumberOfPoints() == 0 || !mesh->GetActor()) return false;
  double local[6];
  data->GetBounds(local);
  vtkMatrix4x4* matrix = mesh->GetActor()->GetMatrix();
  for (int corner = 0; corner < 8; ++corner) {
    const double p[4] = {local[corner & 1], local[2 + ((corner >> 1) & 1)], local[4 + ((corner >> 2) & 1)], 1};
    double world[4];
    matrix->MultiplyPoint(p, world);
    const double w = world[3] != 0 ? world[3] : 1.0;
    for (int k = 0; k < 3; ++k) {
      box[size_t(2 * k)] = std::min(box[size_t(2 * k)], world[k] / w);
      box[size_t(2 * k + 1)] = std::max(box[size_t(2 * k + 1)], world[k] / w);
    }
  }
  return true;
}

// The box around every mesh an implant-to-implant test looks at (body, safety zone, sleeve);
// empty (min above max) when the body is hidden, since the test then finds nothing.
std::array<double, 6> PairTestBox(TImplant* implant) {
  std::array<double, 6> box = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
  TImplantVTK* body = implant->GetImplantMesh();
  if (!body || !body->IsVisible()) return box;
  AddPlacedBox(body, box);
  AddPlacedBox(implant->GetSafetyZoneObject(), box);
  if (implant->IsSleeveVisible()) AddPlacedBox(implant->GetSleeveObject(), box);
  return box;
}

// Whether two boxes lie clearly apart, so no mesh of one can touch a mesh of the other.  Boxes
// that only touch (within a rounding margin) are not apart: meshes standing exactly on each
// other are still tested.
bool BoxesApart(const std::array<double, 6>& a, const std::array<double, 6>& b) {
  for (int k = 0; k < 3; ++k) {
    if (!(a[size_t(2 * k)] <= a[size_t(2 * k + 1)]) || !(b[size_t(2 * k)] <= b[size_t(2 * k + 1)])) return true;
    const double scale = std::max({std::fabs(a[size_t(2 * k)]), std::fabs(a[size_t(2 * k + 1)]),
                                   std::fabs(b[size_t(2 * k)]), std::fabs(b[size_t(2 * k + 1)]), 1.0});
    const double margin = 1e-6 * scale;
    if (a[size_t(2 * k + 1)] + margin < b[size_t(2 * k)] || b[size_t(2 * k + 1)] + margin < a[size_t(2 * k)]) return true;
  }
  return false;
}

// Counts every warning again; showMessages lets the implant tests raise their boxes.  Returns the
// count (cleared warnings included, so a warning that disappears still asks for a redraw).
int RecountWarnings(TItem3DCollection& collection, bool showMessages) {
  TPlannerServices& services = PlannerServices();
  services.SetInCheck(1);

  TObject3D* security = collection.FindItemOfType(_MODEL);
  if (!security) security = collection.FindItemOfType(_PROSTHESIS);

  const int count = collection.GetCount();
  int warnings = 0;

  // Reset pass: every warning shown before goes, and counts.
  for (int i = 0; i < count; ++i) {
    TObject3D* item = collection.GetItem(i);
    if (TImplant* implant = RealImplantOf(item)) {
      warnings += implant->ResetSleeveColor() ? 1 : 0;
    } else if (item->GetType() == _NERVE && item->IsVisible() && !item->IsDeleted()) {
      if (auto* nerve = dynamic_cast<TNerve*>(item)) warnings += nerve->ResetWarning() ? 1 : 0;
    }
  }

  // Most implant pairs stand far apart: their boxes, taken once, spare them the mesh tests.
  std::vector<std::array<double, 6>> boxes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    if (TImplant* implant = RealImplantOf(collection.GetItem(i))) boxes[size_t(i)] = PairTestBox(implant);

  const int showMessage = showMessages ? 1 : 0;
  const bool mainSet = collection.HasMainImplant() && collection.GetMainImplant();
  const double limit = collection.GetMaxOrientationDeviation();

  // Test pass: each real implant against the security object, the visible nerves, every later
  // real implant (so each pair once) and the orientation reference.
  for (int j = 0; j < count; ++j) {
    TImplant* implant = RealImplantOf(collection.GetItem(j));
    if (!implant) continue;
    if (security && security != implant) {
      warnings += implant->CheckCollision(security, showMessage);
    }
    if (ReadSettingInt("Implant", "Enable_Nerve_Warning", 1) != 0) {
      for (int k = 0; k < count; ++k) {
        TObject3D* item = collection.GetItem(k);
        if (item->GetType() != _NERVE || !item->IsVisible() || item->IsDeleted()) continue;
        if (auto* nerve = dynamic_cast<TNerve*>(item)) {
          warnings += implant->CheckNerveDistance(nerve, showMessage);
        }
      }
    }
    for (int k = j + 1; k < count; ++k) {
      if (TImplant* other = RealImplantOf(collection.GetItem(k))) {
        if (BoxesApart(boxes[size_t(j)], boxes[size_t(k)])) continue;
        warnings += implant->CheckCollision(other, showMessage);
      }
    }
    if (!IsPin(implant) && mainSet) {
      const double degrees = RadToDeg(collection.GetOrientationDeviation(implant));
      if (degrees > limit) {
        implant->SetCollisionStatus(implant->GetCollisionStatus() | 64);
        implant->UpdateCollisionColor(implant->GetCollisionColor());
        ++warnings;
      }
    }
  }

  services.SetInCheck(0);
  return warnings;
}

}  // namespace

// ---- the recount ---------------------------------------------------------------------------------

TItem3DCollection::CollisionCheckBatch::CollisionCheckBatch(TItem3DCollection* items, bool callerRedraws)
    : collection(items), callerRedraws(callerRedraws) {
  if (collection) ++collection->collisionBatchDepth;
}

TItem3DCollection::CollisionCheckBatch::~CollisionCheckBatch() {
  if (!collection || --collection->collisionBatchDepth > 0) return;
  const int pending = collection->pendingCollisionCheck;
  collection->pendingCollisionCheck = -1;
  if (pending >= 0) collection->CheckCollisions(nullptr, callerRedraws ? 1 : pending);
}

void TItem3DCollection::CheckCollisions(TImplant* movedImplant, int noRedraw) {
  if (collisionBatchDepth > 0 && movedImplant == nullptr) {
    // A redraw asked for by any of the held-back recounts is kept.
    pendingCollisionCheck = pendingCollisionCheck < 0 ? (noRedraw ? 1 : 0) : (pendingCollisionCheck && noRedraw ? 1 : 0);
    return;
  }
  // The implant being dragged is checked silently: a box in the middle of a drag would steal it.
  const int warnings = RecountWarnings(*this, movedImplant == nullptr);
  if (warnings != 0 && !noRedraw) PlannerServices().Draw(nullptr);
}

void TItem3DCollection::UpdateSecurityZones(bool remove) {
  for (int i = 0; i < GetCount(); ++i) {
    if (TImplant* implant = RealImplantOf(GetItem(i))) {
      if (remove) {
        implant->RemoveExtraMesh();
      } else {
        implant->UpdateSecurityZone();
      }
    }
  }
  if (remove) return;
  if (RecountWarnings(*this, true) != 0) PlannerServices().Draw(nullptr);
}

// ---- orientation ---------------------------------------------------------------------------------

void TItem3DCollection::SetMaxOrientationDeviation(double degrees) {
  if (!std::isfinite(degrees)) {
    // A limit that is not a number would silence every orientation warning without a trace.
    GlobalLog("SetMaxOrientationDeviation: ignored a limit that is not a number");
    return;
  }
  maxOrientationDeviation = degrees;
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    if (item->GetType() != _IMPLANT) continue;
    auto* implant = dynamic_cast<TImplant*>(item);
    if (!implant) continue;
    implant->ArmOrientationCheck(true);
    if (implant->IsSelected()) implant->Show3DIndicator(1);
  }
  RecountWarnings(*this, true);
  PlannerServices().Draw(nullptr);
}

void TItem3DCollection::SetMainImplant(TImplant* implant) {
  // Only an implant of this collection can be the reference.
  if (implant && IndexOf(implant) < 0) implant = nullptr;

  if (implant) {
    double axis[3] = {0, 0, 0};
    MeshAxis(implant, axis);
    if (UnitCopy(axis, defaultImplantDirection)) {
      // A previous reference other than this one loses its mark, or two implants would show
      // orange.
      if (mainImplant && mainImplant != implant) mainImplant->SetMainMark(false);
      if (mainImplant != implant) {
        disconnect(mainImplantWatch);
        mainImplantWatch = connect(implant, &QObject::destroyed, this, [this] {
          mainImplant = nullptr;
          mainImplantSet = false;
        });
      }
      mainImplantSet = true;
      mainImplant = implant;
      implant->SetMainMark(true);
    } else {
      GlobalLog("SetMainImplant: the implant has no axis; the reference is unchanged");
    }
  } else {
    JawDirection(*this, defaultImplantDirection);
    mainImplantSet = false;
    if (mainImplant) mainImplant->SetMainMark(false);
    mainImplant = nullptr;
    disconnect(mainImplantWatch);
  }
  CheckCollisions(nullptr, 0);
  PlannerServices().Draw(nullptr);
}

bool TItem3DCollection::HasMainImplant() const {
  return mainImplantSet && mainImplant && !mainImplant->IsDeleted();
}

TImplant* TItem3DCollection::GetMainImplant() const { return HasMainImplant() ? mainImplant : nullptr; }

double TItem3DCollection::GetOrientationDeviation(TImplant* implant) {
  if (!implant) return 0.0;
  double u[3] = {0, 0, 0};
  double v[3] = {0, 0, 0};
  if (HasMainImplant()) {
    mainImplant->GetAxisDirection(u);
    implant->GetAxisDirection(v);
  } else {
    MeshAxis(implant, u);
    GetDefaultImplantDirection(v);
  }
  double a[3];
  double b[3];
  if (!UnitCopy(v, a) || !UnitCopy(u, b)) return 0.0;
  const double angle = std::fabs(VectorAngle(a, b));
  // Axes are lines, not arrows: anti-parallel implants are parallel.
  return angle > vl::kHalfPi ? vl::kPi - angle : angle;
}

void TItem3DCollection::GetDefaultImplantDirection(double out[3]) {
  if (mainImplantSet && !HasMainImplant()) {
    // The reference is deleted for undo: new implants follow the jaw, and the reference's axis is
    // kept for when an undo brings it back.
    JawDirection(*this, out);
    return;
  }
  if (!mainImplantSet) JawDirection(*this, defaultImplantDirection);
  PointCopy(defaultImplantDirection, out);
}

bool TItem3DCollection::IsOrientationWithinLimit(double degrees) const {
  return !(HasMainImplant() && degrees > maxOrientationDeviation);
}

void TItem3DCollection::CheckOrientationOnRelease(TImplant* implant) {
  if (!implant || !HasMainImplant() || !implant->IsOrientationCheckArmed()) return;
  if (std::fabs(GetOrientationDeviation(implant)) <= DegToRad(maxOrientationDeviation)) return;
  const QString limit = QString::number(maxOrientationDeviation, 'f', 0);
  ShowInformationMessage(tr("Implant orientation differs by more then ") +
                             tr("%0 degrees").replace("%0", limit),
                         nullptr);
  implant->ArmOrientationCheck(false);
}

// ---- other questions -----------------------------------------------------------------------------

bool TItem3DCollection::AllImplantsHaveToothNumbers() const {
  // Only real implants stand in a tooth position: a registration scan kept as kind 8 has none.
  for (int i = 0; i < GetCount(); ++i) {
    TImplant* implant = RealImplantOf(GetItem(i));
    if (implant && !IsPin(implant) && implant->GetToothNumber() == 0) return false;
  }
  return true;
}

TImplant* TItem3DCollection::NextImplantWithoutToothNumber(const TImplant* after) const {
  // In collection order (the order of placement), from the one after `after`, round to the start.
  const int count = GetCount();
  int start = 0;
  for (int i = 0; after && i < count; ++i)
    if (GetItem(i) == after) start = i + 1;
  for (int k = 0; k < count; ++k) {
    TImplant* implant = RealImplantOf(GetItem((start + k) % count));
    if (implant && !IsPin(implant) && implant->GetToothNumber() == 0) return implant;
  }
  return nullptr;
}

TImplant* TItem3DCollection::FindImplantByToothLabel(int x, int y) const {
  constexpr int kMarginPixels = 4;
  for (int i = GetCount() - 1; i >= 0; --i) {
    TImplant* implant = RealImplantOf(GetItem(i));
    xMarker* marker = implant && !IsPin(implant) ? implant->GetToothMarker() : nullptr;
    if (marker && marker->LabelContains(x, y, kMarginPixels)) return implant;
  }
  return nullptr;
}

void TItem3DCollection::WarnOldSurgicalGuide() {
  if (loading) return;
  TObject3D* guide = nullptr;
  for (int i = 0; i < GetCount() && !guide; ++i) {
    TObject3D* item = GetItem(i);
    if (item->GetType() == _MESH_OBJECT && !item->IsDeleted() && item->GetName() == kGuideName) {
      guide = item;
    }
  }
  if (!guide) return;

  // The question is asked once per guide object.
  auto* implant = dynamic_cast<TImplant*>(guide);
  if (implant ? implant->IsGuideWarningAsked() : guide->property(kGuideAskedProperty).toBool()) {
    return;
  }
  if (implant) {
    implant->SetGuideWarningAsked(true);
  } else {
    guide->setProperty(kGuideAskedProperty, true);
  }

  TPlannerServices& services = PlannerServices();
  const int answer = ShowConfirmDialog(
      services.GetMainWindow(), tr("Warning"),
      tr("Surgical Guide made with old settings already exists! Do you want to delete it?"),
      QMessageBox::Yes | QMessageBox::No);
  if (answer == QMessageBox::Yes) DeleteItem(kGuideName, 1);
}

int TItem3DCollection::FindFollowingImplant(const double point[3], const double* /*normal*/,
                                            double origin[3], double axis[3]) {
  TImplant* nearest = nullptr;
  double best = 0;
  // Every implant takes part, the first of the collection included.
  for (int i = 0; i < GetCount(); ++i) {
    TImplant* implant = RealImplantOf(GetItem(i));
    if (!implant || !implant->IsVisible() || !implant->GetFollowCrossSections() ||
        !implant->GetImplantMesh())
      continue;
    double position[3];
    implant->GetOrigin(position);
    double distance = 0;
    for (int k = 0; k < 3; ++k) distance += (position[k] - point[k]) * (position[k] - point[k]);
    if (!std::isfinite(distance)) continue;
    if (!nearest || distance < best) {
      nearest = implant;
      best = distance;
    }
  }
  if (!nearest) return 0;
  nearest->GetOrigin(origin);
  nearest->GetAxisDirection(axis);
  return IsPin(nearest) ? 2 : 1;
}
