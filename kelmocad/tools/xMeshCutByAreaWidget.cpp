/*
 * Draws a polygon on the plane through the camera's focal point and cuts meshes and volume labels
 * by it. Mouse input goes through OnMouseMove, which adds, drags or hovers vertices;
 * UpdatePolygonPreview then rebuilds one preview mesh that feeds both the outline and the
 * triangulated fill. Camera events refresh the cutting plane, the sizes on screen and the view
 * corners, so Cut works with the plane last taken from a view or given to SetPlane. Cut sends its
 * targets one by one to CutMesh or CutVolume, which queue objects to delete or add, and applies
 * those queues afterwards inside one undo group.
 */
#include "xMeshCutByAreaWidget.h"

#include "x3DMeshRepresentation.h"
#include "x3DPointsRepresentation.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xFreeformVisualObjects.h"
#include "xInputMode.h"
#include "xMeshAreaCut.h"
#include "xMeshLabel.h"
#include "xMeshLabelUpdateUndo.h"
#include "xObject.h"
#include "xPicker.h"
#include "xPolygonOnPlaneFunction.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVolumeAreaCut.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelModifyUndo.h"

#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkContourTriangulator.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

// The class defaults may hold fewer colours than the tool asks for, so an index past their end
// yields the fallback.
xToolClassDefaults::Rgb Colour(size_t index, xToolClassDefaults::Rgb fallback) {
  const auto& colours = xMeshCutByAreaWidget::classDefaults.colors;
  return index < colours.size() ? colours[index] : fallback;
}

// Scales 0..255 channels to 0..1 with full opacity: {255, 0, 255} becomes {1, 0, 1, 1}.
std::array<float, 4> Rgba(const xToolClassDefaults::Rgb& c) { return {{c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1.f}}; }

// The display point on the plane through the camera's focal point, along its view-plane normal.
void DisplayOnFocalPlane(xViewWidget* view, int x, int y, float out[3]) {
  // The depth 0 handed to DisplayToWorld does not matter in a parallel view: the projection along
  // the view-plane normal drops it, and vertices from separate events all land on one plane.
  vtkCamera* camera = view->GetCamera();
  const double display[3] = {double(x), double(y), 0};
  double world[3], focal[3], normal[3], projected[3];
  view->DisplayToWorld(display, world);
  camera->GetFocalPoint(focal);
  camera->GetViewPlaneNormal(normal);
  vtkPlane::ProjectPoint(world, focal, normal, projected);
  for (int c = 0; c < 3; ++c) out[c] = float(projected[c]);
}

bool HasPolys(vtkPolyData* mesh) { return mesh && mesh->GetNumberOfPolys() > 0; }

}  // namespace

