/*
 * Previews the extrusion of a model's open border along an arrow the user can turn. BuildRing
 * fills the reconstruction's first mesh with the border ring followed by a base ring of equal
 * size, and its second mesh with a copy of the base ring as a closed line. UpdateExtrusion moves
 * the base ring, and UpdateShell then copies it, so they must run in that order. The meshes are in
 * the model's own coordinates and the arrow in world coordinates. Mouse and key input is passed to
 * the arrow, whose changes come back through OnDirectionChanged.
 */
#include "xBoundaryEdgesExtrudeWidget.h"

#include "x3DMeshRepresentation.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInsertDirectionWidget.h"
#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xModelReconstruction.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"
#include "x3DViewWidget.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkShaderProperty.h>
#include <vtkTransform.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// The extrusion arrow: 10 long from the ring's centre, its head 1 mm (head scale 10, size 1).
constexpr double kArrowLength = 10.0;

}  // namespace

// Without a reconstruction the tool stays inert, with no handlers set. BuildRing has to come
// before the previews and StartDirection, which need its points and ringSize.
xBoundaryEdgesExtrudeWidget::xBoundaryEdgesExtrudeWidget(xObject* params) : xWidget(true) {
  reconstruction = dynamic_cast<xModelReconstruction*>(vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
  xBoundaryEdgesExtrudeParams& p = *boundaryEdgesExtrudeParams;
  if (!reconstruction) return;
  label = reconstruction->GetModel();
  extrusionMesh = reconstruction->GetMesh(0);
  shellMesh = reconstruction->GetMesh(1);
  BuildRing();
  if (label && ringSize > 0) {
    const std::array<float, 4> colour = label->GetColor();
    extrusionPreview = std::make_unique<x3DMeshRepresentation>(extrusionMesh, colour.data(), 0.5f, label->GetTransform(), false, 1.f);
    shellPreview = std::make_unique<x3DMeshRepresentation>(shellMesh, colour.data(), 0.5f, label->GetTransform(), false, 1.f);
    // The shell starts as a ring of lines, which carry no normals for the headlight's shading:
    // drawn unlit, as lines are (the headlight's program would not compile for it).
    if (vtkActor* ring = shellPreview->GetActor()) {
      ring->GetShaderProperty()->ClearAllFragmentShaderReplacements();
      ring->GetProperty()->LightingOff();
    }
    double centre[3], start[3];
    StartDirection(centre, start);
    // Flipped: from the view the arrow points along the viewing direction, into the screen.
    directionWidget =
        std::make_unique<xInsertDirectionWidget>(label, centre, start, kArrowLength, true, true, 10.0f, 1.0f);
  }
  // Set before their handlers exist, so opening the tool neither writes these values back nor
  // updates the meshes early.
  p.Shell.Set(reconstruction->Shell);
  p.ExtrusionHeight.Set(reconstruction->GetExtrusionHeight());
  // Without a ring there is no arrow, and so nothing for the direction actions to move.
  p.ResetExtrudeDirection.OnInvoke = [this] {
    if (directionWidget) directionWidget->ResetDirection(true);
  };
  p.SetExtrudeDirectionFromView.OnInvoke = [this] {
    if (directionWidget) directionWidget->SetDirectionFromView(true);
  };
  p.ShellThickness.OnChanged = [this](float value, float) { reconstruction->SetShellThickness(value); };
  p.Shell.OnChanged = [this](bool on, bool) { reconstruction->Shell = on; };
  p.ShellThickness.Set(reconstruction->GetShellThickness());
  // The reconstruction gets the height first, then the base ring moves, then the shell copies it,
  // and only then are the views drawn.
  p.ExtrusionHeight.OnChanged = [this](float value, float) {
    reconstruction->SetExtrusionHeight(value);
    UpdateExtrusion();
    UpdateShell();
    RenderViews();
  };
  if (directionWidget)
    directionWidget->OnDirectionChanged = [this] {
      UpdateExtrusion();
      UpdateShell();
    };
  // BuildRing leaves the base ring lying on the border, so this first call gives the band its
  // height.
  UpdateExtrusion();
  UpdateShell();
}

// The handlers capture this, so they are cleared before any member goes. The arrow's handler is
// cleared before the arrow itself, so its removal cannot call back into the mesh updates.
xBoundaryEdgesExtrudeWidget::~xBoundaryEdgesExtrudeWidget() {
  xBoundaryEdgesExtrudeParams& p = *boundaryEdgesExtrudeParams;
  p.ResetExtrudeDirection.OnInvoke = nullptr;
  p.SetExtrudeDirectionFromView.OnInvoke = nullptr;
  p.ShellThickness.OnChanged = nullptr;
  p.Shell.OnChanged = nullptr;
  p.ExtrusionHeight.OnChanged = nullptr;
  if (directionWidget) directionWidget->OnDirectionChanged = nullptr;
  // Before the base withdraws the tool's own records.
  directionWidget.reset();
}

// The number of border points, which is half the points of the extrusion mesh as built here; 0
// when the model has no usable border.
vtkIdType xBoundaryEdgesExtrudeWidget::GetRingSize() const { return ringSize; }

void xBoundaryEdgesExtrudeWidget::RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void xBoundaryEdgesExtrudeWidget::OnViewEvent(xViewWidget* view, int code) {
  if (directionWidget) directionWidget->OnViewEvent(view, code);
  if (extrusionPreview) extrusionPreview->OnViewEvent(view, code);
  if (shellPreview) shellPreview->OnViewEvent(view, code);
}

// ringSize is set only at the very end, so each early return leaves it 0 and the update methods
// then do nothing. The two meshes are not touched until a ring of at least three points is
// certain.
void xBoundaryEdgesExtrudeWidget::BuildRing() {
  ringSize = 0;
  if (!label || !label->GetMesh() || !extrusionMesh || !shellMesh) return;
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(label->GetMesh(), loops);
  if (!loops->GetLines() || loops->GetNumberOfLines() == 0) return;
  KeepLongestOrShortestLine(loops, false);
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  loops->GetLines()->InitTraversal();
  if (!loops->GetLines()->GetNextCell(count, ids) || count < 3) return;
  std::vector<vtkIdType> ring(ids, ids + count);
  // A closed loop repeats its first id at the end. It is dropped because the modulo below closes
  // the ring: 5 7 9 5 leaves three points, while 5 7 5 leaves two and is refused by the next test.
  if (ring.front() == ring.back()) ring.pop_back();
  const vtkIdType n = vtkIdType(ring.size());
  if (n < 3) return;
  // The border ring, then the base ring (placed by UpdateExtrusion), and the band between them.
  vtkNew<vtkPoints> points;
  // Points 0 to n-1 are the border and n to 2n-1 the base, with point n + i belonging to border
  // point i. UpdateExtrusion and UpdateShell rely on this layout.
  points->SetNumberOfPoints(2 * n);
  for (vtkIdType i = 0; i < n; ++i) {
    points->SetPoint(i, loops->GetPoint(ring[size_t(i)]));
    points->SetPoint(n + i, loops->GetPoint(ring[size_t(i)]));
  }
  vtkNew<vtkCellArray> band;
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType j = (i + 1) % n;
    // Two triangles for each ring edge, running along their shared diagonal in opposite directions
    // so that both face the same way. With n = 4 the last edge, i = 3, wraps to j = 0 and gives 3
    // 7 0 and 0 7 4.
    const vtkIdType first[3] = {i, n + i, j}, second[3] = {j, n + i, n + j};
    band->InsertNextCell(3, first);
    band->InsertNextCell(3, second);
  }
  extrusionMesh->Initialize();
  extrusionMesh->SetPoints(points);
  extrusionMesh->SetPolys(band);
  vtkNew<vtkPoints> shellPoints;
  shellPoints->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) shellPoints->SetPoint(i, points->GetPoint(n + i));
  vtkNew<vtkCellArray> shellRing;
  // The cell announces n + 1 ids and the loop must supply exactly that many. The last one is 0
  // again, which closes the line: 0 1 2 3 0 for four points.
  shellRing->InsertNextCell(n + 1);
  for (vtkIdType i = 0; i <= n; ++i) shellRing->InsertCellPoint(i % n);
  shellMesh->Initialize();
  shellMesh->SetPoints(shellPoints);
  shellMesh->SetLines(shellRing);
  ringSize = n;
}

