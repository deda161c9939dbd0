#include "TBitmap.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QRadialGradient>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>

namespace {

// Restores the painter state the drawing operations change: pen, brush, the Antialiasing hint and
// the opacity.  Cheaper than QPainter::save(), which also copies font, transform and clipping.
class StateGuard {
 public:
  explicit StateGuard(QPainter& p)
      : p_(p),
        pen_(p.pen()),
        brush_(p.brush()),
        antialias_(p.testRenderHint(QPainter::Antialiasing)),
        opacity_(p.opacity()) {}
  ~StateGuard() {
    p_.setPen(pen_);
    if (restoreBrush_) p_.setBrush(brush_);
    p_.setRenderHint(QPainter::Antialiasing, antialias_);
    p_.setOpacity(opacity_);
  }
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;

  void KeepBrush() { restoreBrush_ = false; }

 private:
  QPainter& p_;
  QPen pen_;
  QBrush brush_;
  bool antialias_;
  qreal opacity_;
  bool restoreBrush_ = true;
};

QRectF Square(double x, double y, double d) { return QRectF(x - d / 2.0, y - d / 2.0, d, d); }

const QColor kShadeBlack(0, 0, 0, 100);

QColor Inverse(const QColor& c) {
  return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), 255);
}

// A pixmap of that size over the buffer (which it keeps alive) when the platform's own pixmaps are
// 32-bit opaque images; else the plain pixmap and no buffer.  Either way the contents are not
// cleared, as for QPixmap(width, height).
QPixmap SurfaceOver(int width, int height, std::shared_ptr<uchar>& buffer, qsizetype& stride) {
  if (width <= 0 || height <= 0) return QPixmap(width, height);
  // The format a plain pixmap of this platform has: only the same one keeps every drawing as it was.
  if (QPixmap(1, 1).toImage().format() != QImage::Format_RGB32) return QPixmap(width, height);
  const qsizetype rowBytes = qsizetype(width) * 4;
  uchar* memory = static_cast<uchar*>(std::malloc(size_t(rowBytes) * size_t(height)));
  if (!memory) return QPixmap(width, height);
  buffer.reset(memory, [](uchar* p) { std::free(p); });
  // The image's share of the buffer ends with the image's pixel data (which the pixmap may keep).
  auto* share = new std::shared_ptr<uchar>(buffer);
  QImage image(memory, width, height, rowBytes, QImage::Format_RGB32,
               [](void* info) { delete static_cast<std::shared_ptr<uchar>*>(info); }, share);
  if (image.isNull()) {
    delete share;
    buffer.reset();
    return QPixmap(width, height);
  }
  stride = rowBytes;
  return QPixmap::fromImage(std::move(image));
}

}  // namespace

TBitmap::Surface TBitmap::MakeSurface(int width, int height) {
  Surface surface;
  surface.pixmap = SurfaceOver(width, height, surface.buffer, surface.stride);
  return surface;
}

TBitmap::TBitmap(int width, int height) : TBitmap(MakeSurface(width, height)) {}

TBitmap::TBitmap(Surface&& surface)
    : QPixmap(surface.pixmap), buffer_(std::move(surface.buffer)), stride_(surface.stride) {
  // The only other holder of the pixels lets go, so that the painter does not copy them.
  surface.pixmap = QPixmap();
  painter_ = std::make_unique<QPainter>();
  // A view squeezed to nothing asks for an empty surface, which Qt cannot paint on.
  if (isNull() || !painter_->begin(this)) return;
  painter_->setRenderHint(QPainter::Antialiasing, true);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (!buffer_) return;
  // The pixmap may have taken a copy instead of the buffer itself: the buffer is written only if
  // two marks written into it show in the pixmap.
  auto* first = reinterpret_cast<QRgb*>(buffer_.get());
  const QRgb kept = *first;
  bool shared = true;
  for (const QRgb mark : {qRgb(18, 52, 86), qRgb(86, 52, 18)}) {
    *first = mark;
    shared = shared && copy(0, 0, 1, 1).toImage().pixel(0, 0) == mark;
  }
  *first = kept;
  if (shared) bufferKey_ = cacheKey();
}

uchar* TBitmap::Pixels() {
  return bufferKey_ != 0 && cacheKey() == bufferKey_ && Active() ? buffer_.get() : nullptr;
}

TBitmap::~TBitmap() {
  // The painter must end before the pixmap it paints on is released.
  painter_.reset();
}

void TBitmap::DrawGradientCircle(double x, double y, double d, const QColor& colour,
                                 bool antialias) {
  if (!Active()) return;
  StateGuard guard(*painter_);
  QRadialGradient gradient(QPointF(x, y), d);
  gradient.setColorAt(0.0, colour);
  gradient.setColorAt(1.0, kShadeBlack);
  painter_->setRenderHint(QPainter::Antialiasing, antialias);
  painter_->setPen(QPen(kShadeBlack));
  painter_->setBrush(QBrush(gradient));
  painter_->drawEllipse(Square(x, y, d));
}

