/*
 * Turns a page size in millimetres and dpi into pixels and paints the owned items onto a surface
 * made on demand. The constructor, SetDpi and SetPageSizeMm pass through ApplySize, which
 * recomputes the item boxes and drops the surface, so DrawItems has to run again before the page
 * holds a picture.
 */
#include "TImplantReportPage.h"

#include "TBitmap.h"
#include "TImplantReportItem.h"

#include <QPainter>

#include <cmath>

TImplantReportPage::TImplantReportPage() : TImplantReportPage(600, 200, 250) {}

TImplantReportPage::TImplantReportPage(int dpiArg, double widthMmArg, double heightMmArg)
    : TImage(nullptr), dpi(dpiArg), widthMm(widthMmArg), heightMm(heightMmArg) {
  setAttribute(Qt::WA_DontShowOnScreen);
  ApplySize();
}

TImplantReportPage::~TImplantReportPage() { qDeleteAll(items); }

TImplantReportItem* TImplantReportPage::AddItem(int contentType) {
  auto* item = new TImplantReportItem(contentType);
  items.append(item);
  return item;
}

// The first item in creation order wins when several share a content type; null when there is
// none.
TImplantReportItem* TImplantReportPage::FindItem(int contentType) const {
  for (TImplantReportItem* item : items)
    if (item->contentType == contentType) return item;
  return nullptr;
}

// 200 x 250 mm at 600 dpi is 4724.4 x 5905.5, so 4724 x 5905 pixels. A side that is not finite,
// not positive or at least 1e5 becomes 0, which keeps the cast to int in range.
QSize TImplantReportPage::PixelSize() const {
  const auto px = [](double v) { return std::isfinite(v) && v > 0 && v < 1e5 ? static_cast<int>(v) : 0; };
  return QSize(px(widthPx), px(heightPx));
}

void TImplantReportPage::DrawItems() {
  const QSize size = PixelSize();
  if (!Canvas() || Canvas()->size() != size) SetCanvasSize(size.width(), size.height());
  FillRect(QRectF(0, 0, size.width(), size.height()), Qt::white);
  for (TImplantReportItem* item : items) item->Draw(this);
}

void TImplantReportPage::SetDpi(int value) {
  dpi = value;
  ApplySize();
}

void TImplantReportPage::SetPageSizeMm(double width, double height) {
  widthMm = width;
  heightMm = height;
  ApplySize();
}

void TImplantReportPage::UpdateLayout() {
  widthPx = widthMm / 25.4 * dpi;
  heightPx = heightMm / 25.4 * dpi;
  for (TImplantReportItem* item : items) item->UpdateRect(QSizeF(widthPx, heightPx));
}

void TImplantReportPage::ReleaseSurface() { ReleaseCanvas(); }

void TImplantReportPage::ApplySize() {
  UpdateLayout();
  // The widget is never shown, so this only sets its size: the surface waits for DrawItems.
  ReleaseCanvas();
  resize(PixelSize());
}
