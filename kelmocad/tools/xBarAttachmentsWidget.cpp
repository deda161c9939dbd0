/*
 * Runs in two modes over the attachment list of one bar. In mode 0 each attachment with a label
 * has a transform manipulator, and Forward sends the input to them. SetMode(1) clears the
 * manipulators and loads a file into pending, which OnMouseMove then carries to the picked point
 * until a press hands it to the bar through AddPendingAttachment and mode 0 returns. The bar's
 * OnAttachmentsChanged hook runs Refresh, which brings the panel, the views and the manipulators
 * in line with the list.
 */
#include "xBarAttachmentsWidget.h"

#include "MessageSink.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xParamChange.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xStlFiles.h"
#include "xUndoManager.h"
#include "xViewWidget.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QObject>

#include <algorithm>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

const QString kSettingsGroup = QStringLiteral("AttachmentLibrary");
const QString kSettingsKey = QStringLiteral("LastUsed");

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void UpdateViews() {
  if (xInputMode* input = GetInputMode()) input->FireToolStateChanged(nullptr);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

}  // namespace

xBarAttachmentsWidget::FileChooser& xBarAttachmentsWidget::AttachmentFileChooser() {
  // One function object for the whole program, returned by reference so that assigning to the
  // result replaces the dialog. An emptied one counts as a cancelled choice in
  // LoadPendingAttachment.
  static FileChooser chooser = [](QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QObject::tr("Add Attachment"), folder, QObject::tr("STL (*.stl)"));
  };
  return chooser;
}

xBarAttachmentsWidget::xBarAttachmentsWidget(xObject* params) : xWidget(true), barPicker(std::make_unique<xPicker>()) {
  // Only an address as the step panels write it; any other value names no reconstruction.
  owner = vl::cad::AddressFromParam<xIBarReconstruction>(params, "Reconstruction");
  if (xIBar* bar = GetBar()) {
    hookedBar = bar;
    bar->OnAttachmentsChanged = [this] { Refresh(); };
    if (xMeshLabel* barMesh = bar->GetBarMesh()) barPicker->AddActor(barMesh->GetActor());
  }
  xBarAttachmentsParams* p = barAttachmentsParams.get();
  p->AddAttachment.OnInvoke = [this] { SetMode(1); };
  p->RemoveLastAttachment.OnInvoke = [this] { RemoveLastAttachment(); };
  p->RemoveAllAttachments.OnInvoke = [this] { RemoveAllAttachments(); };
  p->Subtract.OnChanged = [this](bool value, bool) {
    // Attachments already on the bar keep their own flag.
    if (pending) pending->SetSubtract(value);
  };
  // The mode is still 0 here, so attachments already on the bar get their manipulators at once.
  Refresh();
}

xBarAttachmentsWidget::~xBarAttachmentsWidget() {
  xIBar* bar = GetBar();
  // The attachments stay on the bar after the tool has gone, so it has to take their labels out of
  // the views itself.
  if (bar) {
    for (const auto& a : bar->Attachments)
      if (xMeshLabel* label = a->GetMeshLabel()) label->LeaveViews();
  }
  // Later changes of the list (an undo after a tool switch) must not reach a deleted tool.
  if (bar && bar == hookedBar) bar->OnAttachmentsChanged = nullptr;
  if (pending && pending->GetMeshLabel()) pending->GetMeshLabel()->LeaveViews();
  pending.reset();
  transformTools.clear();
}

xIBar* xBarAttachmentsWidget::GetBar() const { return owner ? owner->GetBar() : nullptr; }

void xBarAttachmentsWidget::OnViewEvent(xViewWidget* view, int code) {
  if (pending && pending->GetMeshLabel()) pending->GetMeshLabel()->OnViewEvent(view, code);
  for (const auto& tool : transformTools) tool->OnViewEvent(view, code);
  if (xIBar* bar = GetBar())
    for (const auto& a : bar->Attachments)
      if (xMeshLabel* label = a->GetMeshLabel()) label->OnViewEvent(view, code);
}

// The manipulators are built on raw label pointers, so the list is made anew rather than patched
// when attachments come or go. An attachment without a label gets none, so indices here need not
// match those in Attachments.
void xBarAttachmentsWidget::RebuildTransformTools() {
  transformTools.clear();
  if (xIBar* bar = GetBar())
    for (const auto& a : bar->Attachments)
      if (xMeshLabel* label = a->GetMeshLabel()) transformTools.push_back(std::make_unique<xMeshLabelTransformWidget>(label, 0, 0));
}

