#pragma once
// TImplantReportPage: one off-screen page of the PDF implant report, a list of report items
// (owned, drawn in creation order) on a drawing surface of the page's pixel size.
//
// The page keeps its size in millimetres and its dots per inch; the item boxes are in percent,
// so SetDpi and SetPageSizeMm only recompute the items' pixel boxes.  The surface is made when
// the page is drawn (DrawItems) and can be dropped again after printing (ReleaseSurface), so a
// long report holds one page surface at a time, at the printer's size.
//
// Never shown on screen.  GUI thread.

#include "TImage.h"

#include <QList>
#include <QSizeF>

class TImplantReportItem;

class TImplantReportPage : public TImage {
 public:
  // 600 dpi, 200 x 250 mm unless given.
  TImplantReportPage();
  TImplantReportPage(int dpi, double widthMm, double heightMm);
  ~TImplantReportPage() override;

  TImplantReportItem* AddItem(int contentType);
  TImplantReportItem* FindItem(int contentType) const;
  // Makes the surface (white) when it is missing or of another size, then draws every item.
  void DrawItems();
  void SetDpi(int value);
  void SetPageSizeMm(double width, double height);
  void UpdateLayout();
  void ReleaseSurface();

  // The page in pixels at its resolution (truncated), which the widget and the surface take.
  QSize PixelSize() const;
  QRectF PageRect() const { return QRectF(0, 0, PixelSize().width(), PixelSize().height()); }

  QList<TImplantReportItem*> items;
  int dpi = 600;
  double widthPx = 0;
  double heightPx = 0;
  double widthMm = 200;
  double heightMm = 250;

 private:
  void ApplySize();
};
