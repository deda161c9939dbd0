/*
 * Paints one box of a report page: background, frame and optional shadow, then either fitted text
 * or a scaled picture, and last a marker or an arrow. The setters mostly record what to show, and
 * Draw does the painting on the page's bitmap. The position is kept in percent and turned into
 * pixels by SetPercentRect, which therefore has to run before Draw. Text is shrunk by FitText
 * until it fits, while Placement fits the picture and also gives the scale by which marker and
 * arrow points are mapped to the page.
 */
#include "TImplantReportItem.h"

#include "TBitmap.h"
#include "TImplantReportPage.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

QPen FramePen(const QColor& colour) { return QPen(QBrush(colour), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); }

// The size is raised to kSmallestFontSize if needed, which also keeps zero or negative sizes from
// reaching Qt. Weight 75 is QFont::Bold in Qt 5.
QFont ItemFont(double points, bool bold) {
  QFont font = QApplication::font();
  font.setPointSizeF(std::max(points, TImplantReportItem::kSmallestFontSize));
  if (bold) font.setWeight(75);
  return font;
}

// Where a picture lands when fitted into the box, centred, its shape kept.
QRect Placement(const QPixmap& image, const QRectF& box) {
  // A 400 x 200 picture in a 300 x 300 box at the origin is scaled to 300 x 150 and placed at left
  // 0, top 75. A null picture or a box under one pixel gives an empty rectangle, which callers
  // take as nothing to draw.
  const int w = static_cast<int>(box.width());
  const int h = static_cast<int>(box.height());
  if (image.isNull() || w <= 0 || h <= 0) return QRect();
  const QSize scaled = image.size().scaled(w, h, Qt::KeepAspectRatio);
  const int left = static_cast<int>(box.x() + box.width() / 2 - scaled.width() / 2);
  const int top = static_cast<int>(box.y() + box.height() / 2 - scaled.height() / 2);
  return QRect(left, top, scaled.width(), scaled.height());
}

// The point of the image, in image pixels, where it lands on the page; false without an image.
bool PagePoint(const QPixmap& image, const QRect& placed, const QPointF& point, QPointF& out) {
  // Guards the divisions below. With a 400 x 200 picture placed at (0, 75) in 300 x 150, the point
  // (200, 100) lands at (150, 150).
  if (image.width() <= 0 || image.height() <= 0 || placed.isEmpty()) return false;
  out = QPointF(std::trunc(placed.left() + placed.width() * point.x() / image.width()),
                std::trunc(placed.top() + placed.height() * point.y() / image.height()));
  return std::isfinite(out.x()) && std::isfinite(out.y());
}

}  // namespace

TImplantReportItem::TImplantReportItem(int contentTypeArg) : contentType(contentTypeArg) {}

// copy() makes a deep copy, so the item shares no pixel data with the caller's pixmap.
void TImplantReportItem::SetImage(const QPixmap& pixmap) { image = pixmap.copy(); }

// Besides storing the size, this changes the page's current font, in normal weight. Draw sets the
// font again with the fitted size and the bold flag.
void TImplantReportItem::SetFontSize(TImplantReportPage* page, double points) {
  fontSize = points;
  if (page) page->SetFont(ItemFont(points, false));
}

void TImplantReportItem::SetPercentRect(const QRectF& percent, const QRectF& pageRect) {
  percentRect = percent;
  UpdateRect(pageRect.size());
}

// Works from the stored percentages, so it can be repeated for a new page size without rounding
// errors adding up.
void TImplantReportItem::UpdateRect(const QSizeF& pagePx) {
  rect = QRectF(pagePx.width() * percentRect.x() / 100, pagePx.height() * percentRect.y() / 100,
                pagePx.width() * percentRect.width() / 100, pagePx.height() * percentRect.height() / 100);
}

// The target is not owned and is read when this item is drawn, so it must still exist then. The
// point is in pixels of the target's image.
void TImplantReportItem::SetArrow(const QPointF& point, TImplantReportItem* target) {
  hasArrow = true;
  arrowPoint = point;
  arrowTarget = target;
}

void TImplantReportItem::SetMarker(const QPointF& point) {
  hasMarker = true;
  markerPoint = point;
}

QRect TImplantReportItem::ImagePlacement() const { return Placement(image, rect); }

// Rounded boxes move the left and top text edges in by 5 pixels; right and bottom stay on the box.
// A very small box can end up with no width or height, which Draw checks before fitting text.
QRectF TImplantReportItem::TextBox() const {
  if (!rounded) return rect;
  return QRectF(rect.x() + 5, rect.y() + 5, rect.width() - 5, rect.height() - 5);
}

