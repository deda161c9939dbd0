/*
 * Keeps x and y samples and paints them as a small line plot inside a rectangle of widget pixels.
 * SetData stores the samples with their y range, Place or SetRect gives the rectangle, and Draw
 * maps samples to pixels through SamplePixel. The rectangle has to be set before Draw or
 * SetCursorFromX, because both divide its width by the sample count. The public cursorIndex can go
 * stale when fewer samples arrive, so Draw clamps it before using it.
 */
#include "TInfoGraph.h"

#include "MessageBoxes.h"
#include "TBitmap.h"
#include "TWidget2D.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// Far outside any view, yet with room to add a few pixels without overflowing an int.
constexpr double kPixelLimit = 1e9;

// Six significant digits: 1234.5678 becomes "1234.57" and 1234567 becomes "1.23457e+06".
QString Label(double value) { return QString::number(value, 'g', 6); }

// Graph lines are one pixel wide and sit on whole pixels: no antialiasing.
void Line(TBitmap& bitmap, double x1, double y1, double x2, double y2, const QColor& colour) {
  bitmap.DrawLine(x1, y1, x2, y2, colour, false, 1.0, Qt::SolidLine);
}

// Black, then the colour one pixel right and down.
void ShadowLine(TBitmap& bitmap, double x1, double y1, double x2, double y2,
                const QColor& colour) {
  Line(bitmap, x1, y1, x2, y2, Qt::black);
  Line(bitmap, x1 + 1, y1 + 1, x2 + 1, y2 + 1, colour);
}

void ShadowText(TBitmap& bitmap, int x, int y, const QString& text, const QColor& colour) {
  bitmap.DrawText(x, y, text, Qt::black);
  bitmap.DrawText(x + 1, y + 1, text, colour);
}

}  // namespace

