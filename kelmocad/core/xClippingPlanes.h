#pragma once
// xClippingPlanes: a set of up to six clipping planes for one renderer.  Listeners register, under
// their own address as key, a std::function<void(xClippingPlanes*)> for changes of the set
// (a plane added or removed, the set cleared) and a std::function<void(xClippingPlanes*,
// xClippingPlane*)> for changes of one plane; ApplyToProps puts the enabled planes on the
// mappers of a prop collection.
//
// @warning GUI thread only.

#include "xClippingPlane.h"
#include "xLambdaObserver.h"

#include <vector>

class vtkPropCollection;
class vtkRenderer;

class xClippingPlanes : public xLambdaObserver {
 public:
  explicit xClippingPlanes(vtkRenderer* renderer = nullptr);
  ~xClippingPlanes() override;
  xClippingPlanes(const xClippingPlanes&) = delete;
  xClippingPlanes& operator=(const xClippingPlanes&) = delete;

  void SetRenderer(vtkRenderer* value) { renderer = value; }
  vtkRenderer* GetRenderer() const { return renderer; }
  bool CanAddPlane() const { return int(planes.size()) < maxPlanes; }
  size_t GetPlaneCount() const { return planes.size(); }
  const std::vector<xClippingPlane*>& GetPlanes() const { return planes; }
  // A new plane placed from the renderer's camera, then the set's callbacks; only with a
  // renderer and room for it (else nothing happens and null comes back).
  xClippingPlane* AddPlane();
  // Deletes the plane when it is in the set; the set's callbacks are told in any case.
  void RemovePlane(xClippingPlane* plane);
  void Clear();
  // Puts the planes on the polygon mappers of the props: with a plane only that one is taken off
  // and put back when enabled, without one every plane is taken off and the enabled ones of the
  // set are put on in set order.
  void ApplyToProps(vtkPropCollection* props, xClippingPlane* plane) const;

  static constexpr int kMaxPlanes = 6;

 private:
  vtkRenderer* renderer;
  std::vector<xClippingPlane*> planes;
  int maxPlanes = kMaxPlanes;
};
