/*
 * Builds a marker out of VTK actors and keeps its two spheres, label and optional cone consistent
 * with each other. The actors themselves hold the state: position and visibility are read back
 * from the point sphere's actor and the text from the label, so undo records are filled from them
 * and written back to them. Label visibility is derived in SetText from the point sphere, which is
 * why code that changes the sphere's visibility calls SetText again afterwards. The owner is a
 * QPointer that turns null when the window is destroyed, so it is tested before each use.
 */
#include "xMarker.h"

#include "TPlannerServices.h"
#include "TRenderWindow.h"

#include <vtkActor.h>
#include <vtkConeSource.h>
#include <vtkCoordinate.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <QByteArray>

namespace {

constexpr int kSphereResolution = 64;
constexpr int kLabelFontSize = 18;
constexpr int kEmphasisedFontSize = 26;

// The local mapper pointer ends with the function, but the actor holds its own reference to the
// mapper, and the mapper's connection keeps the source alive.
vtkSmartPointer<vtkActor> SphereActor(vtkSphereSource* source) {
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(source->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  return actor;
}

}  // namespace

xMarker::xMarker(TRenderWindow* ownerWindow, const double* position, const QString& text,
                 const QColor& colour, double radius)
    : owner(ownerWindow) {
  pointSphere = vtkSmartPointer<vtkSphereSource>::New();
  pointSphere->SetThetaResolution(kSphereResolution);
  pointSphere->SetPhiResolution(kSphereResolution);
  pointSphere->SetRadius(radius);
  haloSphere = vtkSmartPointer<vtkSphereSource>::New();
  haloSphere->SetThetaResolution(kSphereResolution);
  haloSphere->SetPhiResolution(kSphereResolution);

  pointActor = SphereActor(pointSphere);
  vtkProperty* point = pointActor->GetProperty();
  point->SetColor(colour.redF(), colour.greenF(), colour.blueF());
  point->SetAmbient(0);
  point->SetDiffuse(1);
  point->SetSpecular(1);
  point->SetSpecularPower(200);  // VTK keeps it at 128
  haloActor = SphereActor(haloSphere);
  haloActor->GetProperty()->SetOpacity(0.2);

  label = vtkSmartPointer<vtkTextActor>::New();
  vtkTextProperty* textProperty = label->GetTextProperty();
  textProperty->SetFontFamilyToArial();
  textProperty->BoldOn();
  textProperty->ShadowOn();
  textProperty->SetShadowOffset(1, 1);
  textProperty->SetLineSpacing(1.0);
  textProperty->SetFontSize(kLabelFontSize);
  textProperty->SetColor(1, 1, 1);
  label->GetProperty()->SetColor(colour.redF(), colour.greenF(), colour.blueF());

  // A new VTK actor is visible, so non-empty text switches the label on here. The branch for a
  // null position below therefore has to hide the label as well as both spheres.
  SetText(text);
  if (owner) {
    vtkRenderer* renderer = owner->GetRenderer();
    renderer->AddActor2D(label);
    renderer->AddActor(pointActor);
    renderer->AddActor(haloActor);
  }
  if (position) {
    SetPosition(position);
  } else {
    pointActor->VisibilityOff();
    haloActor->VisibilityOff();
    label->VisibilityOff();
  }
}

xMarker::~xMarker() {
  RemoveDirection();
  // If the window was destroyed first, owner is null and its renderer must not be reached any
  // more; the smart pointers still release the actors.
  if (owner) {
    vtkRenderer* renderer = owner->GetRenderer();
    renderer->RemoveActor(pointActor);
    renderer->RemoveActor(haloActor);
    renderer->RemoveActor2D(label);
  }
}

// ---- undo ----------------------------------------------------------------------------------

int xMarker::SaveUndoState(int objectCreated) {
  // The base call has to come first, because undoIndex is read right after it to choose the slot
  // to write.
  TUndoObject::SaveUndoState(objectCreated);
  if (undoIndex < 0 || undoIndex >= kUndoRingSize) return -1;
  UndoRecord& record = records[static_cast<size_t>(undoIndex)];
  record.saved = true;
  GetPosition(record.position.data());
  record.text = GetText();
  // Undoing back to this slot must make the marker disappear, so the flags are fixed instead of
  // being read from the actors, which may already be visible.
  if (objectCreated) {
    record.visible = 0;
    record.deleted = 1;
  } else {
    record.visible = GetVisible();
    record.deleted = deleted;
  }
  return undoIndex;
}

// Checks the slot before touching any actor, so a refused index leaves the marker as it was. The
// record is only read and can be restored again.
int xMarker::RestoreUndoState(int index) {
  if (index < 0 || index >= kUndoRingSize) return -1;
  const UndoRecord& record = records[static_cast<size_t>(index)];
  if (!record.saved) return -1;
  MoveActors(record.position.data());
  SetText(record.text);
  pointActor->SetVisibility(record.visible);
  haloActor->SetVisibility(record.visible);
  // The first SetText still saw the old sphere visibility. Restoring a visible "7" onto a hidden
  // marker would leave the label off, so the text is applied again now that the spheres are
  // switched.
  SetText(GetText());
  if (!record.visible) label->VisibilityOff();
  // Comes after the text is set, since an empty label is not placed, and after MoveActors, which
  // leaves world values in the label's coordinate.
  UpdateLabelPosition();
  deleted = record.deleted;
  if (owner) owner->RenderProgressive();
  return 1;
}

// ---- geometry and text ---------------------------------------------------------------------

void xMarker::MoveActors(const double p[3]) {
  pointActor->SetPosition(p[0], p[1], p[2]);
  haloActor->SetPosition(p[0], p[1], p[2]);
  // Only a stopgap value: UpdateLabelPosition replaces it with display pixels, so callers run that
  // afterwards.
  label->GetPositionCoordinate()->SetValue(p[0], p[1], p[2]);
}

void xMarker::SetPosition(const double p[3]) {
  if (!p) return;
  MoveActors(p);
  // Until it is placed the label's coordinate holds the world point, which read as display
  // pixels would put it anywhere; so it is placed with every move.
  UpdateLabelPosition();
}

void xMarker::GetPosition(double out[3]) const { pointActor->GetPosition(out); }

// Points at the actor's own storage, so the values change with the next move; the overload with an
// array gives a copy.
const double* xMarker::GetPosition() const { return pointActor->GetPosition(); }

void xMarker::SetText(const QString& text) {
  if (text.isEmpty()) {
    label->SetInput("");
    label->VisibilityOff();
    return;
  }
  // A hidden marker can be given new text without the label appearing; the next SetVisible(1)
  // brings it up.
  label->SetVisibility(pointActor->GetVisibility());
  label->SetInput(text.toUtf8().constData());
}

QString xMarker::GetText() const {
  const char* input = label->GetInput();
  return input ? QString::fromUtf8(input) : QString();
}

void xMarker::SetColor(const QColor& colour) {
  double current[3];
  pointActor->GetProperty()->GetColor(current);
  // The comparison needs the old colour, so it comes before the properties are written. Without a
  // main render window the colours are still set and no render is requested.
  if (QColor::fromRgbF(current[0], current[1], current[2], 1.0) != colour) {
    if (TRenderWindow* window = PlannerServices().GetRenderWindow()) window->RequestRender(1);
  }
  pointActor->GetProperty()->SetColor(colour.redF(), colour.greenF(), colour.blueF());
  label->GetProperty()->SetColor(colour.redF(), colour.greenF(), colour.blueF());
}

void xMarker::SetLabelColor(const QColor& colour) {
  label->GetProperty()->SetColor(colour.redF(), colour.greenF(), colour.blueF());
}

void xMarker::SetLabelEmphasis(bool on) {
  vtkTextProperty* text = label->GetTextProperty();
  text->SetFontSize(on ? kEmphasisedFontSize : kLabelFontSize);
  if (on) text->SetColor(0.3, 1.0, 0.3);
  else text->SetColor(1, 1, 1);
}

// No separate flag is kept: the font size is the state, so the two size constants must stay
// different.
bool xMarker::IsLabelEmphasised() const { return label->GetTextProperty()->GetFontSize() == kEmphasisedFontSize; }

// Changes the sphere source only. The actor keeps its position, and no render is requested here.
void xMarker::SetRadius(double radius) { pointSphere->SetRadius(radius); }

void xMarker::SetShadowRadius(double radius) { haloSphere->SetRadius(radius); }

void xMarker::SetVisible(int visible) {
  pointActor->SetVisibility(visible);
  haloActor->SetVisibility(visible);
  // Runs after the spheres are switched because SetText copies the point sphere's visibility to
  // the label, or hides the label if its text is empty.
  SetText(GetText());
  if (!visible) label->VisibilityOff();
}

int xMarker::GetVisible() const { return pointActor->GetVisibility(); }

vtkActor* xMarker::GetActor() const { return pointActor; }

vtkActor* xMarker::GetDirectionActor() const { return directionActor; }

vtkActor* xMarker::GetShadowActor() const { return haloActor; }

vtkTextActor* xMarker::GetLabel() const { return label; }

TRenderWindow* xMarker::GetOwner() const { return owner; }

// ---- label and direction -------------------------------------------------------------------

void xMarker::UpdateLabelPosition() {
  if (GetText().isEmpty() || !owner) return;
  vtkRenderer* renderer = owner->GetRenderer();
  // World-to-display needs the window's size; a renderer without one has no display yet.
  if (!renderer->GetRenderWindow()) return;
  const double* p = GetPosition();
  // The renderer converts its stored point in steps, world to view and then view to display, so
  // the order of these calls matters. A result of (320.9, 241.2) places the label at (320, 241).
  renderer->SetWorldPoint(p[0], p[1], p[2], 1.0);
  renderer->WorldToView();
  renderer->ViewToDisplay();
  const double* display = renderer->GetDisplayPoint();
  label->SetDisplayPosition(static_cast<int>(display[0]), static_cast<int>(display[1]));
}

bool xMarker::GetLabelBox(double box[4]) const {
  if (!owner || GetText().isEmpty() || !label->GetVisibility()) return false;
  vtkRenderer* renderer = owner->GetRenderer();
  if (!renderer || !renderer->GetRenderWindow()) return false;
  // The text's box is measured from the label's anchor, which sits at its display position.
  label->GetBoundingBox(renderer, box);
  const int* anchor = label->GetPositionCoordinate()->GetComputedDisplayValue(renderer);
  // Shifts the box from anchor-relative to window pixels: xmin 0, xmax 40, ymin 0, ymax 14 with
  // the anchor at (100, 200) becomes 100, 140, 200, 214.
  box[0] += anchor[0];
  box[1] += anchor[0];
  box[2] += anchor[1];
  box[3] += anchor[1];
  return true;
}

bool xMarker::LabelContains(int x, int y, int margin) const {
  double box[4];
  if (!GetLabelBox(box)) return false;
  // The edges count as inside. For a box from 100 to 140 in x and a margin of 3, x matches from 97
  // to 143.
  return x >= box[0] - margin && x <= box[1] + margin && y >= box[2] - margin && y <= box[3] + margin;
}

void xMarker::ShowDirection(int on, const double centre[3], const double direction[3],
                            double height) {
  if (!on) {
    RemoveDirection();
    return;
  }
  // The cone is built once and reused, so a new height takes effect only after the direction was
  // switched off and on again.
  if (!directionCone) {
    directionCone = vtkSmartPointer<vtkConeSource>::New();
    directionCone->SetResolution(24);
    directionCone->SetHeight(height);
    // SetAngle works out the radius from the height the source has at that moment, so the height
    // must be set first.
    directionCone->SetAngle(kDirectionConeAngle);
    directionMapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    directionMapper->SetInputConnection(directionCone->GetOutputPort());
    directionActor = vtkSmartPointer<vtkActor>::New();
    directionActor->SetMapper(directionMapper);
    directionActor->GetProperty()->SetColor(1, 2.0 / 3.0, 0.2);
    if (owner) owner->GetRenderer()->AddActor(directionActor);
  }
  // VTK takes the centre as the middle of the cone's axis, not its tip or base. A null centre or
  // direction leaves the current value in place.
  if (centre) directionCone->SetCenter(centre[0], centre[1], centre[2]);
  if (direction) directionCone->SetDirection(direction[0], direction[1], direction[2]);
}

// Cone, mapper and actor are made and dropped together, so testing the cone covers all three. The
// actor leaves the renderer while its pointer is still held.
void xMarker::RemoveDirection() {
  if (!directionCone) return;
  if (owner && directionActor) owner->GetRenderer()->RemoveActor(directionActor);
  directionActor = nullptr;
  directionMapper = nullptr;
  directionCone = nullptr;
}
