/*
 * Builds a tube along z by extruding a flat ring, and hands the base class the pipeline's output
 * port rather than a finished mesh.
 */
#include "TSleeveVTK.h"

#include <vtkDiskSource.h>
#include <vtkLinearExtrusionFilter.h>

TSleeveVTK::TSleeveVTK(vtkRenderer* renderer, double innerRadius, double outerRadius, double length)
    : TPolyObjectVTK(renderer),
      disk(vtkSmartPointer<vtkDiskSource>::New()),
      extrusion(vtkSmartPointer<vtkLinearExtrusionFilter>::New()) {
  disk->SetInnerRadius(innerRadius);
  disk->SetOuterRadius(outerRadius);
  disk->SetCircumferentialResolution(64);
  disk->SetRadialResolution(1);
  disk->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
  // The disk carries no normals: the extrusion runs along (0, 0, 1) times the length.
  extrusion->SetInputConnection(disk->GetOutputPort());
  // Without capping only the inner and outer walls would be made, leaving both ends open.
  extrusion->SetCapping(1);
  extrusion->SetExtrusionTypeToVectorExtrusion();
  extrusion->SetVector(0, 0, 1);
  // The vector has length 1, so a factor of 10 gives a tube from z = 0 to 10.
  extrusion->SetScaleFactor(length);
  extrusion->Update();
  SetMeshConnection(extrusion->GetOutputPort());
}

TSleeveVTK::~TSleeveVTK() = default;
