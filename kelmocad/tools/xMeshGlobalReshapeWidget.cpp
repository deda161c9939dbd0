/*
 * Turns mouse events into picks, a grabbed vertex and small displacements handed to an
 * xGlobalReshape region. With the button up, OnMouseMove picks a label and Hover stores its
 * nearest vertex and world normal; with it down, the same entry goes to DragStart until a drag has
 * begun and to Drag after that. DragStart works from what the last hover left in currentLabel,
 * currentVertex and worldNormal, so a press without a hover before it grabs nothing. Points kept
 * between events are in world coordinates, which is why mesh points pass through the label's
 * transform first.
 */
#include "xMeshGlobalReshapeWidget.h"

#include "xBrushCircle.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xInputMode.h"
#include "xInteractorStyle.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshLabelRegions.h"
#include "xMeshLabelReshapeUndo.h"
#include "xMeshRotations.h"
#include "xReshapeRestriction.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkArrowSource.h>
#include <vtkLine.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>

namespace {

const QString kGroup = QStringLiteral("LocalGeometryTransform");

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// Row 0 is the hover colour, row 1 the drag and outline colour. The fallback table has two rows,
// so row must stay 0 or 1. Bytes are scaled to VTK's 0 to 1 range: 229 becomes about 0.898.
void SetColor(vtkActor* actor, int row) {
  const auto& colors = xMeshGlobalReshapeWidget::classDefaults.colors;
  // Without the installed defaults: the CAD palette's first two rows.
  static const xToolClassDefaults::Rgb fallback[2] = {{229, 158, 47}, {0, 255, 0}};
  const xToolClassDefaults::Rgb& c = size_t(row) < colors.size() ? colors[size_t(row)] : fallback[row];
  actor->GetProperty()->SetColor(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
}

// The view ray through (x, y) with `reference` as depth reference: origin and unit direction.
bool Ray(xViewWidget* view, int x, int y, const double reference[3], double origin[3], double direction[3]) {
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  if (!renderer) return false;
  direction[0] = direction[1] = direction[2] = 0.0;
  ComputeWorldPointFromDisplay(renderer, x, y, reference, direction, origin);
  // Normalize returns the length it found, so a direction still at its zero start value gives 0
  // and the ray is rejected.
  return vtkMath::Normalize(direction) > 0.0;
}

}  // namespace

xMeshGlobalReshapeWidget::xMeshGlobalReshapeWidget(xObject* params, bool withUndo)
    : xWidget(withUndo),
      arrowActor(vtkSmartPointer<vtkActor>::New()),
      arrowTransform(vtkSmartPointer<vtkTransform>::New()),
      outline(vtkSmartPointer<vtkPolyData>::New()),
      outlineActor(vtkSmartPointer<vtkActor>::New()),
      meshGlobalReshapeParams(std::make_shared<xMeshGlobalReshapeParams>()),
      restriction(std::make_unique<xReshapeRestriction>(params)) {
  xBoundRangeParam& size = meshGlobalReshapeParams->ToolSize;
  if (xDocument* document = GetDocument()) size.Set(document->ReadToolSetting(kGroup, QStringLiteral("ToolSize"), size.GetValue()));
  // Installed after the stored size was set, so that Set does not run this lambda before the
  // actors have their mappers. The lambda holds this, and the destructor clears it.
  size.OnChanged = [this](float, float) {
    UpdateOutline();
    if (currentVertex >= 0) outlineActor->VisibilityOn();
    Render();
  };

  vtkNew<vtkArrowSource> arrow;
  arrow->SetTipResolution(30);
  arrow->SetShaftResolution(30);
  vtkNew<vtkPolyDataMapper> arrowMapper;
  arrowMapper->SetInputConnection(arrow->GetOutputPort());
  arrowActor->SetMapper(arrowMapper);
  SetHeadlightShader(arrowActor);
  arrowActor->PickableOff();
  arrowActor->VisibilityOff();
  arrowActor->SetUserTransform(arrowTransform);
  SetColor(arrowActor, 0);

  vtkNew<vtkPolyDataMapper> outlineMapper;
  outlineMapper->SetInputData(outline);
  outlineMapper->ScalarVisibilityOff();
  outlineActor->SetMapper(outlineMapper);
  outlineActor->PickableOff();
  outlineActor->VisibilityOff();
  outlineActor->GetProperty()->SetLineWidth(2);
  outlineActor->GetProperty()->SetOpacity(1);
  SetColor(outlineActor, 1);
}

xMeshGlobalReshapeWidget::~xMeshGlobalReshapeWidget() {
  if (xDocument* document = GetDocument())
    document->WriteToolSetting(kGroup, QStringLiteral("ToolSize"), meshGlobalReshapeParams->ToolSize.GetValue());
  meshGlobalReshapeParams->ToolSize.OnChanged = nullptr;
  // currentLabel is not owned and may have left the document during the drag, so it is looked up
  // before it is touched.
  if (dragging && xReshapeRestriction::InDocument(currentLabel)) currentLabel->SetInteractiveEditing(false);
  if (xViewLayout* layout = GetViewLayout()) {
    layout->RemovePropFromAllViews(arrowActor);
    layout->RemovePropFromAllViews(outlineActor);
  }
}

void xMeshGlobalReshapeWidget::HideAll() {
  if (!arrowActor->GetVisibility() && !outlineActor->GetVisibility()) return;
  arrowActor->VisibilityOff();
  outlineActor->VisibilityOff();
  Render();
}

// Initialize empties the polydata first, so without a label or vertex no circle remains. The
// circle gets half of Radius(), a quarter of ToolSize: 2 for a size of 8.
void xMeshGlobalReshapeWidget::UpdateOutline() {
  outline->Initialize();
  if (currentLabel && currentVertex >= 0) BuildBrushCircle(*currentLabel, currentVertex, Radius() / 2.0, outline);
  outline->Modified();
}

// The arrow source is one unit long along x, so the drawn arrow starts at the vertex and is 2
// long. Translate runs under PostMultiply to act last: for at = (5, 0, 0) the base lands at x = 5,
// while pre-multiplied the offset would be scaled and turned too.
void xMeshGlobalReshapeWidget::PlaceArrow(const double at[3]) {
  arrowTransform->Identity();
  arrowTransform->Scale(2, 2, 2);
  const float x[3] = {1, 0, 0};
  RotationBetweenVectorsF(x, worldNormal, arrowTransform);
  arrowTransform->PostMultiply();
  arrowTransform->Translate(at);
  arrowTransform->PreMultiply();
}

bool xMeshGlobalReshapeWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0 || !GetDocumentState()) return false;
  xInputMode* input = GetInputMode();
  if (!input || !input->GetPickWidget()) return false;
  if (!leftPressed) {
    vtkActor* actor = nullptr;
    // A false result leaves the arrow and circle as they are, whereas success with a null actor
    // hides them.
    if (!restriction->Pick(x, y, view, picked, &actor)) return false;
    if (!restriction->IsRestricted() && xReshapeRestriction::SelectionEmpty()) return false;
    if (!actor) {
      HideAll();
      return false;
    }
    currentLabel = restriction->PickedLabel(actor);
    return Hover(modifiers);
  }
  return dragging ? Drag(x, y, modifiers, view) : DragStart(x, y, modifiers, view);
}

