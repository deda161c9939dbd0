/*
 * Draws into an off-screen TBitmap and copies it to the widget when Qt asks for a repaint. Setting
 * the geometry or size and every resize event go through NewCanvas, which replaces the surface and
 * loses its content. The drawing calls pass to the current surface and do nothing without one;
 * none of them calls update() on the widget, so the caller asks for the repaint.
 */
#include "TImage.h"

#include "TBitmap.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

// With tracking on, mouseMove is also emitted while no button is held.
TImage::TImage(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) { setMouseTracking(true); }

TImage::~TImage() = default;

void TImage::NewCanvas(int width, int height) {
  // The old surface's painter ends before the new one opens.
  canvas.reset();
  canvas = std::make_unique<TBitmap>(width, height);
  // A new surface holds whatever the memory held: clear it through its own painter.
  if (canvas->Active()) {
    QPainter& painter = canvas->Painter();
    painter.save();
    // Source mode writes the transparent pixels themselves; the default mode would blend them over
    // the old content and change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(0, 0, width, height), Qt::transparent);
    painter.restore();
  }
}

void TImage::SetCanvasGeometry(int x, int y, int width, int height) {
  // Only two zeros mean "keep the current size"; 100 x 0 is taken as it stands.
  if (width == 0 && height == 0) {
    width = this->width();
    height = this->height();
  }
  setGeometry(x, y, width, height);
  // Needed although resizeEvent makes a surface too: an unchanged size brings no resize event, and
  // a hidden widget gets its event only before it is shown. That later event starts another blank
  // surface.
  NewCanvas(width, height);
}

void TImage::ReleaseCanvas() { canvas.reset(); }

void TImage::SetCanvasSize(int width, int height) {
  resize(width, height);
  NewCanvas(width, height);
}

void TImage::DrawCircle(double x, double y, double diameter, const QColor& fill, const QColor& outline,
                        bool antialias, double penWidth) {
  if (canvas) canvas->DrawCircle(x, y, diameter, fill, outline, antialias, penWidth);
}

void TImage::FillRect(const QRectF& rect, const QColor& colour) {
  if (canvas) canvas->FillRect(rect, colour);
}

void TImage::DrawRoundedRect(double x, double y, double width, double height, const QPen& pen,
                             const QBrush& brush) {
  if (canvas) canvas->DrawRoundedRect(x, y, width, height, pen, brush);
}

void TImage::DrawArrow(const QPointF& tip, const QPointF& tail, const QColor& colour, double size) {
  if (!canvas) return;
  // The shaft stops just short of the tip so its square end does not poke through the head.
  // (QPointF's == compares with a relative tolerance of 1e-12.)
  const QPointF shaftEnd = tip == tail ? tip : tail + (tip - tail) * 0.99;
  canvas->DrawLine(tail.x(), tail.y(), shaftEnd.x(), shaftEnd.y(), colour, true, size, Qt::SolidLine);

  const QPointF d = tail - tip;
  const double length = std::hypot(d.x(), d.y());
  // Without a length there is no direction for the head, and the division below would fail for a
  // zero length.
  if (length < 1e-6) return;
  const QPointF u = d / length;
  // n is u turned by 90 degrees, so it spans the head's width. With the tip at (0, 0), the tail at
  // (100, 0) and size 2, the shaft ends at x = 1, u is (1, 0), n is (0, 1) and the base corners
  // are (12, 9) and (12, -9).
  const QPointF n(-u.y(), u.x());
  const auto corner = [](const QPointF& p) { return QPointF(std::trunc(p.x()), std::trunc(p.y())); };
  QPolygonF head;
  head << tip << corner(tip + 6 * size * u + 4.5 * size * n) << corner(tip + 6 * size * u - 4.5 * size * n);
  canvas->DrawPolygon(head, 1, true, colour, true, true);
}

void TImage::DrawPixmap(int x, int y, const QPixmap& pixmap) {
  if (canvas) canvas->DrawPixmap(x, y, pixmap);
}

void TImage::DrawRect(int x, int y, int width, int height, const QPen& pen) {
  if (canvas) canvas->DrawRect(x, y, width, height, pen);
}

void TImage::DrawDocument(QTextDocument* document, const QRectF& rect, double scale) {
  if (canvas) canvas->DrawTextDocument(document, rect, scale);
}

void TImage::DrawRoundedOutline(double x, double y, double width, double height, const QPen& pen) {
  if (canvas) canvas->DrawRoundedRect(x, y, width, height, pen);
}

void TImage::DrawText(const QRectF& rect, int flags, const QString& text, const QColor& colour) {
  if (canvas) canvas->DrawTextInRect(rect, flags, text, colour);
}

void TImage::SetFont(const QFont& font) {
  // TImage keeps no copy of the font, so it must be set again after each new surface.
  if (canvas) canvas->SetFont(font);
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
  if (!canvas) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, *canvas);
}

void TImage::resizeEvent(QResizeEvent* event) {
  NewCanvas(event->size().width(), event->size().height());
}

// The four mouse handlers pass on Qt's own event, which lives only during the call: receivers need
// a direct connection and must not keep the pointer.
void TImage::mousePressEvent(QMouseEvent* event) { emit mousePress(event); }

void TImage::mouseReleaseEvent(QMouseEvent* event) { emit mouseRelease(event); }

void TImage::mouseDoubleClickEvent(QMouseEvent* event) { emit mouseDoubleClick(event); }

void TImage::mouseMoveEvent(QMouseEvent* event) { emit mouseMove(event); }
