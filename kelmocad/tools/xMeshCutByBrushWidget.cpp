// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xMeshCutByBrushWidget.h"

#include "xCADRuntime.h"
#include "xClosestPoints.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xInputMode.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshFilterRunner.h"
#include "xMeshLabel.h"
#include "xMeshLabelRegions.h"
#include "xMeshLabelUpdateUndo.h"
#include "xMeshNormals.h"
#include "vtkFastMarchingGeodesicDistance.h"
#include "xObject.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkColorTransferFunction.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkProperty.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <functional>

namespace {

constexpr const char* kSettingsGroup = "MeshCutByBrush";

// The option wins over the selection, and selected objects of other types are skipped, so a mixed
// selection still gives its first mesh label. Null means that there is nothing to edit.
xMeshLabel* FindTargetMeshLabel(xObject* params) {
  if (auto* label = vl::cad::ObjectFromParam<xMeshLabel>(params, "MeshLabel")) return label;
  xDocument* document = GetDocument();
  if (!document) return nullptr;
  for (xVisualObject* object : document->GetSelection())
    if (auto* label = dynamic_cast<xMeshLabel*>(object)) return label;
  return nullptr;
}

// Runs body for the indices 0 to count - 1, split over several threads. A body may therefore write
// only to the entry of its own index and must not rely on the order of the calls.
template <typename Body>
void ForEachPoint(vtkIdType count, Body body) {
  vtkSMPTools::For(0, count, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) body(i);
  });
}

// The vertex neighbours of every point (the points sharing a triangle with it).
std::vector<std::vector<vtkIdType>> PointNeighbours(vtkPolyData* mesh) {
  std::vector<std::vector<vtkIdType>> neighbours(size_t(mesh->GetNumberOfPoints()));
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);)
    for (vtkIdType i = 0; i < count; ++i)
      for (vtkIdType j = 0; j < count; ++j)
        if (i != j) neighbours[size_t(ids[i])].push_back(ids[j]);
  // An edge shared by two triangles enters each end point twice in the other's list. Without the
  // removal of duplicates such a neighbour would count double in the smoothing of OffsetAreaTask.
  for (auto& list : neighbours) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  return neighbours;
}

}  // namespace

