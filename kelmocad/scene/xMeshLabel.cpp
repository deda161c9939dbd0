/*
 * Keeps a triangle mesh together with its placement, search structures, protection mask and
 * drawings, so that a change to the mesh leads to one ordered rebuild. A Modified event on the
 * mesh reaches OnMeshModified, which defers the cell locator, refreshes adjacency, normals and
 * point locator, and then tells the slice drawings and the input mode. Code that moves or replaces
 * points switches meshReaction off, does its work, switches it on and calls Modified once. Mesh
 * coordinates are local: transform maps them to world and transformInv maps back, so the two have
 * to be set together. Saving, reading, contact colouring and view handling build on that same
 * state.
 */
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xMeshLabel.h"

#include "xHandleSize.h"

#include "x2DRepresentation.h"
#include "x2DViewWidget.h"

#include "xCADRuntime.h"
#include "xColor.h"
#include "xComputeContact.h"
#include "xDocument.h"
#include "xHeadlightShader.h"
#include "xInputMode.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshGeometry.h"
#include "xMeshNormals.h"
#include "xMeshRotations.h"
#include "xMeshTopology.h"
#include "xPointSearches.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xVertexRings.h"
#include "xViewProps.h"
#include "xThreadSlotPool.h"

#include "vtkCellLocator2.h"
#include "vtkStaticPointLocator2.h"

#include <vtkActor.h>
#include <vtkBox.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
#include <vtkGenericCell.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

const char* const kColors = "Colors";

// The client data is a raw pointer to the label, set in ConnectMeshObserver. The destructor
// removes the observer, because a mesh that outlives its label would otherwise call into a
// destroyed object.
void OnMeshEvent(vtkObject*, unsigned long, void* clientData, void*) {
  static_cast<xMeshLabel*>(clientData)->OnMeshModified();
}

// Null when the mesh has no array of that name or when the array holds another type than unsigned
// char. Callers use that null as the test for whether the mesh carries its own colours.
vtkUnsignedCharArray* ColorsOf(vtkPolyData* mesh) {
  return vtkUnsignedCharArray::SafeDownCast(mesh->GetPointData()->GetArray(kColors));
}

bool HasPolys(vtkPolyData* mesh) { return mesh->GetPolys() && mesh->GetPolys()->GetNumberOfCells() > 0; }

// An unbuilt cell locator over the mesh, answering from its cached cell bounds once built.
vtkSmartPointer<vtkCellLocator2> NewCellLocator(vtkPolyData* mesh) {
  auto locator = vtkSmartPointer<vtkCellLocator2>::New();
  locator->SetDataSet(mesh);
  locator->LazyEvaluationOff();
  locator->CacheCellBoundsOn();
  return locator;
}

// Does nothing when the mesh is a plain vtkPolyData, so callers need not check the type first.
void SetBoundsFrozen(vtkPolyData* mesh, bool frozen) {
  if (auto* data = xPolyData::SafeDownCast(mesh)) data->SetBoundsFrozen(frozen);
}

}  // namespace

// ---------------------------------------------------------------------------- construction

xMeshLabel::xMeshLabel(QString name, int kind, int id, vtkPolyData* source, bool borrow, int renderMask)
    : xVisualObject(std::move(name), kind, id, borrow && source, renderMask) {
  // A borrowed mesh has to be in place before the members are set up and the observer is
  // connected, since both steps work on whatever mesh points to at that moment.
  if (borrow && source) AdoptMesh(source);
  SetUpMembers();
  ConnectMeshObserver();
  // Copying fires Modified events of its own. With the reaction off they are ignored, and the
  // single Modified call below starts one rebuild over the complete mesh.
  meshReaction = false;
  if (!borrowed && source) CopyMeshFrom(source);
  meshReaction = true;
  mesh->Modified();
  UpdateOrigin();
  UpdateScalarColouring();
  UpdateActor();
}

xMeshLabel::xMeshLabel() { SetUpMembers(); }

xMeshLabel::xMeshLabel(const xMeshLabel& source, int newId, bool borrow)
    : xVisualObject(source, newId, borrow) {
  if (borrow) AdoptMesh(source.mesh);
  SetUpMembers();
  ConnectMeshObserver();
  meshReaction = false;
  if (!borrow) CopyMeshFrom(source.mesh);
  if (!source.protectionMask.empty()) {
    protectionMask = source.protectionMask;
    // The mask holds one byte per point. A source mask of 90 bytes for 100 points gains 10 zero
    // bytes here, which leaves the added points unprotected.
    protectionMask.resize(size_t(source.GetNumberOfPoints()), 0);
  }
  meshReaction = true;
  mesh->Modified();
  double values[3];
  source.GetOrigin(values);
  // The rebuild above does not touch the origin, so the source's pivot is copied by value.
  // Recomputing it with UpdateOrigin would lose a pivot that was placed away from the box centre.
  for (int i = 0; i < 3; ++i) origin->SetValue(i, values[i]);
  localFromSource->DeepCopy(source.localFromSource);
  UpdateScalarColouring();
  UpdateActor();
}

xMeshLabel::~xMeshLabel() {
  // The callback carries this label's address, so it has to be gone before the members are
  // destroyed.
  if (observedMesh) observedMesh->RemoveObserver(observerTag);
}

std::shared_ptr<xVisualObject> xMeshLabel::Duplicate() const { return std::make_shared<xMeshLabel>(*this, -1); }

void xMeshLabel::SetUpMembers() {
  origin = vtkSmartPointer<vtkDoubleArray>::New();
  origin->SetNumberOfValues(3);
  origin->FillValue(0.0);
  localFromSource = vtkSmartPointer<vtkMatrix4x4>::New();
  meshObserver = vtkSmartPointer<vtkCallbackCommand>::New();
  contactColourMap = vtkSmartPointer<vtkColorTransferFunction>::New();
  pointLocator = vtkSmartPointer<vtkStaticPointLocator2>::New();
  topology = std::make_unique<xMeshTopology>();
  cellLocator = vtkSmartPointer<vtkCellLocator2>::New();
  restoreMesh = vtkSmartPointer<xPolyData>::New();
  meshReaction = true;
  UpdateMeshInput();
  actor->SetUserTransform(transform);
  viewProps = std::make_unique<xViewProps>(actor);
}

void xMeshLabel::ConnectMeshObserver() {
  opacityListener = nullptr;
  meshObserver->SetClientData(this);
  meshObserver->SetCallback(&OnMeshEvent);
  AttachObserverTo(mesh);
}

// Keeps at most one observer, on the mesh the label uses now. The early return makes repeated
// calls harmless, such as the one AfterRead makes through ConnectMeshObserver. The tag belongs to
// the old mesh, so it is used for removal before observedMesh is overwritten.
void xMeshLabel::AttachObserverTo(vtkPolyData* target) {
  if (observedMesh == target) return;
  if (observedMesh) observedMesh->RemoveObserver(observerTag);
  observedMesh = target;
  observerTag = target ? target->AddObserver(vtkCommand::ModifiedEvent, meshObserver, 0.0f) : 0;
}

