// xKelmoCAD: visibility and opacity mirrored between the CAD objects of the guide workflow and
// the planner objects they were loaded from (tags "KelmoObject" and "KelmoPolyObject"): models,
// undercuts, guides and trays with their items, a pin label's sleeve and prosthetic parts with
// the implant's parts, its centerline with the implant's centerline and opacity, and its guide
// parts with the implant's guide part; and the planner's result items removed with their CAD
// objects.
//
// Echo: the module makes every change on the other side with the main window as source, and
// each direction ignores changes from that source, so a change crosses once.

#include "xKelmoCAD.h"

#include "IxPlannerScene.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xMeshLabel.h"
#include "xObservable.h"
#include "xPinLabel.h"
#include "xPlannerExchange.h"
#include "xVisualObject.h"
#include "xVisualObjectProperty.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

void* Tagged(const xObject& object, const char* name) {
  const QVariant value = object.GetProperty(name);
  return value.isValid() ? value.value<void*>() : nullptr;
}

constexpr int kCenterlineKind = 43;
// The guide parts of a pin label: the sleeve support and the upper and lower sleeve extrusion.
constexpr int kGuidePartKinds[] = {34, 37, 38};

// The kinds whose planner twin is the tagged item itself: models, undercuts, guide and tray.
bool MirrorsItemItself(int kind) { return kind == 0 || (kind >= 25 && kind <= 28) || kind == 33; }

}  // namespace

void xKelmoCAD::OnObjectPropertyChanged(int property, xObject* object, QObject* source) {
  if (propertyMirrorSuppressed || !plannerScene || (source && source == mainWindow.data())) return;
  auto* visual = qobject_cast<xVisualObject*>(object);
  if (!visual) return;
  auto* item = static_cast<TObject3D*>(Tagged(*visual, "KelmoObject"));
  if (!item || !Tagged(*visual, "KelmoPolyObject")) return;
  const int kind = visual->GetKind();
  const bool visibility = property == kPropertyVisible, opacity = property == kPropertyOpacity;
  const bool visible = visual->IsVisible();
  const int percent = OpacityToPercent(visual->GetOpacity());
  if (MirrorsItemItself(kind)) {
    if (visibility) plannerScene->SetItemVisible(item, visible);
    if (opacity) plannerScene->SetItemOpacity(item, percent);
  } else if (const std::optional<xPlannerPart> part = PlannerPartOfPinKind(kind)) {
    // A pin label's part: the sleeve or prosthetic part of the implant it was loaded from.
    if (visibility) plannerScene->SetItemPartVisible(item, *part, visible);
    if (opacity) plannerScene->SetItemPartOpacity(item, *part, percent);
  } else if (kind == kCenterlineKind) {
    // The centerline's opacity is the implant's own, which its tubes follow.
    if (visibility) plannerScene->SetItemCenterlineVisible(item, visible);
    if (opacity) plannerScene->SetImplantOpacity(item, percent);
  }
  plannerScene->RefreshItemLists();
}

void xKelmoCAD::OnObjectsChanged(int event, int objectId) {
  if (objectsMirrorSuppressed || !plannerScene) return;
  // A removed object is no longer found: only a notification that arrives while it is still in
  // the document takes its planner item along.
  xVisualObject* object = document->FindObject(objectId);
  if (!object) return;
  const QString name = PlannerNameOfGuideKind(object->GetKind());
  if (name.isEmpty()) return;
  auto* label = dynamic_cast<xMeshLabel*>(object);
  vtkPolyData* mesh = label ? label->GetMesh() : nullptr;
  const bool replacement = event == kObjectAdded && mesh && mesh->GetNumberOfPoints() > 0;
  // An added guide or tray replaces its planner item by one made from its mesh; one without a
  // mesh (the volumes) leaves the planner item as it is rather than without a successor.
  if (event == kObjectAdded && !replacement) return;
  // The items of that name go, loaded results among them: an item made later (which may take a
  // deleted one's address) is the module's own, stale when the module is left without export.
  for (const xPlannerSceneItem& item : plannerScene->GetItems())
    if (item.name == name)
      loadedResults.erase(std::remove(loadedResults.begin(), loadedResults.end(), item.item), loadedResults.end());
  plannerScene->DeleteItems(name);
  if (replacement) {
    double h = 0, o[3] = {0, 0, 0};
    if (plannerScene->GetVolumeFrame(h, o) && h > 0) {
      // Handed over in memory, in planner coordinates: no file between the two sides.
      vtkNew<vtkTransform> back;
      MakeGuideFrame(back, nullptr, h, o, true);
      vtkNew<vtkTransformPolyDataFilter> toPlanner;
      toPlanner->SetInputData(mesh);
      toPlanner->SetTransform(back);
      toPlanner->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
      toPlanner->Update();
      const auto color = object->GetColor();
      const xPlannerSceneItem added =
          plannerScene->AddResultItem(name, toPlanner->GetOutput(), {color[0], color[1], color[2]},
                                      object->IsVisible(), OpacityToPercent(object->GetOpacity()));
      if (!added.item || !added.mesh) return;
      object->SetProperty("KelmoObject", QVariant::fromValue(static_cast<void*>(added.item)));
      object->SetProperty("KelmoPolyObject", QVariant::fromValue(static_cast<void*>(added.mesh)));
    }
  }
  plannerScene->RefreshItemLists();
}