// Builds a second actor over the target's own mesh, coloured by the Hover array, and hides the
// target while the tool runs. Without a usable mesh it returns early: target, hover, picker and
// actor stay null, and the other methods test target or hover before they touch the rest.
xMeshCutByBrushWidget::xMeshCutByBrushWidget(xObject* params, bool undo)
    : xWidget(undo), title(QObject::tr("Select Area")) {
  if (params) offset = params->GetProperty("Offset").toBool();
  xMeshCutByBrushParams& p = *meshCutByBrushParams;
  if (xDocument* document = GetDocument())
    p.ToolSize.Set(document->ReadToolSetting(kSettingsGroup, "ToolSize", p.ToolSize.GetValue()));
  p.Offset.visible = offset;
  if (offset) {
    p.Cut.label = QObject::tr("Offset");
    title = QObject::tr("Offset Areas");
  }
  p.Cut.OnInvoke = [this] { ApplyCut(); };
  p.ResetArea.OnInvoke = [this] { ResetArea(); };
  p.Invert.OnInvoke = [this] { InvertArea(); };

  target = FindTargetMeshLabel(params);
  vtkPolyData* mesh = target ? target->GetMesh() : nullptr;
  if (!mesh || !mesh->GetPoints()) {
    target = nullptr;
    return;
  }
  const vtkIdType n = mesh->GetNumberOfPoints();
  const std::array<float, 4> own = target->GetColor();
  const xToolClassDefaults::Rgb hoverRgb = classDefaults.colors.size() > 0 ? classDefaults.colors[0] : xToolClassDefaults::Rgb{0, 255, 0};
  const xToolClassDefaults::Rgb selectedRgb = classDefaults.colors.size() > 1 ? classDefaults.colors[1] : xToolClassDefaults::Rgb{69, 54, 46};
  // The Hover values are 0 (not selected), 1 (selected), 100 (under the brush, not selected) and
  // 101 (under the brush, selected). Both brush values get the same colour, so the footprint looks
  // uniform while the state beneath it is kept.
  colours = vtkSmartPointer<vtkColorTransferFunction>::New();
  colours->AddRGBPoint(0, own[0], own[1], own[2]);
  colours->AddRGBPoint(1, selectedRgb[0] / 255.0, selectedRgb[1] / 255.0, selectedRgb[2] / 255.0);
  colours->AddRGBPoint(kHoverOffset, hoverRgb[0] / 255.0, hoverRgb[1] / 255.0, hoverRgb[2] / 255.0);
  colours->AddRGBPoint(kHoverOffset + 1, hoverRgb[0] / 255.0, hoverRgb[1] / 255.0, hoverRgb[2] / 255.0);

  hover = vtkSmartPointer<vtkUnsignedCharArray>::New();
  hover->SetName("Hover");
  hover->SetNumberOfTuples(n);
  distance = vtkSmartPointer<vtkFloatArray>::New();
  distance->SetName("Distance");
  distance->SetNumberOfTuples(n);
  // FLT_MAX stands for a vertex no dab has reached: the first painted distance is smaller and
  // replaces it in Brush.
  ForEachPoint(n, [this](vtkIdType i) {
    hover->SetValue(i, 0);
    distance->SetValue(i, FLT_MAX);
  });
  // The arrays are attached to the label's own mesh, not to a copy, so they have to be taken off
  // again when the mesh is replaced or the tool closes.
  mesh->GetPointData()->AddArray(hover);
  mesh->GetPointData()->AddArray(distance);
  mesh->GetPointData()->SetActiveScalars("Hover");

  mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(mesh);
  mapper->ScalarVisibilityOn();
  mapper->SetColorModeToMapScalars();
  mapper->SetScalarModeToUsePointData();
  mapper->SetLookupTable(colours);
  mapper->SetScalarRange(0, 1);
  actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  // The mesh points are in the label's own coordinates; the label's transform puts this actor
  // where the hidden object stood.
  actor->SetUserTransform(target->GetTransform());
  SetHeadlightShader(actor);
  picker = std::make_unique<xPicker>();
  picker->SetUseOverlay(true);
  picker->AddActor(actor);

  SetObjectPickable(target, false);
  SetObjectOpacity(target, 1.0);
  SetObjectVisible(target, false);
  target->SetBrushEditing(true);
  // An entry is -1 between brush events. Brush has CollectRegion fill the entries near the centre
  // and puts them back afterwards, which spares an allocation of mesh size for each mouse move.
  brushDistances.assign(size_t(n), -1.f);
}

// Undoes the constructor's changes to the label and its mesh, and stores the brush size even when
// there was no target.
xMeshCutByBrushWidget::~xMeshCutByBrushWidget() {
  xMeshCutByBrushParams& p = *meshCutByBrushParams;
  p.Cut.OnInvoke = nullptr;
  p.ResetArea.OnInvoke = nullptr;
  p.Invert.OnInvoke = nullptr;
  if (xDocument* document = GetDocument()) document->WriteToolSetting(kSettingsGroup, "ToolSize", p.ToolSize.GetValue());
  if (!target) return;
  SetObjectPickable(target, true);
  SetObjectOpacity(target, 1.0);
  SetObjectVisible(target, true);
  target->SetBrushEditing(false);
  // After a recorded cut ApplyCut has already removed the arrays; removing a name that is absent
  // does nothing.
  if (vtkPolyData* mesh = target->GetMesh()) {
    mesh->GetPointData()->RemoveArray("Hover");
    mesh->GetPointData()->RemoveArray("Distance");
  }
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(actor);
}

vtkUnsignedCharArray* xMeshCutByBrushWidget::GetHoverArray() const { return hover; }
vtkFloatArray* xMeshCutByBrushWidget::GetDistanceArray() const { return distance; }

void xMeshCutByBrushWidget::RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void xMeshCutByBrushWidget::OnViewEvent(xViewWidget* view, int code) {
  // The actor goes only into views of kind 0, the same kind that OnMouseMove accepts for painting.
  if (code == 2 && view && view->GetKind() == 0 && actor) view->AddProp(actor, 1);
}

// Takes the footprint off and leaves the selection: 100 becomes 0 and 101 becomes 1, while values
// below kHoverOffset stay as they are.
void xMeshCutByBrushWidget::ClearHover() {
  if (!hover) return;
  ForEachPoint(hover->GetNumberOfTuples(), [this](vtkIdType i) {
    const unsigned char state = hover->GetValue(i);
    if (state >= kHoverOffset) hover->SetValue(i, state - kHoverOffset);
  });
  hover->Modified();
}

