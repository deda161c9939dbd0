/*
 * Keeps a page's pixel size, item rectangles and surface in step: both setters go through
 * UpdatePixelSize before making a new surface, so drawing belongs after the last setter.
 */
#include "TLiabilityFormPage.h"

#include "TLiabilityFormItem.h"

TLiabilityFormPage::TLiabilityFormPage(QWidget* parent, Qt::WindowFlags flags) : TImage(parent, flags) {
  UpdatePixelSize();
  SetCanvasGeometry(0, 0, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight));
}

TLiabilityFormPage::~TLiabilityFormPage() = default;

TLiabilityFormItem* TLiabilityFormPage::CreateItem() {
  items.push_back(std::make_unique<TLiabilityFormItem>());
  return items.back().get();
}

// An inch is 25.4 mm: 210 mm at 180 dpi gives 1488.19 pixels, kept fractional for the items and
// cut to 1488 for the surface.
void TLiabilityFormPage::UpdatePixelSize() {
  pixelWidth = widthMm / 25.4 * dpi;
  pixelHeight = heightMm / 25.4 * dpi;
  for (const auto& item : items) item->SetPageRect(PageRect());
}

void TLiabilityFormPage::SetDpi(int dotsPerInch) {
  dpi = dotsPerInch;
  UpdatePixelSize();
  NewSurface();
}

void TLiabilityFormPage::SetPageSizeMm(double width, double height) {
  widthMm = width;
  heightMm = height;
  UpdatePixelSize();
  NewSurface();
}

void TLiabilityFormPage::DrawItems() {
  for (const auto& item : items) item->Draw(this);
}

void TLiabilityFormPage::NewSurface() {
  SetCanvasSize(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight));
}