namespace {

// Tells the document's listeners and the notifier, with the main window as source so that the
// change does not travel back to the planner.
void AnnounceFromPlanner(xVisualObject* object, TVisualObjectProperty property, QObject* source) {
  if (xDocumentState* state = GetDocumentState()) state->FireObjectPropertyChanged(nullptr, object, int(property));
  xDocument* document = GetDocument();
  if (xObservable* notifier = document ? document->GetObservable() : nullptr)
    emit notifier->NotifyObjectPropertyChanged(property, object, source);
}

// The document objects that stand for the planner mesh, as the planner's changes of it reach
// them: the first object tagged with it alone, or else the sub-labels tagged with it of the first
// pin label that has any (its sleeve or a prosthetic part).
std::vector<xVisualObject*> TwinsOfMesh(xDocument& document, const TPolyObjectVTK* mesh) {
  for (const auto& object : document.GetObjects()) {
    if (!object) continue;
    if (Tagged(*object, "KelmoPolyObject") == mesh) return {object.get()};
    std::vector<xVisualObject*> parts;
    if (const auto* pin = dynamic_cast<const xPinLabel*>(object.get()))
      for (const auto& sub : pin->GetSubLabels())
        if (sub && Tagged(*sub, "KelmoPolyObject") == mesh) parts.push_back(sub.get());
    if (!parts.empty()) return parts;
  }
  return {};
}

}  // namespace

void xKelmoCAD::ForwardMeshVisibility(TPolyObjectVTK* mesh, bool visible, QObject* source) {
  if (!IsCreated() || propertyMirrorSuppressed || !mesh || (source && source == mainWindow.data())) return;
  const std::vector<xVisualObject*> twins = TwinsOfMesh(*document, mesh);
  for (xVisualObject* object : twins) {
    object->SetVisible(visible, false, mainWindow);
    AnnounceFromPlanner(object, kPropertyVisible, mainWindow);
  }
  if (!twins.empty())
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

void xKelmoCAD::ForwardMeshOpacity(TPolyObjectVTK* mesh, double opacity, QObject* source) {
  if (!IsCreated() || propertyMirrorSuppressed || !mesh || (source && source == mainWindow.data())) return;
  const std::vector<xVisualObject*> twins = TwinsOfMesh(*document, mesh);
  for (xVisualObject* object : twins) {
    if (!object->IsVisible() && opacity != 0) {
      object->SetVisible(true, false, mainWindow);
      AnnounceFromPlanner(object, kPropertyVisible, mainWindow);
    }
    object->SetOpacity(opacity, false, mainWindow);
    AnnounceFromPlanner(object, kPropertyOpacity, mainWindow);
  }
  if (!twins.empty())
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

namespace {

// The centerline sub-labels of the document's pin labels that stand for the item.
std::vector<xVisualLabel*> CenterlinesOf(xDocument& document, const TObject3D* item) {
  std::vector<xVisualLabel*> found;
  for (const auto& object : document.GetObjects()) {
    const auto* pin = dynamic_cast<const xPinLabel*>(object.get());
    xVisualLabel* sub = pin ? pin->GetSubLabel(kCenterlineKind) : nullptr;
    if (sub && item && Tagged(*sub, "KelmoObject") == item) found.push_back(sub);
  }
  return found;
}

}  // namespace

void xKelmoCAD::ForwardCenterlineVisibility(TObject3D* item, bool visible, QObject* source) {
  if (!IsCreated() || propertyMirrorSuppressed || !item || (source && source == mainWindow.data())) return;
  const std::vector<xVisualLabel*> centerlines = CenterlinesOf(*document, item);
  for (xVisualLabel* sub : centerlines) {
    sub->SetVisible(visible, false, mainWindow);
    AnnounceFromPlanner(sub, kPropertyVisible, mainWindow);
  }
  if (!centerlines.empty())
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

void xKelmoCAD::ForwardCenterlineOpacity(TObject3D* item, double opacity, QObject* source) {
  if (!IsCreated() || propertyMirrorSuppressed || !item || (source && source == mainWindow.data())) return;
  const std::vector<xVisualLabel*> centerlines = CenterlinesOf(*document, item);
  for (xVisualLabel* sub : centerlines) {
    if (!sub->IsVisible() && opacity != 0) {
      sub->SetVisible(true, false, mainWindow);
      AnnounceFromPlanner(sub, kPropertyVisible, mainWindow);
    }
    sub->SetOpacity(opacity, false, mainWindow);
    AnnounceFromPlanner(sub, kPropertyOpacity, mainWindow);
  }
  if (!centerlines.empty())
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

void xKelmoCAD::ForwardGuidePartVisibility(TPolyObjectVTK* implantMesh, bool visible, QObject* source) {
  if (!IsCreated() || propertyMirrorSuppressed || !implantMesh || (source && source == mainWindow.data())) return;
  bool matched = false;
  for (const auto& object : document->GetObjects()) {
    auto* pin = dynamic_cast<xPinLabel*>(object.get());
    if (!pin || Tagged(*pin, "KelmoPolyObject") != implantMesh) continue;
    matched = true;
    for (int kind : kGuidePartKinds) {
      xVisualLabel* sub = pin->GetSubLabel(kind);
      if (!sub) continue;
      sub->SetVisible(visible, false, mainWindow);
      AnnounceFromPlanner(sub, kPropertyVisible, mainWindow);
    }
  }
  if (matched)
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}