void xMeshLabel::CopyMeshFrom(vtkPolyData* source) {
  // Clearing comes before the null test, so a null source leaves the label with an empty mesh and
  // not with its previous one.
  ClearMesh(mesh);
  if (!source) return;
  CopyMesh(source, mesh, false, false);
  CopyPointArray(source, mesh, kColors);
}

// ---------------------------------------------------------------------------- frame

vtkDoubleArray* xMeshLabel::GetOriginArray() const { return origin; }
vtkStaticPointLocator2* xMeshLabel::GetPointLocator() const { return pointLocator; }
// Builds a deferred locator on first use, and may be called from several threads. The first load
// lets callers through without the lock once the build is done. The second load, under the lock,
// stops a thread that waited there from building again. The release store comes after
// BuildLocator, so a thread that reads false also sees the finished locator.
vtkCellLocator2* xMeshLabel::GetCellLocator() const {
  if (cellLocatorDue.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(cellLocatorMutex);
    if (cellLocatorDue.load(std::memory_order_relaxed)) {
      cellLocator->BuildLocator();
      cellLocatorDue.store(false, std::memory_order_release);
    }
  }
  return cellLocator;
}

void xMeshLabel::SetMeshReactionEnabled(bool on) {
  // With the reaction off the mesh can change without a rebuild, so a locator still waiting for
  // its first query is built now, over the points as they are.
  if (!on) GetCellLocator();
  xVisualObject::SetMeshReactionEnabled(on);
}
xPolyData* xMeshLabel::GetRestoreMeshData() const { return restoreMesh; }

// Sets both directions of the placement and then informs the input mode, but only for a label that
// is in a document. The inverse is made by loading the same matrix and inverting it in place, so
// transformInv always matches the matrix just given.
void xMeshLabel::SetTransform(const vtkMatrix4x4* matrix) {
  transform->SetMatrix(matrix->GetData());
  transformInv->SetMatrix(matrix->GetData());
  transformInv->Inverse();
  transform->Modified();
  if (InDocument())
    if (xInputMode* mode = GetInputMode()) mode->FireMeshLabelTransformed(this, this);
}

// Same pairing as SetTransform, without informing the input mode. It serves callers that finish
// with a mesh rebuild of their own.
void xMeshLabel::SetFrameMatrices(vtkTransform* frame) {
  transform->SetMatrix(frame->GetMatrix());
  transformInv->SetMatrix(frame->GetMatrix());
  transformInv->Inverse();
}

// A null pointer asks for the centre of the mesh's bounding box, so the mesh must already have its
// final points when this is called.
void xMeshLabel::SetOriginOrCentre(const double* originValues) {
  if (originValues) {
    for (int i = 0; i < 3; ++i) origin->SetValue(i, originValues[i]);
  } else {
    UpdateOrigin();
  }
}

// Changes the frame in which the mesh is stored. The points first go through the current transform
// and become world coordinates. With no frame they stay that way and the transform becomes
// identity: under a translation of (10, 0, 0), a point stored as (1, 0, 0) is stored as (11, 0, 0)
// and appears in the same place. The old matrix is saved beforehand because KeepSourceFrameAcross
// needs it after the transform has changed.
void xMeshLabel::SetLocalFrame(vtkTransform* frame, const double* originValues) {
  GetCellLocator();
  vtkNew<vtkMatrix4x4> previous;
  previous->DeepCopy(transform->GetMatrix());
  meshReaction = false;
  TransformMesh(mesh, transform, false);
  if (frame) {
    TransformMesh(mesh, frame, true);
    SetFrameMatrices(frame);
  } else {
    transform->Identity();
    transformInv->Identity();
  }
  KeepSourceFrameAcross(previous);
  meshReaction = true;
  mesh->Modified();
  SetOriginOrCentre(originValues);
}

void xMeshLabel::ResetPivot() {
  GetCellLocator();
  meshReaction = false;
  vtkNew<vtkMatrix4x4> previous;
  // Saved before the recentring changes the transform, for KeepSourceFrameAcross to compare with.
  previous->DeepCopy(transform->GetMatrix());
  double centre[3] = {0, 0, 0};
  RecentreMeshUnderTransform(mesh, centre, transform);
  KeepSourceFrameAcross(previous);
  for (int i = 0; i < 3; ++i) origin->SetValue(i, centre[i]);
  meshReaction = true;
  mesh->Modified();
  // SetTransform writes into transform while reading its argument, so it is given a separate copy
  // of the matrix. The call looks redundant, but it brings transformInv in line with the recentred
  // transform and informs the input mode.
  vtkNew<vtkMatrix4x4> matrix;
  matrix->DeepCopy(transform->GetMatrix());
  SetTransform(matrix);
}

void xMeshLabel::GetOrigin(double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = origin->GetValue(i);
}

void xMeshLabel::SetOrigin(const double value[3]) {
  for (int i = 0; i < 3; ++i) origin->SetValue(i, value[i]);
  // SetValue does not mark a VTK array as changed, so this is what lets observers and time stamps
  // notice the new pivot.
  origin->Modified();
}

// The radius is half the longest bounding box edge, measured after the transform. A box of 10 by 4
// by 2 under a scale of 2 has edges of 20, 8 and 4, which gives a radius of 10. ComputeHandleSize
// then receives that radius along with the scale.
void xMeshLabel::GetHandleRadiusAndScale(double& radius, double& scale) const {
  double bounds[6] = {0, 0, 0, 0, 0, 0};
  // VTK reports inverted bounds for an empty mesh, so the zeros are kept then and the radius
  // starts from 0.
  if (mesh->GetNumberOfPoints() > 0) mesh->GetBounds(bounds);
  double a = 0;
  for (int axis = 0; axis < 3; ++axis) {
    double edge[3] = {0, 0, 0};
    edge[axis] = bounds[2 * axis + 1] - bounds[2 * axis];
    // TransformVector leaves the translation out, so the length of an edge does not depend on
    // where the label stands.
    transform->TransformVector(edge, edge);
    a = std::max(a, 0.5 * vtkMath::Norm(edge));
  }
  radius = a;
  ComputeHandleSize(radius, scale);
}

// The pivot is the middle of the local bounding box: x bounds of 2 and 10 give 6. A mesh without
// points or polygons gets the pivot (0, 0, 0).
void xMeshLabel::UpdateOrigin() {
  double centre[3] = {0, 0, 0};
  if (mesh->GetNumberOfPoints() > 0 && HasPolys(mesh)) {
    double bounds[6];
    mesh->GetBounds(bounds);
    for (int i = 0; i < 3; ++i) centre[i] = 0.5 * (bounds[2 * i] + bounds[2 * i + 1]);
  }
  for (int i = 0; i < 3; ++i) origin->SetValue(i, centre[i]);
}

