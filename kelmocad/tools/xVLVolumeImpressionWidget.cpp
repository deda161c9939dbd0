// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xVLVolumeImpressionWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xImpressionShape.h"
#include "xMeshRotations.h"
#include "xParamChange.h"
#include "xPicker.h"
#include "xPinLabel.h"
#include "xUndoManager.h"
#include "xVLVolumeImpressionWidgetUndo.h"
#include "xViewWidget.h"
#include "xVisualLabel.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelModifyUndo.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkCellPicker.h>
#include <vtkMath.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kPinPartKind = 43;
// Modifier codes are compared as whole values, not tested as bits: shift with control is 4, while
// 1 | 3 would give 3.
constexpr int kShift = 1;
constexpr int kControl = 3;
constexpr int kShiftControl = 4;

// dst := src over the whole volume, in parallel; nothing when the sizes differ.
void CopyVoxels(const xVolumeLabel& from, xVolumeLabel& to) {
  const double* src = from.GetVolumeValues();
  double* dst = to.GetVolumeValues();
  if (!src || !dst || from.GetVoxelCount() != to.GetVoxelCount()) return;
  tbb::parallel_for(vtkIdType(0), from.GetVoxelCount(), [&](vtkIdType i) { dst[i] = src[i]; });
  // Writing through the raw pointer goes unnoticed by VTK; Modified() makes the pipeline see new
  // data.
  to.GetVolume()->Modified();
}

void RenderAndNotify() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// Records a committed shape in the label's impression list, and takes it out again on undo.
class ImpressionShapeUndo : public xUndoData {
 public:
  ImpressionShapeUndo(xVolumeLabel* label, std::shared_ptr<xImpressionShape> shape)
      : label(label), shape(std::move(shape)) {}
  void Undo() override {
    auto& shapes = label->ImpressionShapes();
    // Removal goes by pointer, so another shape with equal values stays. The record shares
    // ownership, which keeps the shape alive for Redo().
    shapes.erase(std::remove(shapes.begin(), shapes.end(), shape), shapes.end());
  }
  void Redo() override { label->ImpressionShapes().push_back(shape); }

 private:
  xVolumeLabel* label;
  std::shared_ptr<xImpressionShape> shape;
};

}  // namespace

xVLVolumeImpressionWidget::xVLVolumeImpressionWidget(bool undo)
    : xWidget(undo),
      kind(variant),
      pinPicker(std::make_unique<xPicker>()),
      volumePicker(vtkSmartPointer<vtkCellPicker>::New()),
      toolTransform(vtkSmartPointer<vtkTransform>::New()) {
  toolTransform->PostMultiply();
  volumePicker->PickFromListOn();
  volumePicker->SetTolerance(0.0005);
  xDocument* document = GetDocument();
  if (!document) return;
  const xDocument::ObjectSelection& selection = document->GetSelection();
  for (const auto& object : document->GetObjects()) {
    if (!object) continue;
    if (auto* volume = dynamic_cast<xVolumeLabel*>(object.get())) {
      // If several volumes are selected, the last one in document order becomes the target.
      if (std::find(selection.begin(), selection.end(), object.get()) != selection.end()) target = volume;
    } else if (auto* pin = dynamic_cast<xPinLabel*>(object.get())) {
      if (xVisualLabel* part = pin->GetSubLabel(kPinPartKind)) {
        pinPicker->AddActor(part->GetActor(), part);
        pins.push_back(pin);
      }
    }
  }
  // Without a target there is no backup either, and the mouse handlers then leave the scene alone.
  if (!target) return;
  // The backup holds the voxels without the preview. Each preview starts from it, and a commit
  // brings it up to date.
  backup = std::make_unique<xVolumeLabel>(*target, -1);
  backup->UpdatePipeline();
  // Picking hits the backup's surface, not the target's, so the point under the pointer does not
  // sink into the hole that the preview has just cut.
  volumePicker->AddPickList(backup->GetActor());
}

xVLVolumeImpressionWidget::~xVLVolumeImpressionWidget() {
  if (!target) return;
  // An uncommitted preview is not kept.
  RestoreTarget();
  target->UpdatePipeline();
}

QString xVLVolumeImpressionWidget::GetTitle() const {
  return kind == 1 ? QObject::tr("Slot Extrusion") : QObject::tr("Cylinder Extrusion");
}

