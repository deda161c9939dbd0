// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xVolumeBrushWidget.h"

#include "vtkCutter2.h"
#include "x2DViewWidget.h"
#include "xActorMaterial.h"
#include "xAuxiliaryMeshLabel.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xInputMode.h"
#include "xMPRData.h"
#include "xObject.h"
#include "xPickWidget.h"
#include "xPicker.h"
#include "xReshapeRestriction.h"
#include "xResliceData.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVisualLabel.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelModifyUndo.h"

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCellLocator.h>
#include <vtkColorTransferFunction.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkImageSlice.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTexture.h>
#include <vtkTransform.h>
#include <vtkTransformCoordinateSystems.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkUnsignedCharArray.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr int kRingTexels = 1024;
// The ring's band: its half width parameter and how far it is lifted off (the rest sunk below).
constexpr double kRingSigma2 = 0.04;
constexpr double kRingLift = 0.01;

}  // namespace

// These keys separate the stored size and strength of each mode. kLocate has no key, which is why
// Dab does not read settings for it.
QString xVolumeBrushWidget::SettingsKey(int m) {
  switch (m) {
    case kSmooth: return QStringLiteral("Volume_Smooth");
    case kAdd: return QStringLiteral("Volume_Add");
    case kRemove: return QStringLiteral("Volume_Remove");
    case kFill: return QStringLiteral("Volume_Fill");
    case kPaint: return QStringLiteral("Volume_Paint");
    case kErase: return QStringLiteral("Volume_Erase");
    default: return QString();
  }
}

// The constructor keeps this title, and StrokeStart also uses it as the name of the undo group.
QString xVolumeBrushWidget::ModeTitle(int m) {
  switch (m) {
    case kSmooth: return QObject::tr("Smooth");
    case kAdd: return QObject::tr("Add");
    case kRemove: return QObject::tr("Remove");
    case kFill: return QObject::tr("Fill");
    case kPaint: return QObject::tr("Paint");
    case kErase: return QObject::tr("Erase");
    default: return QObject::tr("Volume Brush");
  }
}

// Space wins over everything, then modifiers 4 smooths in whatever mode the tool has. With
// modifiers 1, kAdd becomes kRemove while kPaint becomes kLocate; other combinations also fall
// back to kLocate, the mode Hover uses to place the brush with strength 0.
int xVolumeBrushWidget::DabMode(int m, int modifiers, bool space) {
  if (space) return kLocate;
  if (modifiers == 4) return kSmooth;
  if (modifiers == 0) return m;
  if (modifiers == 1 && m == kAdd) return kRemove;
  return kLocate;
}