void xBarAttachmentsWidget::Refresh() {
  xIBar* bar = GetBar();
  const bool any = bar && !bar->Attachments.empty();
  xBarAttachmentsParams* p = barAttachmentsParams.get();
  xChangeEnabled(*p, p->AddAttachment, bar != nullptr, &xBarAttachmentsParams::NotifyAddAttachmentEnableChanged);
  xChangeEnabled(*p, p->RemoveLastAttachment, any, &xBarAttachmentsParams::NotifyRemoveLastAttachmentEnableChanged);
  xChangeEnabled(*p, p->RemoveAllAttachments, any, &xBarAttachmentsParams::NotifyRemoveAllAttachmentsEnableChanged);
  std::vector<std::shared_ptr<xBarAttachment>> now;
  if (bar) now = bar->Attachments;
  // shown still shares ownership of attachments the bar has dropped, which keeps their labels
  // reachable here. With shown holding A and B and the bar only A, B's label leaves the views.
  for (const auto& a : shown)
    if (std::find(now.begin(), now.end(), a) == now.end() && a->GetMeshLabel()) a->GetMeshLabel()->LeaveViews();
  shown = std::move(now);
  // While placing, the manipulators must stay away: with any present, OnMouseMove would send the
  // pointer to them and pending would stop following.
  if (mode == 1) return;
  RebuildTransformTools();
  UpdateViews();
}

void xBarAttachmentsWidget::SetMode(int next) {
  // "Add Attachment" pressed while placing cancels the placing.
  if (next == mode && mode == 1) next = 0;
  mode = next;
  barAttachmentsParams->AddAttachment.state = mode == 1;
  if (pending && pending->GetMeshLabel()) pending->GetMeshLabel()->LeaveViews();
  pending.reset();
  transformTools.clear();
  xIBar* bar = GetBar();
  if (bar)
    for (const auto& a : bar->Attachments)
      if (xMeshLabel* label = a->GetMeshLabel()) label->SetOpacity(1.0, false);
  if (mode == 1) {
    LoadPendingAttachment();
    if (!pending) {
      // No bar, a cancelled dialog or an unusable file leaves pending null. The inner call takes
      // the mode 0 branch, which loads nothing, so it goes one level deep, resets the action's
      // state and rebuilds the manipulators.
      SetMode(0);
      return;
    }
  } else {
    RebuildTransformTools();
  }
  UpdateViews();
}

void xBarAttachmentsWidget::LoadPendingAttachment() {
  if (!GetBar()) return;
  xDocument* document = GetDocument();
  const QString folder = document && document->readString ? document->readString(kSettingsGroup, kSettingsKey, QString()) : QString();
  FileChooser& choose = AttachmentFileChooser();
  const QString path = choose ? choose(document ? document->GetParentWidget() : nullptr, folder) : QString();
  if (path.isEmpty()) return;
  vtkNew<vtkPolyData> mesh;
  ReadStlFile(path, mesh);
  // The content of the mesh decides, not a result of the read: a file with points but no polygons
  // is turned down as well.
  if (mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfPolys() == 0) {
    // An empty attachment would be placed and merged as if it were a part of the bar.
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Add Attachment"),
                      QObject::tr("The attachment file could not be read or holds no triangles:\n%1").arg(path));
    return;
  }
  pending = std::make_shared<xBarAttachment>();
  pending->SetMesh(mesh);
  pending->SetSubtract(barAttachmentsParams->GetSubtractValue());
  // Written only after a usable file, so a cancelled or rejected choice keeps the old folder. For
  // /parts/hook.stl it stores /parts.
  if (document && document->writeString) document->writeString(kSettingsGroup, kSettingsKey, QFileInfo(path).absolutePath());
}

bool xBarAttachmentsWidget::PlacePendingAt(const double point[3]) {
  xIBar* bar = GetBar();
  if (!pending || !bar || !pending->GetMeshLabel()) return false;
  vtkNew<vtkTransform> place;
  // Built anew from the axis and the point each time and set in place of the earlier transform, so
  // successive moves do not add up.
  xBarAttachment::PlacementTransform(bar->Axis, point, place);
  pending->GetMeshLabel()->SetTransform(place->GetMatrix());
  Render();
  return true;
}

