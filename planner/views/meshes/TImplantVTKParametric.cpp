// TImplantVTK: the parametric implant shown when the object has no mesh file.

#include "TImplantVTK.h"

#include "xImplantSource.h"

#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>

#include <cmath>

namespace {

constexpr int kParametricSegments = 128;

}  // namespace

void TImplantVTK::CreateImplantSource() {
  if (!parametric) parametric = xImplantSource::New();
  parametric->SetResolution(6);
  parametric->SetBottomRadius(10);
  parametric->SetTopRadius(20);
  parametric->SetHeight(40);
  parametric->SetResolution(kParametricSegments);
  parametric->Update();
  // The caps repeat the rings' points: merged, the body is one closed surface (the contact
  // tests rely on that to tell an implant inside another).
  if (!parametricMerge) {
    parametricMerge = vtkSmartPointer<vtkCleanPolyData>::New();
    parametricMerge->PointMergingOn();
    parametricMerge->SetTolerance(0.0);
  }
  parametricMerge->SetInputConnection(parametric->GetOutputPort());
  sourceMesh = nullptr;
  preparedMesh = nullptr;
  regionLookup = nullptr;
  ForgetScale();
  clipping = false;
  SetMeshConnection(parametricMerge->GetOutputPort());
  GetImplantBounds(extent);
}

void TImplantVTK::BuildGeneric(double diameter, double length) {
  STLFileName.clear();
  DropTexture();
  CreateImplantSource();
  if (!(diameter > 0) || !(length > 0) || !std::isfinite(diameter) || !std::isfinite(length)) {
    // Nothing sensible to show.
    SetRadii(0, 0);
    SetLength(0);
    SetMesh(nullptr);
    return;
  }
  SetRadii(diameter / 2, diameter / 2);
  SetLength(length);
}

void TImplantVTK::SetLength(double length) {
  if (parametric && std::isfinite(length)) {
    parametric->SetHeight(length);
    parametric->Update();
    GetImplantBounds(extent);
    ReleaseOBBTree();
  }
  DropSliceCache();
}

void TImplantVTK::SetRadii(double topRadius, double bottomRadius) {
  if (parametric && std::isfinite(topRadius) && std::isfinite(bottomRadius)) {
    parametric->SetTopRadius(topRadius);
    parametric->SetBottomRadius(bottomRadius);
    parametric->Update();
    GetImplantBounds(extent);
    ReleaseOBBTree();
  }
  DropSliceCache();
}
