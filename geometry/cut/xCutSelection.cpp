#include "xCutSelection.h"

#include "vtkSelectPolyData2.h"
#include "xMeshAppend.h"
#include "xMeshClipping.h"
#include "xMeshCleaning.h"
#include "xMeshMerging.h"
#include "xMeshRegions.h"
#include "xPointSequences.h"

#include <vtkClipPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkLine.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>
#include <limits>

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7f;

// The smallest distance from point to a vertex of the part; infinity without points.
double NearestVertexDistance(vtkPolyData* part, const double point[3]) {
  double best = std::numeric_limits<double>::infinity();
  for (vtkIdType i = 0; i < part->GetNumberOfPoints(); ++i) {
    double p[3];
    part->GetPoint(i, p);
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

// Exchanges the parts when the second lies strictly nearer to the point.
void PutNearerPartFirst(vtkPolyData*& first, vtkPolyData*& second, const double point[3]) {
  if (second->GetNumberOfPoints() > 0 &&
      NearestVertexDistance(second, point) < NearestVertexDistance(first, point)) {
    std::swap(first, second);
  }
}

// The strip width the next cut object cuts in its constructor (0: none).
float pendingStripWidth = 0.0f;

// Per point of the mesh, the distance to the polyline through the loop's points, closed when the
// loop is closed (its last point repeating the first) or has 3 or more points.
vtkSmartPointer<vtkDoubleArray> DistancesToLoop(vtkPolyData* mesh, vtkPoints* loop) {
  const vtkIdType n = loop->GetNumberOfPoints();
  std::vector<std::array<double, 3>> corners(static_cast<size_t>(n));
  for (vtkIdType i = 0; i < n; ++i) loop->GetPoint(i, corners[static_cast<size_t>(i)].data());
  const vtkIdType segments = n >= 3 ? n : n - 1;
  auto distances = vtkSmartPointer<vtkDoubleArray>::New();
  distances->SetName("LoopDistance");
  distances->SetNumberOfValues(mesh->GetNumberOfPoints());
  vtkSMPTools::For(0, mesh->GetNumberOfPoints(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType p = begin; p < end; ++p) {
      double x[3], t = 0, closest[3];
      mesh->GetPoint(p, x);
      double best = std::numeric_limits<double>::infinity();
      for (vtkIdType s = 0; s < segments; ++s) {
        const double* a = corners[static_cast<size_t>(s)].data();
        const double* b = corners[static_cast<size_t>((s + 1) % n)].data();
        best = std::min(best, vtkLine::DistanceToLine(x, a, b, t, closest));
      }
      distances->SetValue(p, std::sqrt(best));
    }
  });
  return distances;
}

// far := the part of mesh farther than width from the loop, band := the rest (exact at width).
void SplitAtLoopDistance(vtkPolyData* mesh, vtkPoints* loop, double width, vtkPolyData* far,
                         vtkPolyData* band) {
  vtkNew<vtkPolyData> input;
  input->ShallowCopy(mesh);
  input->GetPointData()->Initialize();
  input->GetPointData()->SetScalars(DistancesToLoop(mesh, loop));
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(input);
  clip->SetValue(width);
  clip->GenerateClippedOutputOn();
  clip->Update();
  vtkNew<vtkPolyData> farPart, bandPart;
  CopyMesh(clip->GetOutput(), farPart, false, false);
  CopyMesh(clip->GetClippedOutput(), bandPart, false, false);
  // The clip keeps the points of the other side too.
  RemoveUnusedPoints(farPart);
  RemoveUnusedPoints(bandPart);
  if (far) CopyMesh(farPart, far, false, false);
  if (band) CopyMesh(bandPart, band, false, false);
}

}  // namespace

void xCutSelection::SetStripOnce(float width) { pendingStripWidth = width; }

xCutSelection::xCutSelection(vtkPolyData* source, vtkPolyData* inside, vtkPolyData* rest,
                             vtkPoints* loop, int cutKind)
    : Source(source), Inside(inside), Rest(rest), Loop(loop), CutKind(cutKind) {
  const float width = std::fabs(pendingStripWidth);
  pendingStripWidth = 0.0f;
  if (!(width > 0.0f) || !Source || !Inside || !Loop || Loop->GetNumberOfPoints() < 2 ||
      Source->GetNumberOfPolys() == 0 || Inside == Rest) {
    return;
  }
  vtkNew<vtkPolyData> strip, others;
  SplitAtLoopDistance(Source, Loop, width, others, strip);
  CopyMesh(strip, Inside, false, false);
  if (Rest) CopyMesh(others, Rest, false, false);
  StripCut = true;
  qInfo("xCutSelection strip %g: %lld of %lld triangles", static_cast<double>(width),
        static_cast<long long>(Inside->GetNumberOfPolys()),
        static_cast<long long>(Source->GetNumberOfPolys()));
}

