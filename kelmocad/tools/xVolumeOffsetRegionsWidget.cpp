// Before Qt: its emit macro breaks the TBB headers.
#include <tbb/parallel_for.h>

#include "xVolumeOffsetRegionsWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xInputMode.h"
#include "xPickWidget.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelRegionsOffsetUndo.h"

#include <QObject>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The wheel handler tests for equality with this code, so a combined modifier code does not resize
// the brush. PaintValue in the header compares with the literal 1, so the two must change
// together.
constexpr int kShift = 1;
constexpr int kEntries = 200;
// The patch floats this far above the surface so that it is not hidden in it.
constexpr double kLift = 0.01;

// Null when there is no input mode or its pick widget is of another type, so callers have to test
// the result.
xPickWidget* PickTool() {
  xInputMode* mode = GetInputMode();
  return mode ? dynamic_cast<xPickWidget*>(mode->GetPickWidget()) : nullptr;
}

bool IsSelected(const xVisualObject* object) {
  xDocument* document = GetDocument();
  if (!document || !object) return false;
  const auto& selection = document->GetSelection();
  return std::find(selection.begin(), selection.end(), object) != selection.end();
}

// Needs a non-null label that has a mesh. An "OffsetRegions" array of any type other than unsigned
// char counts as absent.
bool HasRegions(xVolumeLabel* label) {
  return vtkUnsignedCharArray::SafeDownCast(label->GetMesh()->GetPointData()->GetArray("OffsetRegions")) != nullptr;
}

// The triangles of the surface with a corner inside the box, their points renumbered, with the
// surface's normals.
vtkSmartPointer<vtkPolyData> ExtractInBox(vtkPolyData* surface, const double low[3], const double high[3]) {
  const vtkIdType n = surface->GetNumberOfPoints();
  // Bytes rather than vector<bool>: the parallel loop writes neighbouring elements from different
  // threads, and packed bits would share storage.
  std::vector<std::uint8_t> inside(static_cast<size_t>(n));
  tbb::parallel_for(vtkIdType(0), n, [&](vtkIdType i) {
    double p[3];
    surface->GetPoint(i, p);
    inside[size_t(i)] = p[0] >= low[0] && p[0] <= high[0] && p[1] >= low[1] && p[1] <= high[1] && p[2] >= low[2] &&
                        p[2] <= high[2];
  });
  // Maps a surface point id to its patch id; -1 means not copied yet.
  std::vector<vtkIdType> renumbered(static_cast<size_t>(n), -1);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> polys;
  vtkDataArray* normals = surface->GetPointData()->GetNormals();
  vtkNew<vtkFloatArray> patchNormals;
  patchNormals->SetName("Normals");
  patchNormals->SetNumberOfComponents(3);
  vtkNew<vtkIdList> cell;
  vtkCellArray* cells = surface->GetPolys();
  for (vtkIdType c = 0; cells && c < cells->GetNumberOfCells(); ++c) {
    cells->GetCellAtId(c, cell);
    bool any = false;
    // One corner inside keeps the whole triangle, so the patch may stick out of the box. A
    // triangle that crosses the box with all its corners outside is dropped.
    for (vtkIdType k = 0; k < cell->GetNumberOfIds() && !any; ++k) any = inside[size_t(cell->GetId(k))] != 0;
    if (!any) continue;
    for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k) {
      // A reference into the map, so the id assigned below is found again by later triangles
      // sharing this corner. If corner 57 is the first one copied it becomes 0, and the next
      // triangle using 57 reuses 0.
      vtkIdType& to = renumbered[size_t(cell->GetId(k))];
      if (to < 0) {
        to = points->InsertNextPoint(surface->GetPoint(cell->GetId(k)));
        // Appended in step with the points, so a normal's tuple index equals its patch point id.
        if (normals) {
          double normal[3];
          normals->GetTuple(cell->GetId(k), normal);
          patchNormals->InsertNextTuple(normal);
        }
      }
      cell->SetId(k, to);
    }
    polys->InsertNextCell(cell);
  }
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->SetPoints(points);
  out->SetPolys(polys);
  // Left unset when the surface has no normals; RefreshPatch takes that as the sign to compute
  // them.
  if (normals) out->GetPointData()->SetNormals(patchNormals);
  return out;
}

}  // namespace

