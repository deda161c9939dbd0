// TBB (behind vtkSMPTools) before Qt, whose emit macro its headers use as a name.
#include <vtkSMPTools.h>

#include "xVolumeAddHandleWidget.h"

#include "MessageSink.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xDistanceMap.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xHandleFeet.h"
#include "xImageHelpers.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xMeshNormals.h"
#include "xMeshRotations.h"
#include "xPickWidget.h"
#include "xRunWithProgress.h"
#include "xStlFiles.h"
#include "xTrayMeshes.h"
#include "xUndoManager.h"
#include "xVTKProgress.h"
#include "xViewWidget.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelGridUndo.h"
#include "xVolumeLabelGrow.h"
#include "xVolumeLabelModifyUndo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The CAD palette's second entry, the colour of handles.
constexpr float kHandleColor[4] = {0.0f, 1.0f, 0.0f, 1.0f};

void RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

// Null-safe test that a mesh has points as well as polygons; points alone do not count.
bool HasTriangles(vtkPolyData* mesh) { return mesh && mesh->GetNumberOfPoints() > 0 && mesh->GetNumberOfPolys() > 0; }

}  // namespace

// The chooser is a function-local static returned by reference, so assigning to the result
// replaces it for later tools. An empty std::function is allowed: LoadHandleMesh then treats the
// answer as an empty path.
xVolumeAddHandleWidget::StlFileChooser& xVolumeAddHandleWidget::FileChooser() {
  static StlFileChooser chooser = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QObject::tr("Open STL"), QString(), QObject::tr("STL (*.stl)"));
  };
  return chooser;
}

vtkPolyData* xVolumeAddHandleWidget::GetHandleMesh(int index) { return GetTrayMesh(index); }

// Copies the static variant into flag, so a later change of the static does not affect a tool
// already built. The early returns leave handle, handleSource and the parameters null, which is
// why the other methods test them before use.
xVolumeAddHandleWidget::xVolumeAddHandleWidget(bool undo) : xWidget(undo), flag(variant) {
  xDocument* document = GetDocument();
  if (!document) return;
  title = flag ? QObject::tr("Add round handle") : QObject::tr("Add square handle");
  bool cancelled = false;
  vtkSmartPointer<vtkPolyData> mesh = LoadHandleMesh(document->GetParentWidget(), cancelled);
  if (!mesh) {
    // Nothing to place: the tool ends as soon as the switch has built it.
    if (xInputMode* mode = GetInputMode()) mode->RequestToolEnd();
    return;
  }
  // A separate copy, because ShowLengthenedFeet replaces the mesh of the shown label. Each preview
  // and the merge start from this one; starting from the shown mesh would lengthen feet that are
  // already lengthened.
  handleSource = vtkSmartPointer<vtkPolyData>::New();
  handleSource->DeepCopy(mesh);
  handle = std::make_shared<xMeshLabel>(QStringLiteral("Handle"), 2, -1, mesh, false);
  handle->SetColor({kHandleColor[0], kHandleColor[1], kHandleColor[2], kHandleColor[3]}, true);
  handle->SetVisible(false);
  // The handle sits on the picked point: picking it would take it for the surface under it.
  handle->SetPickable(false);
  volumeAddHandleParams = std::make_unique<xVolumeAddHandleParams>();
}

// The manipulator goes first, since it was built on the raw handle pointer. Undo entries filed
// under the handle are removed while that pointer is still valid; the "Add Handle" group is filed
// under the volume and is not addressed here.
xVolumeAddHandleWidget::~xVolumeAddHandleWidget() {
  transformTool.reset();
  if (handle)
    if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(handle.get());
}

