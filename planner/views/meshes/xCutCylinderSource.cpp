/*
 * Lays a flat section in the plane of the prism's lower end, then sweeps it by Height along +y
 * with a linear extrusion that also closes both ends. CutType selects the section: VTK's regular
 * polygon below 2, a hand-made ring of quads from 2 up. The mesh is made in RequestData, which the
 * pipeline runs on an update after a setter has changed a value.
 */
#include "xCutCylinderSource.h"

#include <vtkCellArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRegularPolygonSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

vtkStandardNewMacro(xCutCylinderSource);

namespace {

constexpr int kAnnulusSegments = 100;
// Must stay 2 pi / kAnnulusSegments: the points are placed by this step while the quads close the
// ring by index, so changing one alone misplaces the seam.
constexpr double kAnnulusStep = 0.06283185307179587;  // 2 pi / 100

}  // namespace

// A source takes no input; with the base class's default of one input port the pipeline would ask
// for a connection.
xCutCylinderSource::xCutCylinderSource() { SetNumberOfInputPorts(0); }

int xCutCylinderSource::RequestData(vtkInformation*, vtkInformationVector**,
                                    vtkInformationVector* outputVector) {
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!output) return 1;
  const double* c = Center;
  const double base = c[1] - Height / 2;
  const int type = CutType;

  vtkNew<vtkLinearExtrusionFilter> extrude;
  extrude->SetCapping(1);
  extrude->SetExtrusionTypeToVectorExtrusion();
  extrude->SetVector(0, Height, 0);
  extrude->SetScaleFactor(1.0);
  vtkNew<vtkRegularPolygonSource> polygon;
  auto annulus = vtkSmartPointer<vtkPolyData>::New();
  if (type < 2) {
    polygon->SetCenter(c[0], base, c[2]);
    polygon->SetNormal(0, 1, 0);
    polygon->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
    polygon->SetRadius(Radius);
    polygon->SetNumberOfSides(type == 0 ? 128 : 6);
    // The outline would be extruded into a second wall on top of the polygon's own sides, and
    // the prism would no longer be a closed manifold (the sleeve shape's boolean refuses it).
    polygon->GeneratePolylineOff();
    extrude->SetInputConnection(polygon->GetOutputPort());
  } else {
    vtkNew<vtkPoints> points;
    points->SetDataTypeToDouble();
    points->SetNumberOfPoints(2 * kAnnulusSegments);
    const bool oneFlat = type == 2 || type == 3 || type == 5 || type == 6;
    const bool twoFlats = type == 3 || type == 6;
    const double h = CutOffset;
    for (int ring = 0; ring < 2; ++ring) {
      const double radius = ring == 0 ? Radius : CutRadius;
      for (int i = 0; i < kAnnulusSegments; ++i) {
        const double angle = i * kAnnulusStep;
        double z = radius * std::sin(angle);
        // The clip moves a point along z and keeps its x. With CutRadius 3 and CutOffset 2, point
        // 11 (z = 1.91) stays, while points 12 to 38 land on z = 2 and form the flat.
        if (ring == 1 && oneFlat && z > h) z = h;
        if (ring == 1 && twoFlats && z < -h) z = -h;
        points->SetPoint(ring * kAnnulusSegments + i, c[0] + radius * std::cos(angle), base, c[2] + z);
      }
    }
    vtkNew<vtkCellArray> quads;
    for (int i = 0; i < kAnnulusSegments; ++i) {
      const vtkIdType next = (i + 1) % kAnnulusSegments;
      // Neighbouring quads share point ids, so only the two ring outlines are free edges that the
      // extrusion turns into walls.
      const vtkIdType quad[4] = {kAnnulusSegments + i, i, next, kAnnulusSegments + next};
      quads->InsertNextCell(4, quad);
    }
    annulus->SetPoints(points);
    annulus->SetPolys(quads);
    extrude->SetInputData(annulus);
  }
  if (type == 1) {
    vtkNew<vtkTransform> turn;
    // A hexagon repeats every 60 degrees, so a turn of 30 takes its corners from the z axis to the
    // x axis.
    turn->RotateY(30);
    vtkNew<vtkTransformPolyDataFilter> place;
    place->SetTransform(turn);
    place->SetInputConnection(extrude->GetOutputPort());
    place->Update();
    output->ShallowCopy(place->GetOutput());
  } else {
    extrude->Update();
    output->ShallowCopy(extrude->GetOutput());
  }
  return 1;
}

void xCutCylinderSource::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Height: " << Height << "\n"
     << indent << "CutRadius: " << CutRadius << "\n"
     << indent << "Radius: " << Radius << "\n"
     << indent << "CutOffset: " << CutOffset << "\n"
     << indent << "CutType: " << CutType << "\n"
     << indent << "Center: (" << Center[0] << ", " << Center[1] << ", " << Center[2] << ")\n";
}