xMeshCutByAreaWidget::xMeshCutByAreaWidget(xObject* params, bool undo)
    : xWidget(undo), title(QObject::tr("Cut By Area")), previewMesh(vtkSmartPointer<vtkPolyData>::New()) {
  // Saving the cut part stays off unless the SaveCutPart parameter turns it on below; CutVolume
  // tests this visibility as well as the value.
  meshCutByAreaParams->SaveCutPart.visible = false;
  // The first source found wins and the rest are ignored: with a Picker, for instance, a
  // SaveCutPart property is not read. When none of them gives a picker or a target object, Cut
  // falls back on the document's selection.
  if (auto* external = vl::cad::AddressFromParam<xPicker>(params, "Picker")) {
    picker = external;
  } else if (auto* object = vl::cad::ObjectFromParam<xVisualObject>(params, "VisualObject")) {
    targetObject = object;
  } else if (params && params->HasProperty("SaveCutPart")) {
    meshCutByAreaParams->SaveCutPart.visible = params->GetProperty("SaveCutPart").toBool();
  } else if (auto* freeform = vl::cad::AddressFromParam<xFreeformVisualObjects>(params, "FreeformVisualObjects")) {
    // picker is a plain pointer, so a picker built here needs ownedPicker to keep it alive as long
    // as the tool.
    ownedPicker = std::make_unique<xPicker>();
    for (xVisualObject* object : freeform->GetFreeformObjects())
      if (object && object->GetActor()) ownedPicker->AddActor(object->GetActor(), object);
    picker = ownedPicker.get();
  }
  const xToolClassDefaults::Rgb normal = Colour(0, {{255, 0, 255}}), highlight = Colour(1, {{0, 255, 0}});
  pointsRepresentation = std::make_unique<x3DPointsRepresentation>(nullptr, 1.0, normal.data(), highlight.data(), nullptr, 50);
  pointsRepresentation->SetOverlay(true);
  pointsRepresentation->SetPickable(true);
  // The points and lines must exist before any polygon edit, since ClearPolygon and
  // UpdatePolygonPreview use them without a null check.
  previewMesh->SetPoints(vtkSmartPointer<vtkPoints>::New());
  previewMesh->SetLines(vtkSmartPointer<vtkCellArray>::New());
  const std::array<float, 4> colour = Rgba(normal);
  outlineRepresentation = std::make_unique<x3DMeshRepresentation>(previewMesh, colour.data(), 1.f, nullptr, true, 1.f);
  outlineRepresentation->SetOverlay(true);
  fillTriangulator = vtkSmartPointer<vtkContourTriangulator>::New();
  // The fill is triangulated from the same mesh the outline draws, so one rebuild of previewMesh
  // updates both.
  fillTriangulator->SetInputData(previewMesh);
  fillRepresentation = std::make_unique<x3DMeshRepresentation>(fillTriangulator->GetOutputPort(), colour.data(), 0.5f,
                                                               nullptr, false, 0.f);
  fillRepresentation->SetOverlay(true);
  meshCutByAreaParams->Deselect.OnInvoke = [this] {
    ClearPolygon();
    RenderViews();
  };
  // Inverting changes no vertex, only the second loop of the preview, and so needs a rebuild
  // rather than just a redraw.
  meshCutByAreaParams->Invert.OnChanged = [this](bool, bool) {
    UpdatePolygonPreview();
    RenderViews();
  };
  meshCutByAreaParams->Cut.OnInvoke = [this] { Cut(); };
  // The cast picks the base class whose listener list is meant; the destructor has to remove the
  // tool from that same list.
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).AddListener(this);
}

xMeshCutByAreaWidget::~xMeshCutByAreaWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).RemoveListener(this);
  // The callbacks capture this, so they are emptied here lest a parameter object that outlives the
  // tool call into it.
  meshCutByAreaParams->Deselect.OnInvoke = nullptr;
  meshCutByAreaParams->Invert.OnChanged = nullptr;
  meshCutByAreaParams->Cut.OnInvoke = nullptr;
}

vtkPoints* xMeshCutByAreaWidget::GetPolygonPoints() const { return pointsRepresentation->GetPoints(); }
vtkPolyData* xMeshCutByAreaWidget::GetFillMesh() const {
  // Nothing may have been rendered since the last edit, so the filter is brought up to date before
  // its output is handed out.
  fillTriangulator->Update();
  return fillTriangulator->GetOutput();
}
bool xMeshCutByAreaWidget::HasVertices() const { return pointsRepresentation->GetNumberOfPoints() > 0; }

void xMeshCutByAreaWidget::SetPlane(const double origin[3], const double normal[3]) {
  // Holds only until the next camera event from a view of kind 0, which overwrites both values.
  std::copy(origin, origin + 3, planeOrigin);
  std::copy(normal, normal + 3, planeNormal);
}

void xMeshCutByAreaWidget::SetPixelWorldSize(double size) {
  // One size drives everything that should look constant on screen. With 0.4 the vertex spheres
  // get radius 0.4, the outline tube 0.1, and AddVertex wants more than 1.6 between successive
  // vertices.
  pixelWorldSize = size;
  pointsRepresentation->SetRadius(size);
  outlineRepresentation->SetTubeRadius(float(0.25 * size));
}

