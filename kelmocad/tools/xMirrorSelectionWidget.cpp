/*
 * Keeps a movable plane and a row of translucent previews in step, then turns the previews into
 * real meshes on demand. Moving the plane fires an observer that only re-places the previews,
 * while changes to objects or selection rebuild them. Both paths, and the final action, use
 * GetMirrorTransform, so the copies land where the previews stood. previews and sources run in
 * parallel: entry i of one belongs to entry i of the other.
 */
#include "xMirrorSelectionWidget.h"

#include "xAuxiliaryMeshLabel.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xPrimitiveMeshes.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkCallbackCommand.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>

namespace {

void RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

}  // namespace

xMirrorSelectionWidget::xMirrorSelectionWidget() : xWidget(true) {
  mirrorSelectionParams->Mirror.OnInvoke = [this] { Mirror(); };
  xDocument* document = GetDocument();
  // The plane starts through the centre of what is selected, else of every mesh.
  std::vector<xMeshLabel*> around;
  if (document) {
    for (xVisualObject* object : document->GetSelection())
      if (auto* label = dynamic_cast<xMeshLabel*>(object)) around.push_back(label);
    if (around.empty())
      for (const auto& object : document->GetObjects())
        if (auto* label = dynamic_cast<xMeshLabel*>(object.get())) around.push_back(label);
  }
  double centre[3] = {0, 0, 0};
  for (xMeshLabel* label : around) {
    double c[3];
    label->GetWorldCenterD(c);
    // Averages the label centres with equal weight, whatever their size: centres at x = -10 and x
    // = 30 give 10. With no mesh at all the loop is skipped and the plane starts at the origin.
    for (int k = 0; k < 3; ++k) centre[k] += c[k] / double(around.size());
  }
  auto disc = vtkSmartPointer<vtkPolyData>::New();
  const float origin[3] = {0, 0, 0};
  MakeDiskMesh(disc, origin, 10.f, 100);
  plane = std::make_shared<xMeshLabel>(QStringLiteral("Mirror plane"), 0, document ? document->NextObjectId() : 0, disc,
                                       false, 3);
  plane->SetOpacity(0.75);
  plane->SetPickable(false);
  plane->SetColor({1.f, 1.f, 0.f, 0.75f});
  vtkNew<vtkTransform> start;
  // Post-multiplying applies the calls in the order written: the disc turns about the origin
  // first, taking its +z normal to +x, and then moves to the centre. In the other order the turn
  // would swing the centre away.
  start->PostMultiply();
  start->RotateWXYZ(90, 0, 1, 0);
  start->Translate(centre);
  plane->SetTransform(start->GetMatrix());

  planeObserver = vtkSmartPointer<vtkCallbackCommand>::New();
  planeObserver->SetClientData(this);
  planeObserver->SetCallback(
      [](vtkObject*, unsigned long, void* self, void*) { static_cast<xMirrorSelectionWidget*>(self)->FollowPlane(); });
  // Attached after the starting placement is set, so that placement does not call FollowPlane.
  planeObserverTag = plane->GetTransform()->AddObserver(vtkCommand::ModifiedEvent, planeObserver);
  planeHandle = std::make_shared<xMeshLabelTransformWidget>(plane.get(), 0, 0);
  RebuildPreviews();
  // Registered last, because the change events run RebuildPreviews, which needs the plane.
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::AddListener(this);
}

// The listener goes first so that no change event rebuilds previews during teardown. The observer
// holds a raw pointer to this tool and must be off the transform before the tool is gone.
xMirrorSelectionWidget::~xMirrorSelectionWidget() {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::RemoveListener(this);
  previews.clear();
  sources.clear();
  plane->GetTransform()->RemoveObserver(planeObserverTag);
  // Released by hand while the plane still exists: the handle was given a raw pointer to it, and
  // by declaration order the plane would otherwise be destroyed first.
  planeHandle.reset();
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(plane.get());
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(plane->GetActor());
  mirrorSelectionParams->Mirror.OnInvoke = nullptr;
}

QString xMirrorSelectionWidget::GetTitle() const { return QObject::tr("Mirror"); }

xMeshLabelTransformWidget* xMirrorSelectionWidget::GetPlaneHandle() const { return planeHandle.get(); }

std::vector<std::shared_ptr<xWidget>> xMirrorSelectionWidget::GetSubTools() const {
  if (!planeHandle) return {};
  return {planeHandle};
}

// Moves the plane to the origin, reflects, and moves back. For a plane at x = 5 facing +x, a point
// at x = 8 goes to 3, then -3, then 2. The result replaces whatever out held.
void xMirrorSelectionWidget::GetMirrorTransform(vtkTransform* out) const {
  vtkTransform* t = plane->GetTransform();
  double p0[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  t->TransformPoint(p0, p0);
  t->TransformNormal(n, n);
  // The reflection formula holds only for a normal of unit length.
  vtkMath::Normalize(n);
  // The Householder reflection I - 2 n n^T about the plane through p0.
  vtkNew<vtkMatrix4x4> reflection;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) reflection->SetElement(i, j, (i == j ? 1.0 : 0.0) - 2 * n[i] * n[j]);
  out->Identity();
  out->PostMultiply();
  out->Translate(-p0[0], -p0[1], -p0[2]);
  out->Concatenate(reflection);
  out->Translate(p0);
}

