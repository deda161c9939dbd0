#pragma once
// T2DProvider: the source of every 2D image of the planner.
//
// A presenter owns exactly one provider and asks it for the current image, for the raw 16-bit
// values under the cursor and for conversions between image pixels and 3D model coordinates.
// The provider keeps the geometry of the image (a plane frame: origin, normal, X axis, Y axis;
// for the panoramic view the frame of the current column), the filter mode (TFilterMode: plain
// reslice or a slab rendering), the slab thickness, the grey window, the image size and a list of
// bookmarks, and it saves and restores all of this in the planning project's CXml store.  It is
// not a QObject; it is driven entirely by its owner's calls.
//
// Coordinates: model coordinates of the volume (index * spacing / minSpacing, TRawData) in 3D;
// image coordinates are pixels of the provider's image, origin top left, y down, pixel (u, v)
// centred at (u, v).  Image x grows along the X axis and image y along the Y axis; one pixel of a
// plane image is one model unit.  Frames are handed over as origin, normal, Y axis, X axis.
//
// The base class holds the state and the defaults; TMPRProvider (plane slices) and the panoramic
// provider make the images.  The base's image/world conversions go through the 3D view's render
// window (a picture of the 3D view); the presenter calls them directly for such views.
//
// The volume is the one given at construction or, without one, the planner's global volume
// (xRawDataGlobal) at the time of the call, so a provider made before the volume follows it.
// Without a volume the queries answer 0 and the images are empty.
//
// Project keys: see SaveState / SaveBookmarks.  Numbers are written in the C locale.
//
// @sa TMPRProvider, TPresenter2D, TFilterMode, TProviderBookmark

#include "TFilterMode.h"
#include "TImageType.h"
#include "TProviderBookmark.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TSurfaceRows;

class CXml;
class QImage;
class TCurveSource;
class TRawData;

class T2DProvider {
 public:
  explicit T2DProvider(TRawData* volume = nullptr);
  virtual ~T2DProvider();
  T2DProvider(const T2DProvider&) = delete;
  T2DProvider& operator=(const T2DProvider&) = delete;