vtkSmartPointer<vtkPolyData> xVolumeAddHandleWidget::LoadHandleMesh(QWidget* parent, bool& cancelled) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  if (!flag) {
    // Copied, so that later edits do not reach the process-wide tray mesh.
    if (vtkPolyData* builtIn = GetHandleMesh(0)) mesh->DeepCopy(builtIn);
  } else {
    const QString path = FileChooser() ? FileChooser()(parent) : QString();
    if (path.isEmpty()) {
      cancelled = true;
      return nullptr;
    }
    QFile file(path);
    // A file that cannot be opened leaves the mesh empty and ends in the warning below, unlike an
    // empty path, which returns silently.
    if (file.open(QIODevice::ReadOnly)) ParseStl(file.readAll(), mesh);
    if (HasTriangles(mesh)) {
      // The handle stands on z = 0, centred on the z axis.
      double b[6];
      mesh->GetBounds(b);
      vtkNew<vtkTransform> shift;
      // Moves the centre of the x and y bounds to 0 and the lowest z to 0. Bounds x 10..30, y
      // -4..4, z 5..25 give the shift (-20, 0, -5) and so x -10..10, y -4..4, z 0..20.
      shift->Translate(-0.5 * (b[0] + b[1]), -0.5 * (b[2] + b[3]), -b[4]);
      vtkNew<vtkPoints> moved;
      shift->TransformPoints(mesh->GetPoints(), moved);
      mesh->GetPoints()->DeepCopy(moved);
      mesh->GetPoints()->Modified();
    }
  }
  if (HasTriangles(mesh)) return mesh;
  // An empty handle would be merged over meaningless bounds.
  vl::ShowOkMessage(vl::MessageKind::Warning, title, QObject::tr("The handle mesh could not be read or holds no triangles."));
  return nullptr;
}

// Empty when the constructor ended early without a handle mesh.
xWidget::ParameterList xVolumeAddHandleWidget::GetParameterObjects() const {
  if (!volumeAddHandleParams) return {};
  return {{GetTitle(), volumeAddHandleParams.get()}};
}

void xVolumeAddHandleWidget::GetHandlePosition(double out[3]) const { std::copy(position, position + 3, out); }

// Redraws just when the handle was visible, so moving the pointer over empty space does not render
// the views again and again.
void xVolumeAddHandleWidget::HideHandle() {
  if (handle && handle->IsVisible()) {
    handle->SetVisible(false, true);
    RenderViews();
  }
}

// target is a raw pointer kept between events, and its volume may have left the document
// meanwhile. The test looks the pointer up without dereferencing it, so it has to come before any
// use of a remembered target.
bool xVolumeAddHandleWidget::TargetStillInDocument() const {
  xDocument* document = GetDocument();
  return target && document && document->IndexOfObject(target) >= 0;
}

// Works in three stages: with a manipulator, the event is passed on to it; with the button down,
// the handle is fixed on the target of the last hover; otherwise the volume under the pointer
// becomes the target and the handle follows. Returns true without a manipulator just when the
// handle was placed.
bool xVolumeAddHandleWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                         xViewWidget* view, xWidgetHit* hit) {
  if (transformTool) return transformTool->OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
  xDocument* document = GetDocument();
  xInputMode* mode = GetInputMode();
  if (!handle || !document || !view || view->GetKind() != 0 || !mode) return false;
  auto* pick = dynamic_cast<xPickWidget*>(mode->GetPickWidget());
  if (!pick) return false;
  // Stored before the target is known; PlaceHandle later takes this member as the handle's origin.
  pick->GetEventPickPosition(position);
  const xDocument::ObjectSelection selection = document->GetSelection();
  if (selection.empty()) return false;
  vtkActor* picked = pick->GetEventPickActor();
  if (!picked) {
    HideHandle();
    return false;
  }
  const auto selected = [&selection](xVisualObject* object) {
    return std::find(selection.begin(), selection.end(), object) != selection.end();
  };
  if (leftPressed) {
    if (!TargetStillInDocument() || !selected(target)) return false;
    // The order matters: PlaceHandle does nothing once transformTool exists, and
    // ShowLengthenedFeet reads the transform that PlaceHandle sets.
    PlaceHandle();
    ShowLengthenedFeet();
    if (!handle->IsVisible()) handle->SetVisible(true, true);
    if (onPlaced) onPlaced();
    transformTool = std::make_shared<xMeshLabelTransformWidget>(handle.get(), 0, 0);
    // Moved or turned with the manipulator, the handle shows the feet the merge will give it there.
    transformTool->onTransformed = [this](vtkTransform*) { ShowLengthenedFeet(); };
    if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
    return true;
  }
  // Searched anew on each hover, so a target from an earlier move does not survive when the
  // pointer is over something else. The first selected, unlocked volume that owns the picked actor
  // wins.
  target = nullptr;
  for (const auto& object : document->GetVisualObjects()) {
    auto* volume = dynamic_cast<xVolumeLabel*>(object.get());
    if (volume && selected(volume) && !volume->IsLocked() && volume->HoldsProp(picked)) {
      target = volume;
      break;
    }
  }
  if (!target) {
    HideHandle();
    return false;
  }
  if (!handle->IsVisible()) handle->SetVisible(true, true);
  PlaceHandle();
  ShowLengthenedFeet();
  RenderViews();
  return true;
}