// Copies voxels only; the caller still has to run UpdatePipeline() on the target before the
// surface follows.
void xVLVolumeImpressionWidget::RestoreTarget() {
  if (target && backup) CopyVoxels(*backup, *target);
}

void xVLVolumeImpressionWidget::CopyTargetToBackup() {
  if (!target || !backup) return;
  CopyVoxels(*target, *backup);
  // The backup's surface is what the mouse picks, so it has to follow the new voxels at once.
  backup->UpdatePipeline();
}

void xVLVolumeImpressionWidget::CopyToBackup(const std::vector<double>& values) {
  double* dst = backup ? backup->GetVolumeValues() : nullptr;
  if (!dst || values.size() != std::size_t(backup->GetVoxelCount())) return;
  tbb::parallel_for(std::size_t(0), values.size(), [&](std::size_t i) { dst[i] = values[i]; });
  backup->GetVolume()->Modified();
  backup->UpdatePipeline();
}

// Cuts into whatever the target holds now, so callers restore it first or successive previews
// would add up. The size is a diameter: 5 gives a radius of 2.5. The target must not be null here.
void xVLVolumeImpressionWidget::PressPreview() {
  target->Impress(toolTransform, params->ImpressionSize.GetValue() / 2.0, params->ImpressionHeight.GetValue(), kind == 1,
                  false);
}

// Pass restore as false when the target has already been put back, as OnMouseMove does, to save a
// second copy of the volume. Refreshing the target's pipeline is left to the caller.
void xVLVolumeImpressionWidget::PreviewAt(const double p[3], const double* d, xViewWidget* view, bool restore) {
  if (!target || !backup) return;
  if (restore) RestoreTarget();
  SetToolTransform(p, d, view);
  PressPreview();
}

// The tool transform at p, along d when given, else along the view direction or the normal.
void xVLVolumeImpressionWidget::SetToolTransform(const double p[3], const double* d, xViewWidget* view) {
  double n[3] = {0, 0, 1};
  if (d) {
    std::copy(d, d + 3, n);
  } else if (params->NormalToSurface.GetValue()) {
    backup->GetNormalAt(p, n, true);
  } else if (vtkCamera* camera = view ? view->GetCamera() : nullptr) {
    camera->GetDirectionOfProjection(n);
  }
  // Normalize returns the former length and leaves a zero vector as it is, so a missing direction
  // falls back to +z.
  if (vtkMath::Normalize(n) == 0) n[2] = 1;

  toolTransform->Identity();
  toolTransform->PostMultiply();
  const double z[3] = {0, 0, 1};
  // Brings the shape's z axis onto n. How far it is turned about n is still open and is settled by
  // the steps below.
  RotationBetweenVectors(z, n, toolTransform);

  // The axis direction farthest from n (the first on ties) fixes how the shape turns about n, so
  // the slot's long side keeps a stable heading as the axis moves.
  int a = 0;
  bool negative = false;
  // Larger than the dot product of two unit vectors can be, so the first candidate is taken. For n
  // = (0, 0, 1) the loop ends with a = 2 and negative = true, the direction -z.
  double smallest = 2.0;
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = 0; sign < 2; ++sign) {
      const double dot = (sign ? -1.0 : 1.0) * n[axis];
      if (dot < smallest) {
        smallest = dot;
        a = axis;
        negative = sign == 1;
      }
    }
  // The farthest direction lies along n's largest component, and r is a different axis. So |r . n|
  // is at most about 0.71, and the projection below cannot shrink to zero.
  double r[3] = {a == 0 ? 0.0 : 1.0, a == 0 ? 1.0 : 0.0, 0.0};
  double reference[3];
  const double along = vtkMath::Dot(r, n);
  // Removes from r its part along n, leaving a heading square to the shape's axis. For n = (0.6,
  // 0, 0.8), r is x and the result is (0.64, 0, -0.48), normalized to (0.8, 0, -0.6).
  for (int i = 0; i < 3; ++i) reference[i] = r[i] - along * n[i];
  vtkMath::Normalize(reference);
  double turned[3];
  toolTransform->TransformVector(r, turned);
  double axis[3];
  // Both vectors are square to n, because r is x or y and the first rotation took z to n. Their
  // cross product therefore lies along n, and turning about it leaves the shape's axis where it
  // is.
  vtkMath::Cross(turned, reference, axis);
  const double sine = vtkMath::Norm(axis), cosine = vtkMath::Dot(turned, reference);
  // Opposite vectors have no axis of their own (the cross product is rounding noise that could
  // tip the shape's axis over): they turn half a turn about n, which keeps the axis.
  if (sine < 1e-9 && cosine < 0) {
    toolTransform->RotateWXYZ(180.0, n);
  } else if (sine >= 1e-9) {
    vtkMath::Normalize(axis);
    // The sine is a length and so not negative; the sense of the turn is in the direction of axis.
    // The factor converts radians to the degrees that RotateWXYZ expects.
    toolTransform->RotateWXYZ(std::atan2(sine, cosine) * 57.29577951308232, axis);
  }
  // These half turns about n choose which way the heading points. Since a has one value, at most
  // one of the two lines applies; for n = (0, 0, 1) it is this one.
  if (a == 0 || (a == 2 && negative)) toolTransform->RotateWXYZ(180.0, n);
  if (a == 1 && !backup->IsMaxilla()) toolTransform->RotateWXYZ(180.0, n);
  // Translated after the rotations, so the shape lands on p without being swung around the world
  // origin.
  toolTransform->Translate(p);
  toolTransform->PreMultiply();
  // PreMultiply applies the angle in the shape's own frame, before the placement, so it tilts the
  // shape about its local x axis at p.
  toolTransform->RotateWXYZ(params->ImpressionAngle.GetValue(), 1, 0, 0);
  toolTransform->PostMultiply();

  std::copy(p, p + 3, lastPoint);
  // n is kept without the tilt from the angle. Placing the shape again along lastDirection then
  // applies the angle once, instead of adding it up at each wheel step.
  std::copy(n, n + 3, lastDirection);
  hasLast = true;
}

