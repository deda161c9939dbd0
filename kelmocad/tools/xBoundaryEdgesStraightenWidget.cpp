/*
 * Finds the longest open boundary of a mesh label, previews a straightened copy of it as a red
 * tube, and on Apply builds a straightened mesh that goes to the label through an undo record.
 * Detection fills boundaryLine, loopIds and trianglesAt together, and they stay valid only for the
 * mesh it read. The preview restarts from boundaryLine on each strength change and writes into
 * workingLine, which the tube draws. Apply does not use the preview's points: it reworks a copy of
 * the label from loopIds and the two parameters.
 */
#include "xBoundaryEdgesStraightenWidget.h"

#include "x3DMeshRepresentation.h"
#include "xActorMaterial.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xLineSelection.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshLabelUpdateUndo.h"
#include "xObject.h"
#include "xPointSequences.h"
#include "xReconstructionParam.h"
#include "xRunWithProgress.h"
#include "xUndoManager.h"


#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkIdList.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTrivialProducer.h>

#include <algorithm>
#include <cmath>

xBoundaryEdgesStraightenWidget::xBoundaryEdgesStraightenWidget(xObject* params)
    : xWidget(true),
      workingLine(vtkSmartPointer<vtkPolyData>::New()),
      boundaryLine(vtkSmartPointer<vtkPolyData>::New()),
      loopIds(vtkSmartPointer<vtkIdList>::New()) {
  // The panels hand the label over as an object pointer; the signed 64-bit address of the bag
  // convention is read as well.
  if (params) label = qobject_cast<xMeshLabel*>(params->GetProperty("MeshLabel").value<QObject*>());
  // Tried when the property held no object pointer of this type. The label may still be null
  // afterwards; the tool then has no preview, and detection and Apply find nothing to work on.
  if (!label) label = vl::cad::AddressFromParam<xMeshLabel>(params, "MeshLabel");
  if (label && label->GetMesh()) {
    // The tube's radius: 0.015 world units, grown slowly with the label's world half extent.
    double bounds[6];
    // The bounds are in the label's own frame, so each half extent is sent through the transform
    // as a vector, which ignores translation, and the longest result counts.
    label->GetMesh()->GetBounds(bounds);
    double h = 0.0;
    for (int a = 0; a < 3; ++a) {
      double half[3] = {0, 0, 0}, world[3];
      half[a] = 0.5 * (bounds[2 * a + 1] - bounds[2 * a]);
      label->GetTransform()->TransformVector(half, world);
      h = std::max(h, std::sqrt(world[0] * world[0] + world[1] * world[1] + world[2] * world[2]));
    }
    // The floor of 1.5 keeps the logarithm term away from very small sizes, where dividing by a *
    // a would blow up.
    const double a = std::max(h, 1.5);
    // The factor is held at 0.5 or more, as the formula goes negative for small labels: at a = 1.5
    // it gives about -0.87, so r = 0.0075. At a = 10 it is about 4.34, so r is about 0.065; for
    // large labels r levels off below 0.0765.
    const double r = 0.015 * std::max(0.5, 5.1007 - 33.1444 * std::log(a) / (a * a));
    // A vector of length r with equal components, taken back through the inverse transform to get
    // the radius in the label's frame. With a uniform scale of 2, a world radius of 0.06 becomes
    // 0.03.
    const double diagonal[3] = {r / std::sqrt(3.0), r / std::sqrt(3.0), r / std::sqrt(3.0)};
    double local[3];
    label->GetTransformInv()->TransformVector(diagonal, local);
    const double radius = std::sqrt(local[0] * local[0] + local[1] * local[1] + local[2] * local[2]);
    workingSource = vtkSmartPointer<vtkTrivialProducer>::New();
    // The producer holds this very object, so later code must refill workingLine in place;
    // assigning a new vtkPolyData to the member would leave the tube on the old one.
    workingSource->SetOutput(workingLine);
    const float red[4] = {1.f, 0.f, 0.f, 1.f};
    preview = std::make_unique<x3DMeshRepresentation>(workingSource->GetOutputPort(), red, 1.f, label->GetTransform(),
                                                      true, static_cast<float>(radius));
    SetActorHighlightMaterial(preview->GetActor(), 1);
  }
  // A new strength shows at once; the distance only matters when applied.
  QObject::connect(boundaryEdgesStraightenParams.get(), &xBoundaryEdgesStraightenParams::NotifyNumberOfIterationsChanged,
                   boundaryEdgesStraightenParams.get(), [this] {
                     // The lambda uses this, but the connection ends with the parameter object,
                     // which the tool owns.
                     UpdatePreview();
                     if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
                   });
  boundaryEdgesStraightenParams->Apply.OnInvoke = [this] { Apply(); };
}

