#pragma once
// TPresenter2D: which part of a slice provider's image one 2D view shows, and at what scale.
//
// The provider (T2DProvider) makes an image of a plane or of the panoramic surface; the presenter
// keeps the zoom (image pixels per widget pixel: 2 shows the image at half size), the part of the
// image plane shown in the widget (the source rectangle, in image pixels; it may reach beyond the
// image), the rectangles the widget draws with, the 3D point the view follows, the view's
// identity colour and a list of view bookmarks.  Every zoom or pan keeps
//     sourceRect.w = zoom * widget width,  sourceRect.h = zoom * widget height,
//     centre = centre of sourceRect.
//
// Coordinate chain: widget pixels <-> image pixels <-> 3D model points (the provider).  With
// s = sourcePixels (the source rectangle's origin floored) a widget point is
//     widget = (image - s.x1) / zoom
// so a view whose source rectangle starts between pixels draws image pixel 0 a fraction of a
// widget pixel in; the drawing (GetDrawRects) and the conversions agree on this.  Image pixel u
// covers the image coordinates [u, u + 1) on screen.
//
// A presenter is never used alone in the planner: TMPRPresenter and TCPRPresenter make its
// provider and set up the view for an image type.  Project state: bookmarks under
// <prefix>"PRESENTER::", image records (report images, image export) under <prefix>"IMAGE_<n>::".
//
// Older callers use a second, thinner interface (GetScreenImage, SetPan, ZoomAt, ...); those
// operations are kept as adapters onto the model above and say so where they are declared.
//
// Not a QObject; GUI thread only.
//
// @sa TMPRPresenter, TCPRPresenter, T2DProvider, TWidget2D

#include "TPresenterBookmark.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CXml;
class QPainter;
class T2DProvider;
class TRawData;
class TWindowLevelMap;

class TPresenter2D {
 public:
  // The base leaves the provider null; the subclasses make theirs.
  TPresenter2D(int imageType, TRawData* volume);
  // Adopts a provider made by the caller (the image type and volume are the provider's).  Kept
  // for callers that build a presenter around a provider of their own.
  explicit TPresenter2D(std::unique_ptr<T2DProvider> provider);
  virtual ~TPresenter2D();
  TPresenter2D(const TPresenter2D&) = delete;
  TPresenter2D& operator=(const TPresenter2D&) = delete;

  // ---- virtual operations (in this order) -------------------------------------------------------
  // Stores the image type (also in the provider, which measures by it).
  virtual void SetImageType(int type);
  virtual int GetImageType() const;
  // The provider's raw value of the image pixel under the widget point (coordinates floored);
  // the provider's outside value (volume maximum + 1) off the image.
  virtual double GetValueAt(const double widgetPoint[2]);
  // zoom = 1, preview zoom = 1, extra value = 0 (the subclasses also replace the provider).
  virtual void Init();
  // The source rectangle sized by the zoom around the image centre (integer half size).
  virtual void Recentre();
  // Bookmarks under <prefix>"PRESENTER::": "BOOKMARKS_COUNT", and per bookmark i
  // "BOOKMARK_<i>::" + "STATEID", "SCALEFACOR" (the key is spelled so), "SRCORIGIN" (the centre);
  // then the provider's own bookmarks under the same base.
  virtual void SaveState(CXml* store, const QString& prefix);
  // Appends the stored bookmarks (the list is not emptied first).  A missing key keeps the
  // record's default (id 0, the current centre, the current zoom); a zoom that is not a positive
  // number keeps the current zoom; a record with none of its keys ends the list.
  virtual void LoadState(CXml* store, const QString& prefix);
  // Appends {id, centre, zoom} (an existing id is not checked) and the provider's bookmark.
  virtual void AddBookmark(int id);
  // The first bookmark with the id: the provider's bookmark, then zoom and centre; renders.
  // Nothing when no bookmark has the id.
  virtual void GoToBookmark(int id);
  // As GoToBookmark from the record, without the provider.
  virtual void ApplyBookmark(const TPresenterBookmark& bookmark);
  // The provider's DeleteBookmark (always), then the first record with the id, if any.
  virtual void DeleteBookmark(int id);
  // Brings the provider's image up: a reslice mode reslices at the current plane first; then
  // PrepareProvider, image = the provider's image, imageRect = its size (kept when none).
  virtual void Render();
  // Render after a change of the window alone: a reslice mode keeps the values it cut last and
  // only windows them anew; a slab or capture mode, or a presenter without an image yet, renders.
  void RenderWindow();
  // Refreshes the provider's raw slice (not in the MIP, RAY, MIN and SCT slab modes).
  virtual void RefreshPixels();
  // In a slab or capture mode: PrepareProvider and Render, true; otherwise false.
  virtual bool Update();
  // Nothing here; the plane presenter gives the slab renderer its camera.
  virtual void PrepareProvider();
  virtual void GetCentre(double out[2]) const;
  // centre = p; the source rectangle keeps its size around it.
  virtual void SetCentre(const double p[2]);
  virtual void SetExtraValue(double value);
  virtual double GetExtraValue() const;
  // Four letters: top, bottom, left, right ("AP" + "RL" for an axial view); blanks for a
  // direction more than 0.2 off every axis.
  virtual QString GetOrientationLabels();
  // "  BL" or "  LB" for a cross section of the current panoramic curve (see
  // SetPanoramicCurveQuery); empty without such a curve.
  virtual QString GetCrossSectionLabels();
  // Appends one image record under <prefix>"IMAGE_<n>::" and counts it in <prefix>"IMAGE_COUNT".
  virtual void SaveImage(CXml* store, const QString& prefix);
  // The provider's LoadState (store, prefix).
  virtual void LoadImage(CXml* store, const QString& prefix);