// Each move builds the preview afresh: restore the voxels, pick volume and pins, choose one of
// them and press the shape there. Because the restore comes first, leaving the surface also takes
// the last preview out.
bool xVLVolumeImpressionWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* view, xWidgetHit*) {
  if (!target || !backup || !view || view->GetKind() != 0) return false;
  RestoreTarget();
  vtkRenderer* renderer = view->GetRenderer();
  const bool volumeHit = renderer && volumePicker->Pick(x, y, 0, renderer) != 0 && volumePicker->GetActor();
  const bool pinHit = pinPicker->Pick(x, y, view) >= 0;
  if (!volumeHit && !pinHit) {
    target->UpdatePipeline();
    return false;
  }
  double p[3] = {0, 0, 0};
  if (volumeHit) volumePicker->GetPickPosition(p);
  const xPinLabel* pin = nullptr;
  if (pinHit) {
    const xVisualObject* part = pinPicker->GetPickedObject();
    // The picker answers with the pin's part, so the pin that owns it is looked up here.
    for (const xPinLabel* candidate : pins)
      if (candidate->GetSubLabel(kPinPartKind) == part) pin = candidate;
  }
  bool usePin = pin && !volumeHit;
  if (pin && volumeHit) {
    // The pin wins when it is in front of the volume (or level with it).
    double eye[3];
    view->GetCamera()->GetPosition(eye);
    double pinPoint[3];
    pinPicker->GetPickPosition(pinPoint);
    // Squared distances are enough to tell which is nearer to the camera.
    usePin = vtkMath::Distance2BetweenPoints(pinPoint, eye) <= vtkMath::Distance2BetweenPoints(p, eye);
  }
  if (usePin) {
    const auto& origin = pin->GetPosition();
    const auto& axis = pin->GetAxis();
    std::copy(origin.begin(), origin.end(), p);
    // A pin supplies its own position and axis, so neither the view direction nor the surface
    // normal plays a part.
    PreviewAt(p, axis.data(), view, false);
  } else if (volumeHit) {
    PreviewAt(p, nullptr, view, false);
  } else {
    // Reached when the volume was missed and the picked part belongs to no known pin.
    target->UpdatePipeline();
    return false;
  }
  target->UpdatePipeline();
  // Set only once a preview was made with the button down, so a press and release over empty space
  // commits nothing.
  if (leftPressed) placed = true;
  RenderAndNotify();
  return true;
}