void TImplantReportItem::FitText(TImplantReportPage* page, double& points, QString& fitted) const {
  const QRectF box = TextBox();
  points = std::max(fontSize, kSmallestFontSize);
  fitted = text;
  const QPaintDevice* device = page && page->Canvas() ? static_cast<const QPaintDevice*>(page->Canvas()) : nullptr;
  // Measures against the page's bitmap when there is one, so the sizes match its resolution. The
  // text fits if uniting its rectangle with the box leaves the box unchanged.
  const auto measure = [&](const QString& t, double size) {
    const QFontMetricsF metrics = device ? QFontMetricsF(ItemFont(size, bold), const_cast<QPaintDevice*>(device))
                                         : QFontMetricsF(ItemFont(size, bold));
    QRectF r = t.contains('\n') ? metrics.boundingRect(box, alignment | Qt::TextWordWrap, t) : metrics.boundingRect(t);
    r.moveTopLeft(box.topLeft());
    return box.united(r) == box;
  };
  bool fits = measure(fitted, points);
  // A box too small for any size stops at the smallest one instead of shrinking for ever.
  while (!fits && points > kSmallestFontSize) {
    // Goes down by half a point and stops exactly at the smallest size, where the loop ends
    // whether the text fits or not.
    points = std::max(points - 0.5, kSmallestFontSize);
    fitted = text;
    // After the first failed try, text such as "A - B" is broken into "A -" and "B". The new line
    // break also makes measure use the word-wrapped branch.
    if (fitted.indexOf('-') > 0) fitted.replace(QStringLiteral(" - "), QStringLiteral(" -\n"));
    fits = measure(fitted, points);
  }
}

void TImplantReportItem::DrawBackground(TImplantReportPage* page) const {
  if (rounded) {
    page->DrawRoundedRect(rect.x(), rect.y(), rect.width(), rect.height(), QPen(backgroundColor),
                          QBrush(backgroundColor));
  } else {
    page->FillRect(rect, backgroundColor);
  }
}

void TImplantReportItem::Draw(TImplantReportPage* page) const {
  if (!page || !page->Canvas()) return;
  const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  // With a shadow the background is painted after it instead, so that the shadow shows only where
  // it sticks out by 10 pixels.
  if (!shadow) DrawBackground(page);
  if (frameColor.isValid()) {
    if (rounded) {
      if (shadow) {
        QRadialGradient gradient(QPointF(x + 10, y + 10), w);
        gradient.setColorAt(0.5, Qt::black);
        gradient.setColorAt(1.0, Qt::darkGray);
        page->DrawRoundedRect(x + 10, y + 10, w, h, QPen(Qt::white), QBrush(gradient));
      }
      page->DrawRoundedOutline(x, y, w, h, FramePen(frameColor));
    } else {
      if (shadow) page->FillRect(QRectF(x + 10, y + 10, w, h), Qt::black);
      page->DrawRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h),
                     FramePen(frameColor));
    }
  }
  if (shadow) DrawBackground(page);

  // Text and picture exclude each other: an item with text does not draw its image.
  if (text.isEmpty()) {
    const QRect placed = ImagePlacement();
    if (!placed.isEmpty()) {
      page->DrawPixmap(placed.left(), placed.top(),
                       image.scaled(placed.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
      // The picture can cover the frame drawn earlier, so a square frame is drawn again on top.
      if (frameColor.isValid() && !rounded)
        page->DrawRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h),
                       FramePen(frameColor));
    }
  } else if (TextBox().width() > 0 && TextBox().height() > 0) {
    double points = 0;
    QString fitted;
    FitText(page, points, fitted);
    page->SetFont(ItemFont(points, bold));
    // A text measured with its line breaks wrapped is drawn wrapped too, so it stays in its box.
    const int flags = fitted.contains('\n') ? alignment | Qt::TextWordWrap : alignment;
    page->DrawText(TextBox(), flags, fitted, textColor);
  }

  if (hasMarker) {
    QPointF centre;
    if (PagePoint(image, ImagePlacement(), markerPoint, centre))
      page->DrawCircle(centre.x(), centre.y(), 20, QColor(0, 0, 139, 50), QColor(Qt::darkBlue), true, 3.0);
  }
  if (hasArrow && arrowTarget) {
    // The arrow leaves from the middle of the side facing the page centre. On a page 2000 pixels
    // wide, a box at x = 100 with w = 500 starts it at 600, and a box at x = 1400 starts it at
    // 1400.
    const QPointF start(x < page->width() / 2 ? x + w : x, y + h / 2);
    QPointF end;
    if (PagePoint(arrowTarget->image, arrowTarget->ImagePlacement(), arrowPoint, end))
      page->DrawArrow(end, start, Qt::black, 3.0);
  }
}
