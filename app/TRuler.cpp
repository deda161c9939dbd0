#include "TRuler.h"

#include <algorithm>
#include <cmath>

#include "TBitmap.h"

namespace {

// Bottom-aligned single line: the label sits on the bottom of its box, just above the bar.
constexpr int kLabelFlags = Qt::AlignBottom | Qt::TextSingleLine;
static_assert(kLabelFlags == 320, "label alignment of the scale bar");

constexpr int kMargin = 10;  // distance of the bar from the left and bottom edges

}  // namespace

TRuler::TRuler(TBitmap* surface) : surface_(surface), colour_(Qt::white) {
  if (surface_) rect_ = QRect(0, 0, surface_->width(), surface_->height());
}

TRuler::~TRuler() = default;

void TRuler::SetFont(const QFont& font) { font_ = font; }

QFont TRuler::GetFont() const { return font_; }

double TRuler::BarLength(double s) {
  if (s <= 0.1) return 0.05;
  if (s <= 0.2) return 0.1;
  if (s <= 0.5) return 0.2;
  if (s <= 1.0) return 0.5;
  if (s <= 2.0) return 1.0;
  if (s <= 5.0) return 2.0;
  if (s <= 10.0) return 5.0;
  if (s <= 990.0) return 10.0 * (std::ceil(s / 10.0) - 1.0);  // largest multiple of 10 below s
  return s;
}

QString TRuler::Label(double length) {
  // "%1" without L formats in the C locale, whatever the user's locale.
  if (length < 100.0) {
    // One decimal would show a 0.05 mm bar as "0.1 mm".
    const int decimals = length < 0.1 ? 2 : 1;
    return QStringLiteral("%1").arg(length, 6, 'f', decimals, QLatin1Char(' ')) +
           QStringLiteral(" mm");
  }
  if (length < 1000.0) {
    return QStringLiteral("%1").arg(length / 10.0, 6, 'f', 1, QLatin1Char(' ')) +
           QStringLiteral(" cm");
  }
  return QStringLiteral("%1").arg(length / 100.0, 6, 'f', 1, QLatin1Char(' ')) +
         QStringLiteral(" dm");
}

void TRuler::Draw(double x, bool wholeWidth, int b) {
  if (!surface_ || !(x > 0.0) || !std::isfinite(x)) return;
  const int W = surface_->width();
  const int H = surface_->height();

  if (b >= 1) {
    surface_->SetFont(font_.family(), b / 12, QFont::Normal, false);
  } else {
    surface_->SetFont(font_);
  }

  const double minimum = surface_->TextWidth(QStringLiteral("10mm"));
  const double s = wholeWidth ? W / x : std::max(std::floor(0.2 * W), minimum) / x;
  if (!std::isfinite(s)) return;  // a zoom too small to represent
  const double L = BarLength(s);
  const QString label = Label(L);

  const double P = L * x;  // bar length in pixels
  const int left = kMargin;
  const int right = static_cast<int>(P) + kMargin;
  const int B = H - kMargin;
  rect_ = QRect(QPoint(left, H - 2 * extent_ - kMargin), QPoint(right, B));

  const int T = surface_->TextHeight();
  const int w = surface_->TextWidth(label);
  const int c = (left + right) / 2;
  const QRect labelRect(c - (w - 1) / 2, B - T - (T - 1) / 2, w, T);
  surface_->DrawTextInRect(labelRect, kLabelFlags, label, Qt::black);
  surface_->DrawTextInRect(labelRect.translated(-1, -1), kLabelFlags, label, Qt::white);

  if (lineSwitch_ != 0.0) return;
  lastRightEnd_ = right;
  const int h2 = T / 2;
  const int h4 = T / 4;
  const double m = left + P / 2.0;
  surface_->DrawLine(left, B + 1, right, B + 1, Qt::black);
  surface_->DrawLine(left + 1, B, left + 1, B - h2 - 1, Qt::black);
  surface_->DrawLine(right + 1, B + 1, right + 1, B - h2, Qt::black);
  surface_->DrawLine(m + 1, B + 1, m + 1, B - h4, Qt::black);
  surface_->DrawLine(left, B, right, B, colour_);
  surface_->DrawLine(left, B, left, B - h2, colour_);
  surface_->DrawLine(m, B, m, B - h4, colour_);
  surface_->DrawLine(right, B, right, B - h2, colour_);
}