xVolumeBrushWidget::xVolumeBrushWidget(const xObject* params, bool undo)
    : xWidget(undo), mode(brushMode), title(ModeTitle(brushMode)) {
  if (params && params->HasProperty("RenderOverlay")) renderOverlay = params->GetProperty("RenderOverlay").toBool();
  restriction = std::make_unique<xReshapeRestriction>(params);
  xVolumeBrushParams& p = *volumeBrushParams;
  // The current values serve as fallbacks: ReadModeSettings leaves them alone when there is no
  // document. The parameters are shared, so they are set only where the stored value differs.
  float size = p.ToolSize.GetValue(), strength = p.ToolStrength.GetValue();
  ReadModeSettings(mode, size, strength);
  if (size != p.ToolSize.GetValue()) p.ToolSize.Set(size);
  if (strength != p.ToolStrength.GetValue()) p.ToolStrength.Set(strength);
  const bool sphereMode = mode == kPaint || mode == kErase;
  // Painting and erasing do not offer a strength. OnMouseWheel reads this flag too, so the wheel
  // cannot change a hidden strength.
  p.ToolStrength.visible = !sphereMode;

  surfacePicker = std::make_unique<xPicker>();
  // Holds the piece of surface around the brush during a 3D stroke, so that a dab can replace this
  // small mesh instead of the whole one. It stays hidden between strokes.
  subregion = std::make_unique<xVisualLabel>(QStringLiteral("SubregionMesh"), 0, -1, nullptr, xVisualLabel::kFlag3D);
  subregion->SetVisible(false);

  // The ring: the surface patch under the brush, textured by a band at the brush radius.
  ringPatch = vtkSmartPointer<vtkPolyData>::New();
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(ringPatch);
  mapper->ScalarVisibilityOff();
  ringImage = vtkSmartPointer<vtkImageData>::New();
  ringImage->SetDimensions(kRingTexels, 1, 1);
  ringImage->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  ringTexture = vtkSmartPointer<vtkTexture>::New();
  ringTexture->SetInputData(ringImage);
  ringTexture->InterpolateOn();
  // RefreshRing writes texture coordinates from 0 to 1. With repeating on, interpolation at either
  // end would mix in the texel of the other end and tint the ring's peak with the object's own
  // colour.
  ringTexture->RepeatOff();
  ringTexture->EdgeClampOn();
  ringActor = vtkSmartPointer<vtkActor>::New();
  ringActor->SetMapper(mapper);
  ringActor->SetTexture(ringTexture);
  SetHeadlightShader(ringActor);
  ringActor->PickableOff();
  ringActor->VisibilityOff();
  strengthColours = vtkSmartPointer<vtkColorTransferFunction>::New();
  const double low = p.ToolStrength.GetMin(), high = p.ToolStrength.GetMax(), d = high - low;
  // The ramp runs from blue over cyan, green and yellow to red, so a strength halfway between
  // minimum and maximum shows green. Painting and erasing get the same green at both ends,
  // whatever the strength.
  if (!sphereMode) {
    strengthColours->AddRGBPoint(low, 0, 0, 1);
    strengthColours->AddRGBPoint(low + 0.25 * d, 0, 1, 1);
    strengthColours->AddRGBPoint(low + 0.5 * d, 0, 1, 0);
    strengthColours->AddRGBPoint(low + 0.75 * d, 1, 1, 0);
    strengthColours->AddRGBPoint(high, 1, 0, 0);
  } else {
    strengthColours->AddRGBPoint(low, 0, 1, 0);
    strengthColours->AddRGBPoint(high, 0, 1, 0);
  }
  BuildCrosshair();
  cursorSphere = vtkSmartPointer<vtkSphereSource>::New();
  cursorSphere->SetRadius(p.ToolSize.GetValue() * 0.5);
  cursorSphere->SetThetaResolution(30);
  cursorSphere->SetPhiResolution(30);
  cursorTransform = vtkSmartPointer<vtkTransform>::New();
  // One cursor for each slice view kind, chained as sphere, move, cut, move back, viewport, 2D
  // mapper. RefreshSliceCursors finds the two transform filters again as the inputs of the cutter
  // and of the viewport step, so a filter put between them would make it skip the cursor.
  for (const int kind : {1, 2, 3, 5}) {
    SliceCursor& cursor = sliceCursors[kind];
    // The sphere is cut where the view's slice lies: in the curve volume's frame for the
    // panoramic view (a per-cursor transform), in the world for the others.
    auto moved = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    moved->SetInputConnection(cursorSphere->GetOutputPort());
    moved->SetTransform(vtkSmartPointer<vtkTransform>::New());
    cursor.plane = vtkSmartPointer<vtkPlane>::New();
    cursor.cutter = vtkSmartPointer<vtkCutter2>::New();
    cursor.cutter->SetInputConnection(moved->GetOutputPort());
    cursor.cutter->SetCutFunction(cursor.plane);
    auto toProp = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    toProp->SetInputConnection(cursor.cutter->GetOutputPort());
    toProp->SetTransform(vtkSmartPointer<vtkTransform>::New());
    cursor.toViewport = vtkSmartPointer<vtkTransformCoordinateSystems>::New();
    cursor.toViewport->SetInputConnection(toProp->GetOutputPort());
    cursor.toViewport->SetInputCoordinateSystemToWorld();
    cursor.toViewport->SetOutputCoordinateSystemToViewport();
    auto mapper2D = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    mapper2D->SetInputConnection(cursor.toViewport->GetOutputPort());
    cursor.actor = vtkSmartPointer<vtkActor2D>::New();
    cursor.actor->SetMapper(mapper2D);
    cursor.actor->GetProperty()->SetLineWidth(2);
    cursor.actor->VisibilityOff();
  }
  // Set only at the end, after the actors and cursors that RefreshCursor works on have been made.
  // The callback captures this while the parameters are shared, so the destructor has to clear it.
  p.ToolSize.OnChanged = [this](float, float) { RefreshCursor(); };
}

