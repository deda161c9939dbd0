#pragma once
// TLiabilityFormPage: one page of the printed liability form, a paper size in millimetres and a
// resolution in dots per inch with an off-screen surface of the matching pixel size (its TImage
// canvas) and the items drawn on it.  Every change of the resolution or the paper size recomputes
// the pixel size (truncated to whole pixels for the surface), every item's rectangle and a new
// blank surface; nothing is drawn until DrawItems.
//
// A page starts at 200 x 250 mm and 600 dpi (a 4724 x 5905 surface); the form switches it to the
// printer's resolution and paper just before printing (A4 at 180 dpi: 1488 x 2104).  Never shown
// on screen.  GUI thread.

#include "TImage.h"

#include <memory>
#include <vector>

class TLiabilityFormItem;

class TLiabilityFormPage : public TImage {
  Q_OBJECT
 public:
  explicit TLiabilityFormPage(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TLiabilityFormPage() override;

  // A new item at the end of the drawing order; the page owns it.
  TLiabilityFormItem* CreateItem();
  void UpdatePixelSize();
  void SetDpi(int dotsPerInch);
  void SetPageSizeMm(double width, double height);
  void DrawItems();

  int Dpi() const { return dpi; }
  double PixelWidth() const { return pixelWidth; }
  double PixelHeight() const { return pixelHeight; }
  double WidthMm() const { return widthMm; }
  double HeightMm() const { return heightMm; }
  // The page in pixels, (0, 0, pixel width, pixel height), as the items are placed on it.
  QRectF PageRect() const { return QRectF(0.0, 0.0, pixelWidth, pixelHeight); }
  const std::vector<std::unique_ptr<TLiabilityFormItem>>& Items() const { return items; }

 private:
  void NewSurface();

  std::vector<std::unique_ptr<TLiabilityFormItem>> items;
  int dpi = 600;
  double pixelWidth = 0.0;
  double pixelHeight = 0.0;
  double widthMm = 200.0;
  double heightMm = 250.0;
};
