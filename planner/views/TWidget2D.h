#pragma once
// TWidget2D: the 2D view widget, one slice of the volume with the planning objects drawn over it.
//
// It owns its presenter (zoom, pan, windowing; which owns the provider) and an off-screen
// drawing surface (TBitmap) of the widget's size.  Draw() paints the whole view into the surface:
// the presenter's windowed slice image, the overlay image (when prepared), then the overlays of
// every registered client (TWidget2DClient) in turn; paintEvent() puts the surface on screen.
// The planning objects draw only through the Draw* operations below, during the overlay pass,
// with world points in model coordinates; the view maps them to pixels along
// world -> image (provider) -> screen (presenter).
//
// Mouse and wheel events are offered to the clients in the order they were added; the first that
// returns true takes the event.  Events no client takes drive the view's navigation: the wheel
// zooms about the cursor, a middle-button drag pans.
//
// @sa TPresenter2D, T2DProvider, TWidget2DClient, TPresenterWindow

#include <QColor>
#include <QFont>
#include <QPolygonF>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QImage;
class T2DProvider;
class TBitmap;
class TPresenter2D;
class TWidget2DClient;

class TWidget2D : public QWidget {
  Q_OBJECT

 public:
  explicit TWidget2D(QWidget* parent = nullptr);
  ~TWidget2D() override;

  // ---- presenter and provider ----------------------------------------------------------------
  // Takes the presenter, sizes it to the widget and fits the image to the view.
  void SetPresenter(std::unique_ptr<TPresenter2D> presenter);
  TPresenter2D* GetPresenter() const { return presenter.get(); }
  // The presenter's provider, null without a presenter.
  T2DProvider* GetProvider() const;
  // The image type of the view's presenter (TImageType); 0 without one.
  int GetImageType() const;
  // The image type stored in the view's provider, 0 without a presenter.
  int GetProviderImageType() const;
  // True when the view has a presenter with a rendered image.
  bool HasImage() const;

  // ---- clients ---------------------------------------------------------------------------------
  // Adds a client (not owned) at the end of the order; adding it twice does nothing.
  void AddClient(TWidget2DClient* client);
  void RemoveClient(TWidget2DClient* client);
  const std::vector<TWidget2DClient*>& Clients() const { return clients; }

  // ---- coordinates -----------------------------------------------------------------------------
  // The model point shown at a widget position on the current slice.  Without a presenter the
  // point is (x, y, 0).
  void ScreenToWorld(double x, double y, double world[3]) const;
  // Widget pixels (doubles) of a model point.  Without a presenter its x and y.
  void WorldToScreen(const double world[3], double screen[2]) const;
  // The current slice plane as held by the provider (model coordinates); a view without a
  // presenter gives the axial frame at the model origin.
  void GetOrigin(double out[3]) const;
  void GetNormal(double out[3]) const;
  void GetXAxis(double out[3]) const;
  void GetYAxis(double out[3]) const;
  // The provider takes the plane, the presenter updates the provider, recentres on the origin
  // and renders; the view redraws.
  void SetSlicePlane(const double origin[3], const double normal[3], const double xAxis[3],
                     const double yAxis[3]);
  // In a panoramic view the provider makes the curve sample nearest the point current, so the
  // next mapping of that point uses the sample's plane.  Elsewhere nothing happens.
  void ProjectToCPR(const double world[3]);
  // In a panoramic view, the sample under the pixel becomes the provider's current sample.
  void SelectCPRSampleAt(double x, double y);

  // ---- drawing (on the drawing surface, during the overlay pass) ---------------------------
  // The drawing surface; null before the widget has a size.
  TBitmap* GetBitmap() const { return bitmap.get(); }
  void DrawArc(int x, int y, int width, int height, int startAngle, int spanAngle,
               const QColor& colour);
  // An arrow head at the target end.
  void DrawArrow(const double from[3], const double to[3], const QColor& colour);
  // A circle of radius in pixels around the point: with gradient a gradient disc in the outline
  // colour, else the outline, filled with the fill colour when that is valid.
  void DrawCircle(const double point[3], double radius, const QColor& outline, const QColor& fill,
                  bool gradient);
  // Text with its baseline at (x, y) pixels.
  void DrawColoredText(int x, int y, const QString& text, const QColor& colour);
  // A dimension line from a to b with a tick and a closed arrow head at a (size s).
  void DrawDimensionLine(const double a[3], const double b[3], const QColor& colour,
                         double arrowSize);
  void DrawLine(const double a[3], const double b[3], const QColor& colour, int width);
  void DrawScreenLine(double x1, double y1, double x2, double y2, const QColor& colour, int width);
  // A 1-pixel line; in a panoramic view the provider first selects the samples nearest the
  // points.
  void DrawThinLine(const double a[3], const double b[3], const QColor& colour);
  // The colour at alpha 30, width 1, in the Qt pen style (1 solid, 2 dashed).
  void DrawTranslucentLine(const double a[3], const double b[3], const QColor& colour,
                           int penStyle);
  // The polygon (pixels) closed; inverted: the whole view minus the polygon, without outline.
  void FillPolygonArea(const QPolygonF& points, int penWidth, bool fill, bool inverted,
                       const QColor& colour, bool gradient);
  void SetFont(const QFont& font);
  QFont GetFont() const { return font; }
  // Line height of the current font / advance width of the text, in pixels.
  int TextHeight(const QString& text = QString()) const;
  int TextWidth(const QString& text) const;

  // Info boxes use size / 12 points of the overlay font when the flag is on and the size >= 1.
  int textSizeOverride = 180;
  int GetTextSizeOverrideOn() const { return textSizeOverrideOn; }
  void SetTextSizeOverrideOn(int on) { textSizeOverrideOn = on; }

  // ---- overlay image ---------------------------------------------------------------------------
  // An ARGB32 image of the provider's image size plus one pixel each way, transparent black;
  // recreated when the size differs.  Drawn over the slice, in image pixels, by Draw().
  void PrepareOverlayImage();
  void DropOverlayImage();
  QImage* GetOverlayImage() const { return overlayImage.get(); }

  // ---- redraw and mouse state ------------------------------------------------------------------
  // Paints the whole view into the drawing surface and schedules the blit.  Calls made while the
  // overlay pass runs only schedule another pass.  The flag is passed on unchanged.
  void Draw(int flag);
  // Forgets the view's own hover and pick state (and ends a pan drag).
  void ClearMouseState();
  // The view's own handling of a press that no client took: a middle-button press starts
  // panning.  Public so that a client that hands a press back (the sculpting tools when they are
  // done with it) gets the same navigation as an untouched press.
  void DefaultMousePress(QMouseEvent* event);
  int GetHoverState() const { return hoverState; }
  int GetPickState() const { return pickState; }

 signals:
  // After every overlay pass.
  void drawn();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class TWidget2DClient;
  void EnsureBitmap();
  void PaintView();
  void ForgetClient(TWidget2DClient* client);
  // Maps a world point to pixels after the panoramic projection of the point.
  void MapProjected(const double world[3], double screen[2]);

  std::unique_ptr<TPresenter2D> presenter;
  std::unique_ptr<TBitmap> bitmap;
  std::unique_ptr<QImage> overlayImage;
  std::vector<TWidget2DClient*> clients;
  QFont font;
  int textSizeOverrideOn = 0;
  int hoverState = 0;
  int pickState = 0;
  bool panning = false;
  QPoint panStart;
  bool drawing = false;
  bool needsDraw = true;
  // The presenter came before the widget had a size: fit it at the first resize.
  bool fitPending = false;
};
