#include "xCutSelection.h"

#include "vtkSelectPolyData2.h"
#include "xMeshClipping.h"
#include "xMeshCleaning.h"
#include "xMeshMerging.h"
#include "xPointSequences.h"

#include <vtkClipPolyData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace {

// The smallest distance from point to a vertex of the piece; infinity without points.
double NearestVertexDistance(vtkPolyData* piece, const float point[3]) {
  double best = std::numeric_limits<double>::infinity();
  for (vtkIdType i = 0; i < piece->GetNumberOfPoints(); ++i) {
    double p[3];
    piece->GetPoint(i, p);
    const double dx = p[0] - point[0], dy = p[1] - point[1], dz = p[2] - point[2];
    best = std::min(best, dx * dx + dy * dy + dz * dz);
  }
  return std::sqrt(best);
}

void MeshCentroid(vtkPolyData* mesh, double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  const vtkIdType n = mesh->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    for (int a = 0; a < 3; ++a) out[a] += p[a];
  }
  for (int a = 0; a < 3; ++a) out[a] /= static_cast<double>(n);
}

// The piece as a mesh of its own: polygons, used points only, scalars if asked for.
vtkSmartPointer<vtkPolyData> Piece(vtkPolyData* clipped, bool keepScalars) {
  auto piece = vtkSmartPointer<vtkPolyData>::New();
  CopyMesh(clipped, piece, false, keepScalars);
  if (!keepScalars) RemoveUnusedPoints(piece);
  return piece;
}

}  // namespace

xCutSelection::xCutSelection(vtkPolyData* source, vtkPolyData* inside, vtkPolyData* rest,
                             vtkPoints* loop, int cutKind)
    : Source(source), Inside(inside), Rest(rest), Loop(loop), CutKind(cutKind) {}

void xCutSelection::SetReferencePoint(float x, float y, float z) {
  ReferencePoint[0] = x;
  ReferencePoint[1] = y;
  ReferencePoint[2] = z;
}

void xCutSelection::SetReferenceVector(float x, float y, float z) {
  ReferenceVector[0] = x;
  ReferenceVector[1] = y;
  ReferenceVector[2] = z;
}

bool xCutSelection::CutMeshInsideLoop(bool keepSelectionScalars) {
  if (!Source || !Inside || !Rest || !Loop || Inside == Rest || Source->GetNumberOfPolys() == 0) {
    qInfo("xCutSelection::CutMeshInsideLoop nothing to cut");
    return false;
  }
  // A closed loop repeats its first point; that repetition adds no corner.
  // A float copy: the point-sequence helpers work on float sequences.
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  loop->SetNumberOfPoints(Loop->GetNumberOfPoints());
  for (vtkIdType i = 0; i < Loop->GetNumberOfPoints(); ++i) loop->SetPoint(i, Loop->GetPoint(i));
  if (IsPointLoopClosed(loop)) OpenPointLoop(loop);
  if (loop->GetNumberOfPoints() < 3) {
    qInfo("xCutSelection::CutMeshInsideLoop loop of %lld points", 
          static_cast<long long>(loop->GetNumberOfPoints()));
    return false;
  }

  vtkNew<vtkSelectPolyData2> select;
  select->SetInputData(Source);
  select->SetLoop(loop);
  select->GenerateSelectionScalarsOn();
  select->SetSelectionMode(CutKind == 3 ? VTK_INSIDE_LARGEST_REGION : VTK_INSIDE_SMALLEST_REGION);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputConnection(select->GetOutputPort());
  clip->SetValue(0.0);
  // Selection scalars are negative inside the loop.
  clip->InsideOutOn();
  clip->GenerateClippedOutputOn();
  clip->Update();

  vtkSmartPointer<vtkPolyData> inside = Piece(clip->GetOutput(), keepSelectionScalars);
  vtkSmartPointer<vtkPolyData> rest = Piece(clip->GetClippedOutput(), keepSelectionScalars);
  if (inside->GetNumberOfPolys() == 0 || rest->GetNumberOfPolys() == 0) {
    qInfo("xCutSelection::CutMeshInsideLoop the loop does not divide the mesh");
    return false;
  }

  if (CutKind == 1) {
    if (NearestVertexDistance(inside, ReferencePoint) > NearestVertexDistance(rest, ReferencePoint)) {
      std::swap(inside, rest);
    }
  } else if (CutKind == 8) {
    double v[3] = {ReferenceVector[0], ReferenceVector[1], ReferenceVector[2]};
    if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0) {
      float loopCentre[3];
      ComputePointsCentroid(loop, loopCentre);
      double meshCentre[3];
      MeshCentroid(Source, meshCentre);
      for (int a = 0; a < 3; ++a) v[a] = loopCentre[a] - meshCentre[a];
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
      if (std::abs(v[a]) > std::abs(v[axis])) axis = a;
    }
    OrderMeshesByExtent(inside, rest, axis, v[axis] >= 0.0);
  }

  CopyMesh(inside, Inside, false, keepSelectionScalars);
  CopyMesh(rest, Rest, false, keepSelectionScalars);
  qInfo("xCutSelection::CutMeshInsideLoop %lld + %lld triangles",
        static_cast<long long>(Inside->GetNumberOfPolys()),
        static_cast<long long>(Rest->GetNumberOfPolys()));
  return true;
}
