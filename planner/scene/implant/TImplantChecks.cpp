// TImplant: the warning tests of the collection's recount (implant against implant, safety zones,
// sleeves, the collision model), the warning colours and the safety zone.  The nerve test is in
// TImplantNerve.cpp.

#include "TImplant.h"

#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "TCurveVTK.h"
#include "TImplantCollisionZoneVTK.h"
#include "TImplantVTK.h"
#include "TObjectType.h"
#include "TItem3DCollection.h"
#include "TPlannerServices.h"

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>

namespace {

const QColor kDefaultSleeveColour(0, 170, 0);
const QColor kDefaultZoneColour(170, 255, 127);

// Whether a mesh lies inside a closed mesh without touching it: one of its points, placed, is
// inside the other's placed surface.  Contact tests only see crossing surfaces, so an implant
// wholly inside another would otherwise pass as clear.
bool LiesInside(TPolyObjectVTK* inner, TPolyObjectVTK* outer) {
  vtkPolyData* innerMesh = inner->GetPolyData();
  vtkPolyData* outerMesh = outer->GetPolyData();
  if (innerMesh->GetNumberOfPoints() == 0 || outerMesh->GetNumberOfCells() == 0) return false;
  // Cheap rejection first (implants side by side): the placed boxes must nest.
  double innerBox[6], outerBox[6];
  inner->GetActor()->GetBounds(innerBox);
  outer->GetActor()->GetBounds(outerBox);
  for (int i = 0; i < 3; ++i) {
    if (innerBox[2 * i] < outerBox[2 * i] || innerBox[2 * i + 1] > outerBox[2 * i + 1]) return false;
  }
  if (!outer->IsClosed()) return false;
  // The inner mesh's first point in the outer mesh's object space.
  double p[4] = {0, 0, 0, 1};
  innerMesh->GetPoint(0, p);
  p[3] = 1;
  double world[4];
  inner->GetActor()->GetMatrix()->MultiplyPoint(p, world);
  vtkNew<vtkMatrix4x4> inverse;
  vtkMatrix4x4::Invert(outer->GetActor()->GetMatrix(), inverse);
  double local[4];
  inverse->MultiplyPoint(world, local);

  vtkNew<vtkSelectEnclosedPoints> enclosed;
  enclosed->Initialize(outerMesh);
  const int inside = enclosed->IsInsideSurface(local);
  enclosed->Complete();
  return inside != 0;
}

}  // namespace

// ---- tests --------------------------------------------------------------------------------------

int TImplant::CheckCollision(TObject3D* other, int showMessage) {
  if (!other || other == this) return 0;
  const int otherType = other->GetType();
  auto* partner = qobject_cast<TImplant*>(other);

  if (otherType == _MODEL || otherType == _PROSTHESIS) {
    // The prosthesis serves as the collision model only while there is no model.
    TItem3DCollection* collection = PlannerServices().GetItem3DCollection();
    if (otherType == _PROSTHESIS && collection && collection->FindItemOfType(_MODEL)) return 0;
    // Sleeve against the model (no box).
    TPolyObjectVTK* sleeve = parts[kSleeve].get();
    if (!sleeve || !sleeve->IsVisible()) return 0;
    TImplantVTK* model = partner ? partner->GetImplantMesh() : nullptr;
    const bool pin = IsFixationPin();
    bool flagged = false;
    if (!pin && drillLengths.size() >= 2) {
      // A guide system with a choice of drills: the drill must reach past what the model leaves.
      ChooseDrillLength();
      flagged = minimumDrillLength > drillLength;
    } else if (!pin && model && model->IsClosed()) {
      // The model reaches further above the implant than the sleeve stands.
      flagged = GetSleeveContactDepth() > sleeveOffset;
    } else {
      // A pin, or an open model whose inside cannot be probed: the sleeve must not touch it.
      flagged = model && sleeve->Collides(model) != 0;
    }
    if (!flagged) return 0;
    SetPartColor(kSleeve, collisionColor);
    SetPartColor(kSleeveShape, collisionColor);
    sleeveCollisionFlag = 1;
    collisionStatus |= kStatusSleeveModel;
    return 1;
  }

  if (!partner || !body || !partner->body || !body->IsVisible() || !partner->body->IsVisible()) {
    return 0;
  }
  TImplantVTK* otherBody = partner->body.get();
  const bool hard = body->Collides(otherBody) != 0 || LiesInside(otherBody, body.get()) ||
                    LiesInside(body.get(), otherBody);
  bool soft = false;
  if (!hard) {
    TPolyObjectVTK* zone = parts[kSafetyZone].get();
    TPolyObjectVTK* otherZone = partner->parts[kSafetyZone].get();
    if (zone && otherZone) soft = zone->Collides(otherZone) != 0;
    if (!soft && zone) soft = zone->Collides(otherBody) != 0;
    if (!soft && otherZone) soft = otherZone->Collides(body.get()) != 0;
  }

  int result = 0;
  if (hard || soft) {
    if (warnedFlag == 0 && partner->warnedFlag == 0 && showMessage != 0) {
      ShowWarning(hard ? tr("Implant Collision Detected!") : tr("Implants are too near!"));
    }
    const QColor warningColour = collisionColor;
    UpdateCollisionColor(warningColour);
    partner->UpdateCollisionColor(warningColour);
    SetWarning(1);
    partner->SetWarning(1);
    // Each implant keeps its own bits (a nerve warning stays this implant's): the pair's bit
    // is added to both.
    const int pairBit = hard ? kStatusTouch : kStatusTooNear;
    collisionStatus |= pairBit;
    partner->collisionStatus |= pairBit;
    result = 1;
  }

  if (IsSleeveVisible() && partner->IsSleeveVisible() &&
      parts[kSleeve]->Collides(partner->parts[kSleeve].get())) {
    SetPartColor(kSleeve, collisionColor);
    SetPartColor(kSleeveShape, collisionColor);
    partner->SetPartColor(kSleeve, collisionColor);
    partner->SetPartColor(kSleeveShape, collisionColor);
    sleeveCollisionFlag = 1;
    partner->sleeveCollisionFlag = 1;
    collisionStatus |= kStatusSleeves;
    partner->collisionStatus |= kStatusSleeves;
    result = 1;
  }
  return result;
}

