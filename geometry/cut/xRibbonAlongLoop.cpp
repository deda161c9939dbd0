/*
 * Builds a closed band of triangles that follows a loop and stands along the normals of the
 * surface under it. One function derives a smoothed unit normal for each loop point from the
 * surface and passes points and normals to the other, which sweeps the open polyline into a ribbon
 * and stitches its ends. If the sweep yields too little to stitch, the first empties the output.
 */
#include "xRibbonAlongLoop.h"

#include "xPointSequenceResampling.h"

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRibbonFilter.h>
#include <vtkTriangleFilter.h>

#include <vector>

void BuildRibbonAlongLoop(vtkPolyData* surface, vtkPoints* loop, vtkPolyData* out, float width) {
  if (!out) return;
  out->Initialize();
  if (!surface || !loop || loop->GetNumberOfPoints() < 3 || surface->GetNumberOfPolys() == 0 ||
      !(width > 0.0f)) {
    return;
  }
  const vtkIdType n = loop->GetNumberOfPoints();
  vtkNew<vtkCellLocator> cells;
  cells->SetDataSet(surface);
  cells->BuildLocator();
  // Zero marks a point without a usable triangle: it adds nothing to the means below and takes its
  // direction from its neighbours.
  std::vector<float> normals(static_cast<size_t>(3 * n), 0.0f);
  vtkNew<vtkIdList> ids;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], closest[3], d2 = 0;
    loop->GetPoint(i, p);
    vtkIdType cell = -1;
    int subId = 0;
    cells->FindClosestPoint(p, closest, cell, subId, d2);
    if (cell < 0) continue;
    surface->GetCellPoints(cell, ids);
    if (ids->GetNumberOfIds() < 3) continue;
    double a[3], b[3], c[3], u[3], v[3], normal[3];
    surface->GetPoint(ids->GetId(0), a);
    surface->GetPoint(ids->GetId(1), b);
    surface->GetPoint(ids->GetId(2), c);
    for (int k = 0; k < 3; ++k) {
      u[k] = b[k] - a[k];
      v[k] = c[k] - a[k];
    }
    vtkMath::Cross(u, v, normal);
    vtkMath::Normalize(normal);
    for (int k = 0; k < 3; ++k) normals[static_cast<size_t>(3 * i + k)] = static_cast<float>(normal[k]);
  }
  // Smoothing comes before the final normalising because a mean of unit vectors is shorter than 1:
  // (1,0,0), (0,1,0) and (0,0,1) average to a length of about 0.58.
  SmoothPointArray(normals.data(), n, 1, 10, false);

  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(n);
  vtkNew<vtkFloatArray> normalArray;
  normalArray->SetName("Normals");
  normalArray->SetNumberOfComponents(3);
  normalArray->SetNumberOfTuples(n);
  for (vtkIdType i = 0; i < n; ++i) {
    points->SetPoint(i, loop->GetPoint(i));
    float* normal = normals.data() + 3 * i;
    vtkMath::Normalize(normal);
    normalArray->SetTypedTuple(i, normal);
  }
  if (!RibbonAlongPolyline(points, normalArray, width, out)) out->Initialize();
}

// The polyline refers to points and normals without copying them, so both need one entry per
// ribbon station, in the same order.
bool RibbonAlongPolyline(vtkPoints* points, vtkDataArray* normals, float width, vtkPolyData* out) {
  const vtkIdType n = points->GetNumberOfPoints();
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(n);
  for (vtkIdType i = 0; i < n; ++i) line->InsertCellPoint(i);
  vtkNew<vtkPolyData> polyline;
  polyline->SetPoints(points);
  polyline->SetLines(line);
  polyline->GetPointData()->SetNormals(normals);
  vtkNew<vtkRibbonFilter> ribbon;
  ribbon->SetInputData(polyline);
  ribbon->SetWidth(width);
  ribbon->SetAngle(90);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(ribbon->GetOutputPort());
  triangles->Update();
  out->DeepCopy(triangles->GetOutput());
  const vtkIdType m = out->GetNumberOfPoints();
  // Also catches a ribbon filter that produced nothing, in which case out holds whatever came
  // through and the caller has to deal with it.
  if (m < 4 || out->GetNumberOfPolys() == 0) return false;
  // The ribbon's last pair of points joined to its first pair closes the band.
  const vtkIdType close[2][3] = {{0, m - 2, 1}, {m - 2, m - 1, 1}};
  // Ribbon points come in pairs, 2i and 2i + 1 for polyline point i. Three polyline points give m
  // = 6, and the gap between pair (4,5) and pair (0,1) is filled by triangles (0,4,1) and (4,5,1).
  out->GetPolys()->InsertNextCell(3, close[0]);
  out->GetPolys()->InsertNextCell(3, close[1]);
  out->Modified();
  return true;
}
