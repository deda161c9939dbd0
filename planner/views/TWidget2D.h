#pragma once
// TWidget2D: the 2D view widget, one plane slice or panoramic image of the volume with the
// planning objects drawn over it.
//
// It owns its presenter (zoom, pan, windowing; which owns the provider), an off-screen drawing
// surface (TBitmap) of the widget's size and a scale bar (TRuler) on that surface.  Draw() composes
// the whole frame in the surface:
//   1. DrawImage: black, the presenter's windowed image (scaled to the zoom once and kept while
//      its pixels and the zoom stay, TScaledSlice; at one pixel per pixel the windowing writes
//      it into the surface itself, TSurfaceRows, and the frame does not copy it again), the
//      millimetre scale (the 10 mm ruler of the panoramic view, the scale bar of the plane
//      views), the focus frame of a zoom drag;
//   2. on a view with a presenter: the overlay image (when prepared) and the overlays of every
//      registered client (TWidget2DClient: the item collections and view controls) in turn;
//   3. on a view with an image (not a picture of the 3D view): the orientation letters (top,
//      bottom, left, right) and, in the layouts that colour each view (10 and 19), the view name;
// and paintEvent() puts the surface on screen.  The planning objects draw only through the Draw*
// operations below (TWidget2DDrawing.cpp), during the overlay pass, with world points in model
// coordinates; the view maps them to pixels along world -> image (provider) -> screen (presenter).
//
// Input (TWidget2DInput.cpp): the view itself handles only navigation.  Both buttons, Alt with
// the left button, or (with the window-level-on-middle option) the right button alone pan; the
// wheel zooms about the point under the mouse; a right click that did not move opens the pane's
// view menu; keys nudge and turn the selected implant.  Every other press, move, release, double
// click and modified wheel turn is offered to the clients in the order they were added (the first
// that returns true takes it).  A middle-button press no client takes pans, or adjusts window and
// level when that option is on.  Pan and zoom act on every widget of the parent pane together, and
// the end of a drag renders them again at full quality.
//
// A widget of zero size is safe to use: its surface is empty and every drawing operation draws
// nothing.  A widget without presenter shows a black frame; its view operations do nothing.
//
// @sa TPresenter2D, T2DProvider, TWidget2DClient, TPresenterWindow, TBitmap, TRuler, TScaledSlice

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPolygonF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CXml;
class QImage;
class T2DProvider;
class TBitmap;
class TPresenter2D;
class TRawData;
class TRuler;
class TScaledSlice;
struct TSurfaceRows;
class TWidget2DClient;
class vtkPolyData;

class TWidget2D : public QWidget {
  Q_OBJECT

 public:
  // volume: the volume of the presenters this widget creates (SetImageType); null follows the
  // planner's global volume.
  explicit TWidget2D(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                     TRawData* volume = nullptr);
  ~TWidget2D() override;

  // ---- geometry, presenter and provider --------------------------------------------------------
  // Moves and sizes the widget and makes a new drawing surface and ruler of that size.  Width and
  // height both 0 keep the current size (only the position moves); a single 0 makes an empty
  // surface on which nothing is drawn.
  void SetGeometry(int x, int y, int width, int height);
  // CreatePresenter (type), the presenter takes the type, the view redraws.
  void SetImageType(int type);
  // A new presenter of the image type on the widget's volume (panoramic for type 4, plane for
  // the others), sized to the widget and fitted (zoom 1 for the 3D type), rendered.
  void CreatePresenter(int type);
  // Takes the presenter, sizes it to the widget and fits the image to the view.
  void SetPresenter(std::unique_ptr<TPresenter2D> presenter);
  TPresenter2D* GetPresenter() const { return presenter.get(); }
  // The presenter's provider, null without a presenter.
  T2DProvider* GetProvider() const;
  TRawData* GetVolume() const { return volume; }

