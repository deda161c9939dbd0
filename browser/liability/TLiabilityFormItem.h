#pragma once
// TLiabilityFormItem: one box of a printed liability form page.  The item keeps its place in
// percent of the page (left and width of the page width, top and height of the page height), so
// it follows every change of the page's paper size or resolution; it fills its rectangle with a
// background colour and draws either a rich text or, without text, an image into it, with an
// optional frame.
//
// Items are made by TLiabilityFormPage::CreateItem and live as long as their page.  GUI thread.

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QString>

class TLiabilityFormPage;

class TLiabilityFormItem : public QObject {
  Q_OBJECT
 public:
  TLiabilityFormItem();
  ~TLiabilityFormItem() override;

  // Stores the percentages and computes the pixel rectangle from the page rectangle's width and
  // height (its own left and top are not used).
  void SetPercentRect(const QRectF& percent, const QRectF& pageRect);
  // Recomputes the pixel rectangle from the stored percentages.
  void SetPageRect(const QRectF& pageRect);
  void SetText(const QString& richText) { text = richText; }
  void SetFontSize(double points) { fontSize = points; }
  void SetBackgroundColor(const QColor& colour) { backgroundColor = colour; }
  void SetFrameColor(const QColor& colour) { frameColor = colour; }
  // A copy of the pixmap; a null pixmap keeps the previous image.
  void SetPixmap(const QPixmap& pixmap);

  // Onto the page's surface: the background; the text (wrapped at the item's width, set smaller
  // than the font size, down to 6 pt, when it would not fit the rectangle's height), or without
  // text the image scaled into the rectangle (aspect kept) and centred; then a 2-pixel frame when
  // its colour is valid.
  void Draw(TLiabilityFormPage* page) const;

  const QRectF& Rect() const { return rect; }
  const QRectF& PercentRect() const { return percentRect; }
  const QString& Text() const { return text; }
  double FontSize() const { return fontSize; }
  const QPixmap& Image() const { return image; }
  const QColor& BackgroundColor() const { return backgroundColor; }
  const QColor& FrameColor() const { return frameColor; }

 private:
  QPixmap image;
  QString text;
  QRectF rect;
  QRectF percentRect;
  double fontSize = 0.0;
  QColor backgroundColor{79, 128, 189};
  QColor frameColor;
};