// ---------------------------------------------------------------------------- rebuild

vtkIdType xMeshLabel::GetNumberOfCells() const { return mesh->GetNumberOfCells(); }

void xMeshLabel::RebuildCellLocator() {
  // During a stroke the old locator stays in use, since rebuilding it at each step is needed only
  // when contacts are computed.
  if (interactiveEditing && !GetComputeContacts()) return;
  vtkSmartPointer<vtkCellLocator2> locator = NewCellLocator(mesh);
  if (buildCellLocator) locator->BuildLocator();
  // The lock covers the swap alone. The build before it works on a local object that no other
  // thread can reach yet.
  std::lock_guard<std::mutex> lock(cellLocatorMutex);
  cellLocator = locator;
  cellLocatorDue = false;
}

// Installs a locator that has its data set but no search structure, and leaves the build to
// GetCellLocator. With buildCellLocator off nothing is marked as due, so the locator stays
// unbuilt.
void xMeshLabel::DeferCellLocator() {
  if (interactiveEditing && !GetComputeContacts()) return;
  vtkSmartPointer<vtkCellLocator2> locator = NewCellLocator(mesh);
  std::lock_guard<std::mutex> lock(cellLocatorMutex);
  cellLocator = locator;
  cellLocatorDue = buildCellLocator;
}

// Call this before querying from several threads. It skips the cases in which FindClosestPoint
// does not use the locator: during a stroke, and while the locator is not attached to the current
// mesh.
void xMeshLabel::EnsurePointLocator() {
  // Nothing when it is current; a colouring or attribute change since the build would otherwise
  // make the first of several parallel queries rebuild it under the others.
  if (!interactiveEditing && pointLocator->GetDataSet() == mesh) pointLocator->BuildLocator();
}

void xMeshLabel::ResetLocators() {
  // A new locator has no data set, so the comparisons with mesh in the query methods fail. Point
  // queries then scan the points directly and surface queries rebuild the cell locator, which
  // keeps answers about the old mesh from getting through.
  pointLocator = vtkSmartPointer<vtkStaticPointLocator2>::New();
  std::lock_guard<std::mutex> lock(cellLocatorMutex);
  cellLocator = vtkSmartPointer<vtkCellLocator2>::New();
  cellLocatorDue = false;
}

// The single place where derived data is brought up to date. It returns at once while the reaction
// is off or when the mesh has no points or no polygons, so in those cases the locators, adjacency
// and normals stay as they were.
void xMeshLabel::OnMeshModified() {
  if (!meshReaction || mesh->GetNumberOfPoints() == 0 || !HasPolys(mesh)) return;
  // The builds below read the mesh: bounds (and the cell links a locator asks for) are computed
  // here, before them, and the bounds stay frozen until they are done.
  double bounds[6];
  mesh->GetBounds(bounds);
  SetBoundsFrozen(mesh, true);
  if (mesh->NeedToBuildCells()) mesh->BuildCells();
  const bool interactive = interactiveEditing;
  const bool contacts = GetComputeContacts();
  // The point locator is built after the normals: VTK's static locator rebuilds itself on the
  // next query when its data set changed after the build (and refreshed normals are a change), so
  // a locator built alongside them would rebuild under the first parallel query.  The cell
  // locator, the longest of them, waits for its first query: many labels (a merged antagonist,
  // clones, imports) are never searched by cell before their mesh changes again.
  DeferCellLocator();
  // A stroke moves points only, so the adjacency of the last build still holds then; a mesh
  // replaced meanwhile (other points or polygons) needs it afresh before the normals read it.
  const bool topologyStale =
      topology->Offsets.size() != static_cast<size_t>(mesh->GetNumberOfPoints()) + 1 ||
      topology->Offsets.back() != mesh->GetPolys()->GetNumberOfConnectivityIds();
  // Offsets has one entry more than there are points, and its last entry is the total number of
  // polygon corners. A closed tetrahedron with 4 points and 4 triangles gives 5 entries ending in
  // 12. For a topology that was never built the size test already differs, so back() is not
  // reached on an empty vector.
  if (!interactive || contacts || topologyStale) topology->Build(mesh);
  // The flag is true only while RebuildAfterEdit runs, when the edit has already kept the normals
  // current. For other changes they are recomputed from the adjacency just checked.
  if (!normalsValid) UpdateMeshNormalsWithTopology(mesh, *topology);
  // During a stroke the point locator is left out, because FindClosestPoint scans the points
  // itself for as long as interactiveEditing is set.
  if (!interactive) {
    auto locator = vtkSmartPointer<vtkStaticPointLocator2>::New();
    locator->SetDataSet(mesh);
    locator->BuildLocator();
    pointLocator = locator;
  }
  SetBoundsFrozen(mesh, false);
  // Interactive editing takes precedence when both kinds of edit are on: the drawings get 2 then,
  // 1 for brush editing alone, and 0 for a mesh at rest.
  const int mode = interactiveEditing ? 2 : brushEditing ? 1 : 0;
  if (mode == 0 && mesh->GetNumberOfCells() > 0 && !Representations().empty()) {
    // The cell structure exists before the drawings read the mesh.
    vtkNew<vtkGenericCell> cell;
    mesh->GetCell(0, cell);
  }
  for (auto& entry : Representations()) entry.second->SetUpdateMode(mode);
  ++rebuildCount;
  if (InDocument())
    if (xInputMode* mode = GetInputMode()) mode->FireMeshLabelModified(this, this);
}

void xMeshLabel::SetInteractiveEditing(bool on) {
  if (on == interactiveEditing) return;
  // The edit moves points without rebuilding: a due locator is built over the mesh before it.
  if (on) GetCellLocator();
  // The flag changes before the rebuild, because OnMeshModified reads it to decide whether the
  // structures skipped during the stroke are due again.
  interactiveEditing = on;
  if (!on) RebuildAfterEdit();
}

// Unlike interactive editing, this does not make OnMeshModified skip anything. It changes the mode
// handed to the drawings, which they get directly at the start and through the rebuild at the end.
void xMeshLabel::SetBrushEditing(bool on) {
  if (on == brushEditing) return;
  if (on) GetCellLocator();
  brushEditing = on;
  if (on) {
    for (auto& entry : Representations()) entry.second->SetUpdateMode(1);
  } else {
    RebuildAfterEdit();
  }
}

void xMeshLabel::RebuildAfterEdit() {
  // The edit kept the normals current: only the skipped structures are rebuilt.
  vtkDataArray* normals = mesh->GetPointData()->GetNormals();
  // Normals are trusted only if there is one for each point. If the edit left the counts
  // different, the flag stays false and OnMeshModified computes them again.
  normalsValid = normals && normals->GetNumberOfTuples() == mesh->GetNumberOfPoints();
  OnMeshModified();
  // Reset at once, so that the next change, which may come from code that does not maintain
  // normals, has them recomputed.
  normalsValid = false;
}

