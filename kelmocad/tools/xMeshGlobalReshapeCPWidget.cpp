/*
 * Deforms a label's mesh by dragging the control points of a box around it. The constructor builds
 * the box and computes the weights tying the mesh to it; after that Hover chooses a point while no
 * button is down, and OnMouseMove drags that point with the left button and has DeformMesh
 * recompute the mesh. The hovered index, the dragging flag and the last drag point carry the state
 * between events. The cage is kept in the label's own coordinates, while picking and dragging work
 * in the world.
 */
#include "xMeshGlobalReshapeCPWidget.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xControlPointCage.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xMeshGeometry.h"
#include "xMeshGlobalReshapeCPUndo.h"
#include "xMeshLabel.h"
#include "xMeshLabelModifyUndo.h"
#include "xMeshRotations.h"
#include "xPrimitiveMeshes.h"
#include "xToolClassDefaults.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkDoubleArray.h>
#include <vtkGlyph3D.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>
#include <vtkUnsignedCharArray.h>

#include <QString>

#include <chrono>

namespace {

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// Row 0 colours idle points and the disc, row 1 the hovered point. Configured colours win if they
// reach that row; the fallback has two rows, so row must be 0 or 1.
xToolClassDefaults::Rgb PaletteRow(int row) {
  static const xToolClassDefaults::Rgb fallback[2] = {{229, 158, 47}, {0, 255, 0}};
  const xToolClassDefaults* defaults = FindToolClassDefaults(QStringLiteral("xMeshGlobalReshapeCPWidget"));
  if (defaults && size_t(row) < defaults->colors.size()) return defaults->colors[size_t(row)];
  return fallback[row];
}

}  // namespace

xMeshGlobalReshapeCPWidget::xMeshGlobalReshapeCPWidget(xMeshLabel* meshLabel, int overlayFlag)
    : xWidget(false),
      discActor(vtkSmartPointer<vtkActor>::New()),
      disc(vtkSmartPointer<vtkPolyData>::New()),
      cage(vtkSmartPointer<vtkPolyData>::New()),
      colors(vtkSmartPointer<vtkUnsignedCharArray>::New()),
      transformFilter(vtkSmartPointer<vtkTransformFilter>::New()),
      glyphActor(vtkSmartPointer<vtkActor>::New()),
      label(meshLabel),
      overlay(overlayFlag),
      weights(vtkSmartPointer<vtkDoubleArray>::New()) {
  const float origin[3] = {0, 0, 0};
  // A unit disc at the origin, hidden until Hover turns it towards the ray and moves it to a
  // point.
  MakeDiskMesh(disc, origin, 1.0f, 100);
  vtkNew<vtkPolyDataMapper> discMapper;
  discMapper->SetInputData(disc);
  discActor->SetMapper(discMapper);
  SetHeadlightShader(discActor);
  discActor->PickableOff();
  discActor->VisibilityOff();
  const auto first = PaletteRow(0);
  discActor->GetProperty()->SetColor(first[0] / 255.0, first[1] / 255.0, first[2] / 255.0);
  discActor->GetProperty()->SetOpacity(0.5);

  // A missing or empty mesh leaves the bounds at zero, and the cage is built from those.
  double bounds[6] = {0, 0, 0, 0, 0, 0};
  vtkPolyData* mesh = label ? label->GetMesh() : nullptr;
  if (mesh && mesh->GetNumberOfPoints() > 0) mesh->GetPoints()->GetBounds(bounds);
  BuildBoxCage(bounds, cage);
  colors->SetName("colors");
  colors->SetNumberOfComponents(3);
  colors->SetNumberOfTuples(kCageControlPoints);
  for (int i = 0; i < kCageControlPoints; ++i) SetPointColor(i, 0);
  cage->GetPointData()->SetScalars(colors);

  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(0.5);
  sphere->SetThetaResolution(30);
  sphere->SetPhiResolution(30);
  transformFilter->SetInputData(cage);
  // The points go through the label's transform before the spheres are attached, so a scaled label
  // moves the spheres apart without resizing them.
  if (label) transformFilter->SetTransform(label->GetTransform());
  vtkNew<vtkGlyph3D> glyphs;
  glyphs->SetInputConnection(transformFilter->GetOutputPort());
  glyphs->SetSourceConnection(sphere->GetOutputPort());
  // Otherwise vtkGlyph3D would size the spheres by the scalars, which here are colours.
  glyphs->ScalingOff();
  glyphs->SetColorModeToColorByScalar();
  vtkNew<vtkPolyDataMapper> glyphMapper;
  glyphMapper->SetInputConnection(glyphs->GetOutputPort());
  glyphMapper->ScalarVisibilityOn();
  glyphActor->SetMapper(glyphMapper);
  SetHeadlightShader(glyphActor);
  glyphActor->PickableOff();

  // Computed once, while mesh and cage are both undeformed; the weights describe that pairing and
  // are reused for each drag step.
  if (mesh && mesh->GetPoints()) ComputeCageWeights(mesh->GetPoints(), cage, weights);
}

