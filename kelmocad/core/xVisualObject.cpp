/*
 * Keeps a scene object's state in plain members and carries it to the VTK actor and the slice
 * drawings. The constructors build the pipeline first; UpdateActor then copies the members onto
 * the actor in one go, while the setters change a member and its actor counterpart together.
 * Visibility, opacity and contact changes are also announced, after the new value is in place, and
 * a requested render comes last. Placement lives in two transforms that SetTransform changes
 * together. WriteData and ReadData hold the members as keyed XML elements, and AfterRead brings
 * the actor up to what was read.
 */
#include "xVisualObject.h"

#include "Ix2DRepresentation.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xObservable.h"
#include "xOverlayDrawn.h"
#include "xPolyData.h"
#include "xProjectElements.h"
#include "xSerialize.h"
#include "xUndoManager.h"

#include <vtkActor.h>
#include <vtkDoubleArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <cstdint>
#include <utility>

namespace {

// Null while there is no document, so callers test the result before they emit.
xObservable* Notifier() {
  xDocument* document = GetDocument();
  return document ? document->GetObservable() : nullptr;
}

// Reads a flag stored as one byte, where any value but 0 counts as set. On failure the flag keeps
// its value, so a key that can not be decoded leaves the object's default.
bool ReadFlag(const QDomElement& element, bool& flag) {
  std::uint8_t value = 0;
  if (!xSerialize::ReadValues(element, &value, 1, 1)) return false;
  flag = value != 0;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------- construction

xVisualObject::xVisualObject(QString name, int kind, int id, bool meshBorrowed, int renderMask)
    : borrowed(meshBorrowed), kind(kind), renderMask(renderMask), id(id), name(std::move(name)) {
  // The default colour supplies red, green and blue; alpha starts at 1 whatever the kind's colour
  // holds.
  color = GetDefaultObjectColor(kind).ToArray();
  color[3] = 1.0f;
  CreatePipeline();
  // Needs the mapper and actor that CreatePipeline made. A virtual call in a constructor runs this
  // class's version, so a subclass with more actors must bring them up to date itself. With a
  // borrowed mesh the mesh is still null here and the mapper gets its input in AdoptMesh.
  UpdateActor();
}

xVisualObject::xVisualObject(const xVisualObject& other, int newId, bool meshBorrowed)
    : borrowed(meshBorrowed),
      kind(other.kind),
      renderMask(other.renderMask),
      id(newId),
      name(other.name),
      color(other.color),
      opacity(other.opacity),
      visible(other.visible),
      pickable(other.pickable),
      pontic(other.pontic),
      locked(other.locked),
      maxilla(other.maxilla),
      representation(other.representation),
      retention(other.retention) {
  // The initialiser list has set borrowed by now, which decides whether an own empty mesh is made.
  // Everything below writes into objects this call creates.
  CreatePipeline();
  undercutDir = other.undercutDir;  // after the pipeline's default
  // Copied only when the other has an origin; otherwise the new array stays empty, which means
  // that none is stored.
  if (const double* o = other.GetUndercutOrigin()) SetUndercutOrigin(o);
  // SetMatrix takes over the matrix values, so the two objects share no transform and moving one
  // leaves the other in place.
  transform->SetMatrix(other.transform->GetMatrix());
  transformInv->SetMatrix(other.transformInv->GetMatrix());
  if (other.exportTransform) SetExportTransform(other.exportTransform);
  UpdateActor();
}

// The actor has neither mesh input nor user transform yet; both come with UpdateActor, which
// AfterRead calls once the members have been read.
xVisualObject::xVisualObject() {
  color = MakeRandomColor().ToArray();
  CreatePipeline();
}

xVisualObject::~xVisualObject() {
  // The records kept under this object reach it by raw pointer; undoing one later would write
  // into freed memory.  (While the history deletes its own groups the call does nothing.)
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

// Makes the objects the other methods use without a null check: mapper, actor, both transforms and
// the origin array. It must run once in each constructor before any of them is touched. It also
// resets the undercut direction, so a copied direction has to be set afterwards.
void xVisualObject::CreatePipeline() {
  // A borrowing object has a null mesh until AdoptMesh, which is why the mesh is tested for null
  // elsewhere.
  if (!borrowed) {
    mesh = vtkSmartPointer<xPolyData>::New();
    ClearMesh(mesh);
  }
  mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  actor = vtkSmartPointer<vtkActor>::New();
  transform = vtkSmartPointer<vtkTransform>::New();
  transformInv = vtkSmartPointer<vtkTransform>::New();
  // Left empty on purpose: zero values stand for no stored origin, three values for a stored one.
  undercutOrigin = vtkSmartPointer<vtkDoubleArray>::New();
  actor->SetMapper(mapper);
  SetHeadlightShader(actor);
  undercutDir = {{0.0, 0.0, 1.0}};
  meshReaction = true;
}

// Takes a reference to the lender's mesh, not a copy. Whatever empties or refills the mesh through
// this object, such as ClearMeshQuietly or reading a "Mesh" key, therefore changes the lender's
// data too.
void xVisualObject::AdoptMesh(vtkPolyData* borrowedMesh) {
  borrowed = true;
  mesh = borrowedMesh;
  UpdateMeshInput();
}

// ---------------------------------------------------------------------------- actor

void xVisualObject::UpdateMeshInput() {
  // Without a mesh the mapper keeps the input it had.
  if (!mesh) return;
  mapper->SetInputData(mesh);
  // With scalar colouring on, point or cell scalars in the mesh would replace the object's own
  // colour.
  mapper->ScalarVisibilityOff();
}

void xVisualObject::UpdateActor() {
  UpdateMeshInput();
  actor->SetMapper(mapper);
  vtkProperty* property = actor->GetProperty();
  property->SetColor(color[0], color[1], color[2]);
  property->SetOpacity(opacity);
  actor->SetPickable(pickable ? 1 : 0);
  // While another actor draws this surface the own one stays out of its way; the flag is kept.
  actor->SetVisibility(xOverlayDrawn::Visibility(actor, visible));
  // The actor holds this very transform object, so a later SetTransform moves the actor without
  // another call. The transform must be changed in place; a new object put in its stead would
  // leave the actor following the old one.
  actor->SetUserTransform(transform);
  // A base setting that ApplyRepresentation overrides for smooth and edges. It must come before
  // that call, or smooth objects would be drawn faceted.
  property->SetInterpolationToFlat();
  property->ShadingOff();
  ApplyRepresentation();
}

void xVisualObject::ApplyRepresentation() {
  // The views draw the actor's property as it is at the next render: no need to take the actor
  // out of its renderer and put it back for the change to show.
  vtkProperty* property = actor->GetProperty();
  // An unknown code, say 7, set while edges are shown leaves the edges and the smooth shading on
  // screen. The next UpdateActor turns the shading flat, since it sets that itself, and the edges
  // remain.
  switch (representation) {
    case kRepresentationSmooth:
      property->SetRepresentationToSurface();
      property->SetInterpolationToGouraud();
      property->EdgeVisibilityOff();
      break;
    case kRepresentationFlat:
      property->SetRepresentationToSurface();
      property->SetInterpolationToFlat();
      property->EdgeVisibilityOff();
      break;
    case kRepresentationEdges:
      property->SetRepresentationToSurface();
      property->SetInterpolationToGouraud();
      property->EdgeVisibilityOn();
      break;
    default:  // stored and written, the looks left as they are
      break;
  }
}

bool xVisualObject::IsOwnActor(const vtkActor* candidate) const { return candidate && candidate == actor.Get(); }

bool xVisualObject::HoldsProp(const vtkProp* prop) const { return prop && prop == actor.Get(); }

void xVisualObject::LeaveViews() {
  for (auto& entry : representations) entry.second->LeaveView();
}

// Does nothing without a document state, so setters may be called with the render flag before a
// document exists.
void xVisualObject::RenderNow() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// ---------------------------------------------------------------------------- setters

void xVisualObject::SetVisible(bool on, bool renderNow, QObject* sender) {
  // The member is set before anything is announced, so a listener that asks IsVisible gets the new
  // value. There is no test for an unchanged value: setting the same one again announces again.
  visible = on;
  actor->SetVisibility(xOverlayDrawn::Visibility(actor, on));
  // The slice drawings get the flag itself, while the actor may stay hidden although the flag is
  // on.
  for (auto& entry : representations) entry.second->SetVisibility(on);
  if (xObservable* notifier = Notifier()) emit notifier->NotifyObjectPropertyChanged(kPropertyVisible, this, sender);
  if (renderNow) RenderNow();
}

void xVisualObject::SetPickable(bool on, bool renderNow) {
  pickable = on;
  actor->SetPickable(on ? 1 : 0);
  if (renderNow) RenderNow();
}

// Alpha is only stored here; the actor's transparency comes from the opacity, a separate member.
void xVisualObject::SetColor(const std::array<float, 4>& value, bool renderNow) {
  color = value;
  actor->GetProperty()->SetColor(color[0], color[1], color[2]);
  for (auto& entry : representations) entry.second->SetColor(color.data());
  if (renderNow) RenderNow();
}

// Alpha is kept from the current colour. The change goes through the virtual SetColor, so a
// subclass's override takes part.
void xVisualObject::ResetColor(bool renderNow) {
  std::array<float, 4> value = GetDefaultObjectColor(kind).ToArray();
  value[3] = color[3];
  SetColor(value, renderNow);
}

// The value is stored as given, while vtkProperty clamps its own to 0..1: 1.5 is kept and saved as
// 1.5, but the actor uses 1.0.
void xVisualObject::SetOpacity(double value, bool renderNow, QObject* sender) {
  opacity = value;
  actor->GetProperty()->SetOpacity(value);
  for (auto& entry : representations) entry.second->SetOpacity(value);
  if (xObservable* notifier = Notifier()) emit notifier->NotifyObjectPropertyChanged(kPropertyOpacity, this, sender);
  if (renderNow) RenderNow();
}

void xVisualObject::SetLocked(bool on, bool renderNow) {
  locked = on;
  if (renderNow) RenderNow();
}

void xVisualObject::SetComputeContacts(bool on, bool renderNow) {
  computeContacts = on;
  AnnounceComputeContacts();
  if (renderNow) RenderNow();
}

// An object outside the document has list position -1 and changes its flag silently. The object
// listeners hear of a change before the notifier does.
void xVisualObject::AnnounceComputeContacts() {
  if (!InDocument()) return;
  if (xDocumentState* state = GetDocumentState()) state->FireObjectPropertyChanged(nullptr, this, kPropertyComputeContact);
  if (xObservable* notifier = Notifier()) emit notifier->NotifyObjectPropertyChanged(kPropertyComputeContact, this, nullptr);
}

void xVisualObject::SetRepresentation(TRepresentation code, bool renderNow) {
  representation = code;
  ApplyRepresentation();
  if (renderNow) RenderNow();
}

void xVisualObject::SetRenderOverlay(bool on) {
  // Leaving the views makes them add the object again, so an unchanged flag must not trigger it.
  if (on == renderOverlay) return;
  renderOverlay = on;
  LeaveViews();
}

// ---------------------------------------------------------------------------- placement

void xVisualObject::SetTransform(const vtkMatrix4x4* matrix) {
  // Both transforms are altered in place, because the actor and callers of GetTransform hold
  // pointers to them. The matrix must be invertible for TransformInv to be a true inverse.
  transform->SetMatrix(matrix->GetData());
  transformInv->SetMatrix(matrix->GetData());
  transformInv->Inverse();
  transform->Modified();
  // Every slice drawing was made for the old placement, so each is switched to a full update.
  for (auto& entry : representations) entry.second->SetUpdateMode(0);
}

// The order shows with T a shift by (10, 0, 0) and M a turn of 90 degrees about z, applied to the
// point (1, 0, 0). Mode 1 turns first and then shifts: (0, 1, 0), then (10, 1, 0). Mode 2 shifts
// first and then turns: (11, 0, 0), then (0, 11, 0). The result goes through the virtual
// SetTransform, so the inverse and the slice drawings follow.
void xVisualObject::ConcatenateTransform(const vtkMatrix4x4* matrix, int mode) {
  vtkNew<vtkMatrix4x4> result;
  if (mode == 0) {
    result->DeepCopy(matrix);
  } else if (mode == 1) {
    vtkMatrix4x4::Multiply4x4(transform->GetMatrix(), matrix, result);
  } else {
    vtkMatrix4x4::Multiply4x4(matrix, transform->GetMatrix(), result);
  }
  SetTransform(result);
}

void xVisualObject::SetExportTransform(vtkTransform* value) {
  // Null leaves an export transform that was set earlier as it is; it does not remove it.
  if (!value) return;
  if (!exportTransform) exportTransform = vtkSmartPointer<vtkTransform>::New();
  // Only the matrix values are taken, so later changes to the caller's transform do not reach this
  // one.
  exportTransform->SetMatrix(value->GetMatrix());
}

// Keeps the placement of this moment; later moves do not alter it, and a second call overwrites
// it.
void xVisualObject::StoreTransformCopy() {
  if (!transformCopy) transformCopy = vtkSmartPointer<vtkTransform>::New();
  transformCopy->SetMatrix(transform->GetMatrix());
}

void xVisualObject::GetWorldCenterD(double out[3]) const {
  double bounds[6] = {0, 0, 0, 0, 0, 0};
  // Without a mesh or points the bounds stay zero, so the result is the placement's translation.
  if (mesh && mesh->GetNumberOfPoints() > 0) mesh->GetBounds(bounds);
  // The centre is taken in local coordinates and then mapped: x bounds 2 and 6 give 4 before the
  // transform. Under a rotation it need not be the centre of the placed mesh's own axis-aligned
  // box.
  const double centre[3] = {0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]),
                            0.5 * (bounds[4] + bounds[5])};
  transform->TransformPoint(centre, out);
}

void xVisualObject::GetWorldCenter(float out[3]) const {
  double values[3];
  GetWorldCenterD(values);
  for (int i = 0; i < 3; ++i) out[i] = float(values[i]);
}

// ---------------------------------------------------------------------------- undercut

void xVisualObject::GetUndercutDir(double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = undercutDir[size_t(i)];
}

// Stored as given, without normalising.
void xVisualObject::SetUndercutDir(const double value[3]) {
  for (int i = 0; i < 3; ++i) undercutDir[size_t(i)] = value[i];
}

void xVisualObject::GetUndercutDirF(float out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = float(undercutDir[size_t(i)]);
}

void xVisualObject::SetUndercutDirF(const float value[3]) {
  for (int i = 0; i < 3; ++i) undercutDir[size_t(i)] = value[i];
}

void xVisualObject::SetUndercutOrigin(const double value[3]) {
  // SetValue does no range check, so the empty array must get its three places before the first
  // write.
  if (undercutOrigin->GetNumberOfValues() != 3) undercutOrigin->SetNumberOfValues(3);
  for (int i = 0; i < 3; ++i) undercutOrigin->SetValue(i, value[i]);
}

void xVisualObject::SetUndercutOriginF(const float value[3]) {
  const double values[3] = {value[0], value[1], value[2]};
  SetUndercutOrigin(values);
}

// The pointer leads into the object's own array: it must not outlive the object, and a later
// SetUndercutOrigin changes the values seen through it.
const double* xVisualObject::GetUndercutOrigin() const {
  return undercutOrigin->GetNumberOfValues() == 3 ? undercutOrigin->GetPointer(0) : nullptr;
}

// VTK maps a normal with the inverse transpose and normalises it, so translation has no effect and
// the result has length 1. A turn of 90 degrees about x, for example, gives (0, -1, 0).
// SetTransform does not call this; a caller that wants the direction to follow the placement must.
void xVisualObject::UpdateUndercutDirFromTransform() {
  const double axis[3] = {0.0, 0.0, 1.0};
  transform->TransformNormal(axis, undercutDir.data());
}

// ---------------------------------------------------------------------------- mesh

vtkIdType xVisualObject::GetNumberOfPoints() const { return mesh ? mesh->GetNumberOfPoints() : 0; }

void xVisualObject::CopyMeshTo(vtkPolyData* target) const {
  if (mesh && target) CopyMesh(mesh, target, false, false);
}

void xVisualObject::ClearMeshQuietly() {
  if (!mesh) return;
  // The reaction is off while the mesh is emptied and on again before Modified, so subclasses see
  // one change, with the mesh already empty. It ends switched on even if it was off before the
  // call.
  meshReaction = false;
  ClearMesh(mesh);
  meshReaction = true;
  mesh->Modified();
}

// ---------------------------------------------------------------------------- project

QDomElement xVisualObject::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  const QString tag = ProjectElementName();
  // Subclasses get a null element here and must test for it before they append their own keys.
  if (tag.isEmpty()) return {};
  QDomElement element = doc.createElement(tag);
  parent.appendChild(element);
  const std::int32_t ints[3] = {kind, id, renderMask};
  // "Type" has to come before "Name": reading it is what makes ReadData take the name as plain
  // text and not as Base64.
  xSerialize::WriteArray32(doc, element, QStringLiteral("Type"), &ints[0], 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("Id"), &ints[1], 1);
  WriteChildElement(doc, element, QStringLiteral("Name"), name);
  xSerialize::WriteArray32(doc, element, QStringLiteral("Render"), &ints[2], 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("Color"), color.data(), 3);
  xSerialize::WriteArray64(doc, element, QStringLiteral("Opacity"), &opacity, 1);
  const std::pair<const char*, bool> flags[] = {{"Visible", visible},         {"Pickable", pickable},
                                                {"Locked", locked},           {"ComputeContacts", computeContacts},
                                                {"RenderOverlay", renderOverlay}, {"Maxilla", maxilla},
                                                {"Pontic", pontic}};
  for (const auto& flag : flags) {
    // One byte per flag, the size ReadFlag expects.
    const std::uint8_t byte = flag.second ? 1 : 0;
    xSerialize::WriteBytes(doc, element, QString::fromLatin1(flag.first), &byte, 1);
  }
  WriteTransformElement(doc, element, QStringLiteral("Transform"), transform);
  WriteTransformElement(doc, element, QStringLiteral("TransformInv"), transformInv);
  if (exportTransform) WriteTransformElement(doc, element, QStringLiteral("ExportTransform"), exportTransform);
  xSerialize::WriteArray64(doc, element, QStringLiteral("UndercutDir"), undercutDir.data(), 3);
  if (const double* o = GetUndercutOrigin()) xSerialize::WriteArray64(doc, element, QStringLiteral("UndercutOrigin"), o, 3);
  xSerialize::WriteArray64(doc, element, QStringLiteral("Retention"), &retention, 1);
  WritePolyDataElement(doc, element, QStringLiteral("Mesh"), mesh, project);
  // Copied into a 32-bit integer so that the stored size does not depend on the enum's.
  const std::int32_t code = representation;
  xSerialize::WriteArray32(doc, element, QStringLiteral("Representation"), &code, 1);
  return element;
}

