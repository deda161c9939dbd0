/*
 * Joins two loops by a band of triangles whose connectivity is fixed in the constructor and whose
 * coordinates follow in Build. The split is needed because Build calls the pure virtual
 * CreateInterpolation, which cannot reach a subclass during base construction. Both share the
 * numbering column * (segments + 1) + row, so the output has to keep the constructor's points
 * until Build has run.
 */
#include "xConnect.h"

#include "xInterpolation.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

xConnect::xConnect(vtkPolyData* out, vtkPoints* first, vtkPoints* second, const float d[3], int n)
    : direction{d[0], d[1], d[2]},
      firstLoop(vtkSmartPointer<vtkPoints>::New()),
      secondLoop(vtkSmartPointer<vtkPoints>::New()),
      segments(n),
      output(out) {
  if (first) firstLoop->DeepCopy(first);
  if (second) secondLoop->DeepCopy(second);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> triangles;
  const vtkIdType b = firstLoop->GetNumberOfPoints();
  // Columns run over both loops at once: unequal counts would read past the shorter one.
  if (b >= 2 && secondLoop->GetNumberOfPoints() == b && segments >= 1) {
    // The closing point of each loop gets no column of its own. Loops of 5 points with 3 segments
    // give 4 columns of 4 rows: 16 points and 24 triangles.
    columns = b - 1;
    const vtkIdType rows = segments + 1;
    points->SetNumberOfPoints(columns * rows);
    for (vtkIdType i = 0; i < columns * rows; ++i) points->SetPoint(i, 0.0, 0.0, 0.0);
    triangles->AllocateExact(2 * segments * columns, 6 * segments * columns);
    for (vtkIdType i = 0; i < columns; ++i) {
      const vtkIdType previous = i == 0 ? columns - 1 : i - 1;
      for (vtkIdType j = 1; j <= segments; ++j) {
        // Both triangles share the diagonal from (i, j) to (previous, j - 1) and run along it in
        // opposite directions, which keeps the band's orientation consistent.
        const vtkIdType one[3] = {i * rows + j, i * rows + j - 1, previous * rows + j - 1};
        const vtkIdType two[3] = {previous * rows + j, i * rows + j, previous * rows + j - 1};
        triangles->InsertNextCell(3, one);
        triangles->InsertNextCell(3, two);
      }
    }
  }
  if (!output) return;
  output->Initialize();
  output->SetPoints(points);
  output->SetPolys(triangles);
}

xConnect::~xConnect() = default;

void xConnect::Build() {
  if (!output || columns == 0) return;
  vtkPoints* points = output->GetPoints();
  const vtkIdType rows = segments + 1;
  for (vtkIdType i = 0; i < columns; ++i) {
    double a[3], b[3];
    firstLoop->GetPoint(i, a);
    secondLoop->GetPoint(i, b);
    const float start[3] = {float(a[0]), float(a[1]), float(a[2])};
    const float end[3] = {float(b[0]), float(b[1]), float(b[2])};
    const std::shared_ptr<xInterpolation> curve = CreateInterpolation(start, end);
    // The end rows are copied from the loops, not evaluated, so the band's borders meet the loops
    // whatever the curve returns at 0 and 1. With one segment the inner loop does nothing.
    points->SetPoint(i * rows, start[0], start[1], start[2]);
    points->SetPoint(i * rows + segments, end[0], end[1], end[2]);
    for (vtkIdType j = 1; j < segments; ++j) {
      float p[3];
      curve->Evaluate(float(j) / float(segments), p);
      points->SetPoint(i * rows + j, p[0], p[1], p[2]);
    }
  }
  points->Modified();
  output->Modified();
}