// The arrow's direction in world coordinates, or straight down the z axis when there is no arrow.
std::array<double, 3> xBoundaryEdgesExtrudeWidget::GetDirection() const {
  if (!directionWidget) return {{0, 0, -1}};
  const double* d = directionWidget->GetDirection();
  return {{d[0], d[1], d[2]}};
}

// Turns the arrow about its base and keeps its length. The input need not be of unit length, as a
// copy is normalised; a zero vector is ignored.
void xBoundaryEdgesExtrudeWidget::SetDirection(const double unit[3]) {
  if (!directionWidget) return;
  double d[3] = {unit[0], unit[1], unit[2]};
  if (vtkMath::Normalize(d) == 0.0) return;
  double base[3], tip[3];
  for (int c = 0; c < 3; ++c) {
    base[c] = directionWidget->GetBase()[c];
    tip[c] = base[c] + directionWidget->GetLength() * d[c];
  }
  directionWidget->SwapEnds(base, tip);
}

// Needs a ring and a label, which the constructor checks before calling. The results are the mean
// of the ring's points and a unit vector.
void xBoundaryEdgesExtrudeWidget::StartDirection(double centre[3], double direction[3]) const {
  // The ring's plane normal (Newell) and centre, in the world, turned away from the model.
  vtkPoints* points = extrusionMesh->GetPoints();
  vtkTransform* toWorld = label->GetTransform();
  std::vector<std::array<double, 3>> world(static_cast<size_t>(ringSize));
  double normal[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c) centre[c] = 0.0;
  for (vtkIdType i = 0; i < ringSize; ++i) {
    toWorld->TransformPoint(points->GetPoint(i), world[size_t(i)].data());
    for (int c = 0; c < 3; ++c) centre[c] += world[size_t(i)][size_t(c)] / double(ringSize);
  }
  // Summing over all edges gives a usable normal even for a ring that is not flat. For the unit
  // square 0 0, 1 0, 1 1, 0 1 in the xy plane the sum is 0 0 2, twice the area along z.
  for (size_t i = 0; i < world.size(); ++i) {
    const auto& a = world[i];
    const auto& b = world[(i + 1) % world.size()];
    normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
    normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
    normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  double bounds[6], middle[3], local[3];
  // The middle of the bounding box stands for the model's inside; it is found in model coordinates
  // and then moved to the world.
  label->GetMesh()->GetBounds(bounds);
  for (int c = 0; c < 3; ++c) local[c] = 0.5 * (bounds[2 * c] + bounds[2 * c + 1]);
  toWorld->TransformPoint(local, middle);
  double away[3] = {centre[0] - middle[0], centre[1] - middle[1], centre[2] - middle[2]};
  // The test also normalises the normal for the lines below. A ring without area, such as points
  // on one line, has no normal, so the direction from the model's middle to the ring is used, or
  // -z if those two coincide.
  if (vtkMath::Normalize(normal) == 0.0) {
    if (vtkMath::Normalize(away) == 0.0) away[2] = -1.0;
    for (int c = 0; c < 3; ++c) direction[c] = away[c];
    return;
  }
  if (vtkMath::Dot(normal, away) < 0) vtkMath::MultiplyScalar(normal, -1.0);
  for (int c = 0; c < 3; ++c) direction[c] = normal[c];
}

// Projects the border along the arrow onto a distant plane, then pulls the flat result back until
// the border point nearest that plane has exactly the height h. With the arrow along z, its tip at
// 10, border points at z 0 and 2 and h = 5, the plane is at 1010, the nearest distance 1008 and s
// 1003, so the base lies at z = 7.
void xBoundaryEdgesExtrudeWidget::UpdateExtrusion() {
  if (ringSize == 0 || !directionWidget) return;
  const double h = boundaryEdgesExtrudeParams->ExtrusionHeight.GetValue();
  double d[3], t[3];
  label->GetTransformInv()->TransformVector(directionWidget->GetDirection(), d);
  // Normalised again because the model's transform may scale, and the distances along d below
  // assume unit length.
  if (vtkMath::Normalize(d) == 0.0) return;
  label->GetTransformInv()->TransformPoint(directionWidget->GetTip(), t);
  const double far[3] = {t[0] + 1000 * d[0], t[1] + 1000 * d[1], t[2] + 1000 * d[2]};
  vtkPoints* points = extrusionMesh->GetPoints();
  // Kept in double until the base is placed: the far plane is 1000 away, beyond float's reach.
  std::vector<std::array<double, 3>> projected(static_cast<size_t>(ringSize));
  double nearest = DBL_MAX;
  for (vtkIdType i = 0; i < ringSize; ++i) {
    double p[3];
    points->GetPoint(i, p);
    vtkPlane::ProjectPoint(p, far, d, projected[size_t(i)].data());
    // Squared distances are enough to find the nearest point; the root is taken once, after the
    // loop.
    nearest = std::min(nearest, vtkMath::Distance2BetweenPoints(p, projected[size_t(i)].data()));
  }
  const double s = std::sqrt(nearest) - h;
  for (vtkIdType i = 0; i < ringSize; ++i) {
    const auto& q = projected[size_t(i)];
    // Writes only the second half of the points. The border ring stays as it was, so repeated
    // updates do not build up an error.
    points->SetPoint(ringSize + i, q[0] - s * d[0], q[1] - s * d[1], q[2] - s * d[2]);
  }
  // SetPoint does not mark the points as changed, so without this the preview could keep drawing
  // the old position.
  points->Modified();
  extrusionMesh->Modified();
}

// Reads the base ring from the extrusion mesh, so it must follow UpdateExtrusion. It does nothing
// when the shell mesh has too few points to take the ring.
void xBoundaryEdgesExtrudeWidget::UpdateShell() {
  if (ringSize == 0 || shellMesh->GetNumberOfPoints() < ringSize) return;
  for (vtkIdType i = 0; i < ringSize; ++i) shellMesh->GetPoints()->SetPoint(i, extrusionMesh->GetPoint(ringSize + i));
  shellMesh->GetPoints()->Modified();
  shellMesh->Modified();
}

bool xBoundaryEdgesExtrudeWidget::OnMouseMove(int x, int y, int px, int py, int modifiers, xViewWidget* view,
                                              xWidgetHit*) {
  if (!directionWidget) return false;
  xWidgetHit& record = GetHitRecord();
  // The hit is looked up only while no button is down. During a drag the record keeps the part
  // that was grabbed, even when the pointer leaves it.
  if (!leftPressed && !rightPressed && !middleDown) {
    record.Reset();
    directionWidget->HitTest(x, y, modifiers, view, &record);
  }
  return directionWidget->OnMouseMove(x, y, px, py, modifiers, view, &record);
}

// The flag is set before the arrow is asked, so OnMouseMove knows of the button even when the
// arrow does not use the press.
bool xBoundaryEdgesExtrudeWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return directionWidget && directionWidget->OnLeftButtonDown(x, y, modifiers, view);
}