// Builds the frame in world steps: +y onto the view direction, then a turn about that direction to
// bring +z to `up`, then the move to the position. The final half turn about the handle's own z
// flips +y back towards the viewer. Looking along (0,0,-1) with up (0,1,0), the square handle's +y
// ends at (0,0,1) and its +z at (0,1,0).
void xVolumeAddHandleWidget::HandleFrame(const double direction[3], const double up[3], const double position[3],
                                         bool round, vtkTransform* frame) {
  frame->Identity();
  frame->PostMultiply();
  const double y[3] = {0, 1, 0};
  RotationBetweenVectors(y, direction, frame);
  double z[3] = {0, 0, 1};
  // Where the first turn has taken the handle's z axis; the second turn starts from there, and
  // being about `direction` it leaves +y in place.
  frame->TransformVector(z, z);
  RotationBetweenVectorsAboutAxisD(z, up, direction, frame);
  frame->Translate(position);
  // The following turns act in the handle's own frame.
  frame->PreMultiply();
  frame->RotateZ(180.0);
  if (round) frame->RotateX(-90.0);
}

// Takes the camera of the document's 3D view. It stops once the manipulator exists, since setting
// the camera's frame again would discard what the user has moved or turned.
void xVolumeAddHandleWidget::PlaceHandle() {
  x3DViewWidget* view3D = GetDocument3DView();
  if (transformTool || !handle || !view3D) return;
  vtkCamera* camera = view3D->GetCamera();
  if (!camera) return;
  double direction[3], up[3];
  camera->GetDirectionOfProjection(direction);
  camera->GetViewUp(up);
  vtkNew<vtkTransform> frame;
  HandleFrame(direction, up, position, flag, frame);
  handle->SetTransform(frame->GetMatrix());
}

