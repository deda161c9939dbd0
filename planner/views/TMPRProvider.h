#pragma once
// TMPRProvider: the slice provider of the axial, coronal, sagittal and cross-section views and
// of every other plane view.
//
// It makes its image in one of three ways, chosen by the filter mode:
//   - MPR and CAPMIP: a reslice of the volume by the plane (TMPRReslicer, trilinear, one pixel
//     per model unit; CAPMIP with a maximum slab over (int) thickness slices), windowed into an
//     RGB32 image by GetMPRImage, which can tint chosen values red;
//   - CAP: a picture of the 3D view (CaptureRenderWindow);
//   - MIP, RAY, MIN, SCT and TMP1-TMP4: a slab rendering of the global slab renderer
//     (x3DEngine::Global()), read back as RGB (RenderSlab).
//
// Pixel geometry.  SetProvider reslices the plane through the origin clamped to the volume's last
// voxel centres.  The image covers the projection of the volume's box of voxel centres onto the
// plane's axes; pixel (u, v) is the model point
//     origin + X axis * (origin2D.x + u) + Y axis * (origin2D.y + v)
// projected onto the resliced plane, so ImageToWorld and WorldToImage are exact inverses on the
// plane and agree with the sampled points.  Outside the volume the image holds the volume's
// scalar minimum.
//
// Construction puts the frame of the image type (axial: normal z, X x, Y y; coronal: normal y,
// X x, Y -z; sagittal: normal x, X y, Y -z; others as axial) through the centre of the volume
// (half its model extent) and reslices at once.  SetFrame and SetOrigin only store: the caller
// calls SetProvider (the presenters do before drawing).
//
// The slab modes need the global slab renderer: SetProvider in such a mode without one shows the
// information box "SetProvider::Error. x3DEngineGlobal not defined." and computes nothing.  The
// plain reslice does not need it.
//
// @sa T2DProvider, TMPRReslicer, x3DEngine

#include "T2DProvider.h"

#include <memory>
#include <vector>

class TMPRReslicer;

class TMPRProvider : public T2DProvider {
 public:
  explicit TMPRProvider(TRawData* volume = nullptr, int imageType = AXIAL);
  ~TMPRProvider() override;

  // ---- replaced virtual operations --------------------------------------------------------------
  void Reset() override;
  short* GetImageData() override;
  void SetRenderCamera(double scale, const double centre[3]) override;
  void SetFilterModeMPR() override;
  void SetFilterModeMIP() override;
  void SetFilterModeSCT() override;
  void StoreFilterMode(int mode) override;
  void SaveState(CXml& store, const QString& prefix) override;
  // The base's keys, then "SCOUT_N", "SCOUT_S", "SCOUT_T" into the reference normal, Y and X axis.
  void LoadState(const CXml& store, const QString& prefix) override;
  double GetPixelValue(const double pos[2]) override;
  void Refresh() override;
  void SetProvider() override;
  // Clamps the point to the volume, moves the origin there and shifts origin2D by the in-plane
  // part of the move, so every world point keeps its image position.  No reslice.
  void SetOrigin(const double point[3]) override;
  // MPR and CAPMIP: GetMPRImage; CAP: CaptureRenderWindow; others: the slab rendering.
  QImage* GetImage() override;
  void RotateFrameAbout(T2DProvider* other, double angle) override;
  // Rotates the three axes about the axis by the angle (radians); an axis shorter than 1e-6
  // leaves the frame.
  void RotateFrame(double angle, const double axis[3]) override;
  void WorldToImage(const double point[3], double out[2]) override;
  void ImageToWorld(const double in[2], double out[3]) override;

  // ---- non-virtual operations -----------------------------------------------------------------
  // The windowed RGB32 image of the reslice: 0 below the window, 255 above, else
  // (int)((v - low) * 255 / width); highlighted values tinted red ((g + 255) / 2, g / 2, g / 2).
  // Null without an image.  Throws std::runtime_error when the image cannot be allocated.
  QImage* GetMPRImage();
  // Reslices at the current frame (the reference frame in SCT mode).  Axes that are not unit
  // vectors are normalised first; a zero, parallel or not-a-number frame gives no image.
  void ComputeSlice();
  // Renders the slab into the RGB buffer (render size, rows bottom-up); black without a slab
  // renderer.
  void RenderSlab();
  // A picture of the 3D view at its window size; null without a 3D render window.
  QImage* CaptureRenderWindow();
  // 0 none, 1 the raw range [range[0], range[1]], 3 the values visible in the 3D view.
  void SetHighlight(int mode, const int* range);
  int GetHighlightMode() const { return highlightMode; }
  // Each coordinate clamped to [0, model extent of that axis].
  void ClampToVolume(const double point[3], double out[3]) const;
  void FilterChanged(int store);

  // Puts the default frame of the image type through the volume's centre (as the constructor).
  void ResetPlane();
  TMPRReslicer* GetReslicer() const { return reslice.get(); }
  const std::vector<unsigned char>& GetRGBBuffer() const { return rgbBuffer; }
  double GetRenderScale() const { return renderScale; }
  const double* GetRenderCentre() const { return renderCentre; }

 private:
  // A reslicer on the current volume (a new one when the volume changed).
  TMPRReslicer& Reslicer();
  // The last reslice holds width x height values (false without one).
  bool BufferMatchesSize() const;
  bool HighlightAt(int value, std::vector<signed char>& opacityCache) const;

  // What the grey image was last windowed from: the same values, window and overlay give the
  // same pixels, so a redraw that changed none of them (a frame composed after the window step
  // already windowed the slice) takes the image as it is.
  struct WindowedFrom {
    const short* data = nullptr;
    unsigned long long valuesTime = 0;
    int width = 0, height = 0, low = 0, high = 0;
    int overlayMode = 0, overlayLow = 0, overlayHigh = 0;
    qint64 imageKey = 0;
    bool operator==(const WindowedFrom& o) const {
      return data == o.data && valuesTime == o.valuesTime && width == o.width && height == o.height &&
             low == o.low && high == o.high && overlayMode == o.overlayMode &&
             overlayLow == o.overlayLow && overlayHigh == o.overlayHigh && imageKey == o.imageKey;
    }
  };
  WindowedFrom CurrentWindowedFrom(const short* data) const;

  std::unique_ptr<TMPRReslicer> reslice;
  std::unique_ptr<QImage> image;
  WindowedFrom windowedFrom;
  std::vector<unsigned char> rgbBuffer;
  int highlightMode = 0;
  int highlightLow = 0;
  int highlightHigh = -1;
  double renderCentre[3] = {0, 0, 0};
  double renderScale = 0;
};