xMeshGlobalReshapeCPWidget::~xMeshGlobalReshapeCPWidget() {
  if (dragging && label) label->SetInteractiveEditing(false);
  if (xViewLayout* layout = GetViewLayout()) {
    layout->RemovePropFromAllViews(discActor);
    layout->RemovePropFromAllViews(glyphActor);
  }
}

// Writes the colour only; a caller that wants it redrawn must also call Modified on colors, as
// Hover does.
void xMeshGlobalReshapeCPWidget::SetPointColor(int i, int row) {
  const auto c = PaletteRow(row);
  const unsigned char rgb[3] = {c[0], c[1], c[2]};
  colors->SetTypedTuple(i, rgb);
}

void xMeshGlobalReshapeCPWidget::RayPointAt(int i, int x, int y, xViewWidget* view, double world[3], double onRay[3],
                                            double direction[3]) const {
  cage->GetPoint(i, world);
  if (vtkTransform* transform = label->GetTransform()) transform->TransformPoint(world, world);
  double origin[3] = {world[0], world[1], world[2]};
  direction[0] = direction[1] = 0.0;
  direction[2] = 1.0;
  ComputeWorldPointFromDisplay(view->GetRenderer(), x, y, world, direction, origin);
  vtkMath::Normalize(direction);
  // Projects the ray's origin onto the plane through the control point and across the ray, so the
  // distance from world to onRay is how far the ray passes from the point.
  ProjectPointToPlane(origin, world, direction, onRay);
}

bool xMeshGlobalReshapeCPWidget::Hover(int x, int y, xViewWidget* view) {
  int winner = -1;
  // A squared distance, the square of the spheres' radius 0.5: a ray passing 0.4 away (0.16) hits,
  // one 0.6 away (0.36) misses.
  double best = 0.25, winnerDirection[3] = {0, 0, 1}, winnerWorld[3] = {0, 0, 0};
  for (int i = 0; i < kCageControlPoints; ++i) {
    double world[3], onRay[3], d[3];
    RayPointAt(i, x, y, view, world, onRay, d);
    const double q = vtkMath::Distance2BetweenPoints(world, onRay);
    // A later index wins ties.
    if (q <= best) {
      best = q;
      winner = i;
      std::copy(d, d + 3, winnerDirection);
      std::copy(world, world + 3, winnerWorld);
    }
  }
  // While the same point stays hovered nothing is recoloured or redrawn. Both exits return false,
  // so hovering does not claim the move.
  if (winner == hovered) return false;
  if (hovered >= 0) SetPointColor(hovered, 0);
  hovered = winner;
  if (hovered < 0) {
    colors->Modified();
    discActor->VisibilityOff();
  } else {
    SetPointColor(hovered, 1);
    colors->Modified();
    discActor->VisibilityOn();
    vtkNew<vtkTransform> place;
    const double z[3] = {0, 0, 1};
    RotationBetweenVectors(z, winnerDirection, place);
    // The shift has to come after the rotation, or the offset itself would be rotated.
    place->PostMultiply();
    place->Translate(winnerWorld);
    discActor->SetUserTransform(place);
  }
  Render();
  return false;
}

