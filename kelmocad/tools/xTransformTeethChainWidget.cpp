/*
 * Carries a chain of teeth along with one handle that sits on a hidden sphere. The handle reports
 * moves and scalings through two callbacks; each turns its transform into a matrix and passes it
 * to Step(). Step() files undo records and applies that matrix to the chain's own frame and then
 * to each tooth, which keeps the teeth in place relative to the chain.
 */
#include "xTransformTeethChainWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformUndo.h"
#include "xMeshLabelTransformWidget.h"
#include "xObject.h"
#include "xPrimitiveMeshes.h"
#include "xReconstructionParam.h"
#include "xTeethChain.h"
#include "xTeethChainTransformUndo.h"
#include "xUndoManager.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QObject>

xTransformTeethChainWidget::xTransformTeethChainWidget(xObject* params, bool ownMarker) : xProxyHandleWidget(ownMarker) {
  teethChain = vl::cad::AddressFromParam<xTeethChain>(params, "TeethChain");
  if (!teethChain) return;
  xDocument* document = GetDocument();
  auto sphere = vtkSmartPointer<vtkPolyData>::New();
  const float origin[3] = {0, 0, 0};
  // A chain without a positive bounding radius still gets a sphere of radius 1 for the handle to
  // stand on.
  const float radius = teethChain->GetBoundingRadius() > 0 ? teethChain->GetBoundingRadius() : 1.f;
  MakeSphereMesh(sphere, origin, radius, 100);
  // A crown's kind, so the handle offers its scale spheres too.
  auto proxy = std::make_shared<xMeshLabel>(QStringLiteral("Plane"), 2, document ? document->NextObjectId() : 0, sphere, false);
  proxy->SetOpacity(0.75);
  proxy->SetPickable(false);
  // The shared pointer is moved away on the next line, so a plain pointer is kept for placing the
  // proxy afterwards.
  xMeshLabel* stand = proxy.get();
  SetProxy(std::move(proxy));
  stand->SetTransform(teethChain->GetTransform()->GetMatrix());
  stand->SetVisible(false, true);
  xMeshLabelTransformWidget* handle = GetHandle();
  handle->onTransformed = [this](vtkTransform* increment) { OnIncrement(increment); };
  handle->onScaled = [this](vtkTransform* scale, int) { OnScaled(scale); };
}

QString xTransformTeethChainWidget::GetTitle() const { return QObject::tr("Move Entire Arch"); }

// Ids are looked up anew at each call, list 0 before list 1. An id without a mesh label is
// skipped, so the result can be shorter than the id lists.
std::vector<xMeshLabel*> xTransformTeethChainWidget::Teeth() const {
  std::vector<xMeshLabel*> teeth;
  if (!teethChain) return teeth;
  for (int chain = 0; chain < 2; ++chain)
    for (std::int32_t id : teethChain->GetIds(chain))
      if (xMeshLabel* label = xTeethChain::GetMeshLabelById(id)) teeth.push_back(label);
  return teeth;
}

template <class Apply>
void xTransformTeethChainWidget::Step(Apply&& apply) {
  if (!teethChain) return;
  xUndoManager* undo = GetUndoManager();
  // Every step joins the drag's group: one undo takes back the whole drag.
  const bool reopened = undo && undo->ReopenLastGroup();
  // Filed before the matrix changes, as are the teeth's records below, so that the old placement
  // is what undo finds.
  if (undo) undo->AddUndo(teethChain, new xTeethChainTransformUndo(teethChain));
  vtkNew<vtkMatrix4x4> chainMatrix;
  apply(teethChain->GetTransform()->GetMatrix(), chainMatrix.Get());
  teethChain->SetTransformMatrix(chainMatrix);
  for (xMeshLabel* tooth : Teeth()) {
    if (undo) undo->AddUndo(tooth, new xMeshLabelTransformUndo(tooth));
    vtkNew<vtkMatrix4x4> toothMatrix;
    apply(tooth->GetTransform()->GetMatrix(), toothMatrix.Get());
    tooth->SetTransform(toothMatrix);
  }
  if (reopened) undo->EndGroup();
}

void xTransformTeethChainWidget::OnIncrement(vtkTransform* increment) {
  if (!increment) return;
  vtkMatrix4x4* t = increment->GetMatrix();
  // With the increment on the left it acts in world space, after the current placement. A quarter
  // turn about the world's z axis takes a tooth at (10, 0, 0) to (0, 10, 0) instead of turning it
  // on the spot.
  Step([t](vtkMatrix4x4* current, vtkMatrix4x4* result) { vtkMatrix4x4::Multiply4x4(t, current, result); });
}

void xTransformTeethChainWidget::OnScaled(vtkTransform* scale) {
  if (!scale || !teethChain) return;
  double factors[3];
  // Just the three factors are taken from the handle's transform; the fixed point is set below
  // from the chain's origin.
  scale->GetScale(factors);
  const std::array<float, 3>& o = teethChain->GetOrigin();
  vtkNew<vtkTransform> about;
  about->PostMultiply();
  // Under PostMultiply the calls act in the order written: origin to zero, scale, and back. With
  // the origin at x = 10 and factor 2, a point at x = 12 goes to 2, then 4, then 14.
  about->Translate(-o[0], -o[1], -o[2]);
  about->Scale(factors);
  about->Translate(o[0], o[1], o[2]);
  vtkMatrix4x4* s = about->GetMatrix();
  Step([s](vtkMatrix4x4* current, vtkMatrix4x4* result) { vtkMatrix4x4::Multiply4x4(s, current, result); });
}
