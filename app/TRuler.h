#pragma once
// TRuler: the scale bar in the lower left corner of a 2D view.
//
// A horizontal bar with end and middle ticks, 10 pixels from the left and bottom edges, labelled
// above with its length in millimetres, centimetres or decimetres.  The length is the largest of
// the fixed series 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 30, ... 980 mm that fits into about a
// fifth of the view width (at least the width of the text "10mm"); beyond 990 mm the span itself
// is used.  The bar and ticks have a one-pixel black shadow; the label is black with a white copy
// one pixel up and left.
//
// The 2D view owns one ruler per drawing surface and asks it to draw after the slice image.
//
// @sa TBitmap

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class TBitmap;

class TRuler {
 public:
  // Draws on the surface, which it does not own; the surface must outlive the ruler.
  explicit TRuler(TBitmap* surface);
  virtual ~TRuler();
  TRuler(const TRuler&) = delete;
  TRuler& operator=(const TRuler&) = delete;

  // The label font (the application's default font after construction).
  virtual void SetFont(const QFont& font);
  virtual QFont GetFont() const;

  // Draws label, bar and ticks for a zoom of pixelsPerMm.  With wholeWidth the bar may take the
  // whole surface width instead of a fifth.  A fontSizeValue of 1 or more sets the label font to
  // the ruler font's family at fontSizeValue / 12 points (a report's scaled font); 0 uses the
  // ruler font.  A zoom that is not a positive finite number draws nothing.
  void Draw(double pixelsPerMm, bool wholeWidth, int fontSizeValue);

  // Colour of the bar and ticks (white after construction).
  void SetColor(const QColor& colour) { colour_ = colour; }
  QColor Color() const { return colour_; }
  // While non-zero only the label is drawn (the bar and ticks are hidden).
  void SetLineSwitch(double value) { lineSwitch_ = value; }
  double LineSwitch() const { return lineSwitch_; }

  // The ruler's area after the last draw (left 10, bottom = surface height - 10, right = the bar's
  // right end, top = bottom - 2 * extent); before the first draw the whole surface.
  QRect Rect() const { return rect_; }
  // The x of the bar's right end when the bar was last drawn (0 before).
  double LastRightEnd() const { return lastRightEnd_; }

  // The bar length in millimetres for a span of s millimetres.
  static double BarLength(double spanMm);
  // The label of a bar of that length: width 6, one decimal (two below 0.1 mm), then the unit:
  // "  40.0 mm", "  20.0 cm", "  13.3 dm".
  static QString Label(double lengthMm);

 private:
  TBitmap* surface_;
  double lastRightEnd_ = 0.0;
  QFont font_;
  QColor colour_;
  QRect rect_;
  int extent_ = 200;
  double lineSwitch_ = 0.0;
};