void xMeshLabel::SetBuildCellLocator(bool on) {
  if (on == buildCellLocator) return;
  buildCellLocator = on;
  RebuildCellLocator();
}

// ---------------------------------------------------------------------------- replacing

void xMeshLabel::ReplaceMesh(vtkPolyData* source) {
  // The reaction is still off when this method returns. The caller finishes its own changes,
  // switches the reaction on and calls Modified, as SetMesh and ReplaceMeshAndFrame do.
  meshReaction = false;
  ResetLocators();
  // The mask is indexed by point, so its bytes would mark unrelated points in the new mesh.
  protectionMask.clear();
  // Copy aside first: the source may be the label's own restore mesh or share its arrays.
  vtkNew<vtkPolyData> copy;
  if (source) CopyMesh(source, copy, false, false);
  ClearMesh(mesh);
  CopyMesh(copy, mesh, false, false);
}

// With toLocal set the source is taken to be in world coordinates and is moved by the inverse
// transform. Otherwise its points are stored unchanged as local ones. The move happens before
// Modified, so the rebuild sees the final positions.
void xMeshLabel::SetMesh(vtkPolyData* source, bool toLocal) {
  ReplaceMesh(source);
  if (toLocal) TransformMesh(mesh, transformInv, false);
  meshReaction = true;
  mesh->Modified();
}

void xMeshLabel::ReplaceMeshAndFrame(vtkPolyData* source, vtkTransform* frame, const double* originValues) {
  ReplaceMesh(source);
  // The points are not moved, so the source must already be expressed in this frame. Setting the
  // frame before Modified means that listeners see the new mesh and its placement together. With a
  // null frame the current transform stays.
  if (frame) {
    SetFrameMatrices(frame);
  }
  meshReaction = true;
  mesh->Modified();
  SetOriginOrCentre(originValues);
}

// Writes world coordinates into the mesh while leaving transform as it is, so until MapMeshToLocal
// is called the other methods would apply the transform a second time. The two calls belong in
// pairs. No rebuild is started, and a due cell locator is built first so that it still describes
// the local points.
void xMeshLabel::MapMeshToWorld() {
  GetCellLocator();
  const bool reaction = meshReaction;
  meshReaction = false;
  TransformMesh(mesh, transform, false);
  meshReaction = reaction;
}

void xMeshLabel::MapMeshToLocal() {
  GetCellLocator();
  // The previous value is put back instead of true, so the method can be used inside a section
  // that has already switched the reaction off.
  const bool reaction = meshReaction;
  meshReaction = false;
  TransformMesh(mesh, transformInv, false);
  meshReaction = reaction;
}

void xMeshLabel::StoreRestorePoint() {
  if (!protectionMask.empty()) {
    restoreProtection = protectionMask;
    restoreProtection.resize(size_t(mesh->GetNumberOfPoints()), 0);
  }
  // The restore mesh is a separate copy, so edits to the label's mesh do not reach it.
  ClearMesh(restoreMesh);
  CopyMesh(mesh, restoreMesh, false, false);
}

void xMeshLabel::RevertToRestorePoint() {
  if (HasPolys(restoreMesh)) {
    // SetMesh clears the protection mask, so the stored mask can be put back only after it. It is
    // taken over only when it has one byte for each restored point.
    SetMesh(restoreMesh, false);
    if (!restoreProtection.empty() && restoreProtection.size() == size_t(mesh->GetNumberOfPoints()))
      protectionMask = std::move(restoreProtection);
  }
  // A restore point is used up by reverting. A second call without a new StoreRestorePoint finds
  // no polygons and leaves the mesh alone.
  ClearMesh(restoreMesh);
  restoreProtection.clear();
}

// ---------------------------------------------------------------------------- protection

void xMeshLabel::InitProtectionMask(bool keep) {
  // With keep set, an existing mask is left as it is, including its length. Callers therefore
  // resize it or check the index before they write.
  if (!keep) protectionMask.clear();
  if (mesh->GetNumberOfPoints() > 0 && protectionMask.empty())
    protectionMask.assign(size_t(mesh->GetNumberOfPoints()), 0);
}

// The extracted loops are a separate mesh with its own numbering. Each loop point is mapped back
// to an index of this mesh by searching for the closest point, which works because the loops lie
// on the mesh in the same local coordinates.
void xMeshLabel::ProtectBoundary(bool keep) {
  InitProtectionMask(keep);
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (n == 0) return;
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (protectionMask.size() != size_t(n)) protectionMask.resize(size_t(n), 0);
  const vtkIdType count = loops->GetNumberOfPoints();
  if (count == 0) return;
  // Has to come before the parallel loop, whose queries share this one locator.
  EnsurePointLocator();
  tbb::parallel_for(vtkIdType(0), count, [&](vtkIdType i) {
    double p[3];
    loops->GetPoint(i, p);
    const vtkIdType id = FindClosestPoint(p, false);
    if (id >= 0 && id < n) protectionMask[size_t(id)] = 1;
  });
}

// Each given point protects the mesh point closest to it, with no limit on the distance, so a far
// away point still marks something. The positions are in world coordinates and FindClosestPoint
// converts them.
void xMeshLabel::ProtectPoints(vtkPoints* worldPoints, bool keep) {
  InitProtectionMask(keep);
  if (!worldPoints || worldPoints->GetNumberOfPoints() == 0 || mesh->GetNumberOfPoints() == 0) return;
  const vtkIdType n = mesh->GetNumberOfPoints();
  for (vtkIdType i = 0; i < worldPoints->GetNumberOfPoints(); ++i) {
    double p[3];
    worldPoints->GetPoint(i, p);
    const vtkIdType id = FindClosestPoint(p, true);
    if (id >= 0 && id < n && size_t(id) < protectionMask.size()) protectionMask[size_t(id)] = 1;
  }
}

// Protects the points that lie within distance of the other mesh's surface. The comparison happens
// in this label's local coordinates: with a distance of 0.5, a point 0.3 from the surface is
// marked and one at 0.7 keeps its byte.
void xMeshLabel::ProtectNearMesh(vtkPolyData* other, bool keep, double distance) {
  InitProtectionMask(keep);
  if (!other || other->GetNumberOfPoints() == 0 || mesh->GetNumberOfPoints() == 0) return;
  // The other mesh is the caller's: a local copy is moved into this label's frame.
  vtkNew<vtkPolyData> local;
  CopyMesh(other, local, false, false);
  TransformMesh(local, transformInv, false);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(local);
  locator->BuildLocator();
  const vtkIdType n = mesh->GetNumberOfPoints();
  protectionMask.resize(size_t(n), 0);
  // The locator keeps its scratch state per query slot: one slot per sub-range.
  xThreadSlotPool pool;
  tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, n, std::max<vtkIdType>(1, pool.Grain(n))),
                    [&](const tbb::blocked_range<vtkIdType>& range) {
                      // Sub-ranges that run at the same time need different slots, so one is taken
                      // per sub-range and given back at its end for the next to use.
                      const std::int32_t slot = pool.Acquire();
                      for (vtkIdType i = range.begin(); i < range.end(); ++i) {
                        double p[3], closest[3], dist2 = 0;
                        mesh->GetPoint(i, p);
                        vtkIdType cell = -1;
                        int sub = 0, inside = 0;
                        if (locator->FindClosestPointWithinRadius(p, distance, closest, nullptr, cell, sub, dist2,
                                                                  inside, slot) == 1)
                          protectionMask[size_t(i)] = 1;
                      }
                      pool.Release(slot);
                    });
}

