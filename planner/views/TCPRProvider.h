#pragma once
// TCPRProvider: the slice provider of the panoramic view, a curved slice of the volume along the
// dental arch.
//
// The arch comes from the panoramic curve of the planning objects as a sampled TCurveSource
// (SetCurveSource, or SetInputCurve of its TPanoramicSink side).  SetProvider resamples the volume
// along it with a TCPRSampler into a 16-bit image whose columns follow the curve at equal arc
// length steps and whose rows run up and down across it, one smallest spacing apart, the middle
// row on the curve.  Each column keeps a local frame (the column curve, GetResampledCurve): its
// curve point, tangent (towards the curve start, i.e. towards column 0), binormal (up in the
// image, towards row 0) and normal = binormal x tangent (across the panoramic surface).
//
// Resampling is the slow part, and every render of the view asks for the image (SetProvider), so
// the provider resamples only when an input of the panorama changed since the last resampling: the
// curve's sample points or binormals, the height, the filter mode (and the thickness outside MPR),
// the volume (buffer, size, spacing, scalar range).  Rebuild resamples at once, and after Refresh
// (voxels edited in place) the next SetProvider resamples whatever the inputs.  A resampling keeps the current column: the same index when the
// column count stayed, clamped to the last column when the curve got shorter; only the first image
// of a curve starts at the middle column.
//
// One column is current.  The image frame is that column's frame: normal, X axis = its tangent,
// Y axis = its binormal, and the cursor point is its curve point.  The reference frame keeps the
// curve's mean axes (reference X axis = mean tangent, reference Y axis = -mean binormal; curves of
// three samples or more).
//
// Image <-> model coordinates:
//   WorldToImage(p): d = p projected onto the current column's plane, minus the cursor point;
//     x = currentColumn - Dot(d, X axis), y = height / 2 - Dot(d, Y axis) (integer division).
//     Exact in the current column's plane, a local approximation elsewhere.
//   ImageToWorld(x, y): the sampled surface point of the pixel, interpolated linearly towards
//     the next column and row; exact on the surface at whole pixels.
// One row is one model unit; one column is the curve's arc length divided by the column gaps,
// one smallest spacing up to rounding.
//
// Filter modes: MPR samples one point per pixel; MIP, MIN, RAY (opacity-weighted mean) and
// TMP1-TMP4 (weights from the panoramic templates) aggregate over a slab of the thickness across
// the surface.  The image height is the setting "CPRHeight" (mm, default 50), kept between a
// quarter of and the whole depth of the volume and written back.
//
// Bad input gives an empty image, never a crash: no volume (reported by SetProvider as
// "SetProvider::Error. tRawData not defined."), no curve, curves of fewer than two samples or of
// no length.  Queries without columns answer (0, 0), 0 or leave their outputs alone.
//
// @warning The curve is not owned: its owner (the panoramic curve) keeps it alive while it is set
// and detaches it (DetachInput, SetCurveSource(nullptr)) before deleting it.
// @sa T2DProvider, TCPRSampler, TPanoramicSink, TCurveSource

#include "T2DProvider.h"
#include "TCurveSource.h"
#include "TPanoramicSink.h"

#include <functional>
#include <memory>
#include <vector>

class TCPRSampler;

class TCPRProvider : public T2DProvider, public TPanoramicSink {
 public:
  // Called after UpdateImage rebuilt the image: the view renders it, and zooms to it when fit is 1.
  using ImageUpdateHandler = std::function<void(int fit)>;

  explicit TCPRProvider(TRawData* volume = nullptr);
  ~TCPRProvider() override;

  // ---- replaced virtual operations --------------------------------------------------------------
  // The construction steps again: no image, column 0, no curve, the height re-read, filter MPR.
  // Window and render size stay.
  void Reset() override;
  // Forgets the curve; no image size.
  void ClearImageSize() override;
  // The sampled image (columns x rows) when a curve of more than one sample was resampled, else
  // null.  Sets width and height to the image's.
  short* GetImageData() override;
  double GetSliceStep() override;
  // out[0] = the smallest spacing (mm); out[1] = the smallest model extent in mm / 3.
  void GetStepAndRange(double out[2]) override;
  // The base's keys, then "RAW_DATA": the raw image as it lies in memory (binary, not scrambled).
  void SaveState(CXml& store, const QString& prefix) override;
  double GetPixelValue(const double pos[2]) override;
  // The next SetProvider resamples even when no input changed (the voxels were edited in place).
  void Refresh() override;
  // Resamples along the curve (Rebuild) when an input changed since the last resampling; otherwise
  // the image stays and the current column's frame is applied again (the origin stays).
  void SetProvider() override;
  // Keeps the curve (not owned; null forgets it); with three samples or more the reference axes
  // become its mean axes.
  void SetCurveSource(TCurveSource* curve) override;
  // The column nearest to the point becomes current and the point the origin; nothing without
  // columns.
  void SetOrigin(const double point[3]) override;
  // Snaps to the origin, then the part of (cursor point - origin) along the Y axis.
  void GetOriginOffset(double out[3]) override;
  const double* GetCursorPoint() const override;
  const double* GetNormal() const override;
  // The normal and point of the column nearest to the point; without columns the current normal
  // and the point itself.
  void GetFrameAt(const double point[3], double normalOut[3], double pointOut[3]) override;
  QImage* GetImage() override;
  // The column nearest to the point (column 0 for null) becomes current; returns its index, 0
  // without columns.
  int SnapToCurve(const double* point) override;
  void SnapAndWorldToImage(const double point[3], double out[2]) override;
  void WorldToImage(const double point[3], double out[2]) override;
  void ImageToWorld(const double in[2], double out[3]) override;
  void SelectSampleAtImage(const double image[2]) override;