  // The view's colour: orange unless the layout (10 or 19) colours each view with its own.
  void SetFrameColour(const QColor& colour) { frameColour = colour; }
  QColor GetFrameColour() const;
  // The layouts in which every view has its own colour and shows its name.
  static bool IsColouredLayout(int layoutType) { return layoutType == 10 || layoutType == 19; }
  // The process-wide image-information switch the views read when they draw their overlays; the
  // main window's "Show/Hide Image info" sets it.
  static void SetShowImageInfo(bool on);
  static bool IsShowImageInfo();
  // Set by the main window while the mouse is over this view (layout 19).
  void SetHot(bool on) { hot = on; }
  bool IsHot() const { return hot; }

  // Report rendering: fonts of reportScale / 12 and / 6 points, lines of reportScale / 60.
  void SetReportMode(int on) { reportMode = on; }
  int IsReportMode() const { return reportMode; }
  int GetReportScale() const { return reportScale; }
  void SetReportScale(int value) { reportScale = value; }
  // Older names of the report mode, kept for the info boxes.
  int GetTextSizeOverrideOn() const { return reportMode; }
  void SetTextSizeOverrideOn(int on) { reportMode = on; }

  // ---- view queries ------------------------------------------------------------------------------
  // The image type of the view's presenter (TImageType); 0 without one.
  int GetImageType() const;
  // The image type stored in the view's provider, 0 without a presenter.
  int GetProviderImageType() const;
  // The provider's filter mode (TFilterMode), 0 without a presenter.
  int GetFilterMode() const;
  // True when the view has a presenter with a rendered image.
  bool HasImage() const;
  // The current slice plane as held by the provider (model coordinates); a view without a
  // presenter gives the axial frame at the model origin.
  void GetOrigin(double out[3]) const;
  void GetNormal(double out[3]) const;
  void GetXAxis(double out[3]) const;
  void GetYAxis(double out[3]) const;
  // width = high - low, level = (low + high) / 2 of the provider's window; 0, 0 without one.
  void GetWindowLevel(double& width, double& level) const;
  // Whether this widget is its pane's central widget / the pane's central widget (null when the
  // parent is no pane).
  bool IsCentralWidget() const;
  TWidget2D* GetCentralWidgetOfPane() const;
  // Length (model units) of the volume along the view normal through the plane origin, and the
  // distance of the plane origin from the near end of that span.  0 without a volume.
  double GetSliceRange() const;
  double GetSlicePosition() const;
  // The text shown in the coloured layouts ("  AXIAL", "  CORONAL", "  SAGITTAL"), else empty.
  static QString GetViewName(int imageType);
  // The presenter's four orientation letters (top, bottom, left, right); empty without one.
  QString GetOrientationLabels() const;

  // What a view shows of a panoramic curve of the planner: the dental letters of the cross
  // sections (sub type 25) and the curve's direction angle.  The views cannot reach the planning
  // objects, so the main window installs the query; it fills in the curve of the current layout
  // (in layout 21 the dental curve of the scene, else the current panoramic curve) and answers
  // false when there is none.  Without a query there are no such letters and no angle.
  struct TCurveInfo {
    int subType = 0;
    int pointCount = 0;
    double first[3] = {0, 0, 0};   // the first and last curve points
    double last[3] = {0, 0, 0};
    double middle[3] = {0, 0, 0};  // point pointCount / 2
    double directionAngle = 0;     // radians
  };
  using CurveQuery = std::function<bool(TCurveInfo& info)>;
  void SetCurveQuery(CurveQuery query) { curveQuery = std::move(query); }
  // A coronal or sagittal view that labels its sides buccal/lingual or distal/proximal: in
  // layout 21, or in a layout other than 10 that shows a panoramic view, with a dental curve of
  // more than 2 points.
  bool IsDentalLabelMode() const;