// Defined here because destroying the unique_ptr members needs the complete type of
// x3DMeshRepresentation, which the header only declares.
xBoundaryEdgesStraightenWidget::~xBoundaryEdgesStraightenWidget() = default;

void xBoundaryEdgesStraightenWidget::OnViewEvent(xViewWidget* view, int code) {
  if (preview) preview->OnViewEvent(view, code);
}

void xBoundaryEdgesStraightenWidget::DetectBoundary() {
  RunTaskWithProgressDialog([this] { RunDetection(); }, QObject::tr("Detect Boundary"));
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void xBoundaryEdgesStraightenWidget::RunDetection() {
  // All results are emptied first, so an early return leaves no loop from a previous mesh behind
  // for the preview or Apply.
  boundaryLine->Initialize();
  workingLine->Initialize();
  loopIds->Reset();
  trianglesAt.clear();
  vtkPolyData* mesh = label ? label->GetMesh() : nullptr;
  if (!mesh || mesh->GetNumberOfPolys() == 0) return;
  ExtractBoundaryLoops(mesh, boundaryLine);
  KeepLongestOrShortestLine(boundaryLine, false);
  // A closed mesh ends here, as it has no open boundary.
  if (!boundaryLine->GetPoints() || boundaryLine->GetNumberOfPoints() == 0) {
    boundaryLine->Initialize();
    return;
  }
  // Entry i belongs to boundary point i; UpdatePreview relies on this shared order.
  label->FindClosestPointIds(boundaryLine->GetPoints(), loopIds, false);
  trianglesAt.assign(static_cast<size_t>(mesh->GetNumberOfPoints()), {});
  auto cells = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
  vtkIdType cell = 0;
  for (cells->GoToFirstCell(); !cells->IsDoneWithTraversal(); cells->GoToNextCell(), ++cell) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    cells->GetCurrentCell(n, ids);
    // The loop header still advances cell for a skipped polygon, so the numbers remain positions
    // in the polygon array.
    if (n != 3) continue;
    for (vtkIdType k = 0; k < 3; ++k) trianglesAt[static_cast<size_t>(ids[k])].push_back(cell);
  }
  // The working line needs points of its own before UpdatePreview, which only overwrites
  // coordinates.
  CopyMesh(boundaryLine, workingLine, true, false);
  UpdatePreview();
}

