// The bone-density evaluator's pictures: the cells where a 2D view cuts the shell, and the
// profile graph of the implant report.

#include "TBoneDensity.h"

#include "TImageType.h"
#include "PlaneFunctions.h"
#include "TBitmap.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QApplication>
#include <QPolygonF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The views' threshold for "parallel" and "within the plane": about 5.7 degrees.
constexpr double kAlignment = 0.1;
// The graph's value scale: -1000 .. 3071 over the width less the two 36-pixel margins.
constexpr double kGraphLow = -1000;
constexpr double kGraphSpan = 4071;
// The arrow heads in CreateGraph use the literals 27 and 45, 9 pixels either side of this margin,
// so a new margin needs new literals there.
constexpr int kMargin = 36;
const QColor kAxisColour(0, 128, 128);

QString MainFontFamily() {
  QWidget* window = PlannerServices().GetMainWindow();
  return window ? window->font().family() : QApplication::font().family();
}

QPointF Screen(TWidget2D* view, const double model[3]) {
  double s[2];
  view->WorldToScreen(model, s);
  return QPointF(s[0], s[1]);
}

}  // namespace

// Values are not clamped, so one outside -1000 to 3071 lands beyond the margins. At width 886, the
// value 350 gives 1350 * 814 / 4071 + 36, about 306.
double TBoneDensity::GraphX(double value, double width) {
  return (value - kGraphLow) * (width - 2 * kMargin) / kGraphSpan + kMargin;
}

void TBoneDensity::Draw(TWidget2D* view) {
  if (!view || !view->GetBitmap() || cellCount == 0 || view->GetImageType() == CPR)
    return;
  double n[3], o[3], c[3];
  view->GetNormal(n);
  view->GetOrigin(o);
  CrossNormalized(n, axis, c);
  const double d = Dot(n, axis);
  // A near-zero cross product means the view looks along the axis. The plane's hit on the segment
  // between top and start points picks the level; without a hit nothing is drawn.
  if (Norm(c) < kAlignment) {
    double p[3];
    if (IntersectPlaneSegment(n, o, topPoint, startPoint, p) == 0) {
      DrawCrossSection(view, Distance(p, startPoint));
    }
    return;
  }
  // Oblique views draw nothing: past this test the axis lies nearly within the view plane. Two
  // sectors are the least that can form an opposite pair.
  if (std::fabs(d) >= kAlignment || sectors < 2) return;
  double cut[2][3];
  // Only the return code matters here; the points in cut are not read afterwards.
  if (LineSphereIntersection(n, o, axis, startPoint, innerRadius + thickness, cut) != 1) return;
  // Finds the first inner edge of level 0 that the plane crosses, then draws that sector and the
  // one half a turn away. With 8 sectors the loop tests 0 to 6, and sector 7 is reached as the
  // partner of 3.
  for (int e = 0; e <= sectors - 2; ++e) {
    double a[3], b[3], p[3];
    GetCellCorner(0, 0, e, a);
    GetCellCorner(0, 0, e + 1, b);
    if (IntersectPlaneSegment(n, o, a, b, p) != 0) continue;
    DrawLongitudinalSection(view, e);
    DrawLongitudinalSection(view, e < sectors / 2 ? e + sectors / 2 : e - sectors / 2);
    return;
  }
}

void TBoneDensity::DrawCrossSection(TWidget2D* view, double distance) {
  TBitmap* bitmap = view ? view->GetBitmap() : nullptr;
  if (!bitmap || cellCount == 0 || !(length > 0)) return;
  // A plane through the top point (distance L) would name the level past the last one.
  const int g = std::clamp(static_cast<int>(std::floor(levels * distance / length)), 0, levels - 1);
  double c0[3], c1[3];
  GetCellCorner(g, 0, 0, c0);
  GetCellCorner(g, 1, 0, c1);
  const QPointF s0 = Screen(view, c0), s1 = Screen(view, c1);
  // On-screen thickness of one ring, measured at sector 0. It decides whether numbers fit and sets
  // their size: 14 pixels give size 7, and 20 or more give 10.
  const int w = static_cast<int>(std::hypot(s1.x() - s0.x(), s1.y() - s0.y()));
  const bool labels = w > 10;
  QFont keptFont = bitmap->Painter().font();
  if (labels) bitmap->SetFont(MainFontFamily(), std::min(w / 2, 10), -1, false);
  for (int i = 0; i < sectors; ++i) {
    for (int f = 0; f < rings; ++f) {
      // Evaluation must come before GetCount, because it is what refreshes the stored count.
      const double v = EvaluateCell(g, f, i);
      if (GetCount(g, f, i) <= 0) continue;  // nothing was sampled: no colour to show
      // The corners run round the cell, so the outline does not cross itself. Indices f + 1 and i
      // + 1 may equal the ring and sector counts, since corners reach one past the last cell.
      double p[4][3];
      GetCellCorner(g, f, i, p[0]);
      GetCellCorner(g, f + 1, i, p[1]);
      GetCellCorner(g, f + 1, i + 1, p[2]);
      GetCellCorner(g, f, i + 1, p[3]);
      QPolygonF quad;
      for (const auto& corner : p) quad << Screen(view, corner);
      view->DrawPolygon(quad, 1, true, false, GetColor(v, 100), false);
      if (!labels) continue;
      const QString text = QString::number(std::ceil(v), 'g', 6);
      const QPointF m = (quad[0] + quad[2]) / 2;
      bitmap->DrawShadowText(text, static_cast<int>(m.x() - bitmap->TextWidth(text) / 2.0),
                             static_cast<int>(m.y()), Qt::white);
    }
  }
  if (labels) bitmap->SetFont(keptFont);
}

