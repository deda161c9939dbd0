/*
 * Places points around the vertex with cosine and sine along two unit axes perpendicular to the
 * world normal, then joins them into a ring.
 */
#include "xBrushCircle.h"

#include "xMeshLabel.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

void BuildBrushCircle(xMeshLabel& label, vtkIdType vertex, double radius, vtkPolyData* out, int segments) {
  out->Initialize();
  vtkPolyData* mesh = label.GetMesh();
  if (!mesh || vertex < 0 || vertex >= mesh->GetNumberOfPoints() || segments < 3) return;
  double centre[3], normal[3];
  mesh->GetPoint(vertex, centre);
  float n[3] = {0, 0, 1};
  label.GetPointNormal(vertex, n);
  for (int k = 0; k < 3; ++k) normal[k] = n[k];
  // The centre and normal are transformed before the circle is built, so a scale in the label's
  // transform does not alter the radius.
  if (vtkTransform* transform = label.GetTransform()) {
    transform->TransformPoint(centre, centre);
    transform->TransformNormal(normal, normal);
  }
  // Normalize returns the former length; a zero normal is replaced by +z, since it defines no
  // plane.
  if (vtkMath::Normalize(normal) == 0.0) normal[2] = 1.0;
  double u[3], v[3];
  vtkMath::Perpendiculars(normal, u, v, 0.0);
  vtkNew<vtkPoints> points;
  points->SetNumberOfPoints(segments);
  for (int i = 0; i < segments; ++i) {
    const double t = 2.0 * vtkMath::Pi() * i / segments;
    double p[3];
    for (int k = 0; k < 3; ++k) p[k] = centre[k] + radius * (std::cos(t) * u[k] + std::sin(t) * v[k]);
    points->SetPoint(i, p);
  }
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(segments + 1);
  // The modulo closes the ring without a duplicate point: 100 segments list ids 0 to 99, then 0
  // again.
  for (int i = 0; i <= segments; ++i) lines->InsertCellPoint(i % segments);
  out->SetPoints(points);
  out->SetLines(lines);
}