void TBitmap::DrawCircle(double x, double y, double d, const QColor& fill, const QColor& outline,
                         bool antialias, double penWidth) {
  if (!Active()) return;
  StateGuard guard(*painter_);
  painter_->setRenderHint(QPainter::Antialiasing, antialias);
  painter_->setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
  if (outline.isValid()) painter_->setPen(QPen(QBrush(outline), penWidth, Qt::SolidLine));
  painter_->drawEllipse(Square(x, y, d));
}

void TBitmap::DrawTintedIcon(double x, double y, const QString& fileName, const QColor& tint) {
  if (!Active()) return;
  const QPixmap icon(fileName);
  if (icon.isNull()) return;
  const int w = icon.width(), h = icon.height();
  QPixmap tinted(w, h);
  QColor fill = tint;
  fill.setAlpha(60);
  tinted.fill(fill);
  {
    // The image keeps its shape and takes the tint over its own pixels.
    QPainter p(&tinted);
    p.setCompositionMode(QPainter::CompositionMode_DestinationAtop);
    p.drawPixmap(0, 0, icon);
  }
  StateGuard guard(*painter_);
  if (tint.alpha() != 255) painter_->setOpacity(0.5);
  painter_->drawPixmap(QPointF(x - w / 2, y - h / 2), tinted);
}