void xMeshGlobalReshapeCPWidget::DeformMesh() {
  vtkPolyData* mesh = label->GetMesh();
  const auto start = std::chrono::steady_clock::now();
  // On failure the mesh is neither marked as changed nor logged.
  if (!ApplyCageWeights(weights, cage, mesh->GetPoints())) return;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  mesh->Modified();
  // Logged in seconds: 12.5 ms is written as 0.0125.
  if (xCADLog* log = GetCADLog()) log->Write("TransformMesh " + QString::number(ms * 0.001, 'g', 6).toStdString(), false);
}

bool xMeshGlobalReshapeCPWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0 || !GetDocumentState() || !label || !view->GetRenderer()) return false;
  if (!leftPressed) {
    if (rightPressed) return false;
    return Hover(x, y, view);
  }
  // The drag uses the point hovered before the press; with none, or with a modifier key held, the
  // move is ignored.
  if (modifiers != 0 || hovered < 0) return false;
  double world[3], onRay[3], direction[3];
  // The first call with the button down only fixes the starting point and saves the undo state;
  // points move from the next call on.
  if (!dragging) {
    RayPointAt(hovered, x, y, view, world, onRay, direction);
    std::copy(onRay, onRay + 3, lastDragPoint);
    // Both records are made before anything changes and share one group, so a single undo takes
    // back mesh and cage together.
    if (xUndoManager* undo = GetUndoManager()) {
      undo->BeginGroup("Global Deform", 1);
      undo->AddUndo(label, new xMeshLabelModifyUndo(label));
      undo->AddUndo(this, new xMeshGlobalReshapeCPUndo(this));
      undo->EndGroup();
    }
    dragging = true;
    label->SetInteractiveEditing(true);
    Render();
    return true;
  }
  // The ray's point at the depth of the last drag point.
  double origin[3] = {lastDragPoint[0], lastDragPoint[1], lastDragPoint[2]};
  direction[0] = direction[1] = 0.0;
  direction[2] = 1.0;
  ComputeWorldPointFromDisplay(view->GetRenderer(), x, y, lastDragPoint, direction, origin);
  vtkMath::Normalize(direction);
  double next[3];
  ProjectPointToPlane(origin, lastDragPoint, direction, next);
  double move[3] = {next[0] - lastDragPoint[0], next[1] - lastDragPoint[1], next[2] - lastDragPoint[2]};
  // The move is a world vector and the cage is in label coordinates. TransformVector leaves out
  // the translation: with a label scaled by 2, a world move of 4 becomes 2.
  if (vtkTransform* inverse = label->GetTransformInv()) inverse->TransformVector(move, move);
  double c[3];
  cage->GetPoint(hovered, c);
  for (int k = 0; k < 3; ++k) c[k] += move[k];
  cage->GetPoints()->SetPoint(hovered, c);
  // SetPoint does not update the modification time, so without these calls the spheres would stay
  // where they were.
  cage->GetPoints()->Modified();
  cage->Modified();
  DeformMesh();
  // Kept in the world, so the next event moves the point only by the step since this one.
  std::copy(next, next + 3, lastDragPoint);
  cage->GetPoint(hovered, world);
  if (vtkTransform* transform = label->GetTransform()) transform->TransformPoint(world, world);
  if (auto* place = vtkTransform::SafeDownCast(discActor->GetUserTransform())) {
    double at[3];
    place->GetPosition(at);
    place->PostMultiply();
    // Shifts the disc by the difference between the point and its present position, keeping the
    // tilt Hover gave it.
    place->Translate(world[0] - at[0], world[1] - at[1], world[2] - at[2]);
  }
  Render();
  return true;
}

bool xMeshGlobalReshapeCPWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xMeshGlobalReshapeCPWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  // Cleared first, so the move below hovers instead of dragging once more.
  leftPressed = false;
  OnMouseMove(x, y, x, y, modifiers, view, nullptr);
  // A drag starts only with a label present, so label needs no test here.
  if (dragging) {
    label->SetInteractiveEditing(false);
    Render();
    dragging = false;
  }
  return false;
}

void xMeshGlobalReshapeCPWidget::OnViewEvent(xViewWidget* view, int code) {
  if (!view || view->GetKind() != 0 || (code != kViewShown && code != kViewUpdated)) return;
  view->AddPropPlain(discActor, overlay == 1 ? 1 : 0);
  view->AddPropPlain(glyphActor, overlay == 1 ? 1 : 0);
}