void xVolumeBrushWidget::BuildCrosshair() {
  // Half length: the largest extent of any volume label of the document.
  double half = DBL_MIN;
  // The full extent is used as the half length, so that lines centred near one side of the box
  // still reach the other. A largest extent of 60 gives lines from -60 to 60. An empty mesh
  // reports inverted bounds and is passed over by the comparison below.
  if (xDocument* document = GetDocument())
    for (const auto& object : document->GetObjects())
      if (auto* volume = dynamic_cast<xVolumeLabel*>(object.get())) {
        double bounds[6];
        volume->GetMesh()->GetBounds(bounds);
        for (int a = 0; a < 3; ++a)
          if (bounds[2 * a + 1] > bounds[2 * a]) half = std::max(half, bounds[2 * a + 1] - bounds[2 * a]);
      }
  auto lines = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  auto colours = vtkSmartPointer<vtkUnsignedCharArray>::New();
  colours->SetNumberOfComponents(3);
  colours->SetName("Colors");
  static constexpr unsigned char kAxisColours[3][3] = {{0, 255, 0}, {0, 0, 255}, {255, 0, 0}};
  for (int a = 0; a < 3; ++a) {
    double from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
    from[a] = -half;
    to[a] = half;
    const vtkIdType line[2] = {points->InsertNextPoint(from), points->InsertNextPoint(to)};
    cells->InsertNextCell(2, line);
    colours->InsertNextTypedTuple(kAxisColours[a]);
  }
  lines->SetPoints(points);
  lines->SetLines(cells);
  lines->GetCellData()->SetScalars(colours);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(lines);
  // The colours belong to the lines, not to their end points, and the bytes are taken directly as
  // RGB instead of going through a lookup table: x is green, y blue and z red.
  mapper->SetScalarModeToUseCellData();
  mapper->SetColorModeToDirectScalars();
  crosshairTransform = vtkSmartPointer<vtkTransform>::New();
  crosshairActor = vtkSmartPointer<vtkActor>::New();
  crosshairActor->SetMapper(mapper);
  crosshairActor->SetUserTransform(crosshairTransform);
  crosshairActor->PickableOff();
  crosshairActor->VisibilityOff();
}

// Null for a view kind that has no cursor, such as the 3D view.
vtkActor2D* xVolumeBrushWidget::GetSliceCursor(int kind) const {
  const auto found = sliceCursors.find(kind);
  return found == sliceCursors.end() ? nullptr : found->second.actor.Get();
}

// Brings the crosshair and the slice outlines to brushPoint, with the current size and strength
// colour. Callers must set brushPoint first and render afterwards, as nothing is drawn here.
void xVolumeBrushWidget::RefreshSliceCursors() {
  double c[3];
  strengthColours->GetColor(volumeBrushParams->ToolStrength.GetValue(), c);
  crosshairActor->GetProperty()->SetColor(c);
  cursorSphere->SetRadius(volumeBrushParams->ToolSize.GetValue() * 0.5);
  crosshairTransform->Identity();
  crosshairTransform->Translate(brushPoint.data());
  for (auto& [kind, cursor] : sliceCursors) {
    auto* slice = dynamic_cast<x2DViewWidget*>(cursor.view);
    vtkPlane* plane = slice ? slice->GetSlicePlane() : nullptr;
    // A cursor has no view until OnViewEvent attaches one, and loses it again when that view goes.
    if (!plane) continue;
    // The slice plane lies in the slice prop's data coordinates.
    auto* moved = vtkTransformPolyDataFilter::SafeDownCast(cursor.cutter->GetInputAlgorithm());
    auto* toProp = vtkTransformPolyDataFilter::SafeDownCast(cursor.toViewport->GetInputAlgorithm());
    if (!moved || !toProp) continue;
    double centre[3] = {brushPoint[0], brushPoint[1], brushPoint[2]};
    // The panoramic view needs the brush point in curve coordinates. A negative result means there
    // is no such position, so the outline is hidden instead of staying at its old place.
    if (kind == 5) {
      xResliceData* reslice = GetResliceData();
      if (!reslice || reslice->WorldToCurve(brushPoint.data(), centre, false) < 0) {
        cursor.actor->VisibilityOff();
        continue;
      }
    } else if (vtkImageSlice* prop = slice->GetSliceProp()) {
      vtkNew<vtkMatrix4x4> toData;
      // The centre goes into data coordinates to meet the slice plane, and the prop's matrix later
      // brings the cut outline back to the world. With a prop shifted by 10 along x, a brush at x
      // = 25 is cut at 15 and drawn at 25 again.
      vtkMatrix4x4::Invert(prop->GetMatrix(), toData);
      double world[4] = {centre[0], centre[1], centre[2], 1};
      toData->MultiplyPoint(world, world);
      std::copy(world, world + 3, centre);
    }
    auto* centreTransform = vtkTransform::SafeDownCast(moved->GetTransform());
    centreTransform->Identity();
    centreTransform->Translate(centre);
    cursor.plane->SetOrigin(plane->GetOrigin());
    cursor.plane->SetNormal(plane->GetNormal());
    auto* propTransform = vtkTransform::SafeDownCast(toProp->GetTransform());
    // Identity first, so that a view without a slice prop does not keep the matrix of an earlier
    // refresh.
    propTransform->Identity();
    if (vtkImageSlice* prop = slice->GetSliceProp()) propTransform->SetMatrix(prop->GetMatrix());
    cursor.actor->GetProperty()->SetColor(c);
    cursor.actor->VisibilityOn();
  }
}

