#include "xMarginPathTracer.h"

#include "Crest.h"
#include "CrestLines.h"
#include "CurvatureData.h"
#include "xCrestPoints.h"
#include "xDijkstraGraphGeodesicPath.h"
#include "xGeometryLog.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xPolyData.h"

#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

xMarginPathTracer::xMarginPathTracer(xMeshLabel& label)
    : pathFilter(vtkSmartPointer<xDijkstraGraphGeodesicPath>::New()),
      model(label),
      weighted(vtkSmartPointer<xPolyData>::New()) {
  if (vtkPolyData* mesh = model.GetMesh()) weighted->DeepCopy(mesh);
  const vtkIdType n = weighted->GetNumberOfPoints();
  vtkNew<vtkFloatArray> weights;
  weights->SetName("CurvatureMin");
  weights->SetNumberOfComponents(1);
  weights->SetNumberOfTuples(n);
  weights->FillValue(1.0f);
  weighted->GetPointData()->AddArray(weights);
  weighted->GetPointData()->SetActiveScalars("CurvatureMin");
  ComputeCrestWeights();
  avoid.reserve(static_cast<size_t>(n));
  path.reserve(static_cast<size_t>(n));
  pathFilter->UseScalarWeightsOn();
  pathFilter->StopWhenEndReachedOn();
  pathFilter->SetInputData(weighted);
  pathFilter->RepelFunction = [this] { return repel; };
  if (n > 0 && weighted->GetNumberOfCells() > 0) {
    // The edge graph is built here, once, so that Trace runs only the searches.
    pathFilter->SetStartVertex(0);
    pathFilter->SetEndVertex(0);
    pathFilter->Update();
  }
}

xMarginPathTracer::~xMarginPathTracer() = default;

void xMarginPathTracer::ComputeCrestWeights() {
  auto* weights = vtkFloatArray::SafeDownCast(weighted->GetPointData()->GetArray("CurvatureMin"));
  if (!weights) return;
  weights->FillValue(1.0f);
  const vtkIdType n = weighted->GetNumberOfPoints();
  if (n == 0 || weighted->GetNumberOfPolys() == 0) return;
  // The crest search needs point normals; the model's stored ones when it has them.
  vtkNew<vtkPolyData> shape;
  shape->ShallowCopy(weighted);
  if (!shape->GetPointData()->GetNormals()) {
    shape->DeepCopy(weighted);
    ComputeMeshNormals(shape);
  }
  CurvatureData data(n);
  Crest crest;
  if (!crest.Compute(shape, data, true) || !data.MinLines) {
    WriteGeometryLog("xMarginPathTracer: no crest lines: " + crest.GetError());
    weights->Modified();
    return;
  }
  const CrestLines& lines = *data.MinLines;
  for (std::int64_t i = 0; i < lines.NumberOfPoints; ++i) {
    const float* p = &lines.Points[static_cast<size_t>(3 * i)];
    const vtkIdType vertex = model.FindClosestPointF(p, false);
    if (vertex < 0 || vertex >= n) continue;
    const float strength = CrestLineStrength(lines, lines.LineIds[static_cast<size_t>(i)]);
    weights->SetValue(vertex, std::max(kCrestFloor, strength) + kCrestBonus);
  }
  weights->Modified();
}

void xMarginPathTracer::KeepToCorridor(vtkIdType from, vtkIdType to) {
  // A crest vertex costs at most 1/64 of a plain one to enter, a strong crease's far less, so
  // without a bound the join between two neighbouring clicks climbs a steep wall to a strong
  // crease millimetres away, runs along it and comes back down.  The search is kept near the straight
  // join instead: a crease close to the clicks still draws it, one well off them does not.  The
  // bound is soft (the filter only avoids these vertices), so a join that cannot be made inside
  // it is still made.
  repel = avoid;
  double a[3];
  double b[3];
  weighted->GetPoint(from, a);
  weighted->GetPoint(to, b);
  const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double abab = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  const double reach = std::max(kCorridorFloor, kCorridorShare * std::sqrt(abab));
  const double reach2 = reach * reach;
  const vtkIdType n = weighted->GetNumberOfPoints();
  for (vtkIdType v = 0; v < n; ++v) {
    double p[3];
    weighted->GetPoint(v, p);
    const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    double t = abab > 0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / abab : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double d[3] = {ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]};
    if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > reach2) repel.push_back(v);
  }
}

void xMarginPathTracer::TracePath(const std::vector<vtkIdType>& ids, vtkPoints* output) {
  avoid.clear();
  path.clear();
  repel.clear();
  if (!output) return;
  output->SetDataTypeToFloat();
  output->Reset();
  const vtkIdType n = weighted->GetNumberOfPoints();
  for (size_t i = 0; i + 1 < ids.size(); ++i) {
    if (ids[i] < 0 || ids[i] >= n || ids[i + 1] < 0 || ids[i + 1] >= n) continue;
    // The filter's list runs from its end vertex back to its start: from ids[i] to ids[i + 1].
    KeepToCorridor(ids[i], ids[i + 1]);
    pathFilter->SetStartVertex(ids[i + 1]);
    pathFilter->SetEndVertex(ids[i]);
    pathFilter->Update();
    vtkIdList* list = pathFilter->GetIdList();
    const vtkIdType count = list ? list->GetNumberOfIds() : 0;
    for (vtkIdType k = 0; k + 1 < count; ++k) {
      if (k > 0) avoid.push_back(list->GetId(k));
      path.push_back(list->GetId(k));
    }
  }
  vtkTransform* transform = model.GetTransform();
  for (const vtkIdType id : path) {
    double local[3];
    double world[3];
    weighted->GetPoint(id, local);
    transform->TransformPoint(local, world);
    output->InsertNextPoint(world);
  }
}

void xMarginPathTracer::Trace(const std::vector<vtkIdType>& ids, vtkPoints* output) {
  TracePath(ids, output);
  if (!output || output->GetNumberOfPoints() == 0) return;
  const float length = PolylineLength(output, true);
  const int count = std::max(3, static_cast<int>(std::ceil(length / kResampleSpacing)));
  // The closed cardinal spline through the open loop, sampled from its start round to the start
  // again, so that the last sample repeats the first and is dropped.
  vtkNew<vtkPoints> resampled;
  resampled->SetDataTypeToFloat();
  ResampleSpline(output, count, resampled, true, 1);
  CopyPoints(resampled, output);
  OpenPointLoop(output);
  model.SmoothLoopOnSurface(output, 0, output->GetNumberOfPoints(), smoothingPasses, smoothingHalfWidth,
                            static_cast<double>(smoothingOption), static_cast<double>(smoothingLimit));
}