// The paint kind is copied from the class-wide variant here, so changing variant later does not
// affect a tool already built.
xVolumeOffsetRegionsWidget::xVolumeOffsetRegionsWidget(bool undo)
    : xWidget(undo),
      flag(variant),
      patchMesh(vtkSmartPointer<vtkPolyData>::New()),
      patchTransform(vtkSmartPointer<vtkTransform>::New()),
      lookupTable(vtkSmartPointer<vtkLookupTable>::New()),
      patchMapper(vtkSmartPointer<vtkPolyDataMapper>::New()),
      patchActor(vtkSmartPointer<vtkActor>::New()) {
  InitToolClassDefaults();
  xToolClassDefaults::Rgb rgb{0, 255, 0};
  if (!classDefaults.colors.empty()) rgb = classDefaults.colors[0];
  // Transparent at the rim, 80 % opaque wherever the fall-off exceeds 0.3.
  lookupTable->SetNumberOfTableValues(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    const double c = double(i) / (kEntries - 1);
    // The ramp meets the plateau at 0.3 without a jump. Entry 30 has c = 0.151 and alpha 0.40;
    // entry 60 has c = 0.302 and alpha 0.8.
    const double alpha = c > 0.3 ? 0.8 : c / 0.3 * 0.8;
    lookupTable->SetTableValue(i, rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, alpha);
  }
  lookupTable->SetTableRange(0, 1);
  patchMapper->SetInputData(patchMesh);
  patchMapper->SetLookupTable(lookupTable);
  patchMapper->UseLookupTableScalarRangeOff();
  patchMapper->SetScalarRange(0, 1);
  patchMapper->SetScalarModeToUsePointData();
  patchMapper->ScalarVisibilityOn();
  patchActor->SetMapper(patchMapper);
  // The patch points stay in the label's own coordinates; this transform, filled in by Hover,
  // places them in the scene.
  patchActor->SetUserTransform(patchTransform);
  // The patch floats over the surface, so if it were pickable it would be hit in place of the
  // label and the search for an owner would fail.
  patchActor->PickableOff();
  patchActor->VisibilityOff();
  SetHeadlightShader(patchActor);
  // The hook captures this, so the destructor clears it.
  params->ToolSize.OnChanged = [this](float, float) { RefreshPatch(); };
}

xVolumeOffsetRegionsWidget::~xVolumeOffsetRegionsWidget() {
  params->ToolSize.OnChanged = nullptr;
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(patchActor);
}

QString xVolumeOffsetRegionsWidget::GetTitle() const { return flag ? QObject::tr("Stop") : QObject::tr("Offset"); }

// Null when no target is set, when the label has been destroyed, or when it is not a volume label.
// The returned pointer does not keep the label alive, so fetch it anew for each event.
xVolumeLabel* xVolumeOffsetRegionsWidget::GetTarget() const {
  const std::shared_ptr<xVisualObject> held = target.lock();
  return targetIndex >= 0 ? dynamic_cast<xVolumeLabel*>(held.get()) : nullptr;
}

vtkPolyData* xVolumeOffsetRegionsWidget::GetPatchMesh() const { return patchMesh; }
vtkActor* xVolumeOffsetRegionsWidget::GetPatchActor() const { return patchActor; }
vtkLookupTable* xVolumeOffsetRegionsWidget::GetLookupTable() const { return lookupTable; }

void xVolumeOffsetRegionsWidget::Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

// ---- input ---------------------------------------------------------------------------------