void xMeshCutByBrushWidget::Brush(vtkIdType centre, int modifiers) {
  if (!target) return;
  // This has to come before the marking below, which adds kHoverOffset: a vertex still at 101
  // would become 201 and no longer match a colour or state.
  ClearHover();
  const float radius = meshCutByBrushParams->ToolSize.GetValue() * 0.5f;
  std::vector<vtkIdType> ids;
  // The region reaches kBrushMargin past the radius so that vertices just outside the circle get a
  // small positive distance too. The clip interpolates along edges: between -1 and 1 the border
  // falls in the middle, but between -1 and FLT_MAX it would collapse onto the inner vertex.
  CollectRegion(*target, centre, radius + kBrushMargin, ids, &brushDistances);
  for (const vtkIdType id : ids) {
    const float d = brushDistances[size_t(id)];
    const bool inside = d <= radius;
    // Erasing takes the maximum with the negated dab distance. With radius 5, a vertex at -2 that
    // lies 1 from the eraser's centre gets max(-2, 4) = 4 and is outside; one 6 away gets max(-2,
    // -1) = -1 and stays inside, now 1 from the new border. Untouched vertices keep FLT_MAX.
    if (leftHeld && modifiers == 3) {
      if (inside) hover->SetValue(id, kHoverOffset);
      distance->SetValue(id, std::max(distance->GetValue(id), radius - d));
    } else if (leftHeld) {
      if (inside) hover->SetValue(id, kHoverOffset + 1);
      // The minimum forms the union of all dabs. With radius 5, a vertex 3 from the centre gets 3
      // - 5 = -2, and a later dab that passes it at distance 6 offers 1 and changes nothing.
      distance->SetValue(id, std::min(distance->GetValue(id), d - radius));
    } else if (inside) {
      // Nothing is painted here, so the distance stays and only the footprint is added to the
      // state.
      hover->SetValue(id, hover->GetValue(id) + kHoverOffset);
    }
  }
  for (const vtkIdType id : ids) brushDistances[size_t(id)] = -1.f;
  hover->Modified();
  distance->Modified();
  RenderViews();
}

// Remembers the position for the wheel, then brushes at the mesh vertex nearest to the picked
// point. A miss, or a view of another kind, clears the footprint and returns false.
bool xMeshCutByBrushWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!target) return false;
  lastX = x;
  lastY = y;
  lastView = view;
  if (!view || view->GetKind() != 0 || picker->Pick(x, y, view) < 0) {
    ClearHover();
    RenderViews();
    return false;
  }
  double world[3];
  picker->GetPickPosition(world);
  Brush(target->FindClosestPoint(world, true), modifiers);
  return true;
}

bool xMeshCutByBrushWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftHeld = true;
  // A press is handled as a move on the spot, so a click without dragging already paints one dab;
  // leftHeld must be set before.
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xMeshCutByBrushWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftHeld = false;
  return false;
}

bool xMeshCutByBrushWidget::OnRightButtonDown(int, int, int, xViewWidget*) {
  rightHeld = true;
  return false;
}

bool xMeshCutByBrushWidget::OnRightButtonUp(int, int, int, xViewWidget*) {
  rightHeld = false;
  return false;
}

bool xMeshCutByBrushWidget::OnMiddleButtonDown(int, int, int, xViewWidget*) {
  middleHeld = true;
  return false;
}

bool xMeshCutByBrushWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  middleHeld = false;
  return false;
}

bool xMeshCutByBrushWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  if (modifiers != 1) return false;
  auto& size = meshCutByBrushParams->ToolSize;
  // One unit of delta changes the size by two steps, held within the parameter's range: with a
  // step of 0.5, a delta of 1 adds 1.
  const float next = std::clamp(float(size.GetValue() + 2.0 * delta * size.GetStep()), size.GetMin(), size.GetMax());
  if (size.Set(next)) emit meshCutByBrushParams->NotifyToolSizeChanged();
  // Repeats the last move so that the footprint shows the new size at once. The modifiers are
  // passed as 0, so with the left button held this paints a dab.
  if (view) OnMouseMove(lastX, lastY, lastX, lastY, 0, view, nullptr);
  return true;
}

