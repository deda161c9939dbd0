/*
 * Hosts one edit tool at a time for the margin lines of a reconstruction's teeth and draws each
 * tooth's number label and margin mesh around it. Title, parameters, undo owner and view events
 * are passed on to the edit tool when there is one. The displays map holds a mesh, transform,
 * mapper and actor per tooth, each made on first need; updates of the 3D view create the labels,
 * refresh the displays and move them to the layer DisplayLayer asks for. Tools are swapped through
 * InstallEditTool or put aside by RetireEditTool, which delays their destruction.
 */
#include "xMarginHostWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xReconstructionRecord.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProp.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTransform.h>

#include <QObject>
#include <QTimer>

#include <algorithm>

namespace {

bool IsInLayer(const xViewWidget& view, vtkProp* prop, int layer) {
  return view.GetRenderer(layer == 1)->HasViewProp(prop);
}

// Moves the prop to the view's renderer of the layer when another one draws it; true when moved.
bool KeepInLayer(xViewWidget* view, vtkProp* prop, int layer, bool clipped) {
  // A prop that no renderer draws yet also fails the layer test, so this adds it as well as moving
  // it.
  if (!view || !prop || IsInLayer(*view, prop, layer)) return false;
  view->RemoveProp(prop);
  return clipped ? view->AddProp(prop, layer) : view->AddPropPlain(prop, layer);
}

void SetColour(vtkActor* actor, const unsigned char colour[3]) {
  actor->GetProperty()->SetColor(colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0);
}

}  // namespace

