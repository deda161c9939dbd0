#pragma once
// TMPRReslicer: the plane reslicer of the plane slice provider (TMPRProvider), a vtkImageReslice
// on the volume's VTK image with the settings the 2D views rely on:
//   - linear (trilinear) interpolation;
//   - output spacing 1 model unit in x and y, 2D output, automatic cropping: the output covers
//     exactly the projection of the volume's box of voxel centres onto the plane's axes, and
//     pixel (u, v) samples the point origin + (o.x + u) x axis + (o.y + v) y axis, o being the
//     output origin that Reslice hands back (o.z is 0: the slice goes through the origin);
//   - background (points outside the volume) = the volume's scalar minimum;
//   - slab mode maximum over 1 slice (that is, a plain slice) until SetSlabSliceCount says more
//     (the provider's maximum-intensity image type).
//
// Construction sets the filter up and destruction releases it: the record holds nothing but the
// filter and the volume (not owned).
//
// The volume's image is set again at every Reslice, so a volume that rebuilt its image is
// followed.  An unchanged plane on an unchanged image does not reslice again (VTK pipeline).
//
// @warning The pointers handed out stay valid until the next Reslice.
// @sa TMPRProvider

#include <vtkSmartPointer.h>

class TRawData;
class vtkImageReslice;

class TMPRReslicer {
 public:
  explicit TMPRReslicer(TRawData* volume);
  ~TMPRReslicer();
  TMPRReslicer(const TMPRReslicer&) = delete;
  TMPRReslicer& operator=(const TMPRReslicer&) = delete;

  // The 16-bit scalars of the last output; null before the first Reslice or without an image.
  short* GetSlicePixels() const;
  // Width and height of the last output (0, 0 when there is none).
  void GetOutputSize(int& width, int& height) const;
  // When the output's values were last made: it changes each time the reslice runs again
  // (a new plane, an edited volume), and only then.
  unsigned long long GetOutputTime() const;
  // Reslices the plane through `origin` with the given axes (rows x axis, y axis, normal of the
  // reslice matrix).  dims receives the output dimensions (width, height, 1) and outputOrigin the
  // output origin in the plane's coordinates; either may be null.  Null (dims 0) when the volume
  // has no VTK image.
  short* Reslice(const double origin[3], const double xAxis[3], const double yAxis[3], const double normal[3],
                 int dims[3] = nullptr, double outputOrigin[3] = nullptr);
  // Number of slices of the slab (1: a plain slice); values below 1 count as 1.
  void SetSlabSliceCount(int count);
  int GetSlabSliceCount() const;
  // Slab combination: maximum (the default), minimum or mean of the slab's slices.
  void SetMaximumIntensitySlab();
  void SetSlabMin();
  void SetSlabMean();

  TRawData* GetVolume() const { return volume; }
  vtkImageReslice* GetReslice() const;

 private:
  vtkSmartPointer<vtkImageReslice> reslice;
  TRawData* volume;
};
