// The CAD module's clipping planes on the 3D view: the meshes of the scans, implants and pins
// with their parts, the nerves' tubes and the volume.

#include "TfrmMainForm.h"

#include "TCurveVTK.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TRenderWindow.h"
#include "xClippingPlanes.h"
#include "xPlane.h"

#include <vtkAbstractMapper.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkVolumeMapper.h>

#include <vector>

namespace {

// The sub type of imported surfaces, and the kinds whose meshes are clipped.
constexpr int kSurfaceSubType = 33;
constexpr int kImplantType = 8;
constexpr int kPinType = 31;
constexpr int kNerveType = 7;
// The implant parts clipped with the implant.
constexpr int kClippedImplantParts = 7;

// Every mapper the clipping planes act on, the volume's last.
std::vector<vtkAbstractMapper*> ClippedMappers(TItem3DCollection* items, TRenderWindow* window) {
  std::vector<vtkAbstractMapper*> mappers;
  const auto add = [&mappers](TPolyObjectVTK* mesh) {
    if (mesh && mesh->GetMapper()) mappers.push_back(mesh->GetMapper());
  };
  for (int i = 0; items && i < items->GetCount(); ++i) {
    TObject3D* object = items->GetItem(i);
    if (!object || !object->IsVisible()) continue;
    const int type = object->GetType();
    if (type == kNerveType) {
      if (auto* nerve = dynamic_cast<TNerve*>(object)) add(nerve->GetTube());
      continue;
    }
    if (object->GetSubType() != kSurfaceSubType && type != kImplantType && type != kPinType) continue;
    auto* mesh = dynamic_cast<TImplant*>(object);
    if (!mesh) continue;
    add(mesh->GetImplantMesh());
    if (type == kImplantType)
      for (int part = 0; part < kClippedImplantParts; ++part) add(mesh->GetPart(part));
  }
  if (window && window->GetVolumeMapper()) mappers.push_back(window->GetVolumeMapper());
  return mappers;
}

void ApplyAll(vtkAbstractMapper* mapper, const xClippingPlanes& planes) {
  mapper->RemoveAllClippingPlanes();
  for (const xClippingPlane* plane : planes.GetPlanes())
    if (plane->IsEnabled()) mapper->AddClippingPlane(plane->GetPlane());
}

}  // namespace

void TfrmMainForm::ApplyAllClippingPlanes(xClippingPlanes& planes) {
  if (!isVisible()) return;
  for (vtkAbstractMapper* mapper : ClippedMappers(tItem3DCollection.get(), GetRenderWindow())) ApplyAll(mapper, planes);
  RequestRenderWindowRender();
}

void TfrmMainForm::ApplyChangedClippingPlane(xClippingPlanes& planes, xClippingPlane* plane) {
  if (!isVisible()) return;
  for (vtkAbstractMapper* mapper : ClippedMappers(tItem3DCollection.get(), GetRenderWindow())) {
    if (!plane) {
      ApplyAll(mapper, planes);
      continue;
    }
    vtkPlaneCollection* held = mapper->GetClippingPlanes();
    if (held && held->IsItemPresent(plane->GetPlane())) mapper->RemoveClippingPlane(plane->GetPlane());
    if (plane->IsEnabled()) mapper->AddClippingPlane(plane->GetPlane());
  }
  RequestRenderWindowRender();
}
