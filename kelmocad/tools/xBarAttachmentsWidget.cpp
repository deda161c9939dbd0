#include "xBarAttachmentsWidget.h"

#include "x3DMeshRepresentation.h"
#include "xBarUndo.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocumentState.h"
#include "xILProvisionalReconstruction.h"
#include "xReconstructionParam.h"
#include "xInputMode.h"
#include "xUndoManager.h"
#include "xViewDirection.h"
#include "xViewWidget.h"
#include "xParamChange.h"

#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <limits>

namespace {

// Attachments take the bar's colour.
constexpr int kBarKind = 56;

// The point on the top of the bar above a point of its path.
std::array<float, 3> OnTop(const xBar<xPillar>& bar, const double pathPoint[3]) {
  double axis[3] = {bar.Axis[0], bar.Axis[1], bar.Axis[2]};
  if (vtkMath::Normalize(axis) == 0.0) axis[2] = 1.0;
  const double half = bar.GetCrossSection().GetTopAlongAxis();
  return {{float(pathPoint[0] + half * axis[0]), float(pathPoint[1] + half * axis[1]), float(pathPoint[2] + half * axis[2])}};
}

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xBarAttachmentsWidget::xBarAttachmentsWidget(xObject* params) : xWidget(true) {
  // Only an address as the step panels write it; any other value names no reconstruction.
  owner = vl::cad::AddressFromParam<xIBarReconstruction>(params, "Reconstruction");
  xBarAttachmentsParams* p = barAttachmentsParams.get();
  p->AddAttachment.OnInvoke = [this] { AddAttachment(); };
  p->RemoveLastAttachment.OnInvoke = [this] { RemoveLastAttachment(); };
  p->RemoveAllAttachments.OnInvoke = [this] { RemoveAllAttachments(); };
  const xColor c = GetDefaultObjectColor(kBarKind);
  const float color[4] = {c.r, c.g, c.b, 1.0f};
  representation = std::make_unique<x3DMeshRepresentation>(static_cast<vtkDataObject*>(attachmentsMesh.Get()), color,
                                                           1.0f, nullptr, false, 0.0f);
  Refresh();
}

xBarAttachmentsWidget::~xBarAttachmentsWidget() = default;

void xBarAttachmentsWidget::OnViewEvent(xViewWidget* view, int code) { representation->OnViewEvent(view, code); }

xBar<xPillar>* xBarAttachmentsWidget::GetBar() const { return owner ? owner->GetBar() : nullptr; }

bool xBarAttachmentsWidget::AddAttachment() {
  xBar<xPillar>* bar = GetBar();
  if (!bar) return false;
  vtkNew<vtkPoints> path;
  bar->SamplePath(path);
  if (path->GetNumberOfPoints() == 0) return false;
  // The path sample farthest from every pillar top and every attachment: the middle of the
  // widest free span.
  const double top = bar->GetCrossSection().GetTopAlongAxis();
  double axis[3] = {bar->Axis[0], bar->Axis[1], bar->Axis[2]};
  if (vtkMath::Normalize(axis) == 0.0) axis[2] = 1.0;
  std::vector<std::array<double, 3>> taken;
  for (const auto& p : bar->ControlPoints) taken.push_back({{p[0], p[1], p[2]}});
  for (const auto& a : bar->Attachments)
    taken.push_back({{a.Position[0] - top * axis[0], a.Position[1] - top * axis[1], a.Position[2] - top * axis[2]}});
  double best[3] = {0, 0, 0}, bestDistance = -1.0;
  for (vtkIdType i = 0; i < path->GetNumberOfPoints(); ++i) {
    double p[3];
    path->GetPoint(i, p);
    double nearest = std::numeric_limits<double>::max();
    for (const auto& t : taken) nearest = std::min(nearest, vtkMath::Distance2BetweenPoints(p, t.data()));
    if (nearest > bestDistance) bestDistance = nearest, std::copy(p, p + 3, best);
  }
  return AddAttachmentAt(OnTop(*bar, best));
}

bool xBarAttachmentsWidget::AddAttachmentAt(const std::array<float, 3>& position) {
  xBar<xPillar>* bar = GetBar();
  if (!bar) return false;
  RecordUndo("Attachment Added");
  xBarAttachment attachment;
  attachment.Position = position;
  attachment.Direction = bar->Axis;
  bar->AddAttachment(attachment);
  Refresh();
  return true;
}

bool xBarAttachmentsWidget::MoveAttachment(size_t index, const std::array<float, 3>& position) {
  xBar<xPillar>* bar = GetBar();
  if (!bar || index >= bar->Attachments.size() || bar->Attachments[index].Position == position) return false;
  RecordUndo("Attachment Moved");
  bar->MoveAttachment(index, position);
  Refresh();
  return true;
}

bool xBarAttachmentsWidget::RemoveLastAttachment() {
  xBar<xPillar>* bar = GetBar();
  if (!bar || bar->Attachments.empty()) return false;
  RecordUndo("Attachment Removed");
  bar->RemoveLastAttachment();
  Refresh();
  return true;
}

bool xBarAttachmentsWidget::RemoveAllAttachments() {
  xBar<xPillar>* bar = GetBar();
  if (!bar || bar->Attachments.empty()) return false;
  RecordUndo("Attachments Removed");
  bar->ClearAttachments();
  Refresh();
  return true;
}

bool xBarAttachmentsWidget::CursorLine(xViewWidget* view, double point[3], double direction[3]) const {
  xInputMode* mode = GetInputMode();
  xWidget* pick = mode ? mode->GetPickWidget() : nullptr;
  if (!pick || !view || view->GetKind() != 0) return false;
  pick->GetPickPosition(point);
  float d[3];
  ViewDirection(view, d);
  for (int i = 0; i < 3; ++i) direction[i] = d[i];
  return vtkMath::Norm(direction) > 0.0;
}

bool xBarAttachmentsWidget::OnLeftButtonDown(int, int, int modifiers, xViewWidget* view) {
  xBar<xPillar>* bar = GetBar();
  double cursor[3], direction[3];
  if (!bar || modifiers != 0 || !CursorLine(view, cursor, direction)) return false;
  const double far[3] = {cursor[0] + direction[0], cursor[1] + direction[1], cursor[2] + direction[2]};
  double best = std::numeric_limits<double>::max();
  for (size_t i = 0; i < bar->Attachments.size(); ++i) {
    const xBarAttachment& a = bar->Attachments[i];
    double axis[3] = {a.Direction[0], a.Direction[1], a.Direction[2]};
    vtkMath::Normalize(axis);
    // The post's middle; a press within its radius (and a little more) takes it.
    const double middle[3] = {a.Position[0] + 0.5 * a.Height * axis[0], a.Position[1] + 0.5 * a.Height * axis[1],
                              a.Position[2] + 0.5 * a.Height * axis[2]};
    const double d2 = vtkLine::DistanceToLine(middle, cursor, far);
    const double reach = 0.5 * (a.Diameter + a.Height);
    if (d2 <= reach * reach && d2 < best) best = d2, dragged = static_cast<int>(i);
  }
  dragMoved = false;
  return dragged >= 0;
}

bool xBarAttachmentsWidget::OnMouseMove(int, int, int, int, int, xViewWidget* view, xWidgetHit*) {
  xBar<xPillar>* bar = GetBar();
  double cursor[3], direction[3];
  if (dragged < 0 || !bar || static_cast<size_t>(dragged) >= bar->Attachments.size()) return false;
  if (!CursorLine(view, cursor, direction)) return true;
  vtkNew<vtkPoints> path;
  bar->SamplePath(path);
  const double far[3] = {cursor[0] + direction[0], cursor[1] + direction[1], cursor[2] + direction[2]};
  double best = std::numeric_limits<double>::max(), at[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < path->GetNumberOfPoints(); ++i) {
    double p[3];
    path->GetPoint(i, p);
    const double d2 = vtkLine::DistanceToLine(p, cursor, far);
    if (d2 < best) best = d2, std::copy(p, p + 3, at);
  }
  if (best == std::numeric_limits<double>::max()) return true;
  const std::array<float, 3> next = OnTop(*bar, at);
  if (next == bar->Attachments[static_cast<size_t>(dragged)].Position) return true;
  if (!dragMoved) RecordUndo("Attachment Moved");
  dragMoved = true;
  bar->MoveAttachment(static_cast<size_t>(dragged), next);
  Refresh();
  return true;
}

bool xBarAttachmentsWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  const bool dragging = dragged >= 0;
  dragged = -1;
  return dragging;
}

void xBarAttachmentsWidget::RecordUndo(const char* name) {
  if (xUndoManager* undo = GetUndoManager()) undo->AddUndoGroup(this, new xBarUndo(owner, [this] { Refresh(); }), name, 1);
}

void xBarAttachmentsWidget::Refresh() {
  attachmentsMesh->Initialize();
  xBar<xPillar>* bar = GetBar();
  if (bar) bar->MergeAttachments(attachmentsMesh, 0);
  attachmentsMesh->Modified();
  const bool any = bar && !bar->Attachments.empty();
  xBarAttachmentsParams* p = barAttachmentsParams.get();
  xChangeEnabled(*p, p->AddAttachment, bar != nullptr, &xBarAttachmentsParams::NotifyAddAttachmentEnableChanged);
  xChangeEnabled(*p, p->RemoveLastAttachment, any, &xBarAttachmentsParams::NotifyRemoveLastAttachmentEnableChanged);
  xChangeEnabled(*p, p->RemoveAllAttachments, any, &xBarAttachmentsParams::NotifyRemoveAllAttachmentsEnableChanged);
  Render();
}