  // ---- coordinates -----------------------------------------------------------------------------
  // The model point shown at a widget position on the current slice.  Without a presenter the
  // point is (x, y, 0).
  void ScreenToWorld(double x, double y, double world[3]) const;
  // Widget pixels (doubles) of a model point.  Without a presenter its x and y.
  void WorldToScreen(const double world[3], double screen[2]) const;
  // In a panoramic view the provider makes the curve sample nearest the point current, so the
  // next mapping of that point uses the sample's plane.  Elsewhere nothing happens.
  void SnapToCurve(const double world[3]);
  void ProjectToCPR(const double world[3]) { SnapToCurve(world); }
  // In a panoramic view, the column under the pixel becomes the provider's current column.
  void SetCPRColumnFromScreen(double x, double y);
  void SelectCPRSampleAt(double x, double y) { SetCPRColumnFromScreen(x, y); }

  // ---- view state --------------------------------------------------------------------------------
  // The provider takes the plane (origin, normal, Y axis, X axis), the presenter updates the
  // provider, recentres on the origin and renders; the view redraws.  A degenerate axis keeps the
  // current one, a non-finite origin coordinate the current coordinate.
  void SetFrame(const double origin[3], const double normal[3], const double yAxis[3],
                const double xAxis[3]);
  // The same with the axes in the order normal, X, Y.
  void SetSlicePlane(const double origin[3], const double normal[3], const double xAxis[3],
                     const double yAxis[3]) {
    SetFrame(origin, normal, yAxis, xAxis);
  }
  // The provider's plane origin; the view redraws.
  void SetOrigin(const double world[3]);
  // A value kept by the presenter (the panoramic frame's cross-section angle, radians).
  void SetExtraValue(double value);
  // The provider turns its frame (not in the SCT filter mode); the view redraws.
  void RotateFrame(double angle, const double axis[3]);
  // The provider's window (no redraw).
  void SetWindowLevel(double width, double level);
  // high += 3 dx + 3 dy, low -= 3 dx - 3 dy; a width of 0 becomes 1; the view redraws.
  void AdjustWindowLevel(double dx, double dy);
  // Image pixels per widget pixel; values that are not positive and finite are refused.
  void SetZoom(double zoom);
  void FitToWindow();
  // Moves the image by widget pixels.
  void PanBy(double dx, double dy);
  // The presenter renders and the view redraws.
  void Render();
  // The presenter's update after an interaction (slab modes render again); no redraw.
  void UpdatePresenter();
  // The provider's image is brought up to date (not in a panoramic view) and the view redraws.
  void Refresh();
  // Provider filter mode and thickness; the view redraws.
  void SetFilterMode(int mode, double thickness);
  // A plain slice (mode 0) becomes a RAY slab of that thickness; a slab takes the thickness.
  void SetThickness(double thickness);
  // The end of a pan or zoom drag: full quality again, idle, redraw.
  void EndInteraction();
  // 0 idle, 1 zoom drag (the focus frame is drawn about the zoom anchor), 2 pan drag.
  int GetDragState() const { return dragState; }
  void SetDragState(int state) { dragState = state; }
  // The zoom anchor in image pixels (the focus frame's centre).
  void SetAnchor(double x, double y);
  // The millimetre ruler along the bottom of a panoramic view, 10 pixels above the bottom edge:
  // a tick per millimetre of the image rectangle (image pixels x, y, width, height; pixelsPerMm
  // image pixels a millimetre), a long one labelled with its millimetres every 10 mm.
  void DrawCPRRuler(double pixelsPerMm, const QRectF& rect);
  // A copy of the composed frame, RGB32, of the surface's size (composed again first when a
  // windowing wrote a new slice into the surface since the last frame).
  void CaptureImage(QImage& out);
  // Bookmarks and project state of the presenter (and its provider); nothing without one.
  void AddBookmark(int id);
  void GoToBookmark(int id);
  void DeleteBookmark(int id);
  void SaveState(CXml* store, const QString& prefix);
  void LoadState(CXml* store, const QString& prefix);
  void LoadImage(CXml* store, const QString& key);
  // The presenter saves its report image under imagePrefix; then every client saves its objects
  // of this view under objectPrefix with the new image's index (<imagePrefix>IMAGE_COUNT - 1).
  void SaveReportImages(CXml* store, const QString& imagePrefix, const QString& objectPrefix);

