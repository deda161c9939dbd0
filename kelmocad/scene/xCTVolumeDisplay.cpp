/*
 * Passes display operations on to the borrowed MPR state after testing it for null. Its own data
 * are the spacing and origin to put back: the Restore methods merely record them and the
 * destructor applies them, so the MPR state must outlive this object.
 */
#include "xCTVolumeDisplay.h"

#include "xMPRData.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkProp3D.h>

#include <algorithm>

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;

}  // namespace

xCTVolumeDisplay::xCTVolumeDisplay(xMPRData* mpr_) : mpr(mpr_) {}

xCTVolumeDisplay::~xCTVolumeDisplay() {
  // The image is looked up now, so the saved values go to whichever one the state holds at the
  // end.
  vtkImageData* image = mpr ? mpr->GetImage() : nullptr;
  if (!image) return;
  if (spacingChanged) image->SetSpacing(savedSpacing);
  if (originChanged) image->SetOrigin(savedOrigin);
}

void xCTVolumeDisplay::SetVisible(bool on) {
  if (vtkProp3D* prop = mpr ? mpr->GetVolumeProp() : nullptr) prop->SetVisibility(on ? 1 : 0);
}

vtkPlane* xCTVolumeDisplay::GetPlane(int n) const { return mpr ? mpr->GetPlane(n) : nullptr; }

std::array<double, 3> xCTVolumeDisplay::GetCenter() const {
  if (!mpr) return {0, 0, 0};
  const double* c = mpr->GetCenter();
  return {c[0], c[1], c[2]};
}

double xCTVolumeDisplay::GetMaxSpacing() const {
  vtkImageData* image = mpr ? mpr->GetImage() : nullptr;
  // Without an image the result is 0, which a caller must not divide by.
  if (!image) return 0;
  const double* s = image->GetSpacing();
  return std::max({s[0], s[1], s[2]});
}

double xCTVolumeDisplay::GetMinSpacing() const {
  vtkImageData* image = mpr ? mpr->GetImage() : nullptr;
  if (!image) return 0;
  const double* s = image->GetSpacing();
  return std::min({s[0], s[1], s[2]});
}

void xCTVolumeDisplay::MoveCenter(const double point[3]) {
  if (!mpr) return;
  double clamped[3] = {point[0], point[1], point[2]};
  mpr->SetCenter(clamped);
}

void xCTVolumeDisplay::RotatePlanes(double angle, const double axis[3]) {
  // Written as a negated comparison so that a NaN angle is rejected too. An angle of -0.1 does
  // nothing; the opposite turn needs 0.1 about the negated axis.
  if (!mpr || !(angle >= kEpsilon) || vtkMath::Norm(axis) < kEpsilon) return;
  mpr->Rotate(angle, axis);
}

void xCTVolumeDisplay::SetCenterAndAxes(const double point[3], const double a[3], const double b[3]) {
  if (mpr) mpr->AlignPlanes(point, a, b);
}

void xCTVolumeDisplay::RestoreSpacingAtEnd(const double spacing[3]) {
  // Copied, so the caller's array need not stay alive; a later call replaces the earlier values.
  std::copy(spacing, spacing + 3, savedSpacing);
  spacingChanged = true;
}

void xCTVolumeDisplay::RestoreOriginAtEnd(const double origin[3]) {
  std::copy(origin, origin + 3, savedOrigin);
  originChanged = true;
}
