#pragma once
// T2DProvider: the source of one 2D view's image, a 2D grid of grey values cut out of the
// planner's volume, together with the mapping between its pixels and model coordinates.
//
// Image coordinates are pixel coordinates of the provider's image: pixel (u, v) has its centre at
// (u, v) (u to the right, v downward), so a position belongs to the pixel it rounds to.  World
// coordinates are model coordinates of the volume (index * spacing / minSpacing, see TRawData).
// Grey values are the volume's voxel values (Hounsfield units for CT data).
//
// A provider is given its plane (SetPlane) and recomputes its image lazily: setters only mark it
// out of date, Update() (or the first read of the image) recomputes, so panning and zooming a
// view never reslices.  Modified() marks it out of date from outside (the voxels were edited).
//
// @sa TMPRProvider (plane reformat), TPresenter2D (zoom, pan and windowing of the image).

#include "TImageType.h"

class TRawData;

class T2DProvider {
 public:
  explicit T2DProvider(int imageType);
  virtual ~T2DProvider();
  T2DProvider(const T2DProvider&) = delete;
  T2DProvider& operator=(const T2DProvider&) = delete;

  // The image type stored in the provider (TImageType).
  int GetImageType() const { return imageType; }
  void SetImageType(int type) { imageType = type; }

  // The volume the image is cut from: here the planner's global volume (may be null).
  virtual TRawData* GetVolume() const;

  // ---- image ---------------------------------------------------------------------------------
  // Recomputes the image when an input changed since the last computation; cheap otherwise.
  virtual void Update() = 0;
  // Marks the image out of date (the voxels or the volume changed).
  void Modified() { modified = true; }
  bool IsModified() const { return modified; }
  // Width and height in pixels of the current image (0 without a volume).  Bring it up to date.
  virtual int GetImageWidth() = 0;
  virtual int GetImageHeight() = 0;
  // The grey values of the current image, row by row, GetImageWidth() * GetImageHeight() of
  // them; null when the image is empty.  Brings it up to date.
  virtual const short* GetImageValues() = 0;
  // The grey value at an image position (rounded to the nearest pixel); outside the image the
  // background value (the volume's scalar-range low, 0 without a volume).
  virtual double GetValueAt(double x, double y) = 0;

  // ---- plane and coordinates ------------------------------------------------------------------
  // Stores the slice plane: its origin (the view's current point) and its frame, all in model
  // coordinates.  The axes are normalised here; the image's x runs along xAxis, its y along yAxis.
  virtual void SetPlane(const double origin[3], const double normal[3], const double xAxis[3],
                        const double yAxis[3]);
  void GetOrigin(double out[3]) const;
  void GetNormal(double out[3]) const;
  void GetXAxis(double out[3]) const;
  void GetYAxis(double out[3]) const;
  // Moves the plane's origin only (the frame stays).
  virtual void SetOrigin(const double origin[3]);

  // Image coordinates of a world point (its projection onto the plane) and back (a point on the
  // plane).  Bring the image geometry up to date.
  virtual void WorldToImage(const double world[3], double image[2]) = 0;
  virtual void ImageToWorld(const double image[2], double world[3]) = 0;

  // The point-focus operation of the view: a panoramic provider makes its curve sample nearest
  // the point current and returns its index; plane providers do nothing and return -1.
  virtual int SelectNearestSample(const double point[3]);
  // Panoramic providers make the sample under the image position current; others do nothing.
  virtual void SelectSampleAtImage(const double image[2]);
  // A position in millimetres kept for the view's owner (panoramic offset, cross-section
  // position); the plane providers only store it.
  virtual void SetPositionMm(double value) { positionMm = value; }
  double GetPositionMm() const { return positionMm; }

 protected:
  bool modified = true;
  double origin[3] = {0, 0, 0};
  double normal[3] = {0, 0, 1};
  double xAxis[3] = {1, 0, 0};
  double yAxis[3] = {0, 1, 0};

 private:
  int imageType;
  double positionMm = 0;
};