// Computes signed distances on a sub-grid cut out of the volume's own lattice, then combines them
// voxel by voxel. The volume must hold double scalars, because the voxels are written through a
// raw double pointer.
bool xVolumeAddHandleWidget::MergeMeshIntoVolume(vtkImageData* volume, vtkPolyData* mesh,
                                                 const std::function<void()>& beforeChange,
                                                 const QString& progressTitle) {
  if (!volume || !HasTriangles(mesh) || volume->GetNumberOfPoints() == 0) return false;
  auto* values = static_cast<double*>(volume->GetScalarPointer());
  if (!values || volume->GetScalarType() != VTK_DOUBLE) return false;
  int dims[3];
  double spacing[3], origin[3], bounds[6];
  volume->GetDimensions(dims);
  volume->GetSpacing(spacing);
  volume->GetOrigin(origin);
  // Spacing 0.2, 0.2, 0.5 gives a margin of 2.0 on each side, in length units and not in voxels.
  const double margin = 4.0 * std::max({spacing[0], spacing[1], spacing[2]});
  mesh->GetBounds(bounds);
  const double low[3] = {bounds[0] - margin, bounds[2] - margin, bounds[4] - margin};
  const double high[3] = {bounds[1] + margin, bounds[3] + margin, bounds[5] + margin};
  int lo[3], hi[3];
  WorldToVoxelIndex(volume, low, lo);
  WorldToVoxelIndex(volume, high, hi);
  int subDims[3];
  double subOrigin[3];
  for (int i = 0; i < 3; ++i) {
    // Cuts the box to the grid: with 100 voxels along an axis, lo -7 and hi 40 become 0 and 40, so
    // subDims is 41. Parts of the mesh beyond the grid are not merged.
    lo[i] = std::clamp(lo[i], 0, dims[i] - 1);
    hi[i] = std::clamp(hi[i], 0, dims[i] - 1);
    if (hi[i] < lo[i]) return false;
    subDims[i] = hi[i] - lo[i] + 1;
    // Puts sub-grid voxels exactly on volume voxels, so no interpolation is needed: lo 12, spacing
    // 0.5 and origin -10 give -4.
    subOrigin[i] = lo[i] * spacing[i] + origin[i];
  }
  vtkNew<vtkImageData> sub;
  sub->SetSpacing(spacing);
  sub->SetDimensions(subDims);
  sub->SetOrigin(subOrigin);
  sub->AllocateScalars(VTK_DOUBLE, 1);

  vtkNew<vtkPolyData> input;
  // Normals are computed on a copy; the caller's mesh stays as it is.
  input->DeepCopy(mesh);
  ComputeMeshNormals(input);
  vtkNew<xDistanceMap> map;
  map->SetOutputImage(sub);
  map->SetSignedDistance(1);
  map->SetOutputScalarTypeToDouble();
  map->CappingOff();
  map->SetInputData(input);
  // Bounds and sample dimensions are both fixed to those of the sub-grid; bounds adjusted to the
  // mesh would shift the samples off the volume's voxels.
  map->AdjustBoundsOff();
  map->SetModelBounds(sub->GetBounds());
  map->SetProcessModeToPerVoxel();
  map->SetSampleDimensions(subDims);
  map->SetMaximumDistance(1.0e6);
  // Without a title the run has no progress dialog and so cannot be cancelled.
  if (progressTitle.isEmpty()) {
    map->Update();
  } else {
    std::unique_ptr<xProgress> job = std::make_unique<xVTKProgress>(map);
    bool failed = false;
    // A cancelled or failed run leaves partial distances: nothing of them is merged.
    if (RunWithProgressDialog(job, progressTitle, true, false, &failed) || failed) return false;
  }
  if (beforeChange) beforeChange();

  const auto* distances = static_cast<const double*>(sub->GetScalarPointer());
  const vtkIdType nx = dims[0], nxy = vtkIdType(dims[0]) * dims[1];
  const vtkIdType sx = subDims[0], sxy = vtkIdType(subDims[0]) * subDims[1];
  // Threads split the work by z slices. Each slice writes its own voxels and the distances are
  // just read, so no locking is needed.
  vtkSMPTools::For(0, subDims[2], [&](vtkIdType z0, vtkIdType z1) {
    for (vtkIdType z = z0; z < z1; ++z)
      for (vtkIdType y = 0; y < subDims[1]; ++y) {
        const double* from = distances + z * sxy + y * sx;
        // Offset of the row's first voxel in the whole volume: with dims 100 x 80 and lo (10, 5,
        // 3), the sub-grid's first voxel is 3 * 8000 + 5 * 100 + 10 = 24510.
        double* to = values + (z + lo[2]) * nxy + (y + lo[1]) * nx + lo[0];
        // Distances are negative inside the mesh, volume values larger in the material. A voxel of
        // -1.5 lying 0.8 inside the handle becomes 0.8; one of 2.0 stays 2.0.
        for (vtkIdType x = 0; x < sx; ++x) to[x] = std::max(to[x], -from[x]);
      }
  });
  volume->Modified();
  return true;
}