bool xVolumeOffsetRegionsWidget::OnMouseMove(int, int, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0) return false;
  xPickWidget* pick = PickTool();
  xDocument* document = GetDocument();
  if (!pick || !document || document->GetSelection().empty()) return false;
  pick->GetEventPickPosition(brushPoint.data());
  vtkProp* picked = pick->GetPickedProp();
  if (!picked) {
    HidePatch();
    return false;
  }
  // During a press the target is not searched again: the stroke stays on the label found by the
  // last hover, and without one nothing is painted.
  if (leftPressed) {
    xVolumeLabel* label = GetTarget();
    if (!label || !IsSelected(label)) return false;
    return Paint(modifiers);
  }
  // Hovering: the first selected, unlocked volume label that owns the picked actor.
  target.reset();
  targetIndex = -1;
  const xDocument::ObjectList& objects = document->GetObjects();
  for (size_t i = 0; i < objects.size(); ++i) {
    xVisualObject* object = objects[i].get();
    if (!object || !IsSelected(object) || object->IsLocked() || !object->HoldsProp(picked)) continue;
    if (!dynamic_cast<xVolumeLabel*>(object)) continue;
    // The weak pointer and the index are set and cleared together, because GetTarget needs both.
    target = objects[i];
    targetIndex = int(i);
    break;
  }
  if (targetIndex < 0) {
    HidePatch();
    return false;
  }
  return Hover();
}

bool xVolumeOffsetRegionsWidget::Hover() {
  // Requires a target, which OnMouseMove has just set. Paint does not update this transform and
  // relies on the one left by the hover.
  patchTransform->SetMatrix(GetTarget()->GetTransform()->GetMatrix());
  ShowPatch();
  RefreshPatch();
  Render();
  return true;
}

bool xVolumeOffsetRegionsWidget::Paint(int modifiers) {
  xVolumeLabel* label = GetTarget();
  if (!strokeActive) {
    // Set even if no undo step is added below, so later dabs of the stroke do not try again. The
    // step is registered before the first mark is written.
    strokeActive = true;
    // One undo step per stroke; a surface without the array is not painted and keeps no step.
    if (HasRegions(label))
      if (xUndoManager* undo = GetUndoManager())
        undo->AddUndoGroup(label, new xVolumeLabelRegionsOffsetUndo(label), "Use Region Tool", 2);
  }
  // The tool size is a diameter: a size of 6 paints with radius 3.
  label->PaintOffsetRegion(brushPoint.data(), params->ToolSize.GetValue() / 2.0, PaintValue(modifiers));
  label->GetMesh()->Modified();
  RefreshPatch();
  ShowPatch();
  Render();
  return true;
}

bool xVolumeOffsetRegionsWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  xWidget::OnLeftButtonDown(x, y, modifiers, view);
  // Must be set before the call below, which otherwise would take the hover branch and paint
  // nothing.
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xVolumeOffsetRegionsWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  // Makes the first dab of the next press open a new undo step.
  strokeActive = false;
  target.reset();
  targetIndex = -1;
  return false;
}

bool xVolumeOffsetRegionsWidget::OnMouseWheel(double delta, int modifiers, xViewWidget*) {
  if (modifiers != kShift) return false;
  xBoundRangeParam& size = params->ToolSize;
  // A wheel delta of 1 moves the size by two steps: with step 0.5, a size of 5 becomes 6. The
  // result is held within the parameter's range.
  const float value = std::clamp(size.GetValue() + 2.0f * float(delta) * size.GetStep(), size.GetMin(), size.GetMax());
  // The change hook refreshes the patch.
  if (size.Set(value)) emit params->NotifyToolSizeChanged();
  Render();
  return true;
}

void xVolumeOffsetRegionsWidget::OnViewEvent(xViewWidget* view, int code) {
  // The constructor adds the actor to no view; it enters each 3D view when that view reports an
  // update.
  if (code == kViewUpdated && view && view->GetKind() == 0) view->AddPropPlain(patchActor, 0);
}

void xVolumeOffsetRegionsWidget::Hide() { patchActor->VisibilityOff(); }

// ---- patch -----------------------------------------------------------------------------------

