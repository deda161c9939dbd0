/*
 * Moves a whole scene through one handle. The constructor notes the document's objects, measures
 * their combined bounds and puts a hidden disk at the centre for the handle to hold. When a drag
 * starts, an undo record is filed for each object; each increment of the drag is then applied to
 * the objects themselves. Both steps ask Present() for the list, so an object removed in between
 * is skipped.
 */
#include "xTransformAllObjectsWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xPrimitiveMeshes.h"
#include "xTransformUndo.h"
#include "xUndoManager.h"

#include <vtkBoundingBox.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QObject>

xTransformAllObjectsWidget::xTransformAllObjectsWidget() : xProxyHandleWidget(true) {
  xDocument* document = GetDocument();
  if (document)
    for (const auto& object : document->GetObjects())
      if (object) objects.emplace_back(object.get());
  // The list is filled from the document alone, so past this return the document is known to exist
  // and is used below without a check.
  if (objects.empty()) {
    // Nothing to move: the factory hands over to the idle tool.
    if (xInputMode* mode = GetInputMode()) mode->RequestToolEnd();
    return;
  }
  // Every corner of every object's mesh bounds, placed: locked and hidden objects count too.
  vtkBoundingBox scene;
  for (const QPointer<xVisualObject>& object : objects) {
    vtkPolyData* mesh = object->GetMesh();
    if (!mesh || mesh->GetNumberOfPoints() == 0) continue;
    double b[6];
    mesh->GetBounds(b);
    for (int corner = 0; corner < 8; ++corner) {
      // The bits of corner choose min or max for x, y and z. Corner 5 is binary 101 and takes
      // b[1], b[2] and b[5]: x max, y min, z max.
      double p[3] = {b[corner & 1], b[2 + ((corner >> 1) & 1)], b[4 + ((corner >> 2) & 1)]};
      object->GetTransform()->TransformPoint(p, p);
      scene.AddPoint(p);
    }
  }
  double centre[3] = {0, 0, 0};
  double radius = 1;
  if (scene.IsValid()) {
    scene.GetCenter(centre);
    radius = 0.5 * scene.GetDiagonalLength();
    // A scene that is a single point has a zero diagonal; the disk then gets radius 1 instead of
    // collapsing.
    if (radius <= 0) radius = 1;
  }
  auto disk = vtkSmartPointer<vtkPolyData>::New();
  const float origin[3] = {0, 0, 0};
  MakeDiskMesh(disk, origin, float(radius), 100);
  auto proxy = std::make_shared<xMeshLabel>(QStringLiteral("Plane"), 0, document->NextObjectId(), disk, false);
  proxy->SetOpacity(0.75);
  proxy->SetVisible(false);
  proxy->SetPickable(false);
  vtkNew<vtkTransform> at;
  // The disk is built around its own origin, so the scene's centre lives in the proxy's transform
  // alone.
  at->Translate(centre);
  proxy->SetTransform(at->GetMatrix());
  SetProxy(std::move(proxy));
  xMeshLabelTransformWidget* handle = GetHandle();
  handle->onDragStarted = [this] { OnDragStarted(); };
  handle->onTransformed = [this](vtkTransform* increment) { OnIncrement(increment); };
}

QString xTransformAllObjectsWidget::GetTitle() const { return QObject::tr("Modify All Objects Placement"); }

std::vector<xVisualObject*> xTransformAllObjectsWidget::Present() const {
  std::vector<xVisualObject*> present;
  xDocument* document = GetDocument();
  if (!document) return present;
  for (const QPointer<xVisualObject>& object : objects) {
    // A QPointer turns null when its object is destroyed. The search below also leaves out objects
    // that are still alive but no longer in the document.
    if (!object) continue;
    for (const auto& candidate : document->GetObjects())
      if (candidate.get() == object.data()) {
        present.push_back(object.data());
        break;
      }
  }
  return present;
}

void xTransformAllObjectsWidget::OnDragStarted() {
  // The handle has just filed the proxy's record in the drag's group: the objects join it, so one
  // undo puts back the scene and the handle together.
  xUndoManager* undo = GetUndoManager();
  if (!undo) return;
  const bool reopened = undo->ReopenLastGroup();
  for (xVisualObject* object : Present()) undo->AddUndo(object, new xVisualObjectTransformUndo(object));
  // Closed only if it was reopened here, so that EndGroup stays paired with ReopenLastGroup.
  if (reopened) undo->EndGroup();
}

void xTransformAllObjectsWidget::OnIncrement(vtkTransform* increment) {
  if (!increment) return;
  // The increment is one step of the drag, not the total since its start, so it is added to the
  // transform each object has now.
  for (xVisualObject* object : Present()) object->ConcatenateTransform(increment->GetMatrix(), 2);
}