xMarginHostWidget::xMarginHostWidget(xObject* params)
    : xWidget(true), releaseContext(std::make_unique<QObject>()) {
  // The cast gives null when the parameter holds no such record; Teeth is then empty and FindModel
  // returns null.
  reconstruction = dynamic_cast<xReconstructionRecord*>(vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
  if (xInputMode* mode = GetInputMode()) mode->xActiveCameraEventSource::AddListener(this);
}

xMarginHostWidget::~xMarginHostWidget() {
  // The camera listener goes first, so no camera event reaches a half-destroyed host; the tools
  // follow while the displays still exist.
  if (xInputMode* mode = GetInputMode()) mode->xActiveCameraEventSource::RemoveListener(this);
  editTool.reset();
  retired.clear();
  if (xViewLayout* layout = GetViewLayout())
    for (auto& entry : displays) layout->RemovePropFromAllViews(entry.second.actor);
  displays.clear();
}

vtkActor* xMarginHostWidget::FindMarginActor(const xToothInfo* tooth) const {
  const auto it = displays.find(tooth);
  // An entry can exist without an actor, when only its mesh or transform slot was asked for, so
  // null does not mean the tooth has no entry.
  return it == displays.end() ? nullptr : it->second.actor.Get();
}

vtkPolyData* xMarginHostWidget::FindMarginMesh(const xToothInfo* tooth) const {
  const auto it = displays.find(tooth);
  return it == displays.end() ? nullptr : it->second.mesh.Get();
}

std::vector<xToothInfo*> xMarginHostWidget::Teeth() const {
  std::vector<xToothInfo*> teeth;
  if (!reconstruction) return teeth;
  for (const auto& tooth : reconstruction->GetTeeth()) teeth.push_back(tooth.get());
  return teeth;
}

xViewWidget* xMarginHostWidget::MainView() {
  xViewLayout* layout = GetViewLayout();
  return layout ? layout->GetView(0) : nullptr;
}

xMeshLabel* xMarginHostWidget::FindModel(const xToothInfo& tooth) const {
  if (!reconstruction) return nullptr;
  // Kind 0 is the scanned model the margins are drawn on.
  if (xMeshLabel* model = reconstruction->FindObjectByType(0, tooth.IsMaxilla() ? 1 : 0)) return model;
  // No model of the tooth's own jaw: search again without naming a jaw.
  return reconstruction->FindObjectByType(0, -1);
}

void xMarginHostWidget::InstallEditTool(std::shared_ptr<xWidget> tool) {
  // The old tool stops getting input and view events at once, but goes only after the panels
  // were told: the active tool panel still holds the old tool's parameter objects until it
  // rebuilds from the new ones.
  std::shared_ptr<xWidget> old = std::move(editTool);
  editTool = std::move(tool);
  // Must run after the swap, because the panels rebuild from GetParameterObjects, which answers
  // for the new tool. With a null tool they get the host's empty list.
  Refresh();
  old.reset();
  // The old tool may have drawn the model over the rest until now: the labels and displays
  // follow it back at the views' update.
  if (DisplaysOutOfLayer())
    if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

int xMarginHostWidget::DisplayLayer(const xToothInfo&) const { return 0; }

// Looks at the main view only; a tooth without a label or margin actor does not count as out of
// place.
bool xMarginHostWidget::DisplaysOutOfLayer() const {
  const xViewWidget* view = MainView();
  if (!view) return false;
  for (const xToothInfo* tooth : Teeth()) {
    const int layer = DisplayLayer(*tooth);
    const xToothNumberLabel* label = labels.Find(tooth);
    vtkActor* margin = FindMarginActor(tooth);
    if ((label && !IsInLayer(*view, label->GetActor(), layer)) || (margin && !IsInLayer(*view, margin, layer)))
      return true;
  }
  return false;
}

// Lets a tool be dismissed from inside one of its own handlers: it stops being the edit tool now
// but is destroyed only when the event loop next runs.
void xMarginHostWidget::RetireEditTool() {
  if (!editTool) return;
  retired.push_back(std::move(editTool));
  editTool.reset();
  // The context object belongs to the host, so if the host is destroyed first the pending call is
  // dropped and never touches a dead `this`.
  QTimer::singleShot(0, releaseContext.get(), [this] { retired.clear(); });
}

bool xMarginHostWidget::ReportEditFinished() const {
  if (!onEditFinished) return false;
  // A copy is called because the callback may replace onEditFinished or destroy this host; after
  // the call no member is read.
  const std::function<void()> finished = onEditFinished;
  finished();
  return true;
}

void xMarginHostWidget::Refresh() {
  PlaceLabels();
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void xMarginHostWidget::AdvanceToNextTooth(const std::function<bool(const xToothInfo&)>& needsEdit) {
  if (!selfDriven || !selectedTooth) return;
  const std::vector<xToothInfo*> teeth = Teeth();
  const auto at = std::find(teeth.begin(), teeth.end(), selectedTooth);
  if (at == teeth.end()) return;
  // The teeth after the selected one, then those before it.
  const size_t start = static_cast<size_t>(at - teeth.begin());
  // Starts at 1 and stops short of the full count, so the selected tooth itself is not tested.
  // With four teeth and index 2 selected, the order is 3, 0, 1; if none needs editing the
  // selection stays.
  for (size_t k = 1; k < teeth.size(); ++k) {
    xToothInfo* tooth = teeth[(start + k) % teeth.size()];
    if (needsEdit(*tooth)) {
      SelectTooth(tooth);
      return;
    }
  }
}

// Callers fill this mesh in place. The mapper is bound to the same object, so replacing it instead
// would leave the actor drawing the old one.
vtkPolyData* xMarginHostWidget::MarginMeshSlot(const xToothInfo& tooth) {
  Display& display = displays[&tooth];
  if (!display.mesh) display.mesh = vtkSmartPointer<vtkPolyData>::New();
  return display.mesh;
}

vtkTransform* xMarginHostWidget::MarginTransformSlot(const xToothInfo& tooth) {
  Display& display = displays[&tooth];
  if (!display.transform) display.transform = vtkSmartPointer<vtkTransform>::New();
  return display.transform;
}

// The first call builds the actor. Later calls refresh its mesh and layer, using the colour only
// when the actor is added again and ignoring the transform argument.
void xMarginHostWidget::ShowMarginMesh(const xToothInfo& tooth, xViewWidget* view, const unsigned char colour[3],
                                       vtkTransform* userTransform) {
  Display& display = displays[&tooth];
  if (!display.mesh) display.mesh = vtkSmartPointer<vtkPolyData>::New();
  if (display.mesh->GetNumberOfPoints() > 0) ComputeMeshNormals(display.mesh);
  const int layer = DisplayLayer(tooth);
  if (display.actor) {
    // The points were changed in place, so the mesh is marked as modified for the mapper to pick
    // up.
    display.mesh->Modified();
    // Adding again gives the views' normal material, as for a new actor.
    if (KeepInLayer(view, display.actor, layer, true)) SetColour(display.actor, colour);
    return;
  }
  display.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  display.mapper->SetInputData(display.mesh);
  display.mapper->ScalarVisibilityOff();
  display.actor = vtkSmartPointer<vtkActor>::New();
  display.actor->SetMapper(display.mapper);
  SetHeadlightShader(display.actor);
  display.actor->SetPickable(false);
  // Bound once, so a later pose change has to be made in this same transform object.
  if (userTransform) display.actor->SetUserTransform(userTransform);
  // Adding gives the actor the views' normal material: the colour goes on after it.
  if (view) view->AddProp(display.actor, layer);
  SetColour(display.actor, colour);
}

// The actor leaves the views before the entry is erased. Raw pointers taken from the mesh and
// transform slots may dangle afterwards.
void xMarginHostWidget::DropMarginDisplay(const xToothInfo& tooth) {
  const auto it = displays.find(&tooth);
  if (it == displays.end()) return;
  if (it->second.actor)
    if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(it->second.actor);
  displays.erase(it);
}

std::vector<std::shared_ptr<xWidget>> xMarginHostWidget::GetSubTools() const { return {editTool}; }

// Undo steps belong to the open tool, and to the host only while none is open.
xUndo* xMarginHostWidget::GetUndoOwner() { return editTool ? editTool->GetUndoOwner() : this; }


QString xMarginHostWidget::GetTitle() const {
  return editTool ? editTool->GetTitle() : QObject::tr("Margin line");
}

xWidget::ParameterList xMarginHostWidget::GetParameterObjects() const {
  return editTool ? editTool->GetParameterObjects() : ParameterList{};
}

void xMarginHostWidget::OnViewEvent(xViewWidget* view, int code) {
  if (view && view->GetKind() == 0 && (code == kViewShown || code == kViewUpdated)) {
    for (xToothInfo* tooth : Teeth()) {
      // Labels are added plain, unlike the margin actors, which go through AddProp and take the
      // views' material.
      KeepInLayer(view, labels.Ensure(*tooth, view)->GetActor(), DisplayLayer(*tooth), false);
      UpdateMarginDisplay(*tooth, view);
    }
    PlaceLabels();
  }
  // The local copy keeps the tool alive through the call even if its handler makes the host
  // replace it. Events of every view kind are passed on, after the host's own displays are up to
  // date.
  if (const std::shared_ptr<xWidget> tool = editTool) tool->OnViewEvent(view, code);
}

// Label placement depends on the camera, so it is redone at each change.
void xMarginHostWidget::OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget*) { PlaceLabels(); }