  // ---- clients ---------------------------------------------------------------------------------
  // Adds a client (not owned) at the end of the order; adding it twice does nothing.
  void AddClient(TWidget2DClient* client);
  void RemoveClient(TWidget2DClient* client);
  const std::vector<TWidget2DClient*>& Clients() const { return clients; }

  // ---- drawing operations (on the drawing surface, during the overlay pass) --------------------
  // World points are model coordinates, screen points widget pixels.  Every operation draws
  // nothing on a widget without surface (zero size).  The operations that snap let a panoramic
  // provider make the curve sample nearest each point current before the point is mapped.
  TBitmap* GetBitmap() const { return bitmap.get(); }
  TRuler* GetRuler() const { return ruler.get(); }
  // Antialiased solid line.
  void DrawLine(const double a[3], const double b[3], const QColor& colour, int width);
  // Snaps at each end (in every view), then a 1-pixel line.
  void DrawProjectedLine(const double a[3], const double b[3], const QColor& colour);
  void DrawThinLine(const double a[3], const double b[3], const QColor& colour) {
    DrawProjectedLine(a, b, colour);
  }
  // The colour at alpha 30, width 1, in the Qt pen style (1 solid, 2 dashed); snaps.
  void DrawTranslucentLine(const double a[3], const double b[3], const QColor& colour,
                           int penStyle);
  void DrawScreenLine(double x1, double y1, double x2, double y2, const QColor& colour, int width);
  // The end mark of a dimension line at a: the line a-b, a bar of 20 pixels across it at a and a
  // filled arrow head outside the segment pointing at a, its base 1.8 x size behind a; snaps.
  void DrawDimensionEnd(const double a[3], const double b[3], const QColor& colour, int size);
  void DrawDimensionLine(const double a[3], const double b[3], const QColor& colour,
                         double arrowSize) {
    DrawDimensionEnd(a, b, colour, static_cast<int>(arrowSize));
  }
  // A line from the tail with a filled head (12.5 long, 15 wide) at the tip; snaps.
  void DrawArrow(const double tip[3], const double tail[3], const QColor& colour);
  // A circle of radius in pixels: with gradient the surface's gradient disc of the line colour
  // (the fill colour is not used), else filled with the fill colour (when valid) and outlined.
  void DrawCircle(const double centre[3], double radius, const QColor& lineColour,
                  const QColor& fillColour, bool gradient);
  // An arc in the pixel rectangle, angles in sixteenths of a degree, pen width 1.
  void DrawArc(int x, int y, int width, int height, int startAngle, int spanAngle,
               const QColor& colour);
  // A filled sector from c between the rays to a and b (radius |a - c| / divisor) in steps of 5
  // degrees, labelled with the angle between the rays in world space.
  void DrawAngleArc(const double c[2], const double a[2], const double b[2], const QColor& colour,
                    double divisor);
  // Two rays of half the length of c-b and the angle sector between them.
  void DrawRotateAngle(const double c[2], const double a[2], const double b[2],
                       const QColor& colour);
  // Text with its baseline at (x, y) pixels.
  void DrawTextAt(int x, int y, const QString& text, const QColor& colour);
  void DrawColoredText(int x, int y, const QString& text, const QColor& colour) {
    DrawTextAt(x, y, text, colour);
  }
  // The polygon (pixels) closed; outside: the whole surface minus the polygon, without outline.
  void DrawPolygon(const QPolygonF& points, int penWidth, bool filled, bool outside,
                   const QColor& colour, bool gradient);
  void FillPolygonArea(const QPolygonF& points, int penWidth, bool fill, bool inverted,
                       const QColor& colour, bool gradient) {
    DrawPolygon(points, penWidth, fill, inverted, colour, gradient);
  }
  // The outline of a mesh cut by the view (lines or polygons in model coordinates); snaps.
  void DrawPolyDataSlice(vtkPolyData* section, const QColor& colour, int width);
  // Image-pixel points (x, y pairs): open, count points taken as pairs of line ends; closed,
  // groups of five points of which the first holds the point count n (x) and the next n the
  // polygon.  Entries beyond the array's size are never read.
  void DrawSegments(const std::vector<QPointF>& points, bool closed, int count,
                    const QColor& colour, int width);
  void SetFont(const QFont& font);
  QFont GetFont() const { return itemFont; }
  // Line height of the current font / advance width of the text, in pixels.
  int GetFontHeight() const;
  int TextHeight(const QString& = QString()) const { return GetFontHeight(); }
  int TextWidth(const QString& text) const;

