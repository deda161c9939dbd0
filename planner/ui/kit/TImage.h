#pragma once
// TImage: a widget that owns an off-screen drawing surface (TBitmap), shows it at (0, 0),
// forwards drawing calls to it and reports every mouse event as a signal.  The report pages and
// the printed forms are built on it.
//
// Every resize replaces the surface by a new blank one: the owner redraws after resizing.
// Drawing before the first SetCanvasGeometry, SetCanvasSize or resize draws nothing.
//
// Lives on the GUI thread and belongs to its Qt parent.
//
// @sa TBitmap

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>

class QTextDocument;
class TBitmap;

class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TImage() override;

  // The widget at (x, y, width, height), or at (x, y) with its current size when both sizes are
  // 0; then a new surface of width x height.
  void SetCanvasGeometry(int x, int y, int width, int height);
  // The widget resized and a new surface of that size.
  void SetCanvasSize(int width, int height);
  // The surface, or null before the first one.
  TBitmap* Canvas() const { return canvas.get(); }
  // Drops the surface (drawing then draws nothing until the next one is made).
  void ReleaseCanvas();

  void DrawCircle(double x, double y, double diameter, const QColor& fill, const QColor& outline,
                  bool antialias, double penWidth);
  void FillRect(const QRectF& rect, const QColor& colour);
  // Corner radii 25 x 25.
  void DrawRoundedRect(double x, double y, double width, double height, const QPen& pen, const QBrush& brush);
  // An arrow from the tail to the tip: a shaft of width size ending just short of the tip, and a
  // shaded triangular head 6 x size long and 9 x size wide.  Tip equal to tail: the zero-length
  // shaft only.
  void DrawArrow(const QPointF& tip, const QPointF& tail, const QColor& colour, double size);
  void DrawPixmap(int x, int y, const QPixmap& pixmap);
  void DrawRect(int x, int y, int width, int height, const QPen& pen);
  void DrawDocument(QTextDocument* document, const QRectF& rect, double scale);
  void DrawRoundedOutline(double x, double y, double width, double height, const QPen& pen);
  void DrawText(const QRectF& rect, int flags, const QString& text, const QColor& colour);
  void SetFont(const QFont& font);

 Q_SIGNALS:
  void mouseMove(QMouseEvent* mouse);
  void mousePress(QMouseEvent* mouse);
  void mouseDoubleClick(QMouseEvent* mouse);
  void mouseRelease(QMouseEvent* mouse);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void NewCanvas(int width, int height);

  std::unique_ptr<TBitmap> canvas;
};