xVolumeBrushWidget::~xVolumeBrushWidget() {
  xVolumeBrushParams& p = *volumeBrushParams;
  // Cleared before anything else, as the shared parameters outlive this tool and would otherwise
  // call into a destroyed object on the next size change.
  p.ToolSize.OnChanged = nullptr;
  if (xDocument* document = GetDocument()) {
    // Writes back what the constructor read, under the same mode key. Strength is left out for
    // painting and erasing, which never load it.
    document->WriteToolSetting(SettingsKey(mode), QStringLiteral("ToolSize"), p.ToolSize.GetValue());
    if (mode != kPaint && mode != kErase)
      document->WriteToolSetting(SettingsKey(mode), QStringLiteral("ToolStrength"), p.ToolStrength.GetValue());
  }
  // A stroke cut short by the tool switch still leaves a whole surface.
  if (strokeActive && TargetLive()) target->UpdatePipeline();
  if (xViewLayout* layout = GetViewLayout()) {
    layout->RemovePropFromAllViews(ringActor);
    layout->RemovePropFromAllViews(crosshairActor);
    for (auto& entry : sliceCursors) layout->RemovePropFromAllViews(entry.second.actor);
  }
  // Also removes each outline from the view it was attached to. OnViewEvent has nulled the
  // pointers of views that reported code 3, so those are not touched.
  for (auto& entry : sliceCursors)
    if (entry.second.view) entry.second.view->RemoveProp(entry.second.actor);
  subregion->LeaveViews();
}

// size and strength go in as fallbacks and come out as the stored values. Dab uses this to borrow
// another mode's settings for one dab without changing the shared parameters.
void xVolumeBrushWidget::ReadModeSettings(int settingsMode, float& size, float& strength) const {
  xDocument* document = GetDocument();
  if (!document) return;
  const QString key = SettingsKey(settingsMode);
  size = document->ReadToolSetting(key, QStringLiteral("ToolSize"), size);
  if (settingsMode != kPaint && settingsMode != kErase)
    strength = document->ReadToolSetting(key, QStringLiteral("ToolStrength"), strength);
}

void xVolumeBrushWidget::Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void xVolumeBrushWidget::OnViewEvent(xViewWidget* view, int code) {
  if (!view) return;
  const auto cursor = sliceCursors.find(view->GetKind());
  // Forgets the view only if it is the one the cursor is attached to, so that a second view of the
  // same kind can go without detaching the first.
  if (code == 3 && cursor != sliceCursors.end() && cursor->second.view == view) cursor->second.view = nullptr;
  if (code != 2) return;
  if (view->GetKind() == 0) {
    view->AddPropPlain(ringActor, renderOverlay ? 1 : 0);
    view->AddPropPlain(crosshairActor, renderOverlay ? 1 : 0);
    subregion->OnViewEvent(view, code);
  } else if (cursor != sliceCursors.end() && dynamic_cast<x2DViewWidget*>(view)) {
    // There is one cursor per kind, so the view attached last is the one that is followed. The
    // viewport conversion needs that view's renderer, or the outline would be placed by another
    // view's camera.
    cursor->second.view = view;
    cursor->second.toViewport->SetViewport(view->GetRenderer());
    view->AddPropPlain(cursor->second.actor, 1);
  }
}

// Compares pointers without dereferencing target, because an undo or a deletion may have freed it
// between two events. Code that keeps target across events has to ask here before using it.
bool xVolumeBrushWidget::TargetLive() const {
  if (!target) return false;
  if (xDocument* document = GetDocument())
    for (const auto& object : document->GetObjects())
      if (object.get() == target) return true;
  // A restricting picker may stand for a caller's own volume outside the document.
  if (xPicker* picker = restriction->GetPicker())
    for (int i = 0; i < picker->GetPickableCount(); ++i)
      if (picker->GetObject(i) == target) return true;
  return false;
}

// In the restricted case the answer comes from the picker's last pick, so this must follow
// directly on restriction->Pick. Selection and lock are checked only in the unrestricted case.
xVolumeLabel* xVolumeBrushWidget::FindTarget(vtkActor* actor) const {
  if (!actor) return nullptr;
  if (restriction->IsRestricted()) {
    xPicker* picker = restriction->GetPicker();
    return picker ? dynamic_cast<xVolumeLabel*>(picker->GetPickedObject()) : nullptr;
  }
  xDocument* document = GetDocument();
  if (!document) return nullptr;
  const auto& selection = document->GetSelection();
  for (const auto& object : document->GetObjects()) {
    auto* label = dynamic_cast<xVolumeLabel*>(object.get());
    if (!label || label->IsLocked() || !label->IsOwnActor(actor)) continue;
    if (std::find(selection.begin(), selection.end(), label) != selection.end()) return label;
  }
  return nullptr;
}

void xVolumeBrushWidget::HideCursors() {
  // Remembers whether a ring or outline was visible, so that moving the pointer over empty space
  // does not redraw the scene at every move.
  bool shown = ringActor->GetVisibility() != 0;
  ringActor->VisibilityOff();
  for (auto& entry : sliceCursors) {
    shown = shown || entry.second.actor->GetVisibility();
    entry.second.actor->VisibilityOff();
  }
  if (shown) Render();
}