bool xBarAttachmentsWidget::AddPendingAttachment() {
  xIBar* bar = GetBar();
  if (!pending || !bar) return false;
  // The bar records the addition as its own undo group.  The bar's hook refreshes only the enable states while placing; mode 0 then builds the
  // manipulators, the new attachment's among them.
  std::shared_ptr<xBarAttachment> added = std::move(pending);
  // pending is empty after the move above, so the clean-up in SetMode(0) does not take the new
  // attachment's label out of the views.
  bar->AddAttachment(added);
  SetMode(0);
  return true;
}

bool xBarAttachmentsWidget::RemoveLastAttachment() {
  xIBar* bar = GetBar();
  if (!bar || bar->Attachments.empty()) return false;
  // The mode stays as it is, so a removal while placing keeps the pending attachment.
  bar->RemoveLastAttachment();
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
  return true;
}

bool xBarAttachmentsWidget::RemoveAllAttachments() {
  xIBar* bar = GetBar();
  if (!bar || bar->Attachments.empty()) return false;
  bar->RemoveAllAttachments();
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
  return true;
}

template <class F>
bool xBarAttachmentsWidget::Forward(F call) {
  bool any = false;
  // The call stands before || so that it is made even after another tool has handled the event: if
  // the second of three returns true, the third is still called and the result is true. The size
  // is read again on each pass, so the loop follows a list that changes during a call.
  for (size_t i = 0; i < transformTools.size(); ++i) any = call(*transformTools[i]) || any;
  return any;
}

bool xBarAttachmentsWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                        xWidgetHit* hit) {
  if (!transformTools.empty())
    return Forward([&](xWidget& t) { return t.OnMouseMove(x, y, previousX, previousY, modifiers, view, hit); });
  xInputMode* input = GetInputMode();
  if (mode != 1 || !pending || !view || view->GetKind() != 0 || (input && input->GetActiveWidget() != this)) return false;
  // The picked point is used whether or not the bar itself was hit.
  barPicker->Pick(x, y, view);
  double p[3];
  barPicker->GetPickPosition(p);
  // With the button down the attachment is added with the transform it has from the last
  // PlacePendingAt; the point picked here serves only moves with the button up.
  if (leftPressed) return AddPendingAttachment();
  return PlacePendingAt(p);
}

bool xBarAttachmentsWidget::OnMouseHold(int x, int y, int modifiers, xViewWidget* view) {
  return Forward([&](xWidget& t) { return t.OnMouseHold(x, y, modifiers, view); });
}

bool xBarAttachmentsWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set first: OnMouseMove below tells a placing click from a plain move by this flag.
  leftPressed = true;
  if (!transformTools.empty()) return Forward([&](xWidget& t) { return t.OnLeftButtonDown(x, y, modifiers, view); });
  const bool handled = OnMouseMove(x, y, x, y, modifiers, view, nullptr);
  return handled;
}

bool xBarAttachmentsWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  // After a placing click SetMode(0) has built the manipulators by now, so they receive this
  // release without having had its press.
  return Forward([&](xWidget& t) { return t.OnLeftButtonUp(x, y, modifiers, view); });
}

bool xBarAttachmentsWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  return Forward([&](xWidget& t) { return t.OnRightButtonDown(x, y, modifiers, view); });
}

bool xBarAttachmentsWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  return Forward([&](xWidget& t) { return t.OnRightButtonUp(x, y, modifiers, view); });
}

bool xBarAttachmentsWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = true;
  return Forward([&](xWidget& t) { return t.OnMiddleButtonDown(x, y, modifiers, view); });
}

bool xBarAttachmentsWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = false;
  return Forward([&](xWidget& t) { return t.OnMiddleButtonUp(x, y, modifiers, view); });
}

bool xBarAttachmentsWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  // While placing, or with no attachments, there is no manipulator, and Forward returns false for
  // the wheel, the keys and the camera alike.
  return Forward([&](xWidget& t) { return t.OnMouseWheel(delta, modifiers, view); });
}

bool xBarAttachmentsWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  return Forward([&](xWidget& t) { return t.OnKeyPress(keySymbol, modifiers, view); });
}

bool xBarAttachmentsWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  return Forward([&](xWidget& t) { return t.OnKeyRelease(keySymbol, modifiers, view); });
}

bool xBarAttachmentsWidget::OnCameraInteraction(xViewWidget* view) {
  return Forward([&](xWidget& t) { return t.OnCameraInteraction(view); });
}