  // ---- provider -----------------------------------------------------------------------------------
  T2DProvider* GetProvider() const { return provider.get(); }
  TRawData* GetVolume() const;
  // The provider's current image (owned by the provider); null before Render or without one.
  QImage* GetImage() const { return image; }
  // Whether the last Render could not make the image (memory): the view shows nothing and
  // reports it.  Reading clears it.
  bool TakeImageFailure() {
    const bool failed = imageFailed;
    imageFailed = false;
    return failed;
  }

  // ---- coordinates ----------------------------------------------------------------------------------
  void ImageToScreen(const double in[2], double out[2]) const;
  void ScreenToImage(const double in[2], double out[2]) const;
  // Through the provider; a type 3 view in the capture mode (a picture of the 3D view) uses the
  // provider's base conversion, through the 3D view's display coordinates.
  void WorldToImage(const double world[3], double image[2]) const;
  void ImageToWorld(const double image[2], double world[3]) const;
  void WorldToScreen(const double world[3], double screen[2]) const;
  void ScreenToWorld(const double screen[2], double world[3]) const;

  // ---- geometry -------------------------------------------------------------------------------------
  // Derives the visible, target, viewport and integer rectangles from the source rectangle.
  void UpdateRects();
  // The part of the image to draw and where it goes in the widget.  In a slab or capture mode of a
  // plane view the provider's image already matches the widget: both are the whole image.
  void GetDrawRects(QRect& source, QRect& target);
  // The whole image's size on screen at the zoom and where its top-left lands in the widget (the
  // conversions' ImageToScreen of image point (0, 0)), both rounded to whole pixels; false without
  // an image and in the modes whose image already matches the widget (see GetDrawRects).
  bool GetImagePlacement(QSize& size, QPoint& topLeft);
  // Draws the image into a painter on the widget (smooth scaling); nothing without an image.
  void DrawImage(QPainter& painter);
  // The zoom at which the whole image fits the widget; 1 without an image or widget size.
  double GetFitZoom() const;
  // zoom * widget size.
  void GetSourceSize(double out[2]) const;
  // Widget pixels per millimetre.
  double GetPixelsPerMm() const;
  double GetZoom() const { return zoom; }
  double GetPreviewZoom() const { return previewZoom; }
  const QRectF& GetImageRect() const { return imageRect; }
  const QRectF& GetWidgetRect() const { return widgetRect; }
  const QRectF& GetSourceRect() const { return sourceRect; }
  const QRectF& GetViewportRect() const { return viewportRect; }
  const QRectF& GetVisibleRect() const { return visibleRect; }
  const QRectF& GetTargetRect() const { return targetRect; }
  const QRect& GetSourcePixels() const { return sourcePixels; }
  const QRect& GetTargetPixels() const { return targetPixels; }