  // ---- TPanoramicSink ---------------------------------------------------------------------------
  void DetachInput() override;
  void SetInputCurve(const TCurveSource* curve) override;
  void UpdateImage(int fit) override;
  const TCurveSource* GetResampledCurve() const override;
  double GetImageHeightMm() const override { return cprHeight; }
  // Kept between a quarter of and the whole depth of the volume; the next SetProvider uses it.
  void SetImageHeightMm(double heightMm) override;

  // ---- non-virtual operations -------------------------------------------------------------------
  // Column i becomes current (an index outside the columns: the middle one): frame and cursor
  // point from it, the origin stays.  Nothing without columns.
  void SetCurrentColumn(int i);
  int GetCurrentColumn() const { return currentColumn; }
  // The column under the image position becomes current.
  void SetCurrentColumnFromImage(const double pos[2]);
  // WorldToImage in the frame of the column nearest to the point; (0, 0) without columns.
  void WorldToImageNearest(const double point[3], double out[2]) const;
  bool IsInsideImage(const double pos[2]) const;
  // The windowed RGB32 image of the raw image (no highlight); null without one.
  QImage* GetGreyImage();
  // Resamples along the curve now.  The current column stays (clamped to the new column count);
  // without columns before, the middle column becomes current and the origin.  When the curve
  // itself changed the origin becomes the current column's point, otherwise it stays.  Without a
  // usable curve or volume the image and the columns are cleared.
  void Rebuild();
  // How many times the volume was resampled along the curve since construction.
  int GetResampleCount() const { return resampleCount; }

  int GetColumnCount() const;
  // The column step of the last resampling (mm); 0 without columns.
  double GetColumnStepMm() const;
  void SetImageUpdateHandler(ImageUpdateHandler handler) { imageUpdated = std::move(handler); }

 private:
  // The columns as a curve: one sample per image column with its frame (model coordinates).
  class ColumnCurve : public TCurveSource {
   public:
    void Clear() { AllocateSamples(0); }
    void Resize(int n) { AllocateSamples(n); }
    Vec3& Point(int i) { return samples[static_cast<size_t>(i)]; }
    Vec3& Tangent(int i) { return tangents[static_cast<size_t>(i)]; }
    Vec3& Normal(int i) { return normals[static_cast<size_t>(i)]; }
    Vec3& Binormal(int i) { return binormals[static_cast<size_t>(i)]; }
  };

  void ReadHeight();
  double ClampHeight(double heightMm) const;
  void ClearColumns();
  bool HasColumns() const { return columns.GetSampleCount() > 0; }
  int NearestColumn(const double point[3]) const;
  // Model position of pixel (column, row); false outside the image.
  bool PixelPoint(int column, int row, double out[3]) const;
  // The frame of column i in image terms: x = i - Dot(d, tangent), y = height / 2 - Dot(d,
  // binormal), d = the point projected onto the column's plane minus its curve point.
  void ToImageInColumn(int i, const double point[3], double out[2]) const;

  std::unique_ptr<QImage> image;
  int currentColumn = 0;
  std::unique_ptr<TCPRSampler> sampler;
  const TCurveSource* curve = nullptr;
  double cprHeight = 50;
  double cursorPoint[3] = {0, 0, 0};
  // The column frames; one object for the provider's life, so the curve's pointer to it stays.
  ColumnCurve columns;
  // Everything the panorama is resampled from; equal inputs give an equal image.
  struct Inputs {
    const TRawData* volume = nullptr;
    const short* voxels = nullptr;
    int dims[3] = {0, 0, 0};
    double spacing[3] = {0, 0, 0};
    int scalarLow = 0, scalarHigh = 0;
    double heightMm = 0;
    int mode = 0;
    double thickness = 0;  // -1 in MPR, where it does not matter
    // Per curve sample: point, then binormal.
    std::vector<double> curve;
    bool operator==(const Inputs& other) const;
  };
  Inputs CurrentInputs() const;
  // The inputs of the image on hand; unset without one.
  std::unique_ptr<Inputs> sampledInputs;
  // Set by Refresh: the next SetProvider resamples whatever the inputs.
  bool resampleRequested = false;
  int resampleCount = 0;
  ImageUpdateHandler imageUpdated;
};