// Starts over from the current selection, skipping locked meshes and objects that are not meshes.
// Does nothing once Mirror has switched previews off.
void xMirrorSelectionWidget::RebuildPreviews() {
  if (!previewsEnabled) return;
  previews.clear();
  sources.clear();
  vtkNew<vtkTransform> m;
  GetMirrorTransform(m);
  if (xDocument* document = GetDocument())
    for (xVisualObject* object : document->GetSelection()) {
      auto* label = dynamic_cast<xMeshLabel*>(object);
      if (!label || label->IsLocked()) continue;
      const std::array<float, 4> c = label->GetColor();
      auto preview = std::make_shared<xAuxiliaryMeshLabel>(label->GetMesh(), xColor(c[0], c[1], c[2], 0.5f), 0);
      vtkNew<vtkTransform> placed;
      placed->PostMultiply();
      placed->SetMatrix(label->GetTransform()->GetMatrix());
      // The source's own placement applies first and the reflection second, so the mirror works on
      // the mesh where it stands in the scene.
      placed->Concatenate(m->GetMatrix());
      preview->SetTransform(placed);
      sources.push_back(label);
      previews.push_back(std::move(preview));
    }
  UpdateViews();
}

// Runs on every change of the plane's transform, so it keeps the preview objects and only gives
// them new placements.
void xMirrorSelectionWidget::FollowPlane() {
  if (!previewsEnabled) return;
  vtkNew<vtkTransform> m;
  GetMirrorTransform(m);
  for (size_t i = 0; i < previews.size(); ++i) {
    vtkNew<vtkTransform> placed;
    placed->PostMultiply();
    placed->SetMatrix(sources[i]->GetTransform()->GetMatrix());
    placed->Concatenate(m->GetMatrix());
    previews[i]->SetTransform(placed);
  }
  RenderViews();
}

void xMirrorSelectionWidget::Mirror() {
  // Must come first: adding objects and changing the selection can trigger RebuildPreviews, which
  // would empty previews and sources while the loop below walks them. It is not switched on again,
  // as the tool ends here.
  previewsEnabled = false;
  xInputMode* mode = GetInputMode();
  xDocument* document = GetDocument();
  xUndoManager* undo = GetUndoManager();
  if (previews.empty() || !document || !undo) {
    if (mode) mode->EndToolLater();
    return;
  }
  vtkNew<vtkTransform> m;
  GetMirrorTransform(m);
  undo->BeginGroup(QObject::tr("Mirror").toStdString(), 1);
  xDocument::ObjectSelection selection;
  for (size_t i = 0; i < previews.size(); ++i) {
    xMeshLabel* source = sources[i];
    // The copy lives in world coordinates: the source's placement and the reflection are baked
    // into its points, and the reflection's turned winding is put back so it faces outward.
    auto mirrored = vtkSmartPointer<vtkPolyData>::New();
    // A deep copy, so that moving points and flipping triangles leaves the source mesh untouched.
    mirrored->DeepCopy(source->GetMesh());
    vtkNew<vtkTransform> placed;
    placed->PostMultiply();
    placed->SetMatrix(source->GetTransform()->GetMatrix());
    placed->Concatenate(m->GetMatrix());
    // TransformPoints appends to its output, so it needs an empty point set; the result is then
    // copied back over the old points.
    vtkNew<vtkPoints> points;
    placed->TransformPoints(mirrored->GetPoints(), points);
    mirrored->GetPoints()->DeepCopy(points);
    mirrored->Modified();
    FlipTriangles(mirrored);
    auto copy = std::make_shared<xMeshLabel>(source->GetName() + QStringLiteral("- Mirror"), source->GetKind(),
                                             document->NextObjectId(), mirrored, false, 3);
    copy->SetColor(source->GetColor());
    // Taken before the move below, which leaves copy empty.
    xVisualObject* added = copy.get();
    document->AddObject(std::move(copy), true);
    selection.erase(std::remove(selection.begin(), selection.end(), added), selection.end());
    selection.push_back(added);
  }
  // Done before the group closes, so the selection change falls inside it.
  document->SetSelection(selection, this, true);
  undo->EndGroup();
  if (mode) mode->EndToolLater();
}

// The base class does the handling; this override adds a redraw when something reacted. The two
// key handlers follow the same pattern.
bool xMirrorSelectionWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                         xWidgetHit* hit) {
  const bool handled = xWidget::OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
  if (handled) RenderViews();
  return handled;
}

bool xMirrorSelectionWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = xWidget::OnKeyPress(keySymbol, modifiers, view);
  if (any) RenderViews();
  return any;
}

bool xMirrorSelectionWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = xWidget::OnKeyRelease(keySymbol, modifiers, view);
  if (any) RenderViews();
  return any;
}

void xMirrorSelectionWidget::OnViewEvent(xViewWidget* view, int code) {
  if (code == 2 && view && view->GetKind() == 0) view->AddPropPlain(plane->GetActor(), 0);
  ForwardToSubTools([&](xWidget& h) {
    h.OnViewEvent(view, code);
    return false;
  });
  // The previews are not sub-tools, so view events have to be passed to them separately.
  for (const auto& preview : previews) preview->OnViewEvent(view, code);
}