bool xCutSelection::CutMeshAlongLoop(float width) {
  const double reach = std::fabs(static_cast<double>(width));
  if (!(reach > 0.0) || !Inside || Inside->GetNumberOfPolys() == 0 || !Loop ||
      Loop->GetNumberOfPoints() < 2) {
    return false;
  }
  vtkNew<vtkPolyData> far, band;
  SplitAtLoopDistance(Inside, Loop, reach, far, band);
  if (Rest && band->GetNumberOfPolys() > 0) {
    // The band lies along the cut rim the rest also ends at: appended with merged points it
    // becomes one piece with the rest.
    std::vector<vtkPolyData*> parts = {Rest, band};
    AppendMeshes(parts, Rest, false, false, false);
  }
  CopyMesh(far, Inside, false, false);
  return true;
}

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

bool xCutSelection::CutMeshInsideLoop(bool /*seedSide*/) {
  QElapsedTimer timer;
  timer.start();
  if (!Source || !Inside || !Loop || Inside == Rest || Source->GetNumberOfPolys() == 0 ||
      Loop->GetNumberOfPoints() == 0) {
    qInfo("xCutSelection::CutMeshInsideLoop nothing to cut");
    return false;
  }
  // A float copy (the point-sequence helpers work on float sequences); a closed loop's repeated
  // first point adds no corner.
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  loop->SetNumberOfPoints(Loop->GetNumberOfPoints());
  for (vtkIdType i = 0; i < Loop->GetNumberOfPoints(); ++i) loop->SetPoint(i, Loop->GetPoint(i));
  double middle[3];
  loop->GetPoint(loop->GetNumberOfPoints() / 2, middle);
  if (IsPointLoopClosed(loop)) OpenPointLoop(loop);
  if (loop->GetNumberOfPoints() < 3) {
    qInfo("xCutSelection::CutMeshInsideLoop loop of %lld points",
          static_cast<long long>(loop->GetNumberOfPoints()));
    return false;
  }

  const bool nearestKind = CutKind == 1 || CutKind == 8;
  vtkNew<vtkSelectPolyData2> select;
  select->SetInputData(Source);
  select->SetLoop(loop);
  select->GenerateSelectionScalarsOn();
  select->SetSelectionMode(nearestKind ? VTK_INSIDE_LARGEST_REGION : VTK_INSIDE_SMALLEST_REGION);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputConnection(select->GetOutputPort());
  clip->SetValue(0.0);
  clip->GenerateClippedOutputOn();
  clip->Update();

  const float middleF[3] = {static_cast<float>(middle[0]), static_cast<float>(middle[1]),
                            static_cast<float>(middle[2])};
  vtkNew<vtkPolyData> partA;
  vtkNew<vtkPolyData> partB;
  if (clip->GetOutput()->GetNumberOfPolys() > 0) {
    ExtractRegionNearestPoint(clip->GetOutput(), partA, middleF);
  }
  if (clip->GetClippedOutput()->GetNumberOfPolys() > 0) {
    ExtractRegionNearestPoint(clip->GetClippedOutput(), partB, middleF);
  }
  if (!nearestKind) {
    qInfo("xCutSelection::CutMeshInsideLoop %g %lld %lld", timer.elapsed() * 0.001,
          static_cast<long long>(clip->GetOutput()->GetNumberOfCells()),
          static_cast<long long>(clip->GetClippedOutput()->GetNumberOfCells()));
  }
  if (partA->GetNumberOfPolys() == 0 || partB->GetNumberOfPolys() == 0) {
    qInfo("xCutSelection::CutMeshInsideLoop the loop does not divide the mesh");
    return false;
  }

  vtkPolyData* wanted = partA;
  vtkPolyData* other = partB;
  if (CutKind == 1) {
    const double seed[3] = {ReferencePoint[0], ReferencePoint[1], ReferencePoint[2]};
    PutNearerPartFirst(wanted, other, seed);
  } else if (CutKind == 8) {
    double d[3] = {ReferenceVector[0], ReferenceVector[1], ReferenceVector[2]};
    float loopCentre[3];
    ComputePointsCentroid(loop, loopCentre);
    if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < kFloatEpsilon) {
      double meshCentre[3];
      MeshCentroid(Source, meshCentre);
      for (int a = 0; a < 3; ++a) d[a] = loopCentre[a] - meshCentre[a];
    }
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Far enough out that the part facing the direction is the nearer one.
    const double reach = length > 0.0 ? Source->GetLength() / length : 0.0;
    const double seed[3] = {loopCentre[0] + reach * d[0], loopCentre[1] + reach * d[1],
                            loopCentre[2] + reach * d[2]};
    PutNearerPartFirst(wanted, other, seed);
  } else if (CutKind >= 2 && CutKind <= 7) {
    static constexpr int axisOf[8] = {0, 0, 2, 2, 0, 0, 1, 1};
    OrderMeshesByExtent(wanted, other, axisOf[CutKind], CutKind % 2 == 0);
  }

  CopyMesh(wanted, Inside, false, false);
  if (Rest) CopyMesh(other, Rest, false, false);
  return true;
}