// Swaps selected and unselected in both arrays, which must stay in step: Hover is what the user
// sees, Distance is what ApplyCut clips.
void xMeshCutByBrushWidget::InvertArea() {
  if (!hover) return;
  static constexpr unsigned char kInverted[] = {1, 0};
  ForEachPoint(hover->GetNumberOfTuples(), [this](vtkIdType i) {
    // The remainder drops the footprint before the swap: 101 and 1 both become 0, 100 and 0 both
    // become 1.
    hover->SetValue(i, kInverted[hover->GetValue(i) % kHoverOffset ? 1 : 0]);
    // An untouched vertex goes from FLT_MAX to -FLT_MAX, deep inside, so later painting leaves it
    // alone and erasing can still take it out.
    distance->SetValue(i, -distance->GetValue(i));
  });
  hover->Modified();
  distance->Modified();
  RenderViews();
}

void xMeshCutByBrushWidget::ResetArea() {
  if (!hover) return;
  ForEachPoint(hover->GetNumberOfTuples(), [this](vtkIdType i) {
    hover->SetValue(i, 0);
    distance->SetValue(i, FLT_MAX);
  });
  hover->Modified();
  distance->Modified();
  RenderViews();
}

void xMeshCutByBrushWidget::EndTool() {
  if (done) {
    done();
  } else if (xInputMode* mode = GetInputMode()) {
    mode->EndToolLater();
  }
}

// Clips the mesh at distance 0, keeps either the outside (cut) or both sides (offset), and records
// the new mesh. The tool ends on every path, also when nothing changed.
void xMeshCutByBrushWidget::ApplyCut() {
  if (!target) return EndTool();
  target->SetBrushEditing(false);
  vtkPolyData* mesh = target->GetMesh();
  // vtkClipPolyData clips by the active point scalars, so Distance has to be active during the
  // run; Hover is made active again straight after, because the tool's actor is coloured by it.
  mesh->GetPointData()->SetActiveScalars("Distance");
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(mesh);
  clip->SetValue(0.0);
  // When cutting, the output is the part with positive distance, outside the area. When
  // offsetting, the sides are swapped: the output is the painted area and the clipped output is
  // the rest, needed later to complete the mesh.
  clip->SetInsideOut(offset);
  clip->SetGenerateClippedOutput(offset);
  const bool ran = RunMeshFilter(clip, true, "Mesh Cut");
  mesh->GetPointData()->SetActiveScalars("Hover");
  vtkPolyData* kept = clip->GetOutput();
  // Nothing clipped away (nothing painted, or all of it in offset mode), an empty area to offset,
  // or a cancelled clip: the mesh stays and nothing is recorded.
  const bool changed = ran && kept->GetNumberOfPolys() != mesh->GetNumberOfPolys() && kept->GetNumberOfPolys() > 0;
  vtkNew<vtkPolyData> result;
  if (changed && !offset) {
    CleanMesh(kept, result, false, false, true, "Mesh Clean");
  } else if (changed) {
    CleanMesh(kept, result, false, false, true, "Mesh Clean");
    vtkNew<vtkPolyData> loops;
    // The open border of the cut-out area supplies the seeds, the vertices that OffsetAreaTask
    // holds in place.
    ExtractBoundaryLoops(result, loops);
    vtkNew<vtkIdList> seeds;
    if (loops->GetNumberOfPoints() > 0) FindClosestPointIds(result, loops->GetPoints(), seeds);
    const float amount = meshCutByBrushParams->Offset.GetValue();
    RunMeshJob([&] { OffsetAreaTask(result, seeds, amount); }, true, "Offset Area");
    vtkNew<vtkPolyData> rest;
    CleanMesh(clip->GetClippedOutput(), rest, false, false, false, "Mesh Clean");
    // The border vertices have not moved, so the shifted area still meets the rest along the clip
    // line.
    std::vector<vtkPolyData*> pieces{rest, result};
    AppendMeshes(pieces, result, false, false, false);
  }
  // Tested again because cleaning may leave no polygons, and an empty mesh must not replace the
  // model.
  if (changed && result->GetNumberOfPolys() > 0) {
    // Up to here the result is in the label's own coordinates; the undo record receives it with
    // the label's transform applied.
    TransformMesh(result, target->GetTransform(), false);
    // The tool's arrays are not part of the mesh the undo record keeps.
    mesh->GetPointData()->RemoveArray("Hover");
    mesh->GetPointData()->RemoveArray("Distance");
    auto* record = new xMeshLabelUpdateUndo(target, result);
    if (xUndoManager* undo = GetUndoManager())
      undo->AddUndoGroup(target, record, offset ? "Offset By Area" : "Cut By Area", 1);
    else
      delete record;
  }
  EndTool();
}

