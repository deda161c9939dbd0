/*
 * Generates a capped frustum as points and polygons whenever the pipeline asks for it. The setters
 * only store a clamped value and mark the source modified; RequestData then rebuilds everything
 * from the current fields.
 */
#include "TParametricImplantSource.h"

#include <vtkCellArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <vector>

vtkStandardNewMacro(TParametricImplantSource);

TParametricImplantSource::TParametricImplantSource() { SetNumberOfInputPorts(0); }

int TParametricImplantSource::RequestData(vtkInformation*, vtkInformationVector**,
                                          vtkInformationVector* outputVector) {
  vtkPolyData* output = vtkPolyData::GetData(outputVector, 0);
  if (!output) return 1;
  const int n = Resolution;
  const double step = 6.283185308 / n;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  // Each rim point is stored twice, so wall and caps share no points: 0 to 2n - 1 alternate top
  // and bottom for the wall, 2n to 3n - 1 are the top cap, the rest the bottom cap.
  points->SetNumberOfPoints(4 * n);
  const double* p = Position;
  auto ring = [&](vtkIdType id, int i, double y, double r) {
    points->SetPoint(id, p[0] + r * std::cos(i * step), y, p[2] - r * std::sin(i * step));
  };
  const double top = p[1] + Height / 2, bottom = p[1] - Height / 2;
  for (int i = 0; i < n; ++i) {
    ring(2 * i, i, top, TopRadius);
    ring(2 * i + 1, i, bottom, BottomRadius);
    ring(2 * n + i, i, top, TopRadius);
    // Filled backwards, so that the bottom cap winds the other way and faces -y.
    ring(4 * n - 1 - i, i, bottom, BottomRadius);
  }
  vtkNew<vtkCellArray> polys;
  for (int i = 0; i < n; ++i) {
    // The next segment's bottom point; the modulo closes the wall. For n = 6 and i = 5, 13 % 12 =
    // 1, and next - 1 = 0 is the first top point.
    const vtkIdType next = (2 * i + 3) % (2 * n);
    const vtkIdType quad[4] = {2 * i, 2 * i + 1, next, next - 1};
    polys->InsertNextCell(4, quad);
  }
  std::vector<vtkIdType> cap(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) cap[static_cast<size_t>(i)] = 2 * n + i;
  polys->InsertNextCell(n, cap.data());
  for (int i = 0; i < n; ++i) cap[static_cast<size_t>(i)] = 3 * n + i;
  polys->InsertNextCell(n, cap.data());
  output->SetPoints(points);
  output->SetPolys(polys);
  return 1;
}