// The common gate for moves and presses. Another held button blocks the brush, and an empty
// selection hides the cursors unless the tool is restricted. A running stroke passes even then,
// since Dab makes its own checks on the target.
bool xVolumeBrushWidget::TakesPointer(int x, int y, xViewWidget* view) {
  if (!view || !IsBrushView(view->GetKind()) || otherButtonHeld) return false;
  lastX = x;
  lastY = y;
  lastView = view;
  xInputMode* input = GetInputMode();
  if (!input || !input->GetPickWidget()) return false;
  if (!restriction->IsRestricted() && xReshapeRestriction::SelectionEmpty() && !strokeActive) {
    HideCursors();
    return false;
  }
  return true;
}

bool xVolumeBrushWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!TakesPointer(x, y, view)) return false;
  // With the left button held only a stroke that began on the volume dabs; a drag that began
  // beside it neither paints nor picks a target on the way.
  if (leftPressed) return pressOnTarget && target && Dab(x, y, modifiers, view);
  return Hover(x, y, view);
}

// Finds the volume under the pointer and places the brush on it without a stroke. A press runs
// this as well, so its first dab starts with a fresh target and brushPoint.
bool xVolumeBrushWidget::Hover(int x, int y, xViewWidget* view) {
  double world[3];
  vtkActor* actor = nullptr;
  if (!restriction->Pick(x, y, view, world, &actor) || !actor) {
    HideCursors();
    return false;
  }
  xVolumeLabel* found = FindTarget(actor);
  if (!found) {
    HideCursors();
    return false;
  }
  target = found;
  // The ring patch is in the target's local coordinates, so its actor has to carry the same
  // transform.
  ringActor->SetUserTransform(target->GetTransform());
  std::copy(world, world + 3, brushPoint.begin());
  const double radius = volumeBrushParams->ToolSize.GetValue() * 0.5;
  // Strength 0 with kLocate only positions the brush. It must come before RebuildRingPatch, which
  // passes neither point nor radius and so relies on the label's latest Brush call.
  target->Brush(world, radius, 0.0, kLocate);
  RebuildRingPatch();
  int box[6];
  // The old box is kept when no voxel box can be found for this point.
  if (target->GetBrushVoxelBox(world, kSubregionRadius, box)) std::copy(box, box + 6, subregionBox.begin());
  (void)view;
  RefreshSliceCursors();
  RefreshRing();
  Render();
  return true;
}

// Prepares one dab and picks its point. The first call of a stroke also opens the undo step and
// sets up the picking surfaces. The result says whether the subregion has been moved to a new box;
// pickedPoint says whether there is a point to dab at.
bool xVolumeBrushWidget::StrokeStart(int x, int y, xViewWidget* view, bool& pickedPoint) {
  bool subregionChanged = false;
  const bool first = !strokeActive;
  if (first) {
    strokeActive = true;
    // Made before Dab calls Brush, so the undo step exists before the first change. With an undo
    // manager the step is handed over and strokeUndo is just a borrowed pointer; without one it is
    // deleted at once, and the stroke cannot be undone.
    strokeUndo = new xVolumeLabelModifyUndo(target);
    if (xUndoManager* undo = GetUndoManager())
      undo->AddUndoGroup(target, strokeUndo, title.toStdString(), 2);
    else
      delete std::exchange(strokeUndo, nullptr);
    // Fixed for the whole stroke. Dab skips moves in a view of the other sort, because the two
    // sorts refresh different things.
    strokeIn3D = view->GetKind() == 0;
  }
  if (!strokeIn3D) {
    // A slice view: the pick tool's point on the slice (or the restricting picker's).
    double world[3];
    vtkActor* actor = nullptr;
    pickedPoint = restriction->Pick(x, y, view, world, &actor);
    if (pickedPoint) std::copy(world, world + 3, brushPoint.begin());
    crosshairActor->VisibilityOn();
    return false;
  }
  if (first) {
    subregion->SetColor(target->GetColor());
    // The subregion mesh is in the target's local coordinates, so it needs the same matrix to lie
    // on it.
    subregion->SetTransform(target->GetTransform()->GetMatrix());
    subregion->SetVisible(true);
    subregion->SetPickable(true);
    SetActorHighlightMaterial(subregion->GetActor(), 1);
    surfacePicker->Clear();
    // Painting and erasing pick on a copy taken at the first dab instead of on the surfaces that
    // the dabs rebuild.
    if (mode == kPaint || mode == kErase) {
      // The copy is never drawn: it only answers the stroke's picks.
      paintSurface = std::make_unique<xAuxiliaryMeshLabel>(target->GetMesh(), xColor::FromArray(target->GetColor()), 0);
      paintSurface->SetTransform(target->GetTransform());
      paintLocator = vtkSmartPointer<vtkCellLocator>::New();
      paintLocator->SetDataSet(paintSurface->GetMesh());
      paintLocator->BuildLocator();
    } else {
      // Both surfaces are needed: Dab collapses the target's triangles where the subregion
      // replaces them, so a pick on the target alone would fall through that hole.
      surfacePicker->AddActor(subregion->GetActor());
      surfacePicker->AddActor(target->GetActor());
    }
    subregionChanged = true;
  }
  if (paintSurface) {
    pickedPoint = PickPaintSurface(x, y, view, brushPoint.data());
  } else {
    pickedPoint = surfacePicker->Pick(x, y, view) >= 0;
    if (pickedPoint) surfacePicker->GetPickPosition(brushPoint.data());
  }
  if (!pickedPoint) return subregionChanged;
  // On later dabs, checks whether the brush is still within the subregion's bounds, in local
  // coordinates. Once it has left, or if the subregion is empty, the whole surface is rebuilt to
  // close the old hole before a new box is taken.
  if (!subregionChanged) {
    double bounds[6];
    subregion->GetMesh()->GetBounds(bounds);
    double local[3];
    target->GetTransformInv()->TransformPoint(brushPoint.data(), local);
    bool inside = subregion->GetMesh()->GetNumberOfPoints() > 0;
    for (int a = 0; a < 3; ++a) inside = inside && local[a] >= bounds[2 * a] && local[a] <= bounds[2 * a + 1];
    if (!inside) {
      target->UpdatePipeline();
      subregionChanged = true;
    }
  }
  if (subregionChanged) {
    // Centres the box on the new point, so that the next dabs nearby can reuse it.
    int box[6];
    if (target->GetBrushVoxelBox(brushPoint.data(), kSubregionRadius, box)) std::copy(box, box + 6, subregionBox.begin());
  }
  return subregionChanged;
}