void TBitmap::DrawLine(double x1, double y1, double x2, double y2, const QColor& colour,
                       bool antialias, double penWidth, Qt::PenStyle style) {
  if (!Active()) return;
  StateGuard guard(*painter_);
  painter_->setRenderHint(QPainter::Antialiasing, antialias);
  painter_->setPen(QPen(QBrush(colour), penWidth, style));
  painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void TBitmap::DrawLine(double x1, double y1, double x2, double y2, const QColor& colour) {
  DrawLine(x1, y1, x2, y2, colour, true, 1.0, Qt::SolidLine);
}

void TBitmap::DrawArc(int x, int y, int width, int height, int startAngle, int spanAngle,
                      const QColor& colour, double penWidth) {
  if (!Active()) return;
  StateGuard guard(*painter_);
  painter_->setPen(QPen(QBrush(colour), penWidth, Qt::SolidLine));
  painter_->drawArc(x, y, width, height, startAngle, spanAngle);
}

void TBitmap::DrawRect(int x, int y, int width, int height, const QPen& pen) {
  if (!Active()) return;
  StateGuard guard(*painter_);
  painter_->setPen(pen);
  painter_->drawRect(x, y, width, height);
}

void TBitmap::DrawRoundedRect(double x, double y, double width, double height, const QPen& pen,
                              const QBrush& brush) {
  if (!Active()) return;
  StateGuard guard(*painter_);
  painter_->setPen(pen);
  painter_->setBrush(brush);
  painter_->drawRoundedRect(QRectF(x, y, width, height), 25.0, 25.0, Qt::AbsoluteSize);
}

void TBitmap::DrawRoundedRect(double x, double y, double width, double height, const QPen& pen) {
  if (!Active()) return;
  DrawRoundedRect(x, y, width, height, pen, painter_->brush());
}

void TBitmap::FillRect(int x, int y, int width, int height, const QColor& colour) {
  if (!Active()) return;
  // Whole pixels need no antialiasing: without it the raster engine fills the rectangle
  // directly instead of rasterising its outline (the same pixels either way).
  const bool antialiased = painter_->testRenderHint(QPainter::Antialiasing);
  if (antialiased) painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->fillRect(x, y, width, height, colour);
  if (antialiased) painter_->setRenderHint(QPainter::Antialiasing, true);
}

void TBitmap::FillRect(const QRectF& rect, const QColor& colour) {
  if (!Active()) return;
  painter_->fillRect(rect, colour);
}

void TBitmap::DrawPolygon(const QPolygonF& points, int penWidth, bool fill, const QColor& colour,
                          bool gradient, bool closed) {
  if (!Active()) return;
  if (points.size() < 2) return;
  StateGuard guard(*painter_);
  QPen pen;
  pen.setWidth(penWidth > 0 ? penWidth : 0);
  if (colour.isValid()) pen.setColor(colour);
  if (penWidth <= 0) {
    // A zero width is a cosmetic one-pixel pen in Qt: make the outline invisible instead.
    QColor invisible = colour.isValid() ? colour : pen.color();
    invisible.setAlpha(0);
    pen.setColor(invisible);
  }
  painter_->setPen(pen);
  if (gradient) {
    const QRectF box = points.boundingRect();
    QRadialGradient g(box.center(), box.width());
    g.setColorAt(0.0, colour);
    g.setColorAt(1.0, kShadeBlack);
    painter_->setBrush(QBrush(g));
    painter_->setPen(QPen(kShadeBlack));
  } else if (fill && colour.isValid()) {
    painter_->setBrush(QBrush(colour));
  } else {
    painter_->setBrush(Qt::NoBrush);
  }
  if (closed) {
    painter_->drawPolygon(points, Qt::OddEvenFill);
  } else {
    painter_->drawPolyline(points);
  }
}

void TBitmap::DrawText(int x, int y, const QString& text, const QColor& colour) {
  if (!Active()) return;
  StateGuard guard(*painter_);
  if (colour.isValid()) painter_->setPen(colour);
  painter_->drawText(x, y, text);
}

void TBitmap::DrawTextInRect(const QRectF& rect, int flags, const QString& text,
                             const QColor& colour) {
  if (!Active()) return;
  StateGuard guard(*painter_);
  if (colour.isValid()) painter_->setPen(colour);
  painter_->drawText(rect, flags, text);
}

void TBitmap::DrawShadowText(const QString& text, int x, int y, const QColor& colour) {
  DrawText(x, y, text, Inverse(colour));
  DrawText(x + 1, y + 1, text, colour);
}

void TBitmap::DrawShadowTextInRect(const QString& text, const QRectF& rect, int flags,
                                   const QColor& colour) {
  DrawTextInRect(rect, flags, text, Inverse(colour));
  DrawTextInRect(rect.translated(1.0, 1.0), flags, text, colour);
}

void TBitmap::DrawTextBox(const QString& text, const QRectF& rect, int flags,
                          const QColor& textColour, const QColor& boxColour) {
  if (!Active()) return;
  if (text == QLatin1String(" ")) return;
  StateGuard guard(*painter_);
  guard.KeepBrush();
  const QFont& font = painter_->font();
  const QTransform& transform = painter_->transform();
  const auto known = std::find_if(letterBoxes_.begin(), letterBoxes_.end(), [&](const LetterBox& b) {
    return b.flags == flags && b.rect == rect && b.transform == transform && b.font == font;
  });
  QRectF box;
  if (known != letterBoxes_.end()) {
    box = known->box;
  } else {
    box = painter_->boundingRect(rect, flags, QStringLiteral("M"));
    // A handful a view (four letters, a report scale); a surface that sees many starts afresh.
    constexpr std::size_t kKeptBoxes = 16;
    if (letterBoxes_.size() >= kKeptBoxes) letterBoxes_.clear();
    letterBoxes_.push_back({font, transform, rect, flags, box});
  }
  painter_->setBrush(QBrush(boxColour));
  painter_->drawRect(box);
  painter_->setPen(textColour);
  painter_->drawText(box, Qt::AlignCenter, text);
}

void TBitmap::DrawTextDocument(QTextDocument* document, const QRectF& target, double scale) {
  if (!Active()) return;
  if (!document) return;
  painter_->save();
  painter_->translate(target.topLeft());
  painter_->scale(scale, scale);
  document->drawContents(painter_.get(), QRectF(0.0, 0.0, target.width(), target.height()));
  painter_->restore();
}

void TBitmap::DrawPixmap(int x, int y, const QPixmap& pixmap) {
  if (!Active()) return;
  painter_->drawPixmap(x, y, pixmap);
}

void TBitmap::DrawPixmap(const QPixmap& pixmap) {
  if (!Active()) return;
  painter_->drawPixmap(0, 0, pixmap);
}

void TBitmap::DrawImage(const QImage& image) {
  if (!Active()) return;
  painter_->drawImage(0, 0, image);
}

void TBitmap::DrawImage(const QRectF& source, const QRectF& target, const QImage& image) {
  if (!Active()) return;
  painter_->drawImage(target, image, source);
}

void TBitmap::SetFont(const QString& family, int pointSize, int weight, bool italic) {
  if (!Active()) return;
  painter_->setFont(QFont(family, pointSize, weight, italic));
}

void TBitmap::SetFont(const QFont& font) {
  if (!Active()) return;
  painter_->setFont(font);
}

void TBitmap::SetRenderHint(QPainter::RenderHint hint, bool on) {
  if (!Active()) return;
  painter_->setRenderHint(hint, on);
}

int TBitmap::TextHeight() const {
  const QFontMetrics fm = Active() ? painter_->fontMetrics() : QFontMetrics(QFont());
  return fm.ascent() + fm.descent();
}

int TBitmap::TextWidth(const QString& text) const {
  if (!Active()) return QFontMetrics(QFont()).horizontalAdvance(text);
  const QFont& font = painter_->font();
  const auto known = std::find_if(widths_.begin(), widths_.end(),
                                  [&](const Width& w) { return w.text == text && w.font == font; });
  if (known != widths_.end()) return known->width;
  const int width = painter_->fontMetrics().horizontalAdvance(text);
  constexpr std::size_t kKeptWidths = 16;
  if (widths_.size() >= kKeptWidths) widths_.clear();
  widths_.push_back({font, text, width});
  return width;
}