// The cells are drawn on the half-plane through the sector's first edge, direction s, not through
// its middle, though each colour is the mean of the whole cell.
void TBoneDensity::DrawLongitudinalSection(TWidget2D* view, int s) {
  if (!view || !view->GetBitmap() || s < 0 || s >= sectors) return;
  for (int i = 0; i < levels; ++i) {
    for (int j = 0; j < rings; ++j) {
      const double v = EvaluateCell(i, j, s);
      if (GetCount(i, j, s) <= 0) continue;
      double p[4][3];
      GetCellCorner(i, j, s, p[0]);
      GetCellCorner(i, j + 1, s, p[1]);
      GetCellCorner(i + 1, j + 1, s, p[2]);
      GetCellCorner(i + 1, j, s, p[3]);
      QPolygonF quad;
      for (const auto& corner : p) quad << Screen(view, corner);
      view->DrawPolygon(quad, 0, true, false, GetColor(v, 100), false);
    }
  }
}

TBitmap* TBoneDensity::CreateGraph(double width, double height) {
  const int W = static_cast<int>(width), H = static_cast<int>(height);
  if (W < 1 || H < 1) return nullptr;
  auto* bitmap = new TBitmap(W, H);
  bitmap->FillRect(0, 0, W, H, Qt::white);
  const int textHeight = bitmap->TextHeight();
  bitmap->SetFont(MainFontFamily(), 15, -1, false);

  // Density bands D4 .. D1, each starting one pixel before the end of the one before.
  const double scale = (W - 2.0 * kMargin) / kGraphSpan;
  struct Band {
    const char* label;
    double span;
    double colourAt;
  };
  // The spans add up to kGraphSpan and put the borders at 350, 850 and 1250, matching the scale
  // values written below. Only the colours follow the thresholds: with -500 and 1500, D3 takes the
  // colour of about 167.
  const Band bands[4] = {{"D4", 1350, red},
                         {"D3", 500, red + (green - red) / 3},
                         {"D2", 400, red + 2 * (green - red) / 3},
                         {"D1", 1821, green}};
  const int bandHeight = static_cast<int>(H - 2.0 * kMargin);
  int x = kMargin;
  for (const Band& band : bands) {
    // At W = 886 the widths are 269, 99, 79 and 364, and the bands start at 36, 304, 402 and 480.
    const int bandWidth = static_cast<int>(band.span * scale);
    const QRect rect(x, kMargin, bandWidth, bandHeight);
    bitmap->FillRect(rect, GetColor(band.colourAt, 255));
    bitmap->DrawTextInRect(rect, Qt::AlignCenter, band.label, Qt::black);
    bitmap->DrawTextInRect(rect.translated(1, 1), Qt::AlignCenter, band.label, Qt::white);
    x += bandWidth - 1;
  }

  // Axes with arrow heads.
  const auto line = [bitmap](double x1, double y1, double x2, double y2) {
    bitmap->DrawLine(x1, y1, x2, y2, kAxisColour, true, 3, Qt::SolidLine);
  };
  line(kMargin, kMargin, W, kMargin);
  line(W, kMargin, W - 18, 27);
  line(W, kMargin, W - 18, 45);
  line(kMargin, kMargin, kMargin, H);
  line(kMargin, H, 27, H - 18);
  line(kMargin, H, 45, H - 18);

  for (const double value : {-1000.0, 350.0, 850.0, 1250.0, 3071.0}) {
    // The last number is written 36 pixels left of its true position, which leaves its text room
    // before the right edge.
    const int at = value == -1000.0   ? kMargin
                   : value == 3071.0 ? W - 2 * kMargin
                                     : static_cast<int>(GraphX(value, W));
    bitmap->DrawText(at, 27, QString::number(value, 'g', 6), kAxisColour);
  }

  // Level profile from the top level down, and the grand mean.
  double total = 0;
  int sampled = 0;
  std::vector<double> levelMeans;
  for (int a = levels - 1; a >= 0; --a) {
    double sum = 0;
    int n = 0;
    for (int b = 0; b < rings; ++b) {
      for (int c = 0; c < sectors; ++c) {
        const double v = RoundedCell(a, b, c, nullptr);
        if (GetCount(a, b, c) <= 0) continue;  // unsampled cells would pull the means to 0
        sum += v;
        ++n;
      }
    }
    // The grand mean weighs every sampled cell equally, not every level: 10 cells averaging 300
    // and 2 averaging 900 give 400, not 600.
    total += sum;
    sampled += n;
    // A level without samples still adds an entry, because the profile below takes one per level;
    // entry 0 is the top level.
    levelMeans.push_back(n > 0 ? sum / n : 0);
  }
  const double grandMean = sampled > 0 ? total / sampled : 0;
  // A single level has no segment to draw, and the check also keeps levels - 1 from being a zero
  // divisor. With 4 levels and H = 372 the points lie at 36, 136, 236 and 336.
  if (levels >= 2) {
    for (int k = 0; k + 1 < levels; ++k) {
      line(GraphX(levelMeans[k], W), k * (H - 2.0 * kMargin) / (levels - 1) + kMargin,
           GraphX(levelMeans[k + 1], W), (k + 1) * (H - 2.0 * kMargin) / (levels - 1) + kMargin);
    }
  }
  const double meanX = GraphX(grandMean, W);
  line(meanX, kMargin, meanX, H - kMargin);
  bitmap->DrawText(static_cast<int>(meanX), static_cast<int>(textHeight + H - kMargin + 5),
                   QString::number(std::floor(grandMean), 'g', 6), QColor(255, 0, 0));
  return bitmap;
}
