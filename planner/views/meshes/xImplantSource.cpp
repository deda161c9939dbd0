/*
 * Makes up to two frusta and joins them into one mesh. RequestData derives ring centres and radii
 * from the set values, picks the parts by ShapeType and hands each to the same helper, so tip and
 * body share one point layout and one winding. Only the tip passes a transform, which turns its
 * far ring. The parts are appended, not merged, so the rings where they meet keep separate points.
 */
#include "xImplantSource.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <vector>

vtkStandardNewMacro(xImplantSource);

namespace {

// One frustum: N points of the upper ring interleaved with N of the lower ring (2i upper, 2i + 1
// lower), outward side quads and, with capping, the two end polygons on points of their own.
// `lower` maps a lower-ring point before it is stored (the tip's turn).
vtkSmartPointer<vtkPolyData> Frustum(int n, const double upperCentre[3], double upperRadius,
                                     const double lowerCentre[3], double lowerRadius, bool capping,
                                     vtkTransform* lower) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  points->SetNumberOfPoints(capping ? 4 * n : 2 * n);
  const double step = 2.0 * 3.14159265358979323846 / n;
  auto ringPoint = [&](const double centre[3], double radius, int i, bool turn, double out[3]) {
    const double angle = i * step;
    out[0] = centre[0] + radius * std::cos(angle);
    out[1] = centre[1];
    // The negative sine makes rising i run counterclockwise seen from +y, which the windings of
    // sides and caps rely on.
    out[2] = centre[2] - radius * std::sin(angle);
    if (turn && lower) lower->TransformPoint(out, out);
  };
  double p[3];
  for (int i = 0; i < n; ++i) {
    ringPoint(upperCentre, upperRadius, i, false, p);
    points->SetPoint(2 * i, p);
    ringPoint(lowerCentre, lowerRadius, i, true, p);
    points->SetPoint(2 * i + 1, p);
  }
  vtkNew<vtkCellArray> polys;
  for (int i = 0; i < n; ++i) {
    // Wraps the last quad to the first points: with n = 6 and i = 5, next is 13 % 12 = 1 and the
    // quad is 10, 11, 1, 0. next is always odd, so next - 1 cannot go negative.
    const vtkIdType next = (2 * i + 3) % (2 * n);
    const vtkIdType quad[4] = {2 * i, 2 * i + 1, next, next - 1};
    polys->InsertNextCell(4, quad);
  }
  if (capping) {
    std::vector<vtkIdType> upper(n), bottom(n);
    for (int i = 0; i < n; ++i) {
      ringPoint(upperCentre, upperRadius, i, false, p);
      points->SetPoint(2 * n + i, p);
      upper[i] = 2 * n + i;
      ringPoint(lowerCentre, lowerRadius, i, true, p);
      // Stored backwards so that the bottom polygon, listed by rising id, winds the other way and
      // faces down: with n = 6, ring point 0 goes to id 23 and point 5 to id 18.
      points->SetPoint(4 * n - 1 - i, p);
      bottom[i] = 3 * n + i;
    }
    polys->InsertNextCell(n, upper.data());
    polys->InsertNextCell(n, bottom.data());
  }
  auto part = vtkSmartPointer<vtkPolyData>::New();
  part->SetPoints(points);
  part->SetPolys(polys);
  return part;
}

}  // namespace

xImplantSource::xImplantSource(int resolution) : Resolution(resolution) {
  SetNumberOfInputPorts(0);
}

int xImplantSource::RequestData(vtkInformation*, vtkInformationVector**,
                                vtkInformationVector* outputVector) {
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!output) return 1;
  const int n = Resolution;
  const double h = Height, r1 = TopRadius, r2 = BottomRadius, length = TipLength;
  const double* p = Position;
  // Assigned directly, so the update does not mark the source as modified. Height 10 and TipLength
  // 4 at the origin give a Center.y of -7, with the tip running from -5 down to -9.
  Center[0] = p[0];
  Center[1] = p[1] - h / 2 - length / 2;
  Center[2] = p[2];
  const double* c = Center;

  // A part that is not built stays an empty mesh, so ShapeType 1 with TipLength 0, or a type
  // outside 0 to 3, yields an empty output.
  auto tip = vtkSmartPointer<vtkPolyData>::New();
  auto body = vtkSmartPointer<vtkPolyData>::New();
  if ((ShapeType == 1 || ShapeType == 2 || ShapeType == 3) && length > 0) {
    const double nearCentre[3] = {c[0], c[1] + length / 2, c[2]};
    const double farCentre[3] = {c[0], c[1] - length / 2, c[2]};
    vtkNew<vtkTransform> turn;
    // The calls apply to a point in reverse: to the origin, turn, back. With TipAngle 30 and
    // TipLength 4 the far centre, first 4 below the near one, ends 3.46 below it and 2 towards -z.
    turn->Translate(nearCentre);
    turn->RotateX(TipAngle);
    turn->Translate(-nearCentre[0], -nearCentre[1], -nearCentre[2]);
    // The near ring and its cap follow the ring they join: BottomRadius under a body that keeps
    // its lower radius (type 2), TopRadius otherwise.
    tip = Frustum(n, nearCentre, ShapeType == 2 ? r2 : r1, farCentre, r2, Capping != 0, turn);
  }
  if (ShapeType == 0 || ShapeType == 2 || ShapeType == 3) {
    const double upperCentre[3] = {p[0], p[1] + h / 2, p[2]};
    const double lowerCentre[3] = {p[0], p[1] - h / 2, p[2]};
    body = Frustum(n, upperCentre, r1, lowerCentre, ShapeType == 3 ? r1 : r2, Capping != 0, nullptr);
  }
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(tip);
  append->AddInputData(body);
  append->Update();
  output->ShallowCopy(append->GetOutput());
  return 1;
}

void xImplantSource::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Height: " << Height << "\n"
     << indent << "TopRadius: " << TopRadius << "\n"
     << indent << "BottomRadius: " << BottomRadius << "\n"
     << indent << "TipAngle: " << TipAngle << "\n"
     << indent << "TipLength: " << TipLength << "\n"
     << indent << "Position: (" << Position[0] << ", " << Position[1] << ", " << Position[2] << ")\n"
     << indent << "Resolution: " << Resolution << "\n"
     << indent << "Capping: " << Capping << "\n"
     << indent << "ShapeType: " << ShapeType << "\n";
}
