#pragma once
// TImplantReportItem: one box of a PDF report page.  Its box is kept in percent of the page
// (percentRect) and turned into page pixels (rect) for the page it is drawn on, so one item
// serves any page size.  An item with text draws the text, shrunk until it fits; an item without
// text draws its image fitted into the box.  Optional: frame, shadow, rounded corners, a marker
// circle on a point of its image, an arrow to a point of another item's image.
//
// Draw order: background (under the shadow when there is one), shadow and frame, background over
// the shadow, image or text, marker, arrow.  A text that fits at no size of at least
// kSmallestFontSize is drawn at that size (clipped by nothing but the page); a marker or arrow
// into an item without an image is not drawn.
//
// Owned by its page.  GUI thread.

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class TImplantReportPage;

class TImplantReportItem : public QObject {
 public:
  // Where text shrinking stops.
  static constexpr double kSmallestFontSize = 2.0;
  static constexpr int kCentred = 0x84;

  explicit TImplantReportItem(int contentType);

  void SetBackgroundColor(const QColor& colour) { backgroundColor = colour; }
  void SetFrameColor(const QColor& colour) { frameColor = colour; }
  void SetTextColor(const QColor& colour) { textColor = colour; }
  void SetText(const QString& value) { text = value; }
  // A deep copy of the pixmap.
  void SetImage(const QPixmap& pixmap);
  // Stores the size; the page's painter takes a default font of that size too.
  void SetFontSize(TImplantReportPage* page, double points);
  // percentRect = percent; rect = percent of the page rectangle's width and height.
  void SetPercentRect(const QRectF& percent, const QRectF& pageRect);
  // rect from percentRect for a page of that pixel size.
  void UpdateRect(const QSizeF& pagePx);
  void SetAlignment(int flags) { alignment = flags; }
  void SetBold(bool on) { bold = on; }
  void SetShadow(bool on) { shadow = on; }
  void SetRounded(bool on) { rounded = on; }
  void SetArrow(const QPointF& point, TImplantReportItem* target);
  void SetMarker(const QPointF& point);

  void Draw(TImplantReportPage* page) const;

  // Where the image lands inside the box (empty without an image or box).
  QRect ImagePlacement() const;
  // The font and text the text step ends with (for the checks of the fitting).
  void FitText(TImplantReportPage* page, double& points, QString& fitted) const;

  int contentType;
  QPixmap image;
  QString text;
  QRectF rect;
  QRectF percentRect;
  double fontSize = 0;
  QColor backgroundColor = Qt::white;
  QColor frameColor;
  QColor textColor = Qt::black;
  bool bold = false;
  bool shadow = false;
  bool rounded = false;
  bool hasArrow = false;
  bool hasMarker = false;
  int alignment = kCentred;
  QPointF markerPoint;
  QPointF arrowPoint;
  TImplantReportItem* arrowTarget = nullptr;

 private:
  void DrawBackground(TImplantReportPage* page) const;
  QRectF TextBox() const;
};
