/*
 * Turns plain rectangles and a screen scale into the rectangles of the implant layouts' panels and
 * strips and into 3D camera centres, without touching a widget. The first half starts from the
 * work rectangle, while the strip functions start from a TStripFrame and derive their top edge and
 * free height from it. A caller must work out a strip's rectangle before it asks for the matching
 * centre, because the centre functions subtract the strip's size. Centres run from -1 to 1 across
 * s.width and s.height, with x negated.
 */
#include "TImplantLayoutGeometry.h"

#include "ScaleToScreen.h"

#include <QCoreApplication>
#include <QSize>

#include <cmath>

namespace vl::layout {

using vl::kit::RoundHalfAway;

int ImplantSidePanelWidth(const TScreenScale& s) { return s.sx(240); }

TWizardFrame ImplantLayoutFrame(const TWorkRect& work, const TScreenScale& s, int stripMaxHeight) {
  TWizardFrameStyle style;
  style.scaled = true;
  style.gap = s.sy(10);
  // W loses sx(40) and twice the side panel: once for the panel, once for the cross-section column.
  style.reserve = s.sx(40) + ImplantSidePanelWidth(s);
  style.stripMaxHeight = stripMaxHeight;
  return ArrangeWizardFrame(work, s, style);
}

int SlidesColumnWidth(int firstButtonWidth, int secondButtonWidth, const TScreenScale& s) {
  return firstButtonWidth + secondButtonWidth + s.sx(10);
}

QRect SlidesColumn(int centralWidth, int columnWidth, const QRect& sidePanel, const TScreenScale& s) {
  // Leaves sx(10) free at the right: at scale 1 a central width of 1920 and a column of 200 start
  // at 1710 and end at 1909.
  return QRect(centralWidth - columnWidth - s.sx(10), sidePanel.top(), columnWidth, sidePanel.height());
}

QRect ChangeMeasurementRect(int previewColumnBottom, const TScreenScale& s) {
  return QRect(s.sx(10), previewColumnBottom + s.sy(70), ImplantSidePanelWidth(s) - s.sx(5), s.sy(75));
}

QRect ImplantStagePanelRect(bool sleeveStage, int settingsBottom, double workHeight, const TScreenScale& s) {
  const int gap = sleeveStage ? s.sy(100) : s.sy(120);
  return QRect(s.sx(10), settingsBottom + gap, ImplantSidePanelWidth(s) - s.sx(5), RoundHalfAway(workHeight * 0.4));
}

TSuperpositionSplit SplitForSuperposition(const QRect& panel3D) {
  TSuperpositionSplit split;
  split.panel3D = panel3D;
  // The left edge stays put and only the width shrinks, so this must come before right() is read
  // below. A 900 wide panel at x 0 becomes 590 wide (0 to 589), and the superposition panel takes
  // 599 to 899. The panel must be wider than 15 pixels for a positive width.
  split.panel3D.setWidth(RoundHalfAway(2.0 * panel3D.width() / 3.0 - 10.0));
  split.superposition =
      QRect(QPoint(split.panel3D.right() + 10, panel3D.top()), QPoint(panel3D.right(), panel3D.bottom()));
  return split;
}

QString CrossSectionStripTitle(int layoutType, int count, const QString& current) {
  if (layoutType == _LAYOUT_IMPLANT_SLIDES && (count == 3 || count == 5))
    return QCoreApplication::translate("TLayoutManager", "2D VIEW SLIDES");
  if (layoutType == _LAYOUT_IMPLANT_ORTHO && count == 0)
    return QCoreApplication::translate("TLayoutManager", "ORTHO VIEW");
  return current;
}

TViewCentre ImplantViewCentre(const TWorkRect& work, const QSize& strip, const TScreenScale& s) {
  const double L = work.left, T = work.top;
  const double w = strip.width();
  const double h = work.height - strip.height() - s.sy(11);
  TViewCentre c;
  c.rect = QRectF(L + 1, T, w, h);
  // An area left of the middle gives a positive x: with s.width 1920, L 260 and w 1200 the middle
  // is at 860, which gives about 0.104. y is not negated, so a lower area gives a larger y.
  c.x = -((w / 2 + L) / s.width - 0.5) * 2;
  c.y = ((s.sy(20) + T + h / 2) / s.height - 0.5) * 2;
  return c;
}

namespace {

// A = TB.bottom + sy(10); w = (P.bottom - P.top) - (TB.bottom - TB.top) - sy(30).
int StripTop(const TStripFrame& f, const TScreenScale& s) { return f.toolStrip.bottom() + s.sy(10); }
int FreeHeight(const TStripFrame& f, const TScreenScale& s) {
  // QRect's bottom() - top() is one less than the height, but the two ones cancel: a parent 1000
  // high and a tool strip 90 high leave 880 at scale 1.
  return (f.parent.bottom() - f.parent.top()) - (f.toolStrip.bottom() - f.toolStrip.top()) - s.sy(30);
}

}  // namespace

QRect PanoramicStripRect(bool shown, const TStripFrame& f, int backNextHeight, const TScreenScale& s) {
  const int A = StripTop(f, s);
  const int w = FreeHeight(f, s);
  const int e = f.parent.width() - s.sx(343);
  const int left = s.sx(20) + s.sx(240);
  const int right = e - s.sx(21);
  const int bottom = f.sidePanel.bottom();
  if (shown) {
    // The product is truncated, not rounded: with A 110 and w 880 at scale 1 the top is 110 + 10 +
    // 580 - 60 = 640.
    const int top = A + s.sy(10) + static_cast<int>(0.66 * w) - s.sy(60);
    return QRect(QPoint(left, top), QPoint(right, bottom));
  }
  // Inclusive edges make this backNextHeight + 1 rows: bottom 989 and height 40 give top 949.
  return QRect(QPoint(left, bottom - (backNextHeight - 1) - 1), QPoint(right, bottom));
}

int PanoramicFreeHeight(bool maximised, const TStripFrame& f, int upperLineTop, const QRect& strip,
                        const TScreenScale& s) {
  return maximised ? FreeHeight(f, s) - upperLineTop - s.sy(11) : strip.top() - s.sy(10);
}

TViewCentre PanoramicStripCentre(const TStripFrame& f, const QRect& strip, const TScreenScale& s) {
  const double A = StripTop(f, s);
  const double K = strip.width();
  const double R = FreeHeight(f, s) - strip.height() - s.sy(11);
  const double X0 = f.sidePanel.right() + s.sx(10);
  TViewCentre c;
  c.rect = QRectF(X0 + 1, A, K, R);
  c.x = -((K / 2 + X0) / s.width - 0.5) * 2;
  c.y = ((s.sx(20) + A + R / 2) / s.height - 0.5) * 2;
  return c;
}

namespace {

// CrossSectionFrame fills this by position, so the member order matters: o is the left offset, C
// the top below the tool strip, J the free height and t the width.
struct TCrossSectionFrame {
  int o, C, J, t;
};

TCrossSectionFrame CrossSectionFrame(const TStripFrame& f, const TScreenScale& s) {
  return {s.sx(240), f.toolStrip.bottom() + s.sy(10),
          (f.parent.bottom() - f.parent.top()) - s.sy(30) - (f.toolStrip.bottom() - f.toolStrip.top()),
          f.parent.width() - s.sx(260)};
}

}  // namespace

std::optional<QRect> CrossSectionStripRect(int mode, const TStripFrame& f, const TScreenScale& s) {
  const TCrossSectionFrame c = CrossSectionFrame(f, s);
  const int left = s.sx(20) + c.o;
  const int right = s.sx(20) + c.o + c.t - s.sx(10) - 1;
  const int normalTop = c.C + c.J / 2 + s.sy(10);
  // Halving J first drops an odd pixel, so J 880 and 881 give the same strip. With C 110 at scale
  // 1 it runs from 560 to 989, which is J / 2 - 10 = 430 rows.
  const int normalBottom = c.C + s.sy(10) + 2 * (c.J / 2) - s.sy(10) - 1;
  switch (mode) {
    case 0:
      return QRect(QPoint(left, f.sidePanel.bottom() - s.sy(51)), QPoint(right, f.sidePanel.bottom() - 1));
    case 1:
      return QRect(QPoint(left, normalTop), QPoint(right, normalBottom));
    case 2:
      // The enlarged strip rises by a fixed 150 pixels on every screen.
      return QRect(QPoint(left, normalTop - 150), QPoint(right, normalBottom));
    default:
      return std::nullopt;
  }
}

TViewCentre CrossSectionStripCentre(const TStripFrame& f, const QRect& strip, const TScreenScale& s) {
  const TCrossSectionFrame c = CrossSectionFrame(f, s);
  const int b = c.J;
  TViewCentre centre;
  centre.rect = QRectF(c.o + s.sx(20), c.C, strip.width(), b - strip.height() - s.sy(11));
  const int x = (strip.left() + strip.right()) / 2;
  // Integer middle of the upper half, independent of the strip's height: C 110 and J 880 give 329
  // in every mode.
  const int y = (c.C + c.C + b / 2 - 2) / 2;
  centre.x = -(static_cast<double>(x) / s.width - 0.5) * 2;
  centre.y = (static_cast<double>(y) / s.height - 0.5) * 2;
  return centre;
}

}  // namespace vl::layout