  // ---- overlay image ---------------------------------------------------------------------------
  // An ARGB32 image of the provider's image size plus one pixel each way, transparent black;
  // recreated when the size differs.  Drawn over the slice, in image pixels, by Draw().
  void PrepareOverlayImage();
  void ReleaseOverlayImage();
  void DropOverlayImage() { ReleaseOverlayImage(); }
  QImage* GetOverlayImage() const { return overlayImage.get(); }

  // ---- redraw and mouse state ------------------------------------------------------------------
  // Composes the whole frame in the drawing surface and schedules the blit.  Calls made while
  // the overlay pass runs only schedule another pass.  The flag is passed on unchanged.
  void Draw(int flag);
  // Forgets the view's own hover and pick state and the held buttons (and ends a pan drag).
  void ClearMouseState();
  // Forgets the held buttons and the right press; planning objects call it when they take over a
  // press.
  void ResetMouseState();
  // The view's own handling of a press that no client took: with both buttons held (or the right
  // button alone when the middle button does window and level) a pan starts; a middle-button
  // press pans or, with that option, adjusts window and level.  Public so that a client that
  // hands a press back (the sculpting tools when they are done with it) gets the same navigation
  // as an untouched press.
  void DefaultMousePress(QMouseEvent* event);
  int GetHoverState() const { return hoverState; }
  int GetPickState() const { return pickState; }
  // One wheel-zoom step of this widget about the image point under the event (the pane calls it
  // for each of its widgets): the view centre eases towards that point as the zoom grows.
  void WheelZoom(QWheelEvent* event);
  // One drag-zoom step with the vertical move since the last event (zoom-drag state).
  void DragZoom(QMouseEvent* event);
  // The zoom anchor in image pixels.
  void GetAnchor(double out[2]) const {
    out[0] = anchor[0];
    out[1] = anchor[1];
  }

 signals:
  // After every overlay pass.
  void drawn();
  // At the end of every mouse move, with the event and the widget.
  void mouseMove(QMouseEvent* mouse, TWidget2D* image);
  // When the mouse leaves the widget.
  void mouseLeave(QEvent* event, TWidget2D* image);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  friend class TWidget2DClient;
  // A surface and ruler of the widget's size (kept when the size is unchanged).
  void EnsureBitmap();
  // Fits the presenter now, or at the first real size when the widget has none yet.
  void FitPresenter();
  void ComposeFrame();
  // The frame's image and overlays; ComposeFrame catches what they throw.
  void ComposeFrameContent();
  // Tells the user once (after the paint) that a frame could not be made; again only after a
  // frame succeeded in between.
  void ReportImageFailureOnce();
  // Whether a windowing wrote the slice into the surface since the last frame, under that
  // frame's overlays: the surface then holds no whole frame until the next one.
  bool SurfaceRewritten() const;
  // The base layer: black, the image, the millimetre scale, the focus frame.
  // The frame's slice; last is where the windowing wrote rows since the last frame (if it did).
  void DrawImage(const TSurfaceRows& last);
  void DrawOrientationLetters(const QString& letters);
  // "  BL"/"  LB" (coronal) or "  DP"/"  PD" (sagittal) from where the curve lies on the plane.
  void DrawDentalOrientationLetters();
  // The curve's direction angle at the top right of a panoramic view in layout 6.
  void DrawDirectionAngle();
  // The corners of a square of a fifth of the widget width about the zoom anchor.
  void DrawFocusFrame();
  void ForgetClient(TWidget2DClient* client);
  // Maps a world point to pixels after the panoramic projection of the point.
  void MapProjected(const double world[3], double screen[2]);
  // Maps after a snap in every view type.
  void MapSnapped(const double world[3], double screen[2]);
  // Input helpers (TWidget2DInput.cpp).
  // The widgets of the parent pane, or this one alone when the parent is no pane.
  std::vector<TWidget2D*> PaneWidgets();
  // Interactive (low) quality for the drag; full quality again at its end.
  void BeginDrag();
  void PanPane(int dx, int dy);
  void EndPaneGesture();
  // The shared zoom step of WheelZoom and DragZoom.
  void ZoomStep();
  // The implant keys; true when the key acted on an implant.
  bool HandleImplantKey(QKeyEvent* event);

