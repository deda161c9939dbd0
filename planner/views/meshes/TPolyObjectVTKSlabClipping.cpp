// TPolyObjectVTK: the two planes that hold a mesh to a slab of the 3D view.  They are the mapper's
// clipping planes of a class of their own, so that other clipping planes on the same mapper (the
// CAD module's) are told apart and left alone.
#include "TPolyObjectVTK.h"

#include "TPolyObjectVTKInternal.h"

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>

#include <vector>

namespace {

class TSlabClipPlane : public vtkPlane {
 public:
  static TSlabClipPlane* New();
  vtkTypeMacro(TSlabClipPlane, vtkPlane)
};
vtkStandardNewMacro(TSlabClipPlane);

std::vector<vtkPlane*> SlabPlanesOf(vtkPolyDataMapper* mapper) {
  std::vector<vtkPlane*> found;
  vtkPlaneCollection* planes = mapper ? mapper->GetClippingPlanes() : nullptr;
  if (!planes) return found;
  for (int i = 0; i < planes->GetNumberOfItems(); ++i) {
    vtkPlane* plane = planes->GetItem(i);
    if (plane && plane->IsA("TSlabClipPlane")) found.push_back(plane);
  }
  return found;
}

}  // namespace

void TPolyObjectVTK::SetSlabClipping(bool on, const double normal[3], const double nearPoint[3],
                                     const double farPoint[3]) {
  vtkPolyDataMapper* mapper = GetMapper();
  if (!mapper) return;
  for (vtkPlane* plane : SlabPlanesOf(mapper)) mapper->RemoveClippingPlane(plane);
  if (!on || !normal || !nearPoint || !farPoint) return;
  double n[3] = {normal[0], normal[1], normal[2]};
  if (!polyobject::NormalizeVector(n)) return;  // no direction: the mesh stays whole
  // A plane keeps the side its normal points to: the near plane keeps what lies behind it, the
  // far plane what lies in front of it.
  vtkNew<TSlabClipPlane> nearPlane;
  nearPlane->SetOrigin(nearPoint[0], nearPoint[1], nearPoint[2]);
  nearPlane->SetNormal(-n[0], -n[1], -n[2]);
  vtkNew<TSlabClipPlane> farPlane;
  farPlane->SetOrigin(farPoint[0], farPoint[1], farPoint[2]);
  farPlane->SetNormal(n[0], n[1], n[2]);
  mapper->AddClippingPlane(nearPlane);
  mapper->AddClippingPlane(farPlane);
}

bool TPolyObjectVTK::HasSlabClipping() const { return !SlabPlanesOf(GetMapper()).empty(); }