bool xMeshGlobalReshapeWidget::Hover(int modifiers) {
  currentVertex = currentLabel ? currentLabel->FindClosestPoint(picked, true) : -1;
  if (!currentLabel) {
    HideAll();
    return false;
  }
  if (currentVertex < 0) return false;
  double at[3];
  currentLabel->GetMesh()->GetPoint(currentVertex, at);
  currentLabel->GetPointNormal(currentVertex, worldNormal);
  if (vtkTransform* transform = currentLabel->GetTransform()) {
    transform->TransformPoint(at, at);
    transform->TransformNormal(worldNormal, worldNormal);
  }
  vtkMath::Normalize(worldNormal);
  PlaceArrow(at);
  SetColor(arrowActor, 0);
  arrowActor->SetVisibility(modifiers == 0);
  UpdateOutline();
  outlineActor->VisibilityOn();
  Render();
  return false;
}

// A refusal here leaves dragging false, so each later move with the button held tries again. The
// label from the last hover is checked for being live before anything reads it, and the new pick
// must hit that same label's actor.
bool xMeshGlobalReshapeWidget::DragStart(int x, int y, int modifiers, xViewWidget* view) {
  if (currentLabel && !restriction->IsLive(currentLabel)) currentLabel = nullptr;
  if (!currentLabel || currentVertex < 0) return false;
  if (!restriction->IsRestricted() && !xReshapeRestriction::IsSelected(currentLabel)) return false;
  vtkActor* actor = nullptr;
  if (!restriction->Pick(x, y, view, picked, &actor) || actor != currentLabel->GetActor()) return false;
  if (rightPressed || middlePressed || (modifiers != 0 && modifiers != 1)) return false;
  SetColor(arrowActor, 1);
  arrowActor->SetVisibility(modifiers == 0);
  UpdateOutline();
  outlineActor->VisibilityOn();
  currentLabel->GetMesh()->GetPoint(currentVertex, lineStart);
  if (vtkTransform* transform = currentLabel->GetTransform()) transform->TransformPoint(lineStart, lineStart);
  for (int k = 0; k < 3; ++k) lineEnd[k] = lineStart[k] + worldNormal[k];
  double origin[3], direction[3];
  if (modifiers == 0 && Ray(view, x, y, lineStart, origin, direction)) {
    double far[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]}, onRay[3];
    double t1 = 0, t2 = 0;
    // Takes the point of the normal line nearest to the cursor ray. With the line along z through
    // the origin and a ray from (5, 0, 3) towards -x, that is (0, 0, 3). Starting from this point
    // and not from the vertex keeps the region from jumping on the first step.
    vtkLine::DistanceBetweenLines(lineStart, lineEnd, origin, far, lastDragPoint, onRay, t1, t2);
  } else {
    std::copy(picked, picked + 3, lastDragPoint);
  }
  dragging = true;
  currentLabel->SetInteractiveEditing(true);
  // A protected grabbed vertex gets no region: the drag moves nothing and leaves no undo step.
  if (IsUsableRegionSeed(*currentLabel, &currentVertex)) {
    // The undo step is made from the label before Begin re-meshes it, so undoing can bring back
    // the old mesh.
    if (xUndoManager* undo = GetUndoManager())
      undo->AddUndoGroup(currentLabel, new xMeshLabelReshapeUndo(currentLabel), "Global Deform", 1);
    region.Begin(*currentLabel, &currentVertex, Radius());
  }
  Render();
  return true;
}