  // ---- zoom and pan -----------------------------------------------------------------------------------
  // New widget size.  The first sizing fits the image and renders; later ones scale the zoom by
  // the height change (at most halved in one step, never beyond the fit zoom) and keep the centre.
  // A side of 0 (a hidden widget) keeps the zoom; the next real size counts as a first sizing.
  void Resize(int widgetWidth, int widgetHeight);
  // zoom = z, recentred, rendered.  A zoom that is not a positive number is refused.
  void SetZoom(double z);
  void FitToWindow();
  // The shorter widget side spans the millimetres; refused for a size that is not positive.
  void ZoomToMillimetres(double mm);
  // Wheel zoom about the centre: at least 10 image pixels across the shorter widget side, at most
  // the fit zoom.  No render.
  void ZoomAroundCentre(double z);
  // The zoom a wheel gesture of percent would give (negative percent zooms out); zoom itself
  // stays.  0 returns the zoom.  Never 0 or below: a step of 100 % or more stops at 1 % of it.
  double SetPreviewZoom(double percent);
  // Moves the content by widget pixels (dragging right moves it right).
  void Pan(double dx, double dy);
  // Unless forced, nothing when the current point is on screen; else the view centres on the
  // provider's origin.  True when it moved.  No render.
  bool CenterOnPoint(bool force);

  // ---- current point ------------------------------------------------------------------------------------
  void SetCurrentPoint(const double p[3]);
  // After the plane moved: shifts the view so the followed point keeps its place on screen.
  void FollowCurrentPoint();
  // The provider recomputes; the current point becomes its origin.
  void RefreshCurrentPoint();
  const double* GetCurrentPoint() const { return currentPoint; }
  const double* GetCurrentPointImage() const { return currentPointImage; }

  // ---- provider pass-through ----------------------------------------------------------------------------
  // An explicit request to recompute the image (the volume or the frame changed): the provider's
  // SetProvider.
  virtual void UpdateProvider();
  void SetFilterMode(int mode, double thickness);
  void SetThickness(double thickness);
  double GetSliceStep();
  void GetStepAndRange(double out[2]);
  void SetOrigin(const double point[3]);
  // 1 while the user drags in the view (slab renderings then use their low quality).
  void SetInteractive(int value);

  // ---- bookmarks ------------------------------------------------------------------------------------------
  // Index of the first bookmark with the id; the bookmark count when none has it.
  int FindBookmark(int id) const;
  int GetBookmarkCount() const { return static_cast<int>(bookmarks.size()); }
  // A copy of the record; a default record for an index out of range.
  TPresenterBookmark GetBookmark(int index) const;

  // ---- colour and temporary contrast ----------------------------------------------------------------------
  void SetColour(const QColor& value) { colour = value; }
  const QColor& GetColour() const { return colour; }
  // The window a filter mode starts with.  Below mode 7: the window of the layout's coronal view
  // (SetReferenceWindowQuery; without one the provider keeps its window).  The template modes
  // TMP1-TMP4: the settings groups "TMP<n>_CPR" / "TMP<n>_MPR" + "_TMP_CONTRAST_", keys "wl"
  // (level) and "ww" (width), defaulting to the provider's window (a plane view's TMP1 to level
  // 500 width 50, its TMP2 to level 100 width 900).
  void ApplyTemporaryContrast(int mode);
  // Writes the provider's window of a template mode back to those settings.
  void StoreTemporaryContrast();

  // The planner's current panoramic curve for the cross-section letters: the first and last curve
  // points and whether the curve qualifies (dental curve, more than 2 points).  The views cannot
  // reach the planning objects, so whoever can installs this; without it there are no such letters.
  using CurveEndsQuery = std::function<bool(double first[3], double last[3])>;
  void SetPanoramicCurveQuery(CurveEndsQuery query) { curveEndsQuery = std::move(query); }
  // The window (width, level) of the layout's coronal view, false without one; installed by the
  // owner of the layout for ApplyTemporaryContrast.
  using WindowQuery = std::function<bool(double& width, double& level)>;
  void SetReferenceWindowQuery(WindowQuery query) { referenceWindowQuery = std::move(query); }