// Does one brush step: check the target, prepare and pick, change the voxels, then renew only the
// surface that shows the change. A true result does not mean that voxels changed, as a missed pick
// also returns true and leaves the stroke running.
bool xVolumeBrushWidget::Dab(int x, int y, int modifiers, xViewWidget* view) {
  if (!TargetLive()) {
    // The target is gone, so the stroke is dropped without touching it. strokeUndo is nulled but
    // not deleted, because the undo manager holds it.
    target = nullptr;
    strokeActive = false;
    strokeUndo = nullptr;
    HideCursors();
    return false;
  }
  if (!restriction->IsRestricted()) {
    xDocument* document = GetDocument();
    if (!document) return false;
    const auto& selection = document->GetSelection();
    // Taking the volume out of the selection during a stroke stops further dabs on it.
    if (std::find(selection.begin(), selection.end(), target) == selection.end()) return false;
  }
  bool picked = false;
  const bool subregionChanged = StrokeStart(x, y, view, picked);
  if (!picked) return true;
  // A stroke stays in the view it began in.
  if ((view->GetKind() == 0) != strokeIn3D) return true;
  const int dab = DabMode(mode, modifiers, spaceHeld);
  float size = volumeBrushParams->ToolSize.GetValue(), strength = volumeBrushParams->ToolStrength.GetValue();
  // A temporary mode works with its own stored settings. With kAdd and modifiers 4, the dab
  // smooths with the size and strength stored under Volume_Smooth.
  if (dab != mode && dab != kLocate) ReadModeSettings(dab, size, strength);
  target->Brush(brushPoint.data(), size * 0.5, PassStrength(strength), dab);
  if (!strokeIn3D) {
    // In a slice view just this view is refreshed; the 3D surface waits for EndStroke. The ring
    // patch is emptied, since it would show the surface as it was before the dab.
    target->RefreshView(view);
    ringPatch->Initialize();
    ringPatchPlaced = false;
    RefreshSliceCursors();
    RefreshRing();
    Render();
    return true;
  }
  RebuildRingPatch();

  vtkNew<vtkPolyData> local;
  // Extracts the surface inside the box alone, which keeps the cost of a dab independent of the
  // rest of the mesh. Each dab gives the subregion a new mesh.
  target->UpdateSurfaceInBox(local, subregionBox.data());
  subregion->SetMesh(local);
  // Clears the part of the old surface that the subregion now replaces, once per box. The bounds
  // are drawn in by one voxel on each side so that the two surfaces overlap at the border: 10 to
  // 30 with a spacing of 0.5 clears 10.5 to 29.5.
  if (subregionChanged && local->GetNumberOfPoints() > 0) {
    double bounds[6];
    local->GetBounds(bounds);
    double spacing[3];
    target->GetSpacing(spacing);
    for (int a = 0; a < 3; ++a) {
      bounds[2 * a] += spacing[a];
      bounds[2 * a + 1] -= spacing[a];
    }
    target->CollapseTrianglesInsideBounds(bounds);
  }
  RefreshSliceCursors();
  RefreshRing();
  Render();
  return true;
}