int TInfoGraph::ToPixel(double value) {
  // Tested first because std::clamp lets NaN through, and casting NaN or a double beyond int's
  // range is undefined behaviour.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

// ---- data -----------------------------------------------------------------------------------------

void TInfoGraph::SetData(int count, const double* x, const double* y) {
  if (count < 1 || !x || !y) return;
  xValues.assign(x, x + count);
  yValues.assign(y, y + count);
  const auto [low, high] = std::minmax_element(yValues.begin(), yValues.end());
  minY = *low;
  maxY = *high;
}

// Leaves the rectangle and cursorIndex alone; Draw returns before its cursor step while there are
// no samples.
void TInfoGraph::Clear() {
  xValues.clear();
  yValues.clear();
  maxY = 0;
  minY = 0;
}

double TInfoGraph::GetX(int index) const {
  if (index < 0 || index >= GetCount()) return 0;
  return xValues[static_cast<size_t>(index)];
}

double TInfoGraph::GetY(int index) const {
  if (index < 0 || index >= GetCount()) return 0;
  return yValues[static_cast<size_t>(index)];
}

// ---- placement ------------------------------------------------------------------------------------

void TInfoGraph::Place(int newLeft, int newTop, TWidget2D* widget) {
  left = newLeft;
  top = newTop;
  if (!widget) return;
  // A view 1000 pixels wide gives a graph of 333 by 111 pixels.
  const int width = widget->width() / 3;
  right = left + width;
  bottom = top + width / 3;
}

void TInfoGraph::SetRect(int newLeft, int newTop, int newRight, int newBottom) {
  left = newLeft;
  top = newTop;
  right = newRight;
  bottom = newBottom;
}

// ---- drawing --------------------------------------------------------------------------------------

double TInfoGraph::VerticalScale(double height) const {
  const double range = maxY - minY;
  // Equal values would divide by zero; y - minY is then about 0, so the fallback factor hardly
  // matters.
  return range < 1e-6 ? 0.5 : height / range;
}

bool TInfoGraph::SamplePixel(int index, double out[2]) const {
  if (index < 0 || index >= GetCount()) return false;
  const double height = bottom - top;
  // Pixels per x unit: 300 pixels and 100 samples give 3, so x value 99 lands 297 pixels right of
  // the left edge. Values above the count land beyond the right edge.
  const double xs = double(right - left) / GetCount();
  out[0] = left + xs * xValues[static_cast<size_t>(index)];
  // Pixel y grows downward, so the scaled value is subtracted from the bottom edge.
  out[1] = top + height - (yValues[static_cast<size_t>(index)] - minY) * VerticalScale(height);
  return true;
}

void TInfoGraph::Draw(TWidget2D* widget) {
  if (!widget) return;
  TBitmap* bitmap = widget->GetBitmap();
  if (!bitmap) return;

  // Axes: the y axis along the left edge, the x axis along the bottom edge, each with its shadow
  // on the outside.
  Line(*bitmap, left - 1, bottom, left - 1, top, Qt::black);
  Line(*bitmap, left, bottom + 1, right, bottom + 1, Qt::black);
  Line(*bitmap, left, bottom, left, top, lineColor);
  Line(*bitmap, left, bottom, right, bottom, lineColor);

  const double height = bottom - top;
  const double width = right - left;
  // Also catches an inverted rectangle, whose size is negative.
  if (height < 1e-6 || width < 1e-6) {
    if (!zeroSizeReported) {
      // Set before the message, so a repaint that arrives while the box is open does not raise
      // another.
      zeroSizeReported = true;
      ShowInformationMessage("Error:Graph:Zero width or height.");
    }
    return;
  }
  zeroSizeReported = false;
  const int count = GetCount();
  if (count < 1) return;

  // Curve.
  double previous[2];
  // A single sample draws no curve, yet still gets labels and a cursor.
  SamplePixel(0, previous);
  for (int i = 1; i < count; ++i) {
    double current[2];
    SamplePixel(i, current);
    ShadowLine(*bitmap, previous[0], previous[1], current[0], current[1], lineColor);
    previous[0] = current[0];
    previous[1] = current[1];
  }

  // Labels of the largest, middle and smallest value, right-aligned against the y axis.
  const QString high = Label(maxY);
  const QString middle = Label((maxY + minY) * 0.5);
  const QString low = Label(minY);
  ShadowText(*bitmap, left - bitmap->TextWidth(high), top, high, lineColor);
  ShadowText(*bitmap, left - bitmap->TextWidth(middle), ToPixel(top + height * 0.5), middle,
             lineColor);
  ShadowText(*bitmap, left - bitmap->TextWidth(low), bottom, low, lineColor);

  // Cursor: a line from the sample down to the x axis, with the sample's value beside it.
  cursorIndex = std::clamp(cursorIndex, 0, count - 1);
  double p[2];
  SamplePixel(cursorIndex, p);
  Line(*bitmap, p[0], p[1], p[0], bottom, Qt::black);
  Line(*bitmap, p[0] + 1, p[1], p[0] + 1, bottom, cursorColor);
  const QString value = Label(yValues[static_cast<size_t>(cursorIndex)]);
  bitmap->DrawText(ToPixel(p[0] + 3), ToPixel(p[1]), value, Qt::black);
  bitmap->DrawText(ToPixel(p[0] + 4), ToPixel(p[1] + 1), value, cursorColor);
}

// ---- cursor ---------------------------------------------------------------------------------------

void TInfoGraph::SetCursorFromX(int x) {
  const int count = GetCount();
  if (count < 1) return;
  // With 300 pixels and 100 samples a step is 3, and a mouse 10 pixels right of the left edge
  // selects trunc(3.33) = 3. xValues is not searched, so the cursor line falls near the mouse when
  // sample i has an x value near i.
  const double step = double(right - left) / count;
  if (std::fabs(step) <= 1e-6) {
    ShowInformationMessage("Error:Graph:Zero width.");
    return;
  }
  const double sample = std::trunc((double(x) - left) / step);
  cursorIndex = static_cast<int>(std::clamp(sample, 0.0, double(count - 1)));
}

void TInfoGraph::SetCursorIndex(int index) {
  // Without data count - 1 is -1; the inner max keeps clamp's upper bound from falling below its
  // lower one, which is undefined.
  cursorIndex = std::clamp(index, 0, std::max(0, GetCount() - 1));
}

bool TInfoGraph::Contains(double x, double y) const {
  // A hidden graph keeps its rectangle, so the flag is needed to stop it taking hits.
  return visible && left < x && x < right && top < y && y < bottom;
}