// Clearing the flag lets the next mouse move look for a hit again.
bool xBoundaryEdgesExtrudeWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  return directionWidget && directionWidget->OnLeftButtonUp(x, y, modifiers, view);
}

bool xBoundaryEdgesExtrudeWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  return directionWidget && directionWidget->OnRightButtonDown(x, y, modifiers, view);
}

bool xBoundaryEdgesExtrudeWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  return directionWidget && directionWidget->OnRightButtonUp(x, y, modifiers, view);
}

bool xBoundaryEdgesExtrudeWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = true;
  return directionWidget && directionWidget->OnMiddleButtonDown(x, y, modifiers, view);
}

bool xBoundaryEdgesExtrudeWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = false;
  return directionWidget && directionWidget->OnMiddleButtonUp(x, y, modifiers, view);
}

// Like the other forwarding methods, it returns false when there is no arrow.
bool xBoundaryEdgesExtrudeWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  return directionWidget && directionWidget->OnMouseWheel(delta, modifiers, view);
}

bool xBoundaryEdgesExtrudeWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  return directionWidget && directionWidget->OnKeyPress(keySymbol, modifiers, view);
}

bool xBoundaryEdgesExtrudeWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  return directionWidget && directionWidget->OnKeyRelease(keySymbol, modifiers, view);
}

bool xBoundaryEdgesExtrudeWidget::OnCameraInteraction(xViewWidget* view) {
  return directionWidget && directionWidget->OnCameraInteraction(view);
}

void xBoundaryEdgesExtrudeWidget::OnReserved1(void* argument) {
  if (directionWidget) directionWidget->OnReserved1(argument);
}

void xBoundaryEdgesExtrudeWidget::OnReserved2(void* argument) {
  if (directionWidget) directionWidget->OnReserved2(argument);
}