  // ---- older interface (adapters) -------------------------------------------------------------------------
  // Offset subtracted from the image coordinates of cross-section images by the report export;
  // the conversions here do not apply it.
  double imageOffset[2] = {0, 0};
  int GetViewWidth() const { return static_cast<int>(widgetRect.width()); }
  int GetViewHeight() const { return static_cast<int>(widgetRect.height()); }
  // The image point at the widget centre (the centre of the source rectangle).
  void GetPan(double out[2]) const { GetCentre(out); }
  // Centres the view on the image point (SetCentre); not finite values are refused.
  void SetPan(double x, double y);
  // The widget centre, (width / 2, height / 2).
  void GetScreenOffset(double out[2]) const;
  // Multiplies the zoom by the factor keeping the image point under the widget position in place
  // (to within the whole-pixel step of the source origin).  Not a positive factor: refused.
  void ZoomAt(double factor, double screenX, double screenY);
  // Pan (dx, dy).
  void PanByScreen(double dx, double dy) { Pan(dx, dy); }
  // FitToWindow.
  void FitToView() { FitToWindow(); }
  // ZoomToMillimetres.
  void SetFieldOfView(double sizeMm) { ZoomToMillimetres(sizeMm); }
  // Follows the provider's origin: the current point becomes it, CenterOnPoint (flag != 0), then
  // Render.  (The int overload; CenterOnPoint(bool) does not render.)
  void CenterOnPoint(int flag);
  // GetValueAt with the widget position's image position rounded to the nearest pixel centre.
  double GetValueAtScreen(double x, double y) const;
  // True once Render found an image.
  bool HasImage() const { return image != nullptr; }
  // A widget-sized ARGB32 picture of the raw slice windowed with the volume's window: widget pixel
  // (x, y) shows the pixel its image position rounds to, opaque black off the image; in low
  // resolution 2 x 2 blocks share their top-left pixel.  Made on demand after each Render.
  const QImage& GetScreenImage() const;
  // The raw slice windowed with the volume's window, one pixel per image pixel (ARGB32).
  QImage GetWindowedImage();
  void SetLowResolution(bool on);
  bool IsLowResolution() const { return lowResolution; }

 protected:
  // Replaces (and deletes) the provider; the subclasses' Init and destructors use it.
  void ReplaceProvider(std::unique_ptr<T2DProvider> newProvider);

 private:
  bool ShowsPictureOf3DView() const;
  const TWindowLevelMap& WindowMap() const;
  void BuildScreenImage() const;
  // The settings group of the template modes (empty below mode 7).
  QString TemporaryContrastGroup(int mode, double* defaultWidth, double* defaultLevel) const;

  TRawData* volume = nullptr;
  std::vector<std::unique_ptr<TPresenterBookmark>> bookmarks;
  int imageType = 0;
  std::unique_ptr<T2DProvider> provider;
  QImage* image = nullptr;
  bool imageFailed = false;
  QColor colour{255, 0, 0, 255};
  double zoom = 1.0;
  double previewZoom = 1.0;
  QRectF imageRect;
  QRectF widgetRect;
  QRectF sourceRect;
  QRectF viewportRect;
  QRect sourcePixels;
  QRect targetPixels;
  QRectF visibleRect;
  QRectF targetRect;
  double centre[2] = {0, 0};
  double currentPointImage[2] = {0, 0};
  double currentPoint[3] = {0, 0, 0};
  double extraValue = 0;

  CurveEndsQuery curveEndsQuery;
  WindowQuery referenceWindowQuery;
  bool lowResolution = false;
  mutable bool screenImageStale = true;
  mutable QImage screenImage;
  mutable std::unique_ptr<TWindowLevelMap> windowMap;
  mutable int mapWidth = 0;
  mutable int mapLevel = 0;
};