// Casts a ray through the pixel from display depth 0 to 1 and meets the stroke's copy of the
// surface. The copy is in local coordinates, so the ray goes in through the inverse transform and
// the hit comes back out. world is written only on a hit.
bool xVolumeBrushWidget::PickPaintSurface(int x, int y, xViewWidget* view, double world[3]) const {
  if (!paintSurface || !paintLocator || !target || paintSurface->GetMesh()->GetNumberOfCells() == 0) return false;
  const double nearDisplay[3] = {double(x), double(y), 0.0}, farDisplay[3] = {double(x), double(y), 1.0};
  double nearWorld[3], farWorld[3], a[3], b[3];
  view->DisplayToWorld(nearDisplay, nearWorld);
  view->DisplayToWorld(farDisplay, farWorld);
  target->GetTransformInv()->TransformPoint(nearWorld, a);
  target->GetTransformInv()->TransformPoint(farWorld, b);
  double t = 0, hit[3], parametric[3];
  int subId = 0;
  if (!paintLocator->IntersectWithLine(a, b, 0.0, t, hit, parametric, subId)) return false;
  target->GetTransform()->TransformPoint(hit, world);
  return true;
}

bool xVolumeBrushWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set even when the press misses, so that OnMouseMove treats the following moves as a drag and
  // does not hover.
  leftPressed = true;
  // The stroke belongs to the press: it starts only when the press itself lands on a volume the
  // brush may edit (found afresh here, not kept from an earlier hover), and then dabs at once.
  pressOnTarget = TakesPointer(x, y, view) && Hover(x, y, view);
  return pressOnTarget && Dab(x, y, modifiers, view);
}

bool xVolumeBrushWidget::OnLeftButtonUp(int, int, int, xViewWidget* view) {
  leftPressed = false;
  pressOnTarget = false;
  EndStroke(view);
  return false;
}

// Finishes the surface and drops all that belongs to one stroke. It also runs after a press that
// hit nothing, where the first block is skipped and the resets do no harm.
void xVolumeBrushWidget::EndStroke(xViewWidget*) {
  if (strokeActive && TargetLive()) {
    // The mask goes first, so that the rebuilt surface already shows its effect. The full rebuild
    // also fills the parts that were collapsed under the subregion.
    target->ApplyVolumeMask();
    target->UpdatePipeline();
    if (strokeIn3D) {
      RebuildRingPatch();
      // The slice views follow to where the stroke ended.
      if (xMPRData* mpr = *GetVolumePropSlot()) {
        double at[3] = {brushPoint[0], brushPoint[1], brushPoint[2]};
        mpr->SetCenter(at);
      }
    }
    // Has to run before target is cleared below, since RefreshRing does nothing without a live
    // target.
    RefreshRing();
  }
  crosshairActor->VisibilityOff();
  subregion->SetVisible(false);
  subregion->SetPickable(false);
  surfacePicker->Clear();
  paintLocator = nullptr;
  paintSurface.reset();
  // The next hover or press looks for its target again. A restricted tool keeps its target.
  if (!restriction->IsRestricted()) target = nullptr;
  strokeActive = false;
  strokeUndo = nullptr;
  Render();
}

bool xVolumeBrushWidget::OnMiddleButtonDown(int, int, int, xViewWidget*) {
  otherButtonHeld = true;
  return false;
}

bool xVolumeBrushWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  // If the right button is still down, the brush stays blocked until that one is released too.
  otherButtonHeld = rightPressed;
  return false;
}

bool xVolumeBrushWidget::OnRightButtonDown(int, int, int, xViewWidget*) {
  rightPressed = true;
  otherButtonHeld = true;
  return false;
}

bool xVolumeBrushWidget::OnRightButtonUp(int, int, int, xViewWidget*) {
  rightPressed = false;
  otherButtonHeld = false;
  return false;
}

// Modifiers 1 changes the size and 3 the strength, by three steps per unit of delta, clamped to
// the range. With a step of 0.1, a delta of 1 takes 5 to 5.3.
bool xVolumeBrushWidget::OnMouseWheel(double delta, int modifiers, xViewWidget*) {
  xBoundRangeParam* param = nullptr;
  if (modifiers == 1) param = &volumeBrushParams->ToolSize;
  if (modifiers == 3 && volumeBrushParams->ToolStrength.visible) param = &volumeBrushParams->ToolStrength;
  // With modifiers 3 and a hidden strength the event still counts as handled, though nothing
  // changes.
  if (!param) return modifiers == 1 || modifiers == 3;
  const float next = std::clamp(float(param->GetValue() + param->GetStep() * delta * 3.0), param->GetMin(), param->GetMax());
  if (!param->Set(next)) return true;
  // The constructor hooks RefreshCursor to the size alone, so a strength change has to renew the
  // ring and redraw here.
  if (param == &volumeBrushParams->ToolSize) {
    emit volumeBrushParams->NotifyToolSizeChanged();
  } else {
    emit volumeBrushParams->NotifyToolStrengthChanged();
    RefreshRing();
    Render();
  }
  return true;
}