// Carries protection over from another label by marking, for each protected point there, the
// closest point here. Several source points can land on the same target, so fewer points may be
// marked here than there. The label itself, an empty label and a label without a mask are ignored
// before this mask is touched.
void xMeshLabel::ProtectFromLabel(xMeshLabel* other, bool skipBoundary, bool keep) {
  if (!other || other == this || other->GetNumberOfCells() == 0 || other->GetNumberOfPoints() == 0 ||
      other->protectionMask.empty())
    return;
  InitProtectionMask(keep);
  if (mesh->GetNumberOfPoints() == 0) return;
  const vtkIdType n = other->GetNumberOfPoints();
  // Stays all zero unless skipBoundary is set, so the loop below can test it in either case.
  std::vector<std::uint8_t> boundary(size_t(n), 0);
  if (skipBoundary) {
    vtkNew<vtkPolyData> loops;
    ExtractBoundaryLoops(other->mesh, loops);
    for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i) {
      const vtkIdType id = other->FindClosestPoint(loops->GetPoint(i), false);
      if (id >= 0 && id < n) boundary[size_t(id)] = 1;
    }
  }
  vtkNew<vtkTransform> map;
  // Makes Concatenate apply after what is already there: from the other label's local frame to
  // world, then from world to this local frame. With VTK's default order the inverse would be
  // applied first.
  map->PostMultiply();
  map->SetMatrix(other->transform->GetMatrix());
  map->Concatenate(transformInv->GetMatrix());
  for (vtkIdType i = 0; i < n && size_t(i) < other->protectionMask.size(); ++i) {
    if (boundary[size_t(i)] || !other->protectionMask[size_t(i)]) continue;
    double p[3];
    map->TransformPoint(other->mesh->GetPoint(i), p);
    const vtkIdType id = FindClosestPoint(p, false);
    if (id >= 0 && size_t(id) < protectionMask.size()) protectionMask[size_t(id)] = 1;
  }
}

