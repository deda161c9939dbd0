#pragma once
// TPresenter2D: zoom, pan and windowing of one 2D view's image.
//
// Holds (owns) the view's provider and maps between its image and the widget's pixels:
//   screen = (image - pan) / zoom + offset          (x and y alike)
// zoom is image pixels per screen pixel (2 shows the image at half size), pan is the image
// position shown at the screen offset, and the offset is the centre of the view (width / 2,
// height / 2), set by Resize.  World (model) coordinates go through the provider.
//
// Render() builds the view-sized ARGB32 image the widget shows: screen pixel (x, y) shows the
// image pixel that ScreenToImage(x, y) rounds to, windowed with the volume's window width and
// level (TWindowLevelMap), opaque black outside the image.  So a click on a pixel picks exactly
// the grey value drawn there.  With low resolution on, blocks of 2 x 2 screen pixels share the
// value of their top-left pixel (the fast frames while the user drags).
//
// @sa T2DProvider, TWidget2D

#include <QImage>

#include <memory>

class T2DProvider;
class TRawData;
class TWindowLevelMap;

class TPresenter2D {
 public:
  explicit TPresenter2D(std::unique_ptr<T2DProvider> provider);
  virtual ~TPresenter2D();
  TPresenter2D(const TPresenter2D&) = delete;
  TPresenter2D& operator=(const TPresenter2D&) = delete;

  T2DProvider* GetProvider() const { return provider.get(); }
  // The provider's image type (TImageType).
  int GetImageType() const;

  // Offset subtracted from the image coordinates of cross-section images by the report export;
  // the conversions here do not apply it.
  double imageOffset[2] = {0, 0};

  // ---- view size, zoom and pan --------------------------------------------------------------
  // New widget size; the screen offset becomes the view centre.  Does not render.
  void Resize(int width, int height);
  int GetViewWidth() const { return viewWidth; }
  int GetViewHeight() const { return viewHeight; }
  double GetZoom() const { return zoom; }
  // Values at or below 0 (or not finite) are refused: the zoom stays.
  void SetZoom(double value);
  void GetPan(double out[2]) const;
  void SetPan(double x, double y);
  void GetScreenOffset(double out[2]) const;
  // Multiplies the zoom by the factor keeping the image point under the screen position in
  // place (wheel zoom).
  void ZoomAt(double factor, double screenX, double screenY);
  // Moves the image with the mouse by a screen distance.
  void PanByScreen(double dx, double dy);

  // Zoom = the larger of image width / view width and image height / view height; recentres on
  // the image centre and renders.
  void FitToView();
  // The size in millimetres fills the smaller side of the view: zoom = the larger of
  // size / view width and size / view height (size in model units), then renders.
  void SetFieldOfView(double sizeMm);
  // Pans so that the provider's current point (its plane origin) is in view: flag nonzero always
  // centres it; zero pans only when the point lies outside the view.  Renders.
  void CenterOnPoint(int flag);

  // ---- coordinates --------------------------------------------------------------------------
  void ImageToScreen(const double image[2], double screen[2]) const;
  void ScreenToImage(const double screen[2], double image[2]) const;
  void WorldToImage(const double world[3], double image[2]) const;
  void ImageToWorld(const double image[2], double world[3]) const;
  void WorldToScreen(const double world[3], double screen[2]) const;
  void ScreenToWorld(const double screen[2], double world[3]) const;
  // The provider's grey value (HU for CT) of the image pixel shown at the screen position (the
  // image position rounded); outside the image the provider's sentinel, volume maximum + 1.
  double GetValueAtScreen(double x, double y) const;

  // ---- image --------------------------------------------------------------------------------
  // Brings the provider's image up to date (SetProvider; an unchanged plane is not resliced).
  void UpdateProvider();
  // Rebuilds the view-sized windowed image (updating the provider first).
  virtual void Render();
  // True once Render() has made an image of a non-empty provider image.
  bool HasImage() const { return hasImage; }
  // The view-sized ARGB32 image of the last Render() (null image before).
  const QImage& GetScreenImage() const { return screenImage; }
  // The provider's whole image, windowed, one pixel per image pixel (ARGB32).
  QImage GetWindowedImage();
  void SetLowResolution(bool on) { lowResolution = on; }
  bool IsLowResolution() const { return lowResolution; }

 private:
  // The window map for the provider volume's current window (cached).
  const TWindowLevelMap& WindowMap();

  std::unique_ptr<T2DProvider> provider;
  int viewWidth = 0;
  int viewHeight = 0;
  double zoom = 1;
  double pan[2] = {0, 0};
  double screenOffset[2] = {0, 0};
  bool lowResolution = false;
  bool hasImage = false;
  QImage screenImage;
  std::unique_ptr<TWindowLevelMap> windowMap;
  int mapWidth = 0;
  int mapLevel = 0;
};