void xMeshCutByBrushWidget::OffsetAreaTask(vtkPolyData* area, vtkIdList* seeds, float amount) {
  const vtkIdType n = area->GetNumberOfPoints();
  if (n == 0) return;
  // Computed once, since the steps below move points but leave the triangles alone.
  const auto neighbours = PointNeighbours(area);
  // The border (the seeds) keeps its place; the weight grows to 1 over the transition width of
  // surface distance from it.
  vtkNew<vtkFastMarchingGeodesicDistance> marching;
  marching->SetInputData(area);
  marching->SetSeeds(seeds);
  marching->SetFieldDataName("Weights");
  marching->SetDistanceStopCriterion(kTransitionWidth);
  marching->GenerateDistanceArrayOn();
  marching->Update();
  std::vector<double> weights(static_cast<size_t>(n), 1.0);
  if (vtkDataArray* reach = marching->GetOutput()->GetPointData()->GetArray("Weights")) {
    area->GetPointData()->AddArray(reach);
    for (vtkIdType i = 0; i < n; ++i) {
      const double d = reach->GetTuple1(i);
      // With a width of 1, a vertex 0.25 from the border gets weight 0.25 and one 3 away gets 1. A
      // negative value marks a vertex without a distance, which keeps the full weight.
      if (d >= 0) weights[size_t(i)] = std::min(1.0, d / kTransitionWidth);
    }
  }
  for (vtkIdType i = 0; i < seeds->GetNumberOfIds(); ++i)
    if (seeds->GetId(i) >= 0 && seeds->GetId(i) < n) weights[size_t(seeds->GetId(i))] = 0.0;
  // An amount of 0.5 gives 50 steps of 0.01 each. Below 0.01 the count is 0, the loop does not run
  // and the division by steps is never reached.
  const int steps = int(std::fabs(amount) * 100.0f);
  vtkPoints* points = area->GetPoints();
  for (int step = 0; step < steps; ++step) {
    // All threads read the old positions from this copy; reading the points while others write
    // them would make the result depend on timing.
    vtkNew<vtkPoints> before;
    before->DeepCopy(points);
    ForEachPoint(n, [&](vtkIdType v) {
      double p[3], sum[3] = {0, 0, 0}, lengths = 0;
      before->GetPoint(v, p);
      for (const vtkIdType q : neighbours[size_t(v)]) {
        double r[3];
        before->GetPoint(q, r);
        const double l = std::sqrt(vtkMath::Distance2BetweenPoints(p, r));
        if (l == 0) continue;
        // Each neighbour pulls in proportion to its edge length, so long edges shrink faster. With
        // neighbours at +1 and -3 on a line, the sum is 1 - 9 = -8, divided by 4 gives -2, and
        // half of that moves a vertex of weight 1 by -1.
        for (int c = 0; c < 3; ++c) sum[c] += l * (r[c] - p[c]);
        lengths += l;
      }
      if (lengths == 0) return;
      const double w = 0.5 * weights[size_t(v)];
      points->SetPoint(v, p[0] + w * sum[0] / lengths, p[1] + w * sum[1] / lengths, p[2] + w * sum[2] / lengths);
    });
    points->Modified();
    area->Modified();
    // Smoothing and the previous shift have turned the surface, so each step needs fresh normals.
    // Without normals the step only smooths.
    ComputeMeshNormals(area);
    vtkDataArray* normals = area->GetPointData()->GetNormals();
    if (!normals) continue;
    ForEachPoint(n, [&](vtkIdType v) {
      double p[3], normal[3];
      points->GetPoint(v, p);
      normals->GetTuple(v, normal);
      // Over all steps the shifts add up to weight times amount; a negative amount moves against
      // the normals. Border vertices have weight 0 and stay fixed in the smoothing as well.
      const double move = weights[size_t(v)] / steps * amount;
      points->SetPoint(v, p[0] + move * normal[0], p[1] + move * normal[1], p[2] + move * normal[2]);
    });
    points->Modified();
  }
  area->Modified();
}