bool xVolumeBrushWidget::OnKeyPress(const char* key, int, xViewWidget*) {
  if (!key || std::strcmp(key, "space") != 0) return false;
  // Only a flag: Dab reads it at each step, so pressing or releasing space in mid-stroke takes
  // effect with the next dab.
  spaceHeld = true;
  return true;
}

bool xVolumeBrushWidget::OnKeyRelease(const char* key, int, xViewWidget*) {
  if (!key || std::strcmp(key, "space") != 0) return false;
  spaceHeld = false;
  return true;
}

// Runs when the size changes. A visible ring shows that brushPoint was placed before; without one
// there is nothing to resize. Brush is called again because the ring patch depends on the new
// radius.
void xVolumeBrushWidget::RefreshCursor() {
  if (!ringActor->GetVisibility() || !TargetLive()) return;
  target->Brush(brushPoint.data(), volumeBrushParams->ToolSize.GetValue() * 0.5, 0.0, kLocate);
  RebuildRingPatch();
  RefreshSliceCursors();
  RefreshRing();
  Render();
}

// The new points lie exactly on the surface, so the flag is reset to let RefreshRing shift them
// once. The target must be live here, as it is used without a check.
void xVolumeBrushWidget::RebuildRingPatch() {
  target->UpdateSurfaceInBrushBox(ringPatch);
  ringPatchPlaced = false;
}

void xVolumeBrushWidget::RefreshRing() {
  // The target of the last hover may have left the document since (an undo, a deletion).
  if (!TargetLive()) return;
  double c[3];
  strengthColours->GetColor(volumeBrushParams->ToolStrength.GetValue(), c);
  const std::array<float, 4> own = target->GetColor();
  auto* texels = static_cast<unsigned char*>(ringImage->GetScalarPointer());
  vtkSMPTools::For(0, kRingTexels, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      // Texel 0 has the object's own colour and the last one the strength colour, with a linear
      // blend between. For an own red of 0.5 and a strength red of 1, the red byte runs from 127
      // to 255.
      const double f = double(i) / (kRingTexels - 1);
      for (int k = 0; k < 3; ++k) texels[3 * i + k] = static_cast<unsigned char>((f * c[k] + (1 - f) * own[size_t(k)]) * 255);
    }
  });
  // The texels were written through a raw pointer, which VTK does not notice, so the texture must
  // be told to reload.
  ringImage->Modified();

  const vtkIdType n = ringPatch->GetNumberOfPoints();
  vtkDataArray* normals = ringPatch->GetPointData()->GetNormals();
  // The patch's points are lifted or sunk once per rebuild: a colour refresh leaves them.
  if (n > 0 && normals && !ringPatchPlaced) {
    ringPatchPlaced = true;
    double q[3];
    // The patch's points are local, so the brush centre is brought into the same coordinates
    // before distances are taken.
    target->GetTransformInv()->TransformPoint(brushPoint.data(), q);
    const double r = volumeBrushParams->ToolSize.GetValue() * 0.5;
    auto coordinates = vtkSmartPointer<vtkFloatArray>::New();
    coordinates->SetName("TextureCoordinates");
    coordinates->SetNumberOfTuples(n);
    vtkPoints* points = ringPatch->GetPoints();
    // Runs in parallel: each range writes only its own points and coordinates.
    vtkSMPTools::For(0, n, [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i) {
        double p[3], normal[3];
        points->GetPoint(i, p);
        normals->GetTuple(i, normal);
        const double d = std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
        double w = 0, shift = -kRingLift;
        // Shapes the band around the radius. With a size of 10 the radius is 5: a point at
        // distance 5 gets weight 1 and is lifted by 0.01, one at 5.2 gets about 0.61 and 0.006. A
        // point at 6 is beyond the 0.64 limit, so it gets weight 0 and sinks by 0.01, where the
        // object's surface covers it.
        if (std::abs(d - r) < 16 * kRingSigma2) {
          w = std::exp(-(d - r) * (d - r) / (2 * kRingSigma2));
          shift = w * kRingLift;
        }
        // The weight is the texture coordinate as well, so the ring shows the strength colour at
        // the radius and fades into the object's own colour.
        coordinates->SetValue(i, float(w));
        points->SetPoint(i, p[0] + shift * normal[0], p[1] + shift * normal[1], p[2] + shift * normal[2]);
      }
    });
    points->Modified();
    ringPatch->GetPointData()->SetTCoords(coordinates);
    ringPatch->Modified();
  }
  ringActor->VisibilityOn();
}