// Every non-zero byte becomes 0, whatever its value. An empty mask stays empty, so inverting does
// not protect a whole mesh unless InitProtectionMask has given it a mask before.
void xMeshLabel::InvertProtectionMask() {
  for (std::uint8_t& byte : protectionMask) byte = byte == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------- queries

vtkIdType xMeshLabel::FindClosestPoint(const double position[3], bool inWorld) {
  // Returns -1 for an empty mesh, so callers have to test the index before using it.
  if (mesh->GetNumberOfPoints() == 0) return -1;
  double p[3] = {position[0], position[1], position[2]};
  if (inWorld) transformInv->TransformPoint(position, p);
  // The point locator may be stale or unbuilt (during an edit, or after the mesh was replaced).
  if (interactiveEditing || pointLocator->GetDataSet() != mesh)
    return FindClosestPointIndexD(mesh->GetPoints(), p, nullptr);
  return pointLocator->FindClosestPoint(p);
}

vtkIdType xMeshLabel::FindClosestPointF(const float position[3], bool inWorld) {
  const double p[3] = {position[0], position[1], position[2]};
  return FindClosestPoint(p, inWorld);
}

// Returns the id of the closest cell, or -1 when there are no polygons. The query point is in
// world coordinates, but closest comes back in local ones. The slot selects the locator's scratch
// state, so calls running in parallel each need their own.
vtkIdType xMeshLabel::FindClosestSurfacePoint(const double world[3], double closest[3], int slot) {
  if (!HasPolys(mesh)) return -1;
  double p[3];
  transformInv->TransformPoint(world, p);
  // After ResetLocators the locator has no data set. Rebuilding attaches it to the current mesh
  // before the query.
  if (GetCellLocator()->GetDataSet() != mesh) RebuildCellLocator();
  vtkNew<vtkGenericCell> cell;
  vtkIdType cellId = -1;
  int sub = 0;
  double dist2 = 0;
  GetCellLocator()->FindClosestPoint(p, closest, cell, cellId, sub, dist2, slot);
  return cellId;
}

vtkIdType xMeshLabel::FindClosestSurfacePointF(const float world[3], float closest[3], int slot) {
  const double w[3] = {world[0], world[1], world[2]};
  double c[3] = {0, 0, 0};
  const vtkIdType cell = FindClosestSurfacePoint(w, c, slot);
  // When nothing is found the caller's closest point keeps its previous value.
  if (cell >= 0)
    for (int i = 0; i < 3; ++i) closest[i] = float(c[i]);
  return cell;
}

bool xMeshLabel::ClipLineToBounds(const double direction[3], const double* point, double margin, double entry[3],
                                  double exit[3], bool toWorld) const {
  // The box is aligned to the local axes, so the line is brought into the local frame and clipped
  // there.
  double d[3];
  transformInv->TransformNormal(direction, d);
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // A zero direction defines no line, and dividing by its length would fill d with invalid
  // numbers.
  if (length == 0) return false;
  for (double& v : d) v /= length;
  double bounds[6];
  mesh->GetBounds(bounds);
  for (int i = 0; i < 3; ++i) {
    bounds[2 * i] -= margin;
    bounds[2 * i + 1] += margin;
  }
  double base[3];
  if (point) {
    transformInv->TransformPoint(point, base);
  } else {
    for (int i = 0; i < 3; ++i) base[i] = 0.5 * (bounds[2 * i] + bounds[2 * i + 1]);
  }
  double diagonal = 0;
  for (int i = 0; i < 3; ++i) diagonal += std::pow(bounds[2 * i + 1] - bounds[2 * i], 2);
  diagonal = std::sqrt(diagonal);
  double p0[3], p1[3];
  // The segment runs from the positive side of the direction to the negative side, so entry is the
  // end the direction points to. For a box from 0 to 10 on each axis, direction +x and no point,
  // the base is 5 and the diagonal about 17.3. The segment goes from x = 22.3 to -12.3, giving
  // entry at 10 and exit at 0.
  for (int i = 0; i < 3; ++i) {
    p0[i] = base[i] + diagonal * d[i];
    p1[i] = base[i] - diagonal * d[i];
  }
  double t0 = 0, t1 = 0, x0[3], x1[3];
  int plane0 = 0, plane1 = 0;
  if (!vtkBox::IntersectWithLine(bounds, p0, p1, t0, t1, x0, x1, plane0, plane1)) return false;
  // With a given point the line ends there instead of at the far face. In a box from 0 to 10 with
  // direction +x and a point at x = 2, entry is at 10 and exit at 2.
  if (point)
    for (int i = 0; i < 3; ++i) x1[i] = base[i];
  if (toWorld) {
    transform->TransformPoint(x0, entry);
    transform->TransformPoint(x1, exit);
  } else {
    for (int i = 0; i < 3; ++i) {
      entry[i] = x0[i];
      exit[i] = x1[i];
    }
  }
  return true;
}

float* xMeshLabel::GetPointsPointer() const { return ::GetPointsPointer(mesh); }

void xMeshLabel::GetPointNormal(vtkIdType i, float out[3]) const {
  // Without normals the output is left untouched, so the caller should give it a default.
  if (const float* normals = GetPointNormalsPointer(mesh))
    for (int k = 0; k < 3; ++k) out[k] = normals[3 * i + k];
}

void xMeshLabel::GetCellNormal(vtkIdType i, float out[3]) const {
  if (const float* normals = GetCellNormalsPointer(mesh))
    for (int k = 0; k < 3; ++k) out[k] = normals[3 * i + k];
}

// Returns a pointer into the topology's own array, which the next topology build may invalidate.
// With Offsets of 0, 2, 5, point 1 has 3 triangles starting at CellIds[2]. An index out of range
// gives null and a count of 0.
const std::int32_t* xMeshLabel::GetPointTriangles(vtkIdType i, int& count) const {
  count = 0;
  if (!topology || i < 0 || size_t(i + 1) >= topology->Offsets.size()) return nullptr;
  count = topology->End(i) - topology->Begin(i);
  return topology->CellIds.data() + topology->Begin(i);
}

void xMeshLabel::GetTriangleCentroid(vtkIdType i, float out[3]) const {
  const float* points = ::GetPointsPointer(mesh);
  const vtkIdType* polys = GetPolysPointer(mesh);
  if (!points || !polys) return;
  // Three consecutive ids are read per cell, so this relies on every polygon being a triangle. The
  // index i is not checked against the number of cells.
  for (int k = 0; k < 3; ++k)
    out[k] = (points[3 * polys[3 * i] + k] + points[3 * polys[3 * i + 1] + k] + points[3 * polys[3 * i + 2] + k]) *
             0.33333334f;
}

// Relies on the adjacency of the last rebuild. For a point outside it, the output vector is
// returned as it came in.
void xMeshLabel::GetPointRing(vtkIdType point, std::vector<vtkIdType>& out) const {
  const vtkIdType* polys = GetPolysPointer(mesh);
  if (!polys || point < 0 || !topology || size_t(point + 1) >= topology->Offsets.size()) return;
  GetVertexNeighbours(polys, topology, point, out);
}

vtkIdType xMeshLabel::GetClosestWorldPoint(const double world[3], double out[3]) {
  const vtkIdType id = FindClosestPoint(world, true);
  if (id >= 0) transform->TransformPoint(mesh->GetPoint(id), out);
  return id;
}

bool xMeshLabel::IsProtectedNear(const double position[3], bool inWorld) {
  if (protectionMask.empty()) return false;
  const vtkIdType id = FindClosestPoint(position, inWorld);
  // The mask may be shorter than the point list, so the index is checked against its size. Points
  // beyond its end count as unprotected.
  return id >= 0 && size_t(id) < protectionMask.size() && protectionMask[size_t(id)] != 0;
}

void xMeshLabel::GetWorldMesh(vtkPolyData* out) const {
  if (!out) return;
  CopyMesh(mesh, out, false, false);
  TransformMesh(out, transform, false);
}

void xMeshLabel::GetRestoreMesh(vtkPolyData* out, bool toWorld) const {
  if (!out) return;
  CopyMesh(restoreMesh, out, false, false);
  if (toWorld) TransformMesh(out, transform, false);
}

double xMeshLabel::GetMaxWorldHalfExtent() const {
  double bounds[6];
  mesh->GetBounds(bounds);
  // This is the smallest positive double, not a negative limit, so the result stays above zero
  // even if all three edges have no length.
  double longest = std::numeric_limits<double>::min();
  for (int axis = 0; axis < 3; ++axis) {
    double edge[3] = {0, 0, 0}, mapped[3];
    edge[axis] = bounds[2 * axis + 1] - bounds[2 * axis];
    transform->TransformVector(edge, mapped);
    longest = std::max(longest, 0.5 * std::sqrt(mapped[0] * mapped[0] + mapped[1] * mapped[1] + mapped[2] * mapped[2]));
  }
  return longest;
}

void xMeshLabel::GetWorldHalfExtent(double& radius, double& margin) const {
  radius = GetMaxWorldHalfExtent();
  AdjustBoundingRadius(&radius, &margin);
}

void xMeshLabel::MakeCursorCircle(vtkIdType vertex, double radius, vtkPolyData* out) const {
  if (vertex < 0 || !out || vertex >= mesh->GetNumberOfPoints()) return;
  ClearMesh(out);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  const float centre[3] = {0, 0, 0};
  MakeCirclePoints(points, centre, float(radius), false, 100);
  vtkNew<vtkCellArray> lines;
  // A closed line of 100 points needs 101 indices, the last of which repeats point 0.
  lines->InsertNextCell(101);
  for (vtkIdType i = 0; i < 100; ++i) lines->InsertCellPoint(i);
  lines->InsertCellPoint(0);
  out->SetPoints(points);
  out->SetLines(lines);
  // Used when the mesh has no normals. The circle then lies flat in the world XY plane.
  float normal[3] = {0, 0, 1};
  if (const float* normals = GetPointNormalsPointer(mesh)) {
    double local[3] = {normals[3 * vertex], normals[3 * vertex + 1], normals[3 * vertex + 2]}, world[3];
    transform->TransformNormal(local, world);
    for (int i = 0; i < 3; ++i) normal[i] = float(world[i]);
  }
  const float up[3] = {0, 0, 1};
  vtkNew<vtkTransform> place;
  RotationBetweenVectorsF(up, normal, place);
  double at[3];
  transform->TransformPoint(mesh->GetPoint(vertex), at);
  // The circle is built around the world origin, so it has to be turned first and moved
  // afterwards. Post-multiplying appends the translation to the rotation. The label's own scale is
  // not applied, so radius is in world units.
  place->PostMultiply();
  place->Translate(at);
  TransformPoints(points, place, false);
}

// Compares the vertex with the centroids of its own triangles, using squared distances, which give
// the same order without a root. On a tie the first triangle in the adjacency wins. A vertex
// without triangles gives -1.
vtkIdType xMeshLabel::GetNearestIncidentTriangle(vtkIdType vertex) const {
  if (mesh->GetNumberOfCells() == 0 || vertex < 0 || !topology || size_t(vertex + 1) >= topology->Offsets.size())
    return -1;
  const float* points = ::GetPointsPointer(mesh);
  const vtkIdType* polys = GetPolysPointer(mesh);
  if (!points || !polys) return -1;
  vtkIdType best = -1;
  float bestDistance = 1e38f;
  for (std::int32_t k = topology->Begin(vertex); k < topology->End(vertex); ++k) {
    const vtkIdType t = topology->CellIds[size_t(k)];
    float c[3];
    GetTriangleCentroid(t, c);
    float d = 0;
    for (int axis = 0; axis < 3; ++axis) d += (c[axis] - points[3 * vertex + axis]) * (c[axis] - points[3 * vertex + axis]);
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

bool xMeshLabel::IsReshapableKind(int kind) { return kind == 2 || kind == 23 || kind == 24; }

bool xMeshLabel::IsTransformableKind(int kind) {
  static const int kinds[] = {0, 1, 2, 12, 13, 14, 15, 17, 18, 22, 23, 24, 65};
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// ---------------------------------------------------------------------------- project

QDomElement xMeshLabel::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xVisualObject::WriteData(doc, parent, project);
  WriteArray64(doc, element, QStringLiteral("Origin"), origin->GetPointer(0), 3);
  // Only when it differs from the Transform: a project without it reads back as it always did.
  if (!localFromSource->IsIdentity()) {
    vtkNew<vtkTransform> stored;
    stored->SetMatrix(localFromSource);
    WriteTransformElement(doc, element, QStringLiteral("SourceFrame"), stored);
  }
  if (vtkUnsignedCharArray* colors = ColorsOf(mesh)) {
    if (colors->GetNumberOfComponents() == 3 && project) {
      // The bytes go into the project's raw data and the element keeps their offset. For 1000
      // points, 3000 bytes are appended and NumberOfTuples is 1000, which lets ReadData compare
      // the count with the mesh.
      const std::int64_t at = project->AppendBytes(colors->GetPointer(0), int(colors->GetNumberOfTuples() * 3));
      QDomElement e = WriteArray64(doc, element, QStringLiteral("Colors"), &at, 1);
      e.setAttribute(QStringLiteral("NumberOfTuples"), QString::number(colors->GetNumberOfTuples()));
    }
  }
  if (!protectionMask.empty() && project) {
    // No size is written here: ReadData derives it from the number of mesh points. The restore
    // mask below stores its own Size because it belongs to a different mesh.
    const std::int64_t at = project->AppendBytes(protectionMask.data(), int(protectionMask.size()));
    WriteArray64(doc, element, QStringLiteral("ProtectionMask"), &at, 1);
  }
  WritePolyDataElement(doc, element, QStringLiteral("RestoreMesh"), restoreMesh, project);
  if (!restoreProtection.empty() && project) {
    const std::int64_t at = project->AppendBytes(restoreProtection.data(), int(restoreProtection.size()));
    QDomElement e = WriteArray64(doc, element, QStringLiteral("RestoreProtection"), &at, 1);
    e.setAttribute(QStringLiteral("Size"), QString::number(restoreProtection.size()));
  }
  return element;
}

// The destination must have room for size bytes. The checks run from left to right, so no record
// is read without a project and a valid offset.
bool xMeshLabel::ReadRawElement(const QDomElement& element, xLoadProject* project, void* destination,
                                std::int64_t size) {
  std::int64_t offset = 0;
  return project && xLoadProject::ReadOffset(element, offset) && project->ReadRawRecord(offset, destination, size);
}

// Handles one child element per call, chosen by its tag, and passes the tags it does not know to
// the base class. Colors and ProtectionMask are measured against the current points, so the Mesh
// element has to be read before them.
bool xMeshLabel::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  // A new mesh invalidates a mask read for the old one.
  if (tag == QLatin1String("Mesh")) protectionMask.clear();
  if (tag == QLatin1String("Origin")) {
    double values[3];
    if (!ReadValues(element, values, 3, 8)) return false;
    for (int i = 0; i < 3; ++i) origin->SetValue(i, values[i]);
    return true;
  }
  if (tag == QLatin1String("SourceFrame")) {
    vtkNew<vtkTransform> read;
    if (!ReadTransformElement(element, read)) return false;
    localFromSource->DeepCopy(read->GetMatrix());
    return true;
  }
  if (tag == QLatin1String("Colors")) {
    bool number = false;
    const qlonglong tuples = element.attribute(QStringLiteral("NumberOfTuples")).toLongLong(&number);
    // A missing or zero count means there are no colours, which is not an error. A count that
    // disagrees with the mesh is one.
    if (!number || tuples == 0) return true;
    // One colour per point of the mesh read before, and exactly as many bytes as that.
    if (tuples != mesh->GetNumberOfPoints()) return false;
    auto colors = vtkSmartPointer<vtkUnsignedCharArray>::New();
    colors->SetName(kColors);
    colors->SetNumberOfComponents(3);
    colors->SetNumberOfTuples(tuples);
    if (!ReadRawElement(element, project, colors->GetPointer(0), tuples * 3)) return false;
    mesh->GetPointData()->AddArray(colors);
    return true;
  }
  if (tag == QLatin1String("ProtectionMask")) {
    // Read into a local vector and moved over on success, so a failed read leaves the current mask
    // unchanged.
    std::vector<std::uint8_t> mask(size_t(mesh->GetNumberOfPoints()));
    if (!ReadRawElement(element, project, mask.data(), std::int64_t(mask.size()))) return false;
    protectionMask = std::move(mask);
    return true;
  }
  if (tag == QLatin1String("RestoreMesh")) {
    auto read = vtkSmartPointer<xPolyData>::New();
    if (!project || !project->ReadPolyDataAt(element, read)) return false;
    restoreMesh = read;
    return true;
  }
  if (tag == QLatin1String("RestoreProtection")) {
    bool number = false;
    const qlonglong size = element.attribute(QStringLiteral("Size")).toLongLong(&number);
    if (!number || size <= 0) return true;
    std::vector<std::uint8_t> mask;
    // The record must back the size before anything is allocated for it.
    std::int64_t offset = 0;
    if (!project || !xLoadProject::ReadOffset(element, offset) || !project->HasRawRecord(offset, size)) return false;
    mask.resize(size_t(size));
    if (!project->ReadRawRecord(offset, mask.data(), size)) return false;
    restoreProtection = std::move(mask);
    return true;
  }
  return xVisualObject::ReadData(element, project);
}

void xMeshLabel::AfterRead(xLoadProject* project) {
  xVisualObject::AfterRead(project);
  // The observer has to be on the mesh the label holds after reading. If that mesh is still the
  // observed one, the call changes nothing there. The Modified call that follows then starts the
  // rebuild through it.
  ConnectMeshObserver();
  mesh->Modified();
  UpdateScalarColouring();
}

// ---------------------------------------------------------------------------- display

vtkColorTransferFunction* xMeshLabel::GetContactColourMap() const { return contactColourMap; }

// Slice views get a drawing of their own, made at the first event if the render mask includes 2D.
// Other views share the actor through viewProps. The drawings are keyed by the view's address.
void xMeshLabel::OnViewEvent(xViewWidget* view, int code) {
  if (code == kViewShown || code == kViewUpdated) UpdateActor();
  auto& drawings = Representations();
  // A view tells of its end from its base destructor, when it is no slice view any more: the
  // drawing is released by the view's address, before it could reach the view again.
  if (code == kViewDestroyed && drawings.erase(view) > 0) return;
  if (auto* slice = dynamic_cast<x2DViewWidget*>(view)) {
    auto it = drawings.find(view);
    if (it == drawings.end()) {
      if (!(GetRenderMask() & kRender2D)) return;
      it = drawings.emplace(view, x2DRepresentation::ForObject(slice, *this)).first;
    }
    it->second->SetVisibility(IsVisible());
    static_cast<x2DRepresentation*>(it->second.get())->OnViewEvent(code, IsRenderOverlay());
    return;
  }
  // A label not meant for 3D ignores the codes for showing and updating, while other codes still
  // reach viewProps.
  if (!(GetRenderMask() & kRender3D) && (code == kViewShown || code == kViewUpdated)) return;
  viewProps->OnViewEvent(view, code, IsRenderOverlay() ? 1 : 0);
}

x2DRepresentation* xMeshLabel::Get2DRepresentation(const xViewWidget* view) const {
  const auto it = Representations().find(view);
  // Every drawing the label keeps is one it made in OnViewEvent.
  return it == Representations().end() ? nullptr : static_cast<x2DRepresentation*>(it->second.get());
}

void xMeshLabel::LeaveViews() {
  viewProps = std::make_unique<xViewProps>(actor);
  xVisualObject::LeaveViews();
}

void xMeshLabel::UpdateActor() {
  xVisualObject::UpdateActor();
  const std::array<float, 4> rgba = GetColor();
  for (auto& entry : Representations()) {
    entry.second->SetColor(rgba.data());
    entry.second->SetOpacity(GetOpacity());
    entry.second->SetVisibility(IsVisible());
  }
  // The contact flag may have been read from a project or switched through the object's undo
  // records: the colouring follows it here.
  UpdateScalarColouring();
}

void xMeshLabel::SetColor(const std::array<float, 4>& value, bool renderNow) {
  // The base class is told not to render, because the contact map ends in the object's colour and
  // has to be rebuilt before the one render at the end.
  xVisualObject::SetColor(value, false);
  BuildContactColourMap();
  if (renderNow) RenderNow();
}

void xMeshLabel::SetOpacity(double value, bool renderNow, QObject* sender) {
  // Same order as in SetColor: the map's alpha follows the opacity, and the listener hears of the
  // value before anything is drawn.
  xVisualObject::SetOpacity(value, false, sender);
  BuildContactColourMap();
  if (opacityListener) opacityListener(value);
  if (renderNow) RenderNow();
}

void xMeshLabel::SetRenderOverlay(bool on) {
  if (on == IsRenderOverlay()) return;
  xVisualObject::SetRenderOverlay(on);
}

void xMeshLabel::SetPointWeights(vtkFloatArray* weights) { pointWeights = weights; }

// Picks one of three ways to colour the actor. Contact distances come first and go through the
// colour map, then colours stored on the points, which are shown directly. With neither, scalars
// are switched off and the actor's own colour shows.
void xMeshLabel::UpdateScalarColouring() {
  auto* mapper = vtkPolyDataMapper::SafeDownCast(actor->GetMapper());
  if (GetComputeContacts()) {
    mapper->ScalarVisibilityOn();
    mapper->SetScalarModeToUsePointData();
    mapper->SetColorModeToMapScalars();
    mapper->SetLookupTable(contactColourMap);
    mapper->InterpolateScalarsBeforeMappingOff();
    BuildContactColourMap();
  } else if (ColorsOf(mesh)) {
    mesh->GetPointData()->SetActiveScalars(kColors);
    mapper->SetScalarModeToUsePointData();
    mapper->SetColorModeToDirectScalars();
    mapper->ScalarVisibilityOn();
    mapper->InterpolateScalarsBeforeMappingOff();
  } else {
    mapper->ScalarVisibilityOff();
  }
}

// Maps signed distances to colours, using the label's own settings, else the document's, else the
// defaults. With a threshold of 1, x0 is -1 and the full scale has red at -1, yellow at -0.75,
// green at -0.5, cyan at -0.25 and blue at 0, blending into the object's colour at 0.15. Reduced
// colouring keeps red up to -0.15 and blends from there.
void xMeshLabel::BuildContactColourMap() {
  static const xComputeContact defaults;
  const IxContactComputation* chosen = contactSettings;
  if (!chosen)
    if (xDocument* document = GetDocument()) chosen = document->GetComputeContact();
  const IxContactComputation& settings = chosen ? *chosen : defaults;
  const double x0 = double(-settings.GetDistanceThreshold());
  const std::array<float, 4> rgba = GetColor();
  contactColourMap->RemoveAllPoints();
  contactColourMap->AddRGBPoint(x0, 1, 0, 0);
  if (settings.GetReducedColouring()) {
    contactColourMap->AddRGBPoint(-0.15, 1, 0, 0);
  } else {
    contactColourMap->AddRGBPoint(0.75 * x0, 1, 1, 0);
    contactColourMap->AddRGBPoint(0.5 * x0, 0, 1, 0);
    contactColourMap->AddRGBPoint(0.25 * x0, 0, 1, 1);
    contactColourMap->AddRGBPoint(0, 0, 0, 1);
  }
  contactColourMap->AddRGBPoint(0.15, rgba[0], rgba[1], rgba[2]);
  contactColourMap->ClampingOn();
  contactColourMap->SetAlpha(GetOpacity());
  contactColourMap->SetAboveRangeColor(rgba[0], rgba[1], rgba[2]);
  contactColourMap->SetBelowRangeColor(1, 0, 0);
  contactColourMap->UseAboveRangeColorOn();
  contactColourMap->UseBelowRangeColorOn();
  actor->GetMapper()->SetScalarRange(x0, 0);
}

void xMeshLabel::SetComputeContacts(bool on, bool renderNow) {
  StoreComputeContacts(on);
  // Comes before the reset below, because it can change which array is active. If it activates
  // stored colours, the cast to a double array gives null and those colours are not overwritten
  // with zeros.
  UpdateScalarColouring();
  if (!on) {
    if (auto* distances = vtkDoubleArray::SafeDownCast(mesh->GetPointData()->GetScalars())) {
      const vtkIdType n = std::min(distances->GetNumberOfValues(), mesh->GetNumberOfPoints());
      for (vtkIdType i = 0; i < n; ++i) distances->SetValue(i, 0.0);
      distances->Modified();
      BuildContactColourMap();
    }
  }
  // Announced once the colouring matches the new state, and before the optional render.
  AnnounceComputeContacts();
  if (renderNow) RenderNow();
}
