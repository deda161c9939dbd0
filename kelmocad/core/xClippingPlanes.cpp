/*
 * Owns a set of clipping planes, reports changes through Fire and puts the planes on polygon
 * mappers. Each plane gets a lambda that passes its own changes to the two-argument listeners,
 * while adding, removing and clearing tell the one-argument ones. Mappers are touched only in
 * ApplyToProps.
 */
#include "xClippingPlanes.h"

#include "xPlane.h"

#include <vtkActor.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkPlaneCollection.h>
#include <vtkPropCollection.h>

#include <algorithm>

namespace {

// Takes the plane off the mapper when the mapper has it (VTK complains about an absent one).
void RemoveFrom(vtkOpenGLPolyDataMapper* mapper, vtkPlane* plane) {
  vtkPlaneCollection* held = mapper->GetClippingPlanes();
  if (held && held->IsItemPresent(plane)) mapper->RemoveClippingPlane(plane);
}

}  // namespace

xClippingPlanes::xClippingPlanes(vtkRenderer* renderer_) : renderer(renderer_) { planes.reserve(kMaxPlanes); }

xClippingPlanes::~xClippingPlanes() {
  for (xClippingPlane* plane : planes) delete plane;
  planes.clear();
}

xClippingPlane* xClippingPlanes::AddPlane() {
  if (!renderer || !CanAddPlane()) return nullptr;
  // While this constructor runs the plane is not in planes yet, so a listener called from it will
  // not find the plane there.
  auto* plane = new xClippingPlane(renderer, [this](xClippingPlane* changed) { Fire(this, changed); });
  planes.push_back(plane);
  Fire(this);
  return plane;
}

void xClippingPlanes::RemovePlane(xClippingPlane* plane) {
  // Only pointers are compared, so one that is not in the set is never dereferenced or deleted.
  const auto end = std::remove(planes.begin(), planes.end(), plane);
  const bool found = end != planes.end();
  planes.erase(end, planes.end());
  if (found) delete plane;
  Fire(this);
}

void xClippingPlanes::Clear() {
  std::vector<xClippingPlane*> doomed;
  // Emptying the set first means that planes holds no half-deleted entries while the destructors
  // run.
  doomed.swap(planes);
  for (xClippingPlane* plane : doomed) delete plane;
  Fire(this);
}

void xClippingPlanes::ApplyToProps(vtkPropCollection* props, xClippingPlane* plane) const {
  if (!props) return;
  // Only actors with an OpenGL polygon mapper are collected; other props are passed over.
  std::vector<vtkOpenGLPolyDataMapper*> mappers;
  vtkCollectionSimpleIterator it;
  props->InitTraversal(it);
  while (vtkProp* prop = props->GetNextProp(it))
    if (auto* actor = vtkActor::SafeDownCast(prop))
      if (auto* mapper = vtkOpenGLPolyDataMapper::SafeDownCast(actor->GetMapper())) mappers.push_back(mapper);
  for (vtkOpenGLPolyDataMapper* mapper : mappers) {
    if (plane)
      RemoveFrom(mapper, plane->GetPlane());
    else
      mapper->RemoveAllClippingPlanes();
  }
  for (vtkOpenGLPolyDataMapper* mapper : mappers) {
    if (plane) {
      if (plane->IsEnabled()) mapper->AddClippingPlane(plane->GetPlane());
      continue;
    }
    for (xClippingPlane* each : planes)
      if (each->IsEnabled()) mapper->AddClippingPlane(each->GetPlane());
  }
}