  // ---- virtual operations (in this order) -----------------------------------------------------
  // Appends a bookmark of the current frame, filter, thickness and window (width = high - low,
  // level = (low + high) / 2 in integer division); an existing id is not checked.
  virtual void AddBookmark(int id);
  // The first bookmark with the id (nothing when none, or when its frame is degenerate): frame,
  // SetFilterMode, SetWindow (at least one raw value wide), SetProvider.
  virtual void GoToBookmark(int id);
  // Removes the first bookmark with the id; nothing when none.
  virtual void DeleteBookmark(int id);
  // Under <prefix>"PROVIDER::": "BOOKMARKS_COUNT" and per bookmark i "BOOKMARK_<i>::" + "STATEID",
  // "ORIGIN", "Z_AXIS", "Y_AXIS", "X_AXIS", "WINDOW_LEVEL_WIDTH" (width, level), "FILTER_TYPE",
  // "MIP_THICKENSS".
  virtual void SaveBookmarks(CXml& store, const QString& prefix);
  // Appends the stored bookmarks (the list is not emptied first).  Missing keys leave fields 0;
  // a record whose axes are zero or parallel is skipped (it could not be shown), a window width
  // below 1 becomes 1 and an unknown filter mode MPR.
  virtual void LoadBookmarks(const CXml& store, const QString& prefix);
  virtual void SetFilterMode(int mode, double thickness);
  // Thickness = smallest spacing, window from the volume, no image size, render size 200 x 200.
  virtual void Reset();
  virtual void SetDistanceFromStart(double value);
  virtual void ClearImageSize();
  // The current raw image, row-major, GetWidth() x GetHeight() values; null here.
  virtual short* GetImageData();
  // low = level - width / 2, high = level + width / 2, each truncated toward zero.
  virtual void SetWindow(double width, double level);
  virtual void ResetWindow();
  virtual void SetThickness(double value);
  virtual double GetSliceStep();
  // out[0] = step along the normal (mm), out[1] = the volume's depth along the normal (mm).
  virtual void GetStepAndRange(double out[2]);
  virtual void SetRenderSize(int width, int height);
  virtual void SetRenderCamera(double scale, const double centre[3]);
  virtual void ClearFilterMode();
  virtual void SetFilterModeMPR();
  virtual void SetFilterModeMIP();
  virtual void SetFilterModeSCT();
  virtual void SetFilterModeRAY();
  virtual void SetFilterModeMIN();
  virtual void StoreFilterMode(int mode);
  // Directly under the prefix: "PIXEL_SIZE", "IMAGE_ORIGIN_3D", "IMAGE_ORIGIN_2D",
  // "IMAGE_DIMENSION", "Z_AXIS", "Y_AXIS", "X_AXIS", "WINDOW_LEVEL", "WINDOW_WIDTH",
  // "DISTANCE_FROM_START", "FILTER_TYPE" (the mode's name), "MIP_THICKENSS".
  virtual void SaveState(CXml& store, const QString& prefix);
  // Reads back the three axes, both origins and the dimension; missing keys leave fields alone.
  virtual void LoadState(const CXml& store, const QString& prefix);
  virtual void SetReservedPair(std::int64_t first, std::int64_t second);
  virtual int GetVolumeMinimum();
  virtual int GetVolumeMaximum();
  virtual int ReservedQuery1();
  // The raw value of the pixel at pos (column and row truncated) when 0 <= x <= width - 1 and
  // 0 <= y <= height - 1 and an image exists; else the volume maximum + 1 ("outside").
  virtual double GetPixelValue(const double pos[2]);
  virtual void Refresh();
  // Recomputes the image (subclasses).
  virtual void SetProvider();
  virtual void SetCurveSource(TCurveSource* curve);
  virtual void SetFrame(const double origin[3], const double normal[3], const double yAxis[3],
                        const double xAxis[3]);
  virtual void SetAxes(const double normal[3], const double yAxis[3], const double xAxis[3], int keep);
  virtual int ReservedQuery2();
  virtual int ReservedQuery3();
  virtual void SetOrigin(const double point[3]);
  virtual const double* GetOrigin() const;
  virtual void GetOriginOffset(double out[3]);
  virtual const double* GetCursorPoint() const;
  // The reference frame's axes in SCT mode, else the image frame's.
  virtual const double* GetNormal() const;
  virtual const double* GetXAxis() const;
  virtual const double* GetYAxis() const;
  virtual void GetReferenceXAxis(double out[3]) const;
  virtual void GetReferenceYAxis(double out[3]) const;
  virtual void GetFrameAt(const double point[3], double normalOut[3], double pointOut[3]);
  // The displayable image; null here.  Owned by the provider.
  virtual QImage* GetImage();
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual void RotateFrameAbout(T2DProvider* other, double angle);
  virtual void RotateFrame(double angle, const double axis[3]);
  virtual void SetNormal(const double value[3]);
  virtual void SetXAxis(const double value[3]);
  virtual void SetYAxis(const double value[3]);
  virtual int SnapToCurve(const double* point);
  virtual void SnapAndWorldToImage(const double point[3], double out[2]);
  // Through the 3D view's render window: the display point (x, y, 0) to world and back.
  // Without a render window the output is left untouched.
  virtual void WorldToImage(const double point[3], double out[2]);
  virtual void ImageToWorld(const double in[2], double out[3]);
  virtual void ReservedHook();