bool xMeshGlobalReshapeWidget::Drag(int x, int y, int modifiers, xViewWidget* view) {
  // A refused step leaves lastDragPoint alone, so the next accepted step covers the whole distance
  // since the last accepted one.
  if (rightPressed || middlePressed || (modifiers != 0 && modifiers != 1) || !restriction->IsLive(currentLabel)) return false;
  double origin[3], direction[3], next[3];
  if (!Ray(view, x, y, lastDragPoint, origin, direction)) return false;
  if (modifiers == 0) {
    double far[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]}, onRay[3];
    double t1 = 0, t2 = 0;
    vtkLine::DistanceBetweenLines(lineStart, lineEnd, origin, far, next, onRay, t1, t2);
  } else {
    // Dropping the ray's origin onto the plane through the last point, perpendicular to the ray,
    // gives the ray's point at the old depth.
    ProjectPointToPlane(origin, lastDragPoint, direction, next);
  }
  float displacement[3];
  for (int k = 0; k < 3; ++k) displacement[k] = float(next[k] - lastDragPoint[k]);
  // Each call gets the world step since the last one, not the total: going from z = 3 to z = 3.5
  // passes 0.5. Radius() is read anew, so a size changed during the drag counts from the next
  // step.
  region.Move(*currentLabel, Radius(), displacement);
  std::copy(next, next + 3, lastDragPoint);
  arrowActor->SetVisibility(modifiers == 0);
  vtkPolyData* mesh = currentLabel->GetMesh();
  if (currentVertex >= 0 && currentVertex < mesh->GetNumberOfPoints()) {
    double at[3];
    mesh->GetPoint(currentVertex, at);
    if (vtkTransform* transform = currentLabel->GetTransform()) transform->TransformPoint(at, at);
    PlaceArrow(at);
  }
  UpdateOutline();
  Render();
  // The free drag in the view plane reports the motion as not consumed.
  return modifiers == 0;
}

bool xMeshGlobalReshapeWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before forwarding, so that OnMouseMove goes to DragStart and the press itself begins the
  // drag.
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xMeshGlobalReshapeWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  if (dragging) {
    region.Clear();
    if (xReshapeRestriction::InDocument(currentLabel)) currentLabel->SetInteractiveEditing(false);
    Render();
  }
  // A restricted tool keeps its label, but the vertex is dropped in either case, so DragStart
  // refuses until the next hover has found one.
  if (!restriction->IsRestricted()) currentLabel = nullptr;
  dragging = false;
  currentVertex = -1;
  return false;
}

bool xMeshGlobalReshapeWidget::OnMouseWheel(double delta, int modifiers, xViewWidget*) {
  if (modifiers != 1) return false;
  xBoundRangeParam& size = meshGlobalReshapeParams->ToolSize;
  // Each wheel unit changes the size by two steps, held within the range: size 10 with step 0.5
  // and delta 1 gives 11. The event counts as consumed even at a limit.
  const float value = std::clamp(size.GetValue() + 2.0f * float(delta) * size.GetStep(), size.GetMin(), size.GetMax());
  if (size.Set(value)) emit meshGlobalReshapeParams->NotifyToolSizeChanged();
  return true;
}

// The key name is not read: any key replays a mouse move at the current cursor position with the
// new modifiers.
bool xMeshGlobalReshapeWidget::OnKeyPress(const char*, int modifiers, xViewWidget* view) {
  xInteractorStyle* style = view ? view->GetInteractorStyle() : nullptr;
  vtkRenderWindowInteractor* interactor = style ? style->GetInteractor() : nullptr;
  if (!interactor) return false;
  const int* p = interactor->GetEventPosition();
  // Pressing or releasing Shift switches the arrow and the drag mode at once.
  OnMouseMove(p[0], p[1], p[0], p[1], modifiers, view, nullptr);
  Render();
  return true;
}

bool xMeshGlobalReshapeWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  return OnKeyPress(keySymbol, modifiers, view);
}

void xMeshGlobalReshapeWidget::OnViewEvent(xViewWidget* view, int code) {
  if (!view || view->GetKind() != 0 || (code != kViewShown && code != kViewUpdated)) return;
  view->AddPropPlain(arrowActor, 1);
  view->AddPropPlain(outlineActor, 1);
}
