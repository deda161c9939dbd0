/*
 * Computes a changed copy of a label's mesh and files it as an undo record, with the label's own
 * mesh serving only as input. Remeshing and repair pass their steps as a function to
 * ReplaceLabelMesh, which runs it behind the progress dialog and hands the outcome to FileResult.
 * Simplifying runs its steps directly, because it has to tell a cancel from a failure. The steps
 * work in the label's own coordinates, and ToWorld comes last, since the undo record takes world
 * coordinates.
 */
#include "xMeshLabelOperations.h"

#include "MessageSink.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xIsotropicRemeshing.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshLabelPoisson.h"
#include "xMeshLabelUpdateUndo.h"
#include "xMeshMeasures.h"
#include "xMeshRegions.h"
#include "xRunWithProgress.h"
#include "xUndoManager.h"

#include <QCoreApplication>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <functional>

namespace {

QString Text(const char* text) { return QCoreApplication::translate("QObject", text); }

// A label the operations can work on: one with triangles.
bool HasTriangles(xMeshLabel* label) { return label && label->GetMesh() && label->GetMesh()->GetNumberOfPolys() > 0; }

// Files the new mesh (world coordinates) as the label's, one undo group; a missing result is
// reported and changes nothing.
void FileResult(xMeshLabel* label, vtkPolyData* world, bool computed, const char* title, const char* undoName) {
  xDocument* document = GetDocument();
  if (!computed || world->GetNumberOfPolys() == 0) {
    vl::MessageRequest request;
    request.kind = vl::MessageKind::Warning;
    request.parent = document ? document->GetParentWidget() : nullptr;
    request.title = Text(title);
    request.text = Text("The mesh could not be changed; it is left as it was.");
    vl::ShowMessage(request);
    return;
  }
  // The undo manager takes over the record; without one nobody else would own it, so it is deleted
  // here.
  auto* record = new xMeshLabelUpdateUndo(label, world);
  if (xUndoManager* undo = GetUndoManager()) {
    undo->AddUndoGroup(label, record, undoName, 1);
  } else {
    delete record;
  }
}

// Runs `compute` (which fills the new mesh, in world coordinates, and answers whether it did)
// behind the busy dialog titled `title`, then files the result.
void ReplaceLabelMesh(xMeshLabel* label, const char* title, const char* undoName,
                      const std::function<bool(vtkPolyData* world)>& compute) {
  if (!GetDocument() || !HasTriangles(label)) return;
  auto world = vtkSmartPointer<vtkPolyData>::New();
  // The task writes these locals by reference and FileResult reads them right afterwards, so
  // RunTaskWithProgressDialog must not return before the task has ended.
  bool computed = false, failed = false;
  RunTaskWithProgressDialog([&] { computed = compute(world); }, Text(title), &failed);
  FileResult(label, world, computed && !failed, title, undoName);
}

void ToWorld(xMeshLabel* label, vtkPolyData* mesh) { TransformMesh(mesh, label->GetTransform(), false); }

}  // namespace

// For 1000 label points and 4000 reconstructed ones the result is 1 - 1200/4000 = 0.7, which
// leaves about 1200. For 1100 reconstructed points the quotient exceeds 1 and is capped, giving 0
// and not a negative ratio.
double RepairReductionRatio(long long labelPoints, long long resultPoints) {
  if (labelPoints <= 0 || resultPoints <= 0) return 1.0;
  return 1.0 - std::min(1.2 * static_cast<double>(labelPoints) / static_cast<double>(resultPoints), 1.0);
}

bool SimplifiedWorldMesh(xMeshLabel* label, float ratio, vtkPolyData* world, bool asJobs) {
  DecimateMesh(label->GetMesh(), world, ratio, nullptr, asJobs, "Mesh Simplify", 5.0f);
  if (!CleanMesh(world, world, false, false, asJobs, "Mesh Clean")) return false;
  ToWorld(label, world);
  return true;
}

void SimplifyMeshLabel(xMeshLabel* label, float ratio) {
  if (!GetDocument() || !HasTriangles(label)) return;
  auto result = vtkSmartPointer<vtkPolyData>::New();
  // Cancelled by the user: the label stays as it was, and nothing needs saying.
  if (!SimplifiedWorldMesh(label, ratio, result, true)) return;
  FileResult(label, result, true, "Mesh Simplify", "Simplify Mesh");
}

void IsotropicRemeshLabel(xMeshLabel* label) {
  ReplaceLabelMesh(label, "Isotropic Remesh", "Isotropic Remesh", [label](vtkPolyData* world) {
    vtkPolyData* mesh = label->GetMesh();
    const float length = ComputeAverageEdgeLength(mesh, false);
    // Written as a negation so that a NaN length is refused as well as zero; the false return ends
    // in the warning.
    if (!(length > 0.f)) return false;
    RemeshWithOpenMesh(mesh, length, world);
    CleanMesh(world, world, false, false, false, "Mesh Clean");
    ToWorld(label, world);
    return true;
  });
}

void RepairMeshLabel(xMeshLabel* label) {
  ReplaceLabelMesh(label, "Repair Model", "Repair Label", [label](vtkPolyData* world) {
    if (!PoissonReconstruct(*label, world, true)) return false;
    // Measured before the smaller parts are dropped, so the final mesh can have fewer than 1.2
    // times the label's points.
    const double ratio = RepairReductionRatio(label->GetMesh()->GetNumberOfPoints(), world->GetNumberOfPoints());
    // A ratio of 1 would remove everything, so decimation is skipped then.
    if (ratio < 1.0) DecimateMesh(world, world, static_cast<float>(ratio), nullptr, false, "Mesh Simplify", 5.0f);
    ExtractLargestRegion(world, world);
    CleanMesh(world, world, false, false, false, "Mesh Clean");
    ToWorld(label, world);
    return true;
  });
}