void xVolumeOffsetRegionsWidget::HidePatch() {
  // Avoids a redraw for every mouse move over empty space.
  if (!patchActor->GetVisibility()) return;
  patchActor->VisibilityOff();
  Render();
}

void xVolumeOffsetRegionsWidget::ShowPatch() {
  if (IsEnabled()) patchActor->VisibilityOn();
}

void xVolumeOffsetRegionsWidget::RefreshPatch() {
  xVolumeLabel* label = GetTarget();
  vtkPolyData* surface = label ? label->GetMesh() : nullptr;
  if (!surface || surface->GetNumberOfPoints() == 0) {
    // Empties the patch so that no piece of an earlier surface stays on display.
    patchMesh->Initialize();
    patchMesh->Modified();
    return;
  }
  const double r = params->ToolSize.GetValue() / 2.0;
  double centre[3];
  // The mesh points are in label coordinates, so the brush point is brought there before distances
  // are measured.
  label->GetTransformInv()->TransformPoint(brushPoint.data(), centre);
  // The brush region: the box around the sphere, one voxel wider, so that the patch reaches its
  // fully transparent rim.
  const double margin = r + label->GetMaxSpacing();
  // With size 10 and a largest spacing of 0.5 the margin is 5.5, so a centre at x = 20 gives 14.5
  // to 25.5.
  const double low[3] = {centre[0] - margin, centre[1] - margin, centre[2] - margin};
  const double high[3] = {centre[0] + margin, centre[1] + margin, centre[2] + margin};
  vtkSmartPointer<vtkPolyData> withNormals = ExtractInBox(surface, low, high);
  if (!withNormals->GetPointData()->GetNormals() && withNormals->GetNumberOfPolys() > 0) {
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputData(withNormals);
    // Splitting would duplicate points along sharp edges, and lifting the copies along different
    // normals would open cracks in the patch.
    normals->SplittingOff();
    normals->ConsistencyOff();
    normals->AutoOrientNormalsOff();
    normals->Update();
    // The smart pointer keeps the output alive after the filter goes out of scope.
    withNormals = normals->GetOutput();
  }
  // The mapper holds this very object, so it is refilled rather than replaced.
  patchMesh->DeepCopy(withNormals);
  const vtkIdType n = patchMesh->GetNumberOfPoints();
  vtkNew<vtkFloatArray> distances;
  distances->SetName("Distances");
  // Sized in advance so that each parallel step writes its own slot without reallocation.
  distances->SetNumberOfValues(n);
  vtkPoints* points = patchMesh->GetPoints();
  vtkDataArray* normals = patchMesh->GetPointData()->GetNormals();
  const double r2 = r * r;
  tbb::parallel_for(vtkIdType(0), n, [&](vtkIdType i) {
    double p[3];
    points->GetPoint(i, p);
    const double d2 = (p[0] - centre[0]) * (p[0] - centre[0]) + (p[1] - centre[1]) * (p[1] - centre[1]) +
                      (p[2] - centre[2]) * (p[2] - centre[2]);
    // Falls from 1 at the centre to 0 at the radius and beyond. For r = 5, a point 3 away gets 1 -
    // 9/25 = 0.64, drawn at full patch opacity; one 4.5 away gets 0.19, about 51 % opaque. The r2
    // test prevents a division by zero.
    distances->SetValue(i, r2 > 0 && d2 <= r2 ? float(1.0 - d2 / r2) : 0.0f);
    if (normals) {
      double normal[3];
      normals->GetTuple(i, normal);
      // Done after the distance is taken, so the lift does not alter the fall-off.
      for (int a = 0; a < 3; ++a) p[a] += kLift * normal[a];
      points->SetPoint(i, p);
    }
  });
  // SetPoint does not update the time stamp, so the moved points are marked as changed here.
  points->Modified();
  patchMesh->GetPointData()->AddArray(distances);
  // The mapper colours by the active point scalars, so without this the fall-off would not reach
  // the lookup table.
  patchMesh->GetPointData()->SetActiveScalars("Distances");
  patchMesh->Modified();
}