// Handles one element per call and writes mostly straight to the members, without the setters, so
// nothing is announced and the actor is not touched until AfterRead.
bool xVisualObject::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  std::int32_t value = 0;
  bool ok = true;
  if (tag == QLatin1String("Type") || tag == QLatin1String("Kind")) {
    ok = xSerialize::ReadValues(element, &value, 1, 4);
    if (ok) kind = value;
    // Only "Type" marks the newer form; "Kind" leaves names to be read as Base64.
    if (tag == QLatin1String("Type")) readingTypedKeys = true;
  } else if (tag == QLatin1String("Render")) {
    ok = xSerialize::ReadValues(element, &value, 1, 4);
    if (ok) renderMask = value;
  } else if (tag == QLatin1String("Id")) {
    ok = xSerialize::ReadValues(element, &value, 1, 4);
    if (ok) id = value;
  } else if (tag == QLatin1String("Name")) {
    ok = readingTypedKeys ? ReadElementText(element, name) : ReadBase64String(element, name);
  } else if (tag == QLatin1String("Color")) {
    std::array<float, 4> rgba = color;  // alpha is not stored: the object keeps its own
    ok = xSerialize::ReadValues(element, rgba.data(), 3, 4);
    if (ok) color = rgba;
  } else if (tag == QLatin1String("Opacity")) {
    ok = xSerialize::ReadValues(element, &opacity, 1, 8);
  } else if (tag == QLatin1String("Visible")) {
    // Older projects hold the flag as an int32.
    ok = ReadFlag(element, visible);
    if (!ok && xSerialize::ReadValues(element, &value, 1, 4)) {
      visible = value != 0;
      ok = true;
    }
  } else if (tag == QLatin1String("Pickable")) {
    ok = ReadFlag(element, pickable);
  } else if (tag == QLatin1String("Locked")) {
    ok = ReadFlag(element, locked);
  } else if (tag == QLatin1String("ComputeContacts")) {
    ok = ReadFlag(element, computeContacts);
  } else if (tag == QLatin1String("RenderOverlay")) {
    ok = ReadFlag(element, renderOverlay);
  } else if (tag == QLatin1String("Maxilla")) {
    ok = ReadFlag(element, maxilla);
  } else if (tag == QLatin1String("Pontic")) {
    ok = ReadFlag(element, pontic);
  } else if (tag == QLatin1String("Transform") || tag == QLatin1String("TransformInv")) {
    // Each is read on its own and the inverse is not worked out from "Transform", so a project has
    // to hold both.
    ok = ReadTransformElement(element, tag == QLatin1String("Transform") ? transform : transformInv);
  } else if (tag == QLatin1String("ExportTransform")) {
    // Read into a fresh transform, so that a failure leaves the export transform as it was, null
    // included.
    auto read = vtkSmartPointer<vtkTransform>::New();
    ok = ReadTransformElement(element, read);
    if (ok) exportTransform = read;
  } else if (tag == QLatin1String("UndercutDir")) {
    std::array<double, 3> values{};
    ok = xSerialize::ReadValues(element, values.data(), 3, 8);
    if (ok) undercutDir = values;
  } else if (tag == QLatin1String("UndercutOrigin")) {
    double values[3];
    ok = xSerialize::ReadValues(element, values, 3, 8);
    if (ok) SetUndercutOrigin(values);
  } else if (tag == QLatin1String("Retention")) {
    ok = xSerialize::ReadValues(element, &retention, 1, 8);
  } else if (tag == QLatin1String("Mesh")) {
    auto read = vtkSmartPointer<xPolyData>::New();
    // Fails without a project to read from, or while a borrowed mesh has not been handed in. The
    // data goes into a temporary mesh first, so a failed read keeps the present one.
    ok = project && mesh && project->ReadPolyDataAt(element, read);
    if (ok) {
      // Emptying and refilling are two changes to the same mesh object; with the reaction off,
      // subclasses do not act on the half-done state.
      meshReaction = false;
      ClearMesh(mesh);
      CopyMesh(read, mesh, false, false);
      meshReaction = true;
    }
  } else if (tag == QLatin1String("Representation")) {
    ok = xSerialize::ReadValues(element, &value, 1, 4);
    // The code is not checked against the known ones; ApplyRepresentation accepts any value.
    if (ok) representation = TRepresentation(value);
  } else {
    // A container of keys: each child goes through the subclass's reader, so that it sees its
    // own keys first.
    return ReadChildren(this, element, project, false);
  }
  return ok;
}

// UpdateActor is virtual, so a subclass's version runs here, unlike in the constructors.
void xVisualObject::AfterRead(xLoadProject*) { UpdateActor(); }
