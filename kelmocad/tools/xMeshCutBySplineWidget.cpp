/*
 * Cuts a mesh label along a closed curve the user draws on its surface. The drawing is left to a
 * curve widget, offered as a sub-tool; Apply checks its control points and CutModel does the work.
 * There the points become a closed path of mesh vertices, then a smooth surface path, and the mesh
 * is refined along it, cut, optionally straightened at the edge and cleaned. Each stage needs the
 * result of the one before, and an empty result stops the chain with a warning before an undo
 * record exists.
 */
#include "xMeshCutBySplineWidget.h"

#include "MessageSink.h"
#include "xBoundaryLoopSmoothing.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCurveWidget.h"
#include "xCutSelection.h"
#include "xInputMode.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshLabelUpdateUndo.h"
#include "xMeshMeasures.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xReconstructionParam.h"
#include "xRunWithProgress.h"
#include "xSplineTracing.h"
#include "xUndoManager.h"
#include "xViewLayout.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <string>
#include <vector>

xMeshCutBySplineWidget::xMeshCutBySplineWidget(xObject* params, bool undo) : xWidget(undo) {
  meshLabel = vl::cad::ObjectFromParam<xMeshLabel>(params, "MeshLabel");
  boundaryEdgesStraightenParams->Apply.OnInvoke = [this] { Apply(); };
  meshCutBySplineParams->ClearCurve.OnInvoke = [this] {
    if (curve) curve->Reset();
  };
  // The curve exists only together with a label, so the test of curve in Apply also covers the use
  // of meshLabel in CutModel.
  if (meshLabel) {
    curve = std::make_shared<xCurveWidget>(meshLabel->GetActor(), meshLabel, nullptr, nullptr, QString(), false, true,
                                           false);
    // The user leaves the curve open; CutModel closes the path itself.
    curve->SetClosingEnabled(false);
    curve->SetScale(4.0);
  }
}

// The callbacks capture this and must not outlast the tool.
xMeshCutBySplineWidget::~xMeshCutBySplineWidget() {
  boundaryEdgesStraightenParams->Apply.OnInvoke = nullptr;
  meshCutBySplineParams->ClearCurve.OnInvoke = nullptr;
}

std::vector<std::shared_ptr<xWidget>> xMeshCutBySplineWidget::GetSubTools() const {
  if (!curve) return {};
  return {curve};
}

void xMeshCutBySplineWidget::OnViewEvent(xViewWidget* view, int code) {
  if (curve) curve->OnViewEvent(view, code);
}

void xMeshCutBySplineWidget::Apply() {
  // With too few points the tool stays open, so the user can add more and apply again.
  if (!curve || curve->GetControlPoints()->GetNumberOfPoints() <= 2) {
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"), QObject::tr("At least three points have to be defined!"));
    return;
  }
  CutModel();
  // The tool ends whether or not CutModel changed the model; a callback, when set, takes the place
  // of ending the input mode.
  if (finished) {
    finished();
  } else if (xInputMode* mode = GetInputMode()) {
    mode->EndToolLater();
  }
}

bool xMeshCutBySplineWidget::CutModel() {
  vtkPolyData* mesh = meshLabel->GetMesh();
  const auto keepModel = [] {
    // An empty cut, straightening or cleaning would replace the model by nothing: keep it.
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"),
                      QObject::tr("The curve does not cut the model into two parts; the model is kept."));
    return false;
  };
  if (!mesh || mesh->GetNumberOfPolys() == 0) return keepModel();
  vtkPoints* controls = curve->GetControlPoints()->GetPoints();
  const vtkIdType n = controls->GetNumberOfPoints();
  // The path through the mesh vertices nearest to the control points, closed by the first again.
  std::vector<vtkIdType> ids;
  for (vtkIdType i = 0; i < n; ++i) ids.push_back(meshLabel->FindClosestPoint(controls->GetPoint(i), true));
  // For example, the ids 4, 9, 17 become 4, 9, 17, 4.
  ids.push_back(ids.front());
  if (xCADLog* log = GetCADLog()) {
    log->Write("xMeshCutBySplineWidget", false);
    log->Write("\tpPathIds.clear();", false);
    for (const vtkIdType id : ids) log->Write("\tpPathIds.push_back(" + std::to_string(id) + ");", false);
  }

  // The smooth closed path over the surface, and the mesh refined along it to the mean edge
  // length, so that the cut follows the path instead of the old triangles' corners.
  vtkNew<vtkPoints> pathPoints;
  pathPoints->SetDataTypeToFloat();
  vtkSmartPointer<vtkPolyData> pathMesh = vtkSmartPointer<xPolyData>::New();
  // The task works on locals captured by reference, and their values are read right after the
  // call, so it must have finished when the call returns.
  RunTaskWithProgressDialog(
      [&] {
        // The label's locator setting is remembered and put back at the end of the task.
        const bool locatorWas = meshLabel->IsCellLocatorEnabled();
        meshLabel->SetCellLocatorEnabled(true);
        // The mean edge length sets the scale: at 0.5 the spline is given 1.0 and the refinement
        // 0.5.
        const float m = ComputeAverageEdgeLength(mesh, false);
        SplineGeodesicPath(mesh, ids, pathPoints, 2, 2.0 * double(m));
        // The projection gets a transformed copy; pathPoints itself must stay in the mesh's own
        // coordinates, which the cut and the straightening below still use.
        vtkNew<vtkPoints> world;
        world->DeepCopy(pathPoints);
        TransformPoints(world, meshLabel->GetTransform(), false);
        CellSampleMap cells;
        meshLabel->ProjectPointsOnSurface(world, cells, true);
        meshLabel->RefineAlongPath(pathMesh, cells, 0, m, 1);
        meshLabel->SetCellLocatorEnabled(locatorWas);
      },
      QObject::tr("Spline Path"));
  // Fewer than three points cannot enclose an area.
  if (pathPoints->GetNumberOfPoints() < 3 || pathMesh->GetNumberOfPolys() == 0) return keepModel();

  vtkNew<vtkPolyData> result, rest;
  bool cutDone = false;
  RunTaskWithProgressDialog(
      [&] {
        xCutSelection cut(pathMesh, result, rest, pathPoints, 0);
        cutDone = cut.CutMeshInsideLoop(false);
      },
      QObject::tr("Spline Cut"));
  // Drops this reference to the refined mesh, which is not needed after the cut.
  pathMesh = nullptr;
  if (!cutDone || result->GetNumberOfPolys() == 0) return keepModel();

  if (meshCutBySplineParams->GetEdgesStraightenValue()) {
    // Fixed values: the "Append" panel's smoothing items belong to the straightening tool.
    double first[3];
    // The first path point is in the same coordinates as the result only until TransformMesh runs,
    // so the straightening has to come before it.
    pathPoints->GetPoint(0, first);
    RunTaskWithProgressDialog([&] { SmoothBoundaryLoop(result, first, 1.0f, 10); },
                              QObject::tr("Edges Straighten"));
    if (result->GetNumberOfPolys() == 0) return keepModel();
  }
  TransformMesh(result, meshLabel->GetTransform(), false);
  vtkNew<vtkPolyData> cleaned;
  CleanMesh(result, cleaned, false, false, true, "Mesh Clean");
  if (cleaned->GetNumberOfPolys() == 0) return keepModel();
  // The record goes to the undo manager; without one it is deleted here.
  auto* record = new xMeshLabelUpdateUndo(meshLabel, cleaned);
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(meshLabel, record, "Cut Model", 1);
  else
    delete record;
  return true;
}