void xBoundaryEdgesStraightenWidget::UpdatePreview() {
  if (!boundaryLine->GetPoints() || boundaryLine->GetNumberOfPoints() < 3 || !workingLine->GetPoints()) return;
  // Starts again from the detected line, so passes do not add up: lowering the strength from 10 to
  // 5 shows 5 passes, not 15.
  CopyPoints(boundaryLine->GetPoints(), workingLine->GetPoints());
  const vtkIdType n = loopIds->GetNumberOfIds();
  if (n != workingLine->GetNumberOfPoints()) return;
  // The single triangle holding the edge (a, b), or -1 when none or several do.
  const auto onlyTriangle = [this](vtkIdType a, vtkIdType b) -> vtkIdType {
    if (a < 0 || b < 0 || static_cast<size_t>(std::max(a, b)) >= trianglesAt.size()) return -1;
    vtkIdType found = -1;
    int count = 0;
    for (vtkIdType t : trianglesAt[static_cast<size_t>(a)]) {
      const auto& atB = trianglesAt[static_cast<size_t>(b)];
      if (std::find(atB.begin(), atB.end(), t) == atB.end()) continue;
      found = t;
      ++count;
    }
    // An inner edge is shared by two triangles and a pair of vertices without a common triangle
    // counts none, so both give -1 and hold the point in place.
    return count == 1 ? found : -1;
  };
  vtkPoints* points = workingLine->GetPoints();
  const int passes = boundaryEdgesStraightenParams->GetNumberOfIterationsValue();
  for (int pass = 0; pass < passes; ++pass) {
    for (vtkIdType j = 0; j < n; ++j) {
      // The line is treated as a closed ring: with n = 5, point 0 has neighbours 4 and 1.
      const vtkIdType prev = j == 0 ? n - 1 : j - 1, next = j == n - 1 ? 0 : j + 1;
      const vtkIdType before = onlyTriangle(loopIds->GetId(prev), loopIds->GetId(j));
      const vtkIdType after = onlyTriangle(loopIds->GetId(j), loopIds->GetId(next));
      // Equal triangles mean an ear, whose tip stays where it is in the preview.
      if (before < 0 || after < 0 || before == after) continue;
      double p[3], q[3];
      points->GetPoint(prev, p);
      points->GetPoint(next, q);
      // The previous neighbour has usually moved already in this pass. Heights 0, 2, 0, 2 on a
      // ring of four movable points become 2, 1, 1.5, 1.75 after one pass.
      points->SetPoint(j, 0.5 * (p[0] + q[0]), 0.5 * (p[1] + q[1]), 0.5 * (p[2] + q[2]));
    }
  }
  // SetPoint does not update the modification time, so without these calls the pipeline could keep
  // drawing the old tube.
  points->Modified();
  workingLine->Modified();
}

void xBoundaryEdgesStraightenWidget::Apply() {
  vtkSmartPointer<vtkPolyData> world;
  bool failed = false;
  RunTaskWithProgressDialog([this, &world] { world = StraightenedMesh(); }, GetTitle(), &failed);
  // The label changes here, on the GUI thread, after the job has finished.
  if (world && !failed) {
    auto* record = new xMeshLabelUpdateUndo(label, world);
    if (xUndoManager* undo = GetUndoManager()) {
      // The undo manager takes the record over; without a manager it is deleted below.
      undo->AddUndoGroup(label, record, GetTitle().toStdString(), 1);
    } else {
      delete record;
    }
  }
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  // The call comes from this tool's own "Apply" button (through its parameter object), so the
  // tool closes only once the event loop is back.
  if (xInputMode* mode = GetInputMode()) mode->EndToolLater();
}

vtkSmartPointer<vtkPolyData> xBoundaryEdgesStraightenWidget::StraightenedMesh() const {
  if (!label || !label->GetMesh() || !boundaryLine->GetPoints() || boundaryLine->GetNumberOfPoints() < 3) return nullptr;
  // These ids index the mesh as detection saw it, so the label's mesh must not have changed since.
  std::vector<vtkIdType> loop(static_cast<size_t>(loopIds->GetNumberOfIds()));
  for (vtkIdType i = 0; i < loopIds->GetNumberOfIds(); ++i) loop[static_cast<size_t>(i)] = loopIds->GetId(i);
  // The edits run on a private copy; the label itself changes only through the undo record.
  xMeshLabel copy(*label, -1);
  auto result = vtkSmartPointer<vtkPolyData>::New();
  copy.SplitLoopEars(loop, result, false);
  // The split mesh has to be in the copy before smoothing, which then works on it and writes its
  // outcome to result again.
  copy.SetMesh(result, false);
  copy.SmoothAlongLoop(loop, result, boundaryEdgesStraightenParams->GetSmoothDistanceValue(),
                       boundaryEdgesStraightenParams->GetNumberOfIterationsValue(), true);
  // An empty outcome is reported as null, so Apply makes no undo record.
  if (result->GetNumberOfPolys() == 0) return nullptr;
  TransformMesh(result, copy.GetTransform(), false);
  return result;
}