void xMeshCutByAreaWidget::AddVertex(const float p[3]) {
  const vtkIdType n = pointsRepresentation->GetNumberOfPoints();
  // Only the distance to the last vertex counts, so a held drag leaves an evenly thinned trail and
  // a repeated click adds nothing. At a pixel size of 0.5 a point 2.0 away is still dropped, one
  // 2.1 away is taken. Callers notice a drop by the unchanged vertex count.
  if (n > 0) {
    double last[3];
    GetPolygonPoints()->GetPoint(n - 1, last);
    const double d[3] = {p[0] - last[0], p[1] - last[1], p[2] - last[2]};
    if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) <= 4 * pixelWorldSize) return;
  }
  pointsRepresentation->AddPoint(p, 0);
  UpdatePolygonPreview();
}

void xMeshCutByAreaWidget::RemoveLastVertex() {
  const vtkIdType n = pointsRepresentation->GetNumberOfPoints();
  if (n == 0) return;
  if (n == 1) {
    ClearPolygon();
    return;
  }
  pointsRepresentation->RemovePoint(n - 1, false);
  // The hover index must not outlive its vertex: with five vertices, removing index 4 clears a
  // hover on 4 but leaves one on 2 valid.
  if (hoveredPoint >= n - 1) hoveredPoint = -1;
  UpdatePolygonPreview();
}

void xMeshCutByAreaWidget::ClearPolygon() {
  // Does not redraw; callers render once they are done.
  pointsRepresentation->Clear();
  hoveredPoint = -1;
  previewMesh->GetPoints()->Reset();
  previewMesh->GetLines()->Reset();
  previewMesh->GetPoints()->Modified();
  previewMesh->Modified();
}

void xMeshCutByAreaWidget::UpdatePolygonPreview() {
  vtkPoints* points = previewMesh->GetPoints();
  vtkCellArray* lines = previewMesh->GetLines();
  points->Reset();
  lines->Reset();
  const vtkIdType n = pointsRepresentation->GetNumberOfPoints();
  // A single vertex has no outline and shows only as its sphere; from two on the loop is closed.
  // Four vertices give points 0..3 and the cell 0 1 2 3 0, and inverting adds points 4..7 with the
  // cell 4 5 6 7 4.
  if (n >= 2) {
    for (vtkIdType i = 0; i < n; ++i) points->InsertNextPoint(GetPolygonPoints()->GetPoint(i));
    lines->InsertNextCell(n + 1);
    for (vtkIdType i = 0; i < n; ++i) lines->InsertCellPoint(i);
    lines->InsertCellPoint(0);
    if (meshCutByAreaParams->Invert.GetValue()) {
      // The view's corners, lower left, upper left, upper right, lower right: the fill then tints
      // the whole view but the polygon.
      for (const int k : {0, 1, 3, 2}) points->InsertNextPoint(viewCorners[size_t(k)].data());
      lines->InsertNextCell(5);
      for (const vtkIdType k : {n, n + 1, n + 2, n + 3, n}) lines->InsertCellPoint(k);
    }
  }
  // Refilling the arrays in place does not raise their modification times; without these calls the
  // outline and the triangulator would keep the previous shape.
  points->Modified();
  lines->Modified();
  previewMesh->Modified();
}

void xMeshCutByAreaWidget::RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// --- input ----------------------------------------------------------------------------------

