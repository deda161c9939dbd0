#pragma once
// TBitmap: the off-screen surface on which every 2D view, overlay item, ruler and report image of
// the planner is drawn before it is put on screen.
//
// A pixmap that owns one painter, open on itself from construction to destruction, with a small
// set of drawing operations of fixed rendering rules.  Every operation saves the painter state it
// changes (pen, brush, the Antialiasing hint, opacity) and restores it before returning; the one
// exception is DrawTextBox, which leaves its brush set.  Text operations use the painter's current
// font.  An invalid (default-constructed) QColor means "not given" wherever a colour is optional.
// Coordinates are widget pixels.
//
// @warning The painter stays active for the whole life of the object, so no second painter can
// open on it.  Read the pixels (toImage()) only once the drawing of a frame is complete.  Owners
// that change size delete the old surface and create a new one; a surface is never resized.

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QString>
#include <memory>
#include <vector>

class QTextDocument;

class TBitmap : public QPixmap {
 public:
  // A pixmap of that size (its contents are not cleared) with the painter open on it and the
  // Antialiasing and SmoothPixmapTransform hints on.
  TBitmap(int width, int height);
  // Ends the painting before the pixmap goes.
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // The painter every operation draws through (for state the operations do not cover).
  QPainter& Painter() { return *painter_; }
  const QPainter& Painter() const { return *painter_; }
  // False for a surface that could not be painted on (an empty size): every operation then draws
  // nothing.
  bool Active() const { return painter_->isActive(); }
  // The surface's own pixels (32-bit 0xffRRGGBB, Stride() bytes a row) for code that fills a
  // part of it faster than the painter can, e.g. a slice at one pixel per pixel on many threads;
  // null when the platform keeps the pixmap's pixels where they cannot be written.  Only between
  // painter operations, and only opaque pixels.  Null again once the pixmap was detached (the
  // pixels then belong to another pixmap).
  uchar* Pixels();
  qsizetype Stride() const { return stride_; }

  // A disc of diameter d centred on (x, y), filled with a radial gradient about the centre of
  // radius d (not d/2) from the colour to black with alpha 100, outlined in black with alpha 100.
  void DrawGradientCircle(double x, double y, double d, const QColor& colour, bool antialias);
  // A circle of diameter d centred on (x, y): filled when the fill colour is valid; outlined with
  // a solid pen of the outline colour and pen width when that is valid, else with the current pen.
  void DrawCircle(double x, double y, double d, const QColor& fill, const QColor& outline,
                  bool antialias, double penWidth);
  // The image file tinted with the colour (at alpha 60, keeping the image's shape), unscaled and
  // centred on (x, y).  A tint whose alpha is not 255 draws at half opacity.  A file that cannot
  // be read draws nothing.
  void DrawTintedIcon(double x, double y, const QString& fileName, const QColor& tint);
  // One line with a pen of that colour, width and style.
  void DrawLine(double x1, double y1, double x2, double y2, const QColor& colour, bool antialias,
                double penWidth, Qt::PenStyle style);
  // One solid, antialiased line of width 1.
  void DrawLine(double x1, double y1, double x2, double y2, const QColor& colour);
  // An arc of the ellipse in the rectangle; angles in sixteenths of a degree, counter-clockwise
  // from three o'clock.  Solid pen of that colour and width.
  void DrawArc(int x, int y, int width, int height, int startAngle, int spanAngle,
               const QColor& colour, double penWidth);
  // The outline of the rectangle with the pen (and the current brush).
  void DrawRect(int x, int y, int width, int height, const QPen& pen);
  // A rectangle with corners rounded by 25 x 25 pixels, with the pen and brush (or the current
  // brush).
  void DrawRoundedRect(double x, double y, double width, double height, const QPen& pen,
                       const QBrush& brush);
  void DrawRoundedRect(double x, double y, double width, double height, const QPen& pen);
  // Fills the rectangle with the colour, no outline.
  void FillRect(int x, int y, int width, int height, const QColor& colour);
  void FillRect(const QRectF& rect, const QColor& colour);
  // The points as a closed polygon (odd-even fill) or an open polyline.  The outline has the
  // integer pen width in the colour; width 0 makes it invisible.  The fill is a solid brush of the
  // colour when fill is set, or with gradient a radial gradient about the centre of the points'
  // bounding box (radius its width) from the colour to black with alpha 100, then outlined in
  // black with alpha 100.  Fewer than two points draw nothing.
  void DrawPolygon(const QPolygonF& points, int penWidth, bool fill, const QColor& colour,
                   bool gradient, bool closed);
  // The text with its baseline starting at (x, y), in the colour when it is valid.
  void DrawText(int x, int y, const QString& text, const QColor& colour);
  // The text laid out in the rectangle with Qt alignment and text flags.
  void DrawTextInRect(const QRectF& rect, int flags, const QString& text, const QColor& colour);
  // The text in the inverse colour at (x, y), then in the colour at (x + 1, y + 1).
  void DrawShadowText(const QString& text, int x, int y, const QColor& colour);
  // The same laid out in the rectangle: the inverse colour, then the colour moved by (+1, +1).
  void DrawShadowTextInRect(const QString& text, const QRectF& rect, int flags,
                            const QColor& colour);
  // A box the size of the letter "M" laid out in the rectangle with the flags, filled with the box
  // colour (this brush stays set), with the text centred in it in the text colour.  A text of one
  // blank draws nothing.
  void DrawTextBox(const QString& text, const QRectF& rect, int flags, const QColor& textColour,
                   const QColor& boxColour);
  // The rich-text document drawn at the rectangle's top-left, scaled by the factor, clipped to the
  // rectangle's size in document units.
  void DrawTextDocument(QTextDocument* document, const QRectF& target, double scale);
  void DrawPixmap(int x, int y, const QPixmap& pixmap);
  void DrawPixmap(const QPixmap& pixmap);
  void DrawImage(const QImage& image);
  // The source part of the image scaled into the target rectangle.
  void DrawImage(const QRectF& source, const QRectF& target, const QImage& image);

  void SetFont(const QString& family, int pointSize, int weight, bool italic);
  void SetFont(const QFont& font);
  void SetRenderHint(QPainter::RenderHint hint, bool on);
  // Line height (ascent + descent) of the current font in pixels.
  int TextHeight() const;
  // Advance width of the text in the current font in pixels.
  int TextWidth(const QString& text) const;

 private:
  struct Surface {
    QPixmap pixmap;
    std::shared_ptr<uchar> buffer;
    qsizetype stride = 0;
  };
  static Surface MakeSurface(int width, int height);
  explicit TBitmap(Surface&& surface);

  // Keeps the pixels alive for this object as for every pixmap that shares them.
  std::shared_ptr<uchar> buffer_;
  qsizetype stride_ = 0;
  // The pixmap's key while its pixels are buffer_ (0 when they are not).
  qint64 bufferKey_ = 0;
  // The letter boxes of DrawTextBox by font, transform, rectangle and flags: the same few are
  // laid out again in every frame of a view.
  struct LetterBox {
    QFont font;
    QTransform transform;
    QRectF rect;
    int flags;
    QRectF box;
  };
  std::vector<LetterBox> letterBoxes_;
  // Text widths by font and text, for the same reason (the ruler's labels).
  struct Width {
    QFont font;
    QString text;
    int width;
  };
  mutable std::vector<Width> widths_;
  std::unique_ptr<QPainter> painter_;
};