bool xVLVolumeImpressionWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  // A press counts as a move on the spot, so a click without dragging places the shape too.
  // leftPressed must be set before this call, which reads it.
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xVLVolumeImpressionWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  if (placed && target && backup) Commit();
  placed = false;
  return false;
}

void xVLVolumeImpressionWidget::Commit() {
  // Cutting again from the backup frees the result from what the preview shows at this moment;
  // toolTransform still holds the last placement.
  RestoreTarget();
  PressPreview();
  target->UpdatePipeline();

  auto* voxels = new xVolumeLabelModifyUndo(target);
  // Made after the edit, the record is given the state before it.
  std::vector<double>& stored = voxels->GetValues();
  const double* before = backup->GetVolumeValues();
  tbb::parallel_for(std::size_t(0), stored.size(), [&](std::size_t i) { stored[i] = before[i]; });

  // The committed shape, the unit cylinder scaled to the cut's size.
  const double g = target->GetMaxSpacing();
  // The recorded shape is smaller than the entered size by a margin in voxels. Size 5, height 10
  // and spacing 0.2 give radius 2.1 and height 9.2.
  const double radius = params->ImpressionSize.GetValue() / 2.0 - 2 * g;
  const double height = params->ImpressionHeight.GetValue() - 4 * g;
  std::shared_ptr<xImpressionShape> shape;
  // A size too small for the margins leaves no shape to record; the cut itself is still made and
  // can be undone.
  if (radius >= 0 && height >= 0) {
    shape = std::make_shared<xImpressionShape>();
    vtkTransform* placement = shape->GetTransform();
    placement->PostMultiply();
    // The slot is half as wide in y: radius 2.1 gives 1.05. Scaling comes before the tool
    // transform, so it acts along the shape's own axes.
    placement->Scale(radius, kind == 1 ? radius / 2 : radius, height);
    placement->Concatenate(toolTransform->GetMatrix());
    shape->AfterRead(nullptr);
    target->ImpressionShapes().push_back(shape);
  }

  if (xUndoManager* undo = GetUndoManager()) {
    undo->BeginGroup("Use Extrusion Tool", 2);
    undo->AddUndo(this, new xVLVolumeImpressionWidgetUndo(this, voxels));
    undo->AddUndo(target, voxels);
    if (shape) undo->AddUndo(target, new ImpressionShapeUndo(target, shape));
    undo->EndGroup();
  } else {
    // With no undo manager nothing takes the record over, so it is freed here.
    delete voxels;
  }
  // Must follow the filling of the undo record, which reads the state before the cut from the
  // backup. From here on previews start from the committed cut.
  CopyTargetToBackup();
  RenderAndNotify();
}

bool xVLVolumeImpressionWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  if (!target || !backup) return false;
  xVolumeImpressionParams& p = *params;
  auto step = [&](xBoundRangeParam& param, xParamSignal<xVolumeImpressionParams> signal) {
    // The wheel moves the value by delta steps and stops at the limits. With value 5, step 0.5 and
    // delta 1 it becomes 5.5, or the maximum if that is lower.
    const float value = std::clamp(param.GetValue() + float(delta) * param.GetStep(), param.GetMin(), param.GetMax());
    xChangeValue(p, param, value, signal);
  };
  if (modifiers == kShift)
    step(p.ImpressionSize, &xVolumeImpressionParams::NotifyImpressionSizeChanged);
  else if (modifiers == kShiftControl)
    step(p.ImpressionHeight, &xVolumeImpressionParams::NotifyImpressionHeightChanged);
  else if (modifiers == kControl)
    step(p.ImpressionAngle, &xVolumeImpressionParams::NotifyImpressionAngleChanged);
  else
    return false;
  // Before the first preview there is no placement to repeat, so just the parameter changes.
  if (hasLast) {
    // Local copies are needed because SetToolTransform writes lastPoint from its argument, and
    // std::copy must not copy a range onto itself.
    const double point[3] = {lastPoint[0], lastPoint[1], lastPoint[2]};
    const double direction[3] = {lastDirection[0], lastDirection[1], lastDirection[2]};
    PreviewAt(point, direction, view);
    target->UpdatePipeline();
  }
  RenderAndNotify();
  return true;
}