bool xMeshCutByAreaWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0 || !view->GetCamera()) return false;
  float p[3];
  DisplayOnFocalPlane(view, x, y, p);
  // A held left button away from any vertex draws: each move far enough from the last vertex
  // appends another. hoveredPoint stays -1 meanwhile, so drawing does not turn into dragging.
  if (leftPressed && hoveredPoint < 0) {
    const vtkIdType before = pointsRepresentation->GetNumberOfPoints();
    AddVertex(p);
    if (pointsRepresentation->GetNumberOfPoints() == before) return true;
  } else if (leftPressed) {
    // The first event of a drag only sets the reference, giving a zero offset. Later moves shift
    // the vertex by the cursor's step, so one grabbed at 10.3 with the cursor at 10 goes to 12.3
    // when the cursor reaches 12, without jumping to it.
    if (!dragStarted) {
      lastDragPosition = {p[0], p[1], p[2]};
      dragStarted = true;
    }
    const float offset[3] = {p[0] - lastDragPosition[0], p[1] - lastDragPosition[1], p[2] - lastDragPosition[2]};
    pointsRepresentation->MovePoint(hoveredPoint, offset);
    UpdatePolygonPreview();
    lastDragPosition = {p[0], p[1], p[2]};
  } else {
    // With the left button up, a move only looks for the vertex under the cursor; the result
    // decides whether the next left press drags or draws.
    vtkIdType picked = hoveredPoint;
    const bool hit = pointsRepresentation->PickPoint(p, &picked, nullptr);
    hoveredPoint = hit ? picked : -1;
    if (hoveredPoint < 0) {
      RenderViews();
      return true;
    }
  }
  RenderViews();
  return true;
}

bool xMeshCutByAreaWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before the shared move handling, which then treats the press as the first drawing or
  // dragging step, using the hover found by the last move.
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xMeshCutByAreaWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  // Makes the next drag take a fresh reference position instead of jumping by the distance moved
  // in between.
  dragStarted = false;
  return HasVertices();
}

bool xMeshCutByAreaWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xMeshCutByAreaWidget::OnRightButtonUp(int, int, int, xViewWidget*) {
  rightPressed = false;
  // The undoing of a vertex happens on release, one vertex per click; the press itself only
  // updates the hover.
  if (!HasVertices()) return false;
  RemoveLastVertex();
  RenderViews();
  return false;
}

bool xMeshCutByAreaWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middleHeld = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xMeshCutByAreaWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  middleHeld = false;
  return HasVertices();
}

// Wheel and key events are claimed only once a polygon has been started.
bool xMeshCutByAreaWidget::OnMouseWheel(double, int, xViewWidget*) { return HasVertices(); }
bool xMeshCutByAreaWidget::OnKeyPress(const char*, int, xViewWidget*) { return HasVertices(); }

void xMeshCutByAreaWidget::OnViewEvent(xViewWidget* view, int code) {
  outlineRepresentation->OnViewEvent(view, code);
  fillRepresentation->OnViewEvent(view, code);
  pointsRepresentation->OnViewEvent(view, code);
  // A view update can follow a zoom or rotation, so it takes the same path as a camera change.
  if (code == kViewUpdated && view && view->GetKind() == 0) OnActiveCameraChanged(this, view);
}

void xMeshCutByAreaWidget::OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget* view) {
  if (!view || view->GetKind() != 0 || !view->GetCamera()) return;
  vtkCamera* camera = view->GetCamera();
  camera->GetViewPlaneNormal(planeNormal);
  camera->GetFocalPoint(planeOrigin);
  const double scale = view->PixelsToWorldScale(planeOrigin, 1.0, 10.0 * CADDevicePixelRatio(), 0.5);
  SetPixelWorldSize(scale);
  // The order is lower left, upper left, lower right, upper right. UpdatePolygonPreview relies on
  // it when it walks the corners as 0, 1, 3, 2 to get a loop that does not cross itself.
  const double corners[4][3] = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}};
  for (size_t k = 0; k < 4; ++k) {
    double world[3];
    view->ViewToWorld(corners[k], world);
    // The corners go onto the same plane as the vertices, so that the inverted fill is flat.
    vtkPlane::ProjectPoint(world, planeOrigin, planeNormal, viewCorners[k].data());
  }
}

// --- the cut --------------------------------------------------------------------------------

