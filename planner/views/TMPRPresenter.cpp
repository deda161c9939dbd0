/*
 * Gives a plane view its fixed frame and colour, and tells a slab rendering which part of the
 * volume the widget shows. The constructor and Init each install a fresh TMPRProvider, which the
 * other methods reach through GetProvider. The provider keeps only the last camera it was given,
 * so PrepareProvider has to run again after a zoom, pan or resize and before the next slab image.
 */
#include "TMPRPresenter.h"

#include "TImageType.h"
#include "TMPRProvider.h"
#include "TRawData.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct PlaneSetUp {
  double normal[3];
  double yAxis[3];  // image down
  double xAxis[3];  // image right
  QColor colour;
};

// The standard planes; false for the types whose plane comes from elsewhere.
bool PlaneOf(int type, PlaneSetUp& out) {
  switch (type) {
    case AXIAL:
    case IMAGE_3D:
      out = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, QColor(255, 0, 0)};
      return true;
    case CORONAL:
      // Image down is -z, so larger z is drawn higher.
      out = {{0, 1, 0}, {0, 0, -1}, {1, 0, 0}, QColor(0, 255, 0)};
      return true;
    case SAGITTAL:
      out = {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}, QColor(0, 0, 255)};
      return true;
    // CPR, CROSS_SECTION and STL_SURFACE end here with out untouched.
    default:
      return false;
  }
}

}  // namespace

TMPRPresenter::TMPRPresenter(int imageType, TRawData* volume) : TPresenter2D(imageType, volume), planeVolume(volume) {
  ReplaceProvider(std::make_unique<TMPRProvider>(volume, imageType));
}

// The provider goes before the base part, which never touches it.
TMPRPresenter::~TMPRPresenter() { ReplaceProvider(nullptr); }

// The unchecked cast relies on the constructor and Init installing nothing but a TMPRProvider.
TMPRProvider* TMPRPresenter::GetMPRProvider() const { return static_cast<TMPRProvider*>(GetProvider()); }

void TMPRPresenter::SetImageType(int type) {
  TPresenter2D::SetImageType(type);
  PlaneSetUp plane;
  T2DProvider* p = GetProvider();
  if (!p || !PlaneOf(type, plane)) return;
  double origin[3];
  std::copy(p->GetOrigin(), p->GetOrigin() + 3, origin);
  p->SetFrame(origin, plane.normal, plane.yAxis, plane.xAxis);
  if (type == IMAGE_3D) p->StoreFilterMode(FILTER_CAP);
  SetColour(plane.colour);
  // Has to follow SetFrame: scout mode slices along this stored reference frame, not the current
  // one.
  p->StoreReferenceFrame();
  RefreshCurrentPoint();
  UpdateProvider();
  Render();
}

void TMPRPresenter::Init() {
  TPresenter2D::Init();
  // The new provider starts at the volume's centre in MPR mode without highlight, so the old one's
  // origin and filter mode are lost.
  ReplaceProvider(std::make_unique<TMPRProvider>(planeVolume, GetImageType()));
}

void TMPRPresenter::PrepareProvider() {
  T2DProvider* p = GetProvider();
  if (!p || !p->IsSlabFilter()) return;
  UpdateRects();
  int size[2];
  p->GetRenderSize(size);
  const double top[2] = {0, 0};
  const double bottom[2] = {0, static_cast<double>(size[1] - 1)};
  double p0[3], p1[3];
  ScreenToWorld(top, p0);
  ScreenToWorld(bottom, p1);
  // The voxel spacing in model units (spacing / smallest spacing).
  double s[3] = {1, 1, 1};
  // Spacing 0.3, 0.3, 0.6 gives s = 1, 1, 2; without a volume or a positive smallest spacing s
  // stays 1.
  if (TRawData* v = GetVolume()) {
    const double smallest = v->GetMinSpacing();
    if (smallest > 0)
      for (int i = 0; i < 3; ++i) s[i] = v->GetSpacing()[i] / smallest;
  }
  p1[2] += s[2];
  const double length = std::sqrt((p1[0] - p0[0]) * (p1[0] - p0[0]) + (p1[1] - p0[1]) * (p1[1] - p0[1]) +
                                  (p1[2] - p0[2]) * (p1[2] - p0[2]));
  const double middle[2] = {static_cast<double>(size[0] / 2), static_cast<double>(size[1] / 2)};
  double c[3];
  ScreenToWorld(middle, c);
  c[2] -= 0.5 * s[2];
  // Passes the full height; RenderSlab halves it for the engine.
  p->SetRenderCamera(length, c);
}

void TMPRPresenter::SaveImage(CXml* store, const QString& prefix) { TPresenter2D::SaveImage(store, prefix); }