vtkSmartPointer<vtkPolyData> xVolumeAddHandleWidget::LengthenedHandle(xVolumeLabel& volume, vtkPolyData* handleMesh,
                                                                     const double meshUp[3],
                                                                     vtkMatrix4x4* handleToWorld, bool inFrame) {
  if (!HasTriangles(handleMesh) || !handleToWorld || !volume.GetVolume()) return nullptr;
  // Handle frame -> world -> the target's own frame.
  vtkNew<vtkTransform> toLocal;
  // With PostMultiply the inverse volume transform concatenated below acts after handleToWorld;
  // the default order would apply it first.
  toLocal->PostMultiply();
  toLocal->SetMatrix(handleToWorld);
  toLocal->Concatenate(volume.GetTransformInv());
  auto local = vtkSmartPointer<vtkPolyData>::New();
  local->DeepCopy(handleMesh);
  vtkNew<vtkPoints> moved;
  moved->SetDataTypeToDouble();
  toLocal->TransformPoints(handleMesh->GetPoints(), moved);
  local->SetPoints(moved);

  // The feet stand on the plane through the picked point; where the surface under them lies
  // lower they are lengthened down into it, so the merged handle is one part with the volume.
  vtkPoints* own = handleMesh->GetPoints();
  // Heights are measured in the handle's own frame, so turning or moving the handle does not
  // change them: with meshUp (0,0,1) the point (3,-2,7) has height 7.
  std::vector<double> heights(size_t(own->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < own->GetNumberOfPoints(); ++i) {
    const double* p = own->GetPoint(i);
    heights[size_t(i)] = p[0] * meshUp[0] + p[1] * meshUp[1] + p[2] * meshUp[2];
  }
  double down[3] = {-meshUp[0], -meshUp[1], -meshUp[2]};
  // The down axis follows the same transform as the points. It is normalised again because a
  // scaled placement changes its length; if the transform collapses it to zero, the feet stay as
  // they are.
  toLocal->TransformVector(down, down);
  const double length = std::sqrt(down[0] * down[0] + down[1] * down[1] + down[2] * down[2]);
  if (length > 0) {
    for (double& d : down) d /= length;
    handlefeet::SinkFeet(local, heights.data(), down, volume.GetVolume());
  }
  if (!inFrame) return local;
  vtkNew<vtkPoints> back;
  back->SetDataTypeToDouble();
  // From here toLocal maps volume to handle frame. Taking the placement out again lets the shown
  // label, which still carries its transform, draw the feet where the merge will put them.
  toLocal->Inverse();
  toLocal->TransformPoints(local->GetPoints(), back);
  local->SetPoints(back);
  return local;
}

bool xVolumeAddHandleWidget::MergeHandleInto(xVolumeLabel& volume, vtkPolyData* handleMesh, const double meshUp[3],
                                             vtkMatrix4x4* handleToWorld, const QString& progressTitle) {
  const vtkSmartPointer<vtkPolyData> local = LengthenedHandle(volume, handleMesh, meshUp, handleToWorld, false);
  if (!local) return false;

  // Whatever of the handle lay outside the target's grid would be cut away: the grid is widened
  // first to hold it with the merge's margin and a voxel more, so the border stays outside.
  double box[6];
  local->GetBounds(box);
  const double margin = 6.0 * volume.GetMaxSpacing();
  for (int i = 0; i < 3; ++i) {
    box[2 * i] -= margin;
    box[2 * i + 1] += margin;
  }
  // Made before the grid grows, so that it can bring back the earlier state. When growing reports
  // failure the record is dropped and the merge works within the grid as it stands.
  std::unique_ptr<xVolumeLabelGridUndo> gridRecord;
  if (!VolumeLabelHoldsBox(volume, box)) {
    gridRecord = std::make_unique<xVolumeLabelGridUndo>(&volume);
    if (!GrowVolumeLabelToHold(volume, box)) gridRecord.reset();
  }
  xVolumeLabel* const target = &volume;
  // Files one record: the grid record if the grid grew, else a voxel record taken now, before the
  // first voxel is written. release() hands the record over and leaves gridRecord null; without an
  // undo manager it stays owned here and is freed on return.
  const auto snapshot = [target, &gridRecord] {
    xUndoManager* undo = GetUndoManager();
    if (!undo) return;
    xUndoData* record = gridRecord ? static_cast<xUndoData*>(gridRecord.release()) : new xVolumeLabelModifyUndo(target);
    undo->AddUndoGroup(target, record, "Add Handle", 2);
  };
  if (!MergeMeshIntoVolume(volume.GetVolume(), local, snapshot, progressTitle)) {
    // A cancelled merge leaves the grid as it was.
    if (gridRecord) gridRecord->Undo();
    return false;
  }
  // The mask goes on before the pipeline update, so the update works from the final voxels.
  volume.ApplyVolumeMask();
  volume.UpdatePipeline();
  return true;
}

const double* xVolumeAddHandleWidget::MeshUp() const {
  // The built-in handle grows along its +y, a user file along its +z (turned onto +y when placed).
  static constexpr double kUp[2][3] = {{0, 1, 0}, {0, 0, 1}};
  return kUp[flag ? 1 : 0];
}

// Reads the handle's current transform, so call it after a placement. If no lengthened mesh can be
// made, the mesh shown before stays.
void xVolumeAddHandleWidget::ShowLengthenedFeet() {
  if (!handle || !handleSource || !TargetStillInDocument()) return;
  // The merge lengthens the feet from the mesh as loaded: so does the preview, at every placement.
  if (const vtkSmartPointer<vtkPolyData> shown =
          LengthenedHandle(*target, handleSource, MeshUp(), handle->GetTransform()->GetMatrix(), true))
    handle->SetMesh(shown, false);
}

// An existing transformTool means that the handle has been fixed. After a cancelled run merged
// stays false and the manipulator remains, so the user can try again.
bool xVolumeAddHandleWidget::MergeHandle() {
  if (merged || !transformTool || !handle || !handleSource || !TargetStillInDocument()) return false;
  if (!MergeHandleInto(*target, handleSource, MeshUp(), handle->GetTransform()->GetMatrix(),
                       QObject::tr("Add Handle")))
    return false;
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
  // The tool's work is done: it ends once control is back in the event loop.
  merged = true;
  if (xInputMode* mode = GetInputMode()) mode->EndToolLater();
  return true;
}

// leftPressed is set before the event is passed to OnMouseMove, so a click without any movement
// takes the placing branch there.
bool xVolumeAddHandleWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  if (transformTool) return transformTool->OnLeftButtonDown(x, y, modifiers, view);
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

// Without a manipulator the press fixed nothing: the handle is hidden and the target forgotten
// until the next hover finds one.
bool xVolumeAddHandleWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  if (transformTool) return transformTool->OnLeftButtonUp(x, y, modifiers, view);
  HideHandle();
  target = nullptr;
  return false;
}

// The list holds one null entry until a press has fixed the handle.
std::vector<std::shared_ptr<xWidget>> xVolumeAddHandleWidget::GetSubTools() const { return {transformTool}; }

// The handle label is held by this tool, so it gets view events here as well as the manipulator.
void xVolumeAddHandleWidget::OnViewEvent(xViewWidget* view, int code) {
  if (transformTool) transformTool->OnViewEvent(view, code);
  if (handle) handle->OnViewEvent(view, code);
}