  // ---- non-virtual operations -----------------------------------------------------------------
  int GetFilterMode() const { return filterMode; }
  int IsFilterSCT() const { return filterMode == FILTER_SCT; }
  int IsFilterMIP() const { return filterMode == FILTER_MIP; }
  int IsFilterMIN() const { return filterMode == FILTER_MIN; }
  int IsFilterRAY() const { return filterMode == FILTER_RAY; }
  bool IsSlabFilter() const { return filterMode > 0 && filterMode != FILTER_CAPMIP; }
  void StoreReferenceFrame();
  // Index of the first bookmark with the id, or the bookmark count when none has it.
  int FindBookmark(int id) const;
  int GetBookmarkCount() const { return static_cast<int>(bookmarks.size()); }
  const TProviderBookmark& GetBookmark(int index) const { return *bookmarks.at(index); }
  double GetWindowLevel() const;
  double GetWindowWidth() const;
  void GetWindowWidthLevel(double out[2]) const;
  int GetWindowLow() const { return windowLow; }
  int GetWindowHigh() const { return windowHigh; }
  // Widens the window by dWidth on both sides and moves it by dLevel; a width of 0 becomes 1.
  void ChangeWindow(double dWidth, double dLevel);
  // min and max of the current raw image (volume maximum / minimum when there is none).
  void GetImageMinMax(int& min, int& max);
  // Geometry of the image for the series export: dims (w, h, 1), spacing (mm, mm, step along
  // the normal in model units), origin (patient mm of image point (0, 0)), direction rows X, Y,
  // normal.
  void GetSliceGeometry(int dims[3], double spacing[3], double origin[3], double directions[9]);
  double GetThickness() const { return thickness; }
  double GetDistanceFromStart() const { return distanceFromStart; }
  const double* GetOrigin2D() const { return origin2D; }
  void GetRenderSize(int out[2]) const;
  // Set by the presenter while the user drags: slab renderings use the low quality.
  void SetInteractive(int value) { interactive = value; }
  int IsInteractive() const { return interactive; }
  // The reference frame (StoreReferenceFrame; the scout mode's frame).
  const double* GetReferenceNormal() const { return referenceNormal; }
  const double* GetReferenceOrigin() const { return referenceOrigin; }
  // The image frame itself, whatever the filter mode.
  const double* GetFrameNormal() const { return normal; }
  const double* GetFrameXAxis() const { return xAxis; }
  const double* GetFrameYAxis() const { return yAxis; }

  // Whether normal, Y axis and X axis make a usable frame: finite, not zero, X and Y not
  // parallel.
  static bool IsUsableFrame(const double normal[3], const double yAxis[3], const double xAxis[3]);

  // ---- extras used by the views and the planning objects --------------------------------------
  // The view's image type (TImageType) as the owner set it; decides the default plane of a plane
  // provider and how the planning objects measure in the view.
  int GetImageType() const { return imageType; }
  void SetImageType(int type) { imageType = type; }
  // The volume the images come from: the constructor's, else the planner's global volume.
  TRawData* GetVolume() const;
  // A panoramic provider makes the column under the image position current; others nothing.
  virtual void SelectSampleAtImage(const double image[2]);
  // The threshold overlay of the grey images: with mode 1 the pixels whose raw value lies in
  // low..high (both included) are tinted, mode 0 shows the plain grey.  The image changes at its
  // next build (the layout manager's ReloadSlices).
  void SetThresholdOverlay(int mode, int low, int high);
  int GetThresholdOverlayMode() const { return thresholdOverlayMode; }
  int GetThresholdOverlayLow() const { return thresholdOverlayLow; }
  int GetThresholdOverlayHigh() const { return thresholdOverlayHigh; }
  // Tints the pixels of a grey image built from the raw values (width x height, row by row).
  void ApplyThresholdOverlay(QImage& image, const short* values) const;
  // A view's surface that the windowing of a slice of that place's size also writes its rows
  // into, while it lasts (see TSurfaceRows); providers that do not window leave it unwritten.
  void SetSurfaceRows(std::weak_ptr<TSurfaceRows> target) { surfaceRows = std::move(target); }

 protected:
  std::vector<std::unique_ptr<TProviderBookmark>> bookmarks;
  int filterMode = FILTER_MPR;
  int windowLow = 0;
  int windowHigh = 0;
  int interactive = 0;
  double thickness = 1;
  short* imageData = nullptr;
  int renderSize[2] = {200, 200};
  std::int64_t reservedPair[2] = {0, 0};
  double referenceNormal[3] = {0, 0, 0};
  double referenceYAxis[3] = {0, 0, 0};
  double referenceXAxis[3] = {0, 0, 0};
  double referenceOrigin[3] = {0, 0, 0};
  TRawData* volume = nullptr;
  double normal[3] = {0, 0, 0};
  double yAxis[3] = {0, 0, 0};
  double xAxis[3] = {0, 0, 0};
  double origin[3] = {0, 0, 0};
  int width = 0;
  int height = 0;
  double origin2D[3] = {0, 0, 0};
  double distanceFromStart = 0;
  std::weak_ptr<TSurfaceRows> surfaceRows;

 private:
  int imageType = AXIAL;
  int thresholdOverlayMode = 0;
  int thresholdOverlayLow = 0;
  int thresholdOverlayHigh = 0;
};