  int dragState = 0;
  QColor frameColour{246, 170, 51, 255};
  std::unique_ptr<TPresenter2D> presenter;
  std::unique_ptr<TBitmap> bitmap;
  // Draws on bitmap: declared after it so that it goes first.
  std::unique_ptr<TRuler> ruler;
  TRawData* volume = nullptr;
  bool hot = false;
  bool resizing = false;
  std::unique_ptr<QImage> overlayImage;
  // The presenter's image at the zoom, kept between frames.
  std::unique_ptr<TScaledSlice> scaledSlice;
  // Where the provider's next windowing may write the slice's rows into the surface (a slice at
  // one pixel per pixel), handed out after each frame; null while a frame is drawn.
  std::shared_ptr<TSurfaceRows> surfaceRows;
  // The place of this frame's slice, handed out when the frame is done.
  std::unique_ptr<TSurfaceRows> nextSurfaceRows;
  int reportScale = 180;
  int reportMode = 0;
  double anchor[2] = {0, 0};
  CurveQuery curveQuery;

  std::vector<TWidget2DClient*> clients;
  // The font of the planning objects' texts (SetFont).
  QFont itemFont;
  int hoverState = 0;
  int pickState = 0;
  // Mouse state of the navigation (TWidget2DInput.cpp).
  QPoint lastPos;
  QPoint currentPos;
  QPoint pressPos;
  int moved = 0;
  bool rightPress = false;
  int leftDown = 0;
  int rightDown = 0;
  // A pan or window-level drag of the middle button (ends when that button is released).
  bool middlePan = false;
  bool middleWindowing = false;
  // The zoom gesture: limit and travel of the anchor easing, the view centre's offset from the
  // anchor at its start and the centre handed to the presenter (image pixels).
  double zoomLimit = 0;
  double zoomTravel = 0;
  double anchorOffset[2] = {0, 0};
  double viewCentre[2] = {0, 0};
  bool drawing = false;
  bool needsDraw = true;
  // A frame failed for want of memory and the user was told; cleared by a frame with an image.
  bool imageFailureReported = false;
  // The presenter came before the widget had a size: fit it at the first resize.
  bool fitPending = false;

  // ---- display mode ----
 public:
  // The picture mode the layouts give a view (0 plain; 4 the dental wizard's and the trimming
  // step's mode) with its value.  So far the view keeps the pair for the layouts to read and
  // re-apply; the picture itself does not change with it yet.
  void SetDisplayMode(int mode, double value) {
    displayMode_ = mode;
    displayValue_ = value;
  }
  int GetDisplayMode() const { return displayMode_; }
  double GetDisplayValue() const { return displayValue_; }

 private:
  int displayMode_ = 0;
  double displayValue_ = 0.0;
};
