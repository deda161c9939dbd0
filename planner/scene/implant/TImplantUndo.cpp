// TImplant: the undo snapshot of an implant, pin or placed surface object.

#include "TImplant.h"

#include "ImplantMath.h"
#include "TImplantVTK.h"
#include "TPlannerServices.h"
#include "TPolyObjectVTK.h"
#include "xMarker.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <algorithm>

using implantmath::Normalise;
using implantmath::Perpendicular;

namespace {

double OpacityOf(const TPolyObjectVTK* mesh) {
  return mesh ? mesh->GetActor()->GetProperty()->GetOpacity() : 1.0;
}

void SetOpacityOf(TPolyObjectVTK* mesh, double opacity) {
  if (!mesh || mesh->GetActor()->GetProperty()->GetOpacity() == opacity) return;
  mesh->GetActor()->GetProperty()->SetOpacity(opacity);
  mesh->GetActor()->Modified();
}

}  // namespace

int TImplant::SaveUndoState(int objectCreated) {
  // The base keeps the deleted mark and visibility in its own table; the pose goes here.
  // The ring advances even without a mesh, so the slots stay in step with the undo list.
  const int slot = TItem3D::SaveUndoState(objectCreated);
  if (!body || slot < 0 || slot >= kUndoRingSize) return -1;
  PoseSnapshot& snapshot = poseSnapshots[static_cast<size_t>(slot)];
  snapshot = PoseSnapshot();
  snapshot.saved = true;
  snapshot.deleted = objectCreated ? 1 : deleted;
  snapshot.visible = objectCreated ? 0 : IsVisible();
  if (body) {
    snapshot.bodyPose = vtkSmartPointer<vtkActor>::New();
    snapshot.bodyPose->vtkProp3D::ShallowCopy(body->GetActor());
  }
  snapshot.rotationAngle = rotationAngle;
  std::copy(rotationPivot, rotationPivot + 3, snapshot.rotationPivot);
  std::copy(storedOrigin, storedOrigin + 3, snapshot.storedOrigin);
  std::copy(storedNormal, storedNormal + 3, snapshot.storedNormal);
  std::copy(storedViewUp, storedViewUp + 3, snapshot.storedViewUp);
  snapshot.centerlineVisible = centerlineVisible;
  for (int i = 0; i < kPartCount; ++i) {
    const TPolyObjectVTK* part = parts[static_cast<size_t>(i)].get();
    snapshot.partShown[static_cast<size_t>(i)] = part ? part->IsVisible() : 0;
  }
  snapshot.sleeveBuilt = parts[kSleeve] != nullptr;
  snapshot.stlFileName = stlFileName;
  if (body) {
    // The previous slot's shape is shared while the mesh is the same one.
    TImplantShape shape = body->KeepImplantShape();
    const PoseSnapshot& previous = poseSnapshots[static_cast<size_t>((slot + kUndoRingSize - 1) % kUndoRingSize)];
    if (previous.bodyShape && previous.bodyShape->mesh == shape.mesh &&
        previous.bodyShape->fileName == shape.fileName)
      snapshot.bodyShape = previous.bodyShape;
    else
      snapshot.bodyShape = std::make_shared<const TImplantShape>(std::move(shape));
  }
  snapshot.bodyOpacity = OpacityOf(body.get());
  for (int i = 0; i < kPartCount; ++i)
    snapshot.partOpacity[static_cast<size_t>(i)] = OpacityOf(parts[static_cast<size_t>(i)].get());
  return slot;
}

int TImplant::RestoreUndoState(int index) {
  if (index < 0 || index >= kUndoRingSize) return -1;
  const PoseSnapshot& snapshot = poseSnapshots[static_cast<size_t>(index)];
  if (!snapshot.saved) return -1;

  // The shape first: the pose below places the mesh as it was then.
  if (snapshot.bodyShape && body) body->ShowImplantShape(*snapshot.bodyShape);
  stlFileName = snapshot.stlFileName;
  if (snapshot.bodyPose && body) {
    // Only the placement: the actor's visibility, picking and drag flags stay as they are.
    vtkActor* actor = body->GetActor();
    const int visible = actor->GetVisibility();
    const int pickable = actor->GetPickable();
    const int dragable = actor->GetDragable();
    actor->vtkProp3D::ShallowCopy(snapshot.bodyPose);
    actor->SetVisibility(visible);
    actor->SetPickable(pickable);
    actor->SetDragable(dragable);
    actor->Modified();
    SetModified(1);
    PlacePartsAtBody();
  }
  rotationAngle = snapshot.rotationAngle;
  std::copy(snapshot.rotationPivot, snapshot.rotationPivot + 3, rotationPivot);
  std::copy(snapshot.storedOrigin, snapshot.storedOrigin + 3, storedOrigin);
  std::copy(snapshot.storedNormal, snapshot.storedNormal + 3, storedNormal);
  std::copy(snapshot.storedViewUp, snapshot.storedViewUp + 3, storedViewUp);

  if (snapshot.deleted) {
    if (!deleted) MarkDeleted();
  } else {
    deleted = 0;
    // The sleeve is rebuilt, not only shown, when hiding it had dropped it.
    if (snapshot.sleeveBuilt && !parts[kSleeve]) UpdateSleeve(1, 1);
    if (!snapshot.sleeveBuilt && parts[kSleeve]) UpdateSleeve(0, 0);
    SetVisible(snapshot.visible);
    for (int i = 0; i < kPartCount; ++i) {
      if (TPolyObjectVTK* part = parts[static_cast<size_t>(i)].get()) {
        part->SetVisible(snapshot.partShown[static_cast<size_t>(i)]);
      }
    }
    centerlineVisible = snapshot.centerlineVisible;
    UpdateCenterlineTubes();
  }
  SetOpacityOf(body.get(), snapshot.bodyOpacity);
  for (int i = 0; i < kPartCount; ++i)
    SetOpacityOf(parts[static_cast<size_t>(i)].get(), snapshot.partOpacity[static_cast<size_t>(i)]);
  DropSliceCaches();
  PlannerServices().UpdateObjectRow(this);
  RequestRender();
  return 1;
}

void TImplant::PlacePartsAtBody() {
  if (!body) return;
  double a1[3], a2[3], platform[3];
  body->GetAxis(a1, a2);
  Normalise(a1);
  Perpendicular(a1, a2, a2);
  GetPlatformPoint(platform);
  body->InvalidateCutCache();
  for (int slot = 0; slot < kPartCount; ++slot) {
    if (parts[static_cast<size_t>(slot)]) PlacePart(slot, a1, a2, platform);
  }
  if (toothMarker) toothMarker->SetPosition(platform);
  UpdateCenterlineTubes();
}