void xMeshCutByAreaWidget::Cut() {
  xDocument* document = GetDocument();
  if (!document || document->GetObjects().empty()) return;
  if (pointsRepresentation->GetNumberOfPoints() >= 3) {
    auto polygon = vtkSmartPointer<xPolygonOnPlaneFunction>::New();
    polygon->SetPolygon(GetPolygonPoints(), planeOrigin, planeNormal);
    xUndoManager* undo = GetUndoManager();
    if (undo) undo->BeginGroup("Cut By Area", 1);
    // A working copy: deletions and new pieces are entered in it first, and the document receives
    // the finished selection in one call.
    xDocument::ObjectSelection selection = document->GetSelection();
    newObjects.clear();
    objectsToDelete.clear();
    bool changed = false;
    std::vector<xVisualObject*> targets;
    // The same priority as in the constructor: a picker's objects, else the single target, else
    // whatever is selected.
    if (picker) {
      for (int i = 0; i < picker->GetPickableCount(); ++i)
        if (xVisualObject* object = picker->GetObject(i)) targets.push_back(object);
    } else if (targetObject) {
      targets.push_back(targetObject);
    } else {
      for (const auto& object : document->GetObjects())
        if (std::find(selection.begin(), selection.end(), object.get()) != selection.end()) targets.push_back(object.get());
    }
    // CutObject stands left of the || on purpose: with changed first, the first success would
    // short-circuit and leave the remaining targets uncut.
    for (xVisualObject* object : targets) changed = CutObject(object, polygon) == Outcome::kChanged || changed;
    // Deletions wait until every target has been cut, and each object leaves the selection copy
    // before the document deletes it.
    for (xVisualObject* object : objectsToDelete) {
      selection.erase(std::remove(selection.begin(), selection.end(), object), selection.end());
      document->DeleteObject(object, true);
    }
    for (const auto& object : newObjects) {
      document->AddObject(object, true);
      if (std::find(selection.begin(), selection.end(), object.get()) == selection.end()) selection.push_back(object.get());
    }
    if (undo) {
      // An emptied object does not set changed, so the delete queue is tested too; only a cut that
      // touched nothing drops its group and leaves no empty undo step.
      if (!changed && objectsToDelete.empty() && newObjects.empty()) {
        undo->DiscardOpenGroup();
      } else {
        document->SetSelection(selection, nullptr, true);
        undo->EndGroup();
      }
    }
    newObjects.clear();
    objectsToDelete.clear();
  }
  // Reached with fewer than three vertices as well, in which case the tool finishes without
  // cutting. Ending is put off because Cut is still running inside this tool.
  if (doneCallback) {
    doneCallback();
  } else if (xInputMode* mode = GetInputMode()) {
    mode->EndToolLater();
  }
}

xMeshCutByAreaWidget::Outcome xMeshCutByAreaWidget::CutObject(xVisualObject* object, xPolygonOnPlaneFunction* polygon) {
  if (auto* label = dynamic_cast<xMeshLabel*>(object)) return CutMesh(label, polygon);
  if (auto* volume = dynamic_cast<xVolumeLabel*>(object)) return CutVolume(volume, polygon);
  return Outcome::kUnchanged;
}

xMeshCutByAreaWidget::Outcome xMeshCutByAreaWidget::CutMesh(xMeshLabel* label, xPolygonOnPlaneFunction* polygon) {
  vtkNew<vtkPolyData> world, cut;
  // The polygon and its plane are in world coordinates, so the mesh is cut in world coordinates
  // too.
  label->GetWorldMesh(world);
  const xMeshAreaCutReport report =
      CutMeshByArea(world, polygon, meshCutByAreaParams->Invert.GetValue(), true, cut);
  switch (report.outcome) {
    case xAreaCutOutcome::kChanged:
      if (xUndoManager* undo = GetUndoManager()) undo->AddUndo(label, new xMeshLabelUpdateUndo(label, cut));
      return Outcome::kChanged;
    case xAreaCutOutcome::kEmptied:
      // Nothing is left of it: the cut deletes it, as it does an emptied volume.
      objectsToDelete.push_back(label);
      return Outcome::kEmptied;
    case xAreaCutOutcome::kUnchanged:
      break;
  }
  return Outcome::kUnchanged;
}

