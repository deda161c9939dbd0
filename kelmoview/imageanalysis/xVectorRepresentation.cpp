#include "xVectorRepresentation.h"

#include <vtkConeSource.h>
#include <vtkLineSource.h>
#include <vtkObjectFactory.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkProperty.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(xVectorRepresentation);

namespace {
constexpr double kColour[3] = {246.0 / 255.0, 170.0 / 255.0, 51.0 / 255.0};
constexpr double kConeAngleDegrees = 17.1885;
constexpr double kConeHeightPixels = 8.0;
}  // namespace

xVectorRepresentation::xVectorRepresentation() {
  Cone->SetResolution(24);
  // The tip's glyph is the cone instead of the base class's sphere.
  HandleMapper[1]->SetInputConnection(Cone->GetOutputPort());
  for (vtkProperty* property : {EndPointProperty, EndPoint2Property, LineProperty})
    property->SetColor(kColour[0], kColour[1], kColour[2]);
  LineProperty->SetLineWidth(3.0);
}

xVectorRepresentation::~xVectorRepresentation() = default;

void xVectorRepresentation::GetStartP2(double tip[3]) { std::copy(StartP2, StartP2 + 3, tip); }

double* xVectorRepresentation::GetStartP2() { return StartP2; }

void xVectorRepresentation::BuildRepresentation() {
  vtkLineRepresentation::BuildRepresentation();
  double p1[3], p2[3];
  LineSource->GetPoint1(p1);
  LineSource->GetPoint2(p2);
  Cone->SetCenter(p2);
  Cone->SetDirection(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]);
  // Without a renderer there is no pixel size to take; the cone keeps its last height.
  if (Renderer) {
    const double height = SizeHandlesInPixels(kConeHeightPixels, p2);
    Cone->SetHeight(height);
    Cone->SetAngle(kConeAngleDegrees);
  }
}
