/*
 * Sanitises three dimensions and turns them into an uncapped cone and cylinder through a short VTK
 * pipeline. SetDimensions serves the constructor and later changes alike, replacing the whole
 * pipeline and reconnecting the mesh.
 */
#include "TImplantCollisionZoneVTK.h"

#include "xImplantSource.h"

#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>

namespace {

// NaN and infinity also become 0, so no unbounded value reaches the source.
double NonNegative(double value) { return std::isfinite(value) ? std::max(value, 0.0) : 0.0; }

}  // namespace

TImplantCollisionZoneVTK::TImplantCollisionZoneVTK(vtkRenderer* renderer, double length_,
                                                   double margin_, double radius_)
    : TPolyObjectVTK(renderer) {
  SetDimensions(length_, margin_, radius_);
}

TImplantCollisionZoneVTK::~TImplantCollisionZoneVTK() { ClearPipeline(); }

void TImplantCollisionZoneVTK::ClearPipeline() {
  source = nullptr;
  placementFilter = finalFilter = nullptr;
  placementTransform = finalTransform = nullptr;
}

void TImplantCollisionZoneVTK::SetDimensions(double length_, double margin_, double radius_) {
  length = NonNegative(length_);
  margin = NonNegative(margin_);
  radius = NonNegative(radius_);
  ClearPipeline();
  source = vtkSmartPointer<xImplantSource>::New();
  source->CappingOff();
  source->SetShapeType(2);
  // A top radius of 0 closes the body to a point, making it the cone; its height is the margin,
  // and the tip carries the cylinder.
  source->SetTopRadius(0);
  source->SetBottomRadius(radius);
  source->SetHeight(margin);
  source->SetTipLength(length);
  source->SetResolution(128);
  placementTransform = vtkSmartPointer<vtkTransform>::New();
  placementFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  placementFilter->SetTransform(placementTransform);
  placementFilter->SetInputConnection(source->GetOutputPort());
  finalTransform = vtkSmartPointer<vtkTransform>::New();
  // With length 10 and margin 2, the apex ends up at z = -1, the cone's rim at z = 1 and the open
  // end at z = 11.
  finalTransform->RotateX(-90);
  finalFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  finalFilter->SetTransform(finalTransform);
  finalFilter->SetInputConnection(placementFilter->GetOutputPort());
  finalFilter->Update();
  SetMeshConnection(finalFilter->GetOutputPort());
}