xMeshCutByAreaWidget::Outcome xMeshCutByAreaWidget::CutVolume(xVolumeLabel* label, xPolygonOnPlaneFunction* polygon) {
  vtkImageData* volume = label->GetVolume();
  double* values = label->GetVolumeValues();
  if (!volume || !values) return Outcome::kUnchanged;
  xUndoManager* undo = GetUndoManager();
  // Must be made before the voxels are overwritten in place: its Undo is what brings them back if
  // nothing is left.
  auto* record = new xVolumeLabelModifyUndo(label);
  if (undo)
    undo->AddUndo(label, record);
  const bool saveCut = meshCutByAreaParams->SaveCutPart.visible && meshCutByAreaParams->SaveCutPart.GetValue();
  const vtkIdType count = volume->GetNumberOfPoints();
  std::vector<double> kept;
  // The second buffer starts as a full copy of the voxels and goes through the cut beside the
  // first, to become the contents of the separate piece.
  if (saveCut) kept.assign(values, values + count);
  const double factor = label->IsObtainedByThreshold() ? 1000.0 : 1.0;
  vtkMatrix4x4* matrix = label->GetTransform() ? label->GetTransform()->GetMatrix() : nullptr;
  CutVolumeValuesByArea(polygon, volume, matrix, factor, meshCutByAreaParams->Invert.GetValue(), values,
                        saveCut ? kept.data() : nullptr);
  volume->Modified();
  label->UpdatePipeline();
  vtkNew<vtkPolyData> surface;
  label->GetWorldMesh(surface);
  if (!HasPolys(surface)) {
    // Everything went: the voxels come back, and the cut deletes the volume instead.
    if (undo) {
      // The manager holds the record by now, so it is taken back before being undone and deleted;
      // otherwise the group would keep an edit that has already been reverted.
      xUndoData* taken = undo->TakeLastRecord();
      if (taken) taken->Undo();
      delete taken;
    } else {
      record->Undo();
      delete record;
    }
    objectsToDelete.push_back(label);
    return Outcome::kEmptied;
  }
  // Without an undo manager nobody else owns the record; the cut itself stays in the voxels.
  if (!undo) delete record;
  if (saveCut) {
    const auto [low, high] = std::minmax_element(kept.begin(), kept.end());
    auto Sign = [](double v) { return (v > 0) - (v < 0); };
    // A cheap test before copying a whole volume: values all on one side of zero give no piece. A
    // range of -5 to 12 has signs -1 and 1 and goes on, 3 to 12 has 1 and 1 and stops.
    if (low != kept.end() && Sign(*low) != Sign(*high)) {
      xDocument* document = GetDocument();
      // The copy is made from the label after its cut, under its own id, so its voxels are
      // replaced by the kept ones before its surface is rebuilt.
      auto piece = std::make_shared<xVolumeLabel>(*label, document ? document->NextObjectId() : 0);
      piece->SetName(label->GetName() + " - Cut");
      piece->SetColor(MakeRandomColor().ToArray());
      if (double* target = piece->GetVolumeValues()) std::copy(kept.begin(), kept.end(), target);
      if (piece->GetVolume()) piece->GetVolume()->Modified();
      piece->UpdatePipeline();
      vtkNew<vtkPolyData> pieceSurface;
      piece->GetWorldMesh(pieceSurface);
      // Differing signs do not guarantee a surface, so a piece without polygons is dropped. The
      // others wait in newObjects until Cut adds them to the document.
      if (HasPolys(pieceSurface)) newObjects.push_back(piece);
    }
  }
  return Outcome::kChanged;
}