int TImplant::ResetSleeveColor() {
  warnedFlag = 0;
  const int result = GetWarning() != 0 || sleeveCollisionFlag != 0 ? 1 : 0;
  if (GetWarning() != 0) warnedFlag = 1;
  const QColor sleeveColour = ReadSettingColor("Sleeves", "Color", kDefaultSleeveColour);
  SetPartColor(kSleeve, sleeveColour);
  SetPartColor(kSleeveShape, sleeveColour);
  RequestRender();
  SetColor(implantColor);
  SetWarning(0);
  sleeveCollisionFlag = 0;
  collisionStatus = kStatusReset;
  return result;
}

// ---- colours ------------------------------------------------------------------------------------------

void TImplant::UpdateCollisionColor(const QColor& colour) {
  const QColor shown = warningFlag ? kWarningColour : colour;
  TObject3D::SetColor(shown);
  ApplyPartColours(shown);
  RequestRender();
  PlannerServices().UpdateObjectRow(this);
}

void TImplant::SetColor(const QColor& colour) {
  // The report's screenshot shows the implant colour; the recount re-applies the same colour to
  // every implant, which keeps it.
  if (colour != implantColor) DropScreenshot();
  implantColor = colour;
  UpdateCollisionColor(colour);
}

void TImplant::SetMainMark(bool on) { SetWarningFlag(on ? 1 : 0); }

void TImplant::SetWarningFlag(int on) {
  warningFlag = on;
  if (on) {
    UpdateCollisionColor(kWarningColour);
  } else {
    SetColor(implantColor);
  }
}

// ---- safety zone --------------------------------------------------------------------------------------

void TImplant::UpdateSecurityZone() { CreateSafetyZone(); }

void TImplant::CreateSafetyZone() {
  parts[kSafetyZone].reset();
  const int zoneVisible = ReadSettingInt("Implant", "Security_Zone_Visible", 1);
  if (zoneVisible == 0 || PlannerServices().IsBrandedGuideMode() || type != _IMPLANT ||
      implantType != 0 || !body || IsFixationPin()) {
    return;
  }
  safetyZoneSize = implantmath::MmToModel(ReadSettingDouble("Implant", "Security_Zone_Size", 1.5));
  auto zone = std::make_unique<TImplantCollisionZoneVTK>(
      PlacementRenderer(), body->GetLength(), safetyZoneSize, body->GetRadius(1) + safetyZoneSize);
  zone->SetMaterial(0, 0, 1, 1);
  zone->SetOpacityPercent(ReadSettingInt("Implant", "Security_Zone_Transparency", 20));
  zone->SetVisible(visible);
  parts[kSafetyZone] = std::move(zone);
  SetPartColor(kSafetyZone, ReadSettingColor("Implant", "Security_Zone_Color", kDefaultZoneColour));
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
}

void TImplant::RemoveExtraMesh() {
  parts[kSafetyZone].reset();
  RequestRender();
}
