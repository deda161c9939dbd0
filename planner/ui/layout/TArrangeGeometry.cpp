/*
 * Turns a work rectangle, a screen size and a layout type into pixel rectangles for windows and
 * panels. No state is kept between calls, and apart from Primary everything comes in as an
 * argument. StartWorkRect gives the uncut area; ArrangeWizardFrame or CutViewerFrame takes the
 * tool strip and side panel off it, and the step functions or ArrangeViewGrid divide what is left.
 * The cut therefore has to come first, and its result, not the uncut area, goes to the dividing
 * functions. Several sums use QRect's right() and bottom(), which name the last pixel inside, one
 * less than left + width or top + height.
 */
#include "TArrangeGeometry.h"

#include "ScaleToScreen.h"

#include <algorithm>
#include <cmath>

namespace vl::layout {

using vl::kit::RoundHalfAway;

TScreenScale TScreenScale::Primary() {
  const QSize size = PrimaryScreenSize();
  return TScreenScale{size.width(), size.height()};
}

// On a screen 2560 wide sx(30) is 40 and sx(10) is 13 (13.33 rounded). Each call rounds on its
// own, so the sum of two scaled sizes can differ by a pixel from the scaled sum.
int TScreenScale::sx(double v) const { return RoundHalfAway(v * width / 1920.0); }
int TScreenScale::sy(double v) const { return RoundHalfAway(v * height / 1080.0); }

QRect TruncRect(double x, double y, double w, double h) {
  // Position and size are truncated separately: with L = 0 and W = 1000 a pane of W / 1.5 gets
  // width 666, its neighbour starts at 666 with width 333, and column 999 stays free.
  return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

TWorkRect StartWorkRect(const QSize& central) {
  return TWorkRect{0.0, 0.0, static_cast<double>(central.width()), static_cast<double>(central.height())};
}

int QuarterHeight(const QSize& central) { return static_cast<int>(central.height() * 0.25); }

namespace {

// Four views: a 2 x 2 grid (0 top left, 1 bottom left, 2 bottom right, 3 top right), or the large
// window 0 on the left two thirds with 1, 2 and 3 stacked on the right.
void FourViews(TViewGrid& grid, const TWorkRect& r, bool enlarged) {
  const double L = r.left, T = r.top, W = r.width, H = r.height;
  if (enlarged) {
    grid.rects[0] = TruncRect(L, T, W / 1.5, H);
    // k * H is computed in double before the division, so the tops do not drift: H = 1000 gives 0,
    // 333 and 666, each 333 high.
    for (int k = 0; k < 3; ++k)
      grid.rects[1 + k] = TruncRect(L + W / 1.5, T + k * H / 3, W - W / 1.5, H / 3);
  } else {
    grid.rects[0] = TruncRect(L, T, W / 2, H / 2);
    grid.rects[1] = TruncRect(L, T + H / 2, W / 2, H / 2);
    grid.rects[2] = TruncRect(L + W / 2, T + H / 2, W / 2, H / 2);
    grid.rects[3] = TruncRect(L + W / 2, T, W / 2, H / 2);
  }
}

// Only sets flags and never clears one, so the grid has to start with all of them false. The index
// is not checked; positions must stay below kArrangedWindows.
void Show(TViewGrid& grid, std::initializer_list<int> positions) {
  for (const int p : positions) grid.shown[static_cast<size_t>(p)] = true;
}

}  // namespace

// Each branch keeps the rectangles and the shown flags in step: a position is shown exactly when
// it has a rectangle. A new branch must do both, because the two arrays are independent. Types
// that reach the default return an empty grid.
TViewGrid ArrangeViewGrid(TLayoutType type, const TWorkRect& r, const TViewGridOptions& options) {
  TViewGrid grid;
  const double L = r.left, T = r.top, W = r.width, H = r.height;
  const bool with3D = options.show3D;
  switch (type) {
    case _LAYOUT_3D:
      FourViews(grid, r, options.enlarged);
      // The switch hides the slice windows before it arranges; the four-view layout must show
      // them again, or three of its four places stay empty.
      Show(grid, {0, 1, 2, 3});
      break;
    case _LAYOUT_MPR:
      if (options.enlarged) {
        grid.rects[0] = TruncRect(L, T, W / 1.5, H);
        grid.rects[1] = TruncRect(L + W / 1.5, T, W - W / 1.5, H / 2);
        grid.rects[2] = TruncRect(L + W / 1.5, T + H / 2, W - W / 1.5, H / 2);
      } else {
        grid.rects[0] = TruncRect(L, T, W / 2, H);
        grid.rects[1] = TruncRect(L + W / 2, T, W / 2, H / 2);
        grid.rects[2] = TruncRect(L + W / 2, T + H / 2, W / 2, H / 2);
      }
      Show(grid, {0, 1, 2});
      break;
    case _LAYOUT_DRAW_PANORAMIC: {
      // The split is truncated once and used for both panes, so they meet exactly when L is whole:
      // W = 1001 gives d = 400, and the right pane starts at L + 400 with width 601.
      const int d = static_cast<int>(W * 2 / 5);
      const int leftTop = with3D ? 3 : 0;
      grid.rects[static_cast<size_t>(leftTop)] = TruncRect(L, T, d, H / 2);
      grid.rects[1] = TruncRect(L + d, T, W - d, H / 2);
      grid.rects[4] = TruncRect(L, T + H / 2, W, H / 2);
      Show(grid, {leftTop, 1, 4});
      break;
    }
    case _LAYOUT_DENTAL_CPR:
    // The guide-marker steps keep the panoramic layout's views in place: a marker is placed by
    // hand on the cross section of the panoramic curve, and its pins are checked there.
    case _WIZARD_SORBELIX_MARKERS:
    case _WIZARD_SORBELIX_PINS:
    // The implant layouts get their own planning frame in a later step; until then they show the
    // panoramic layout's views.
    case _LAYOUT_IMPLANT_SLIDES:
    case _LAYOUT_IMPLANT_ORTHO:
      // Position 1 has the same place with and without the 3D window. The 3D window takes the top
      // left, which moves position 0 below it and halves the width of the panoramic band.
      grid.rects[1] = TruncRect(L + W / 2, T, W / 2, H / 2);
      if (with3D) {
        grid.rects[0] = TruncRect(L, T + H / 2, W / 2, H / 2);
        grid.rects[3] = TruncRect(L, T, W / 2, H / 2);
        grid.rects[4] = TruncRect(L + W / 2, T + H / 2, W / 2, H / 2);
        Show(grid, {3, 0, 1, 4});
      } else {
        grid.rects[0] = TruncRect(L, T, W / 2, H / 2);
        grid.rects[4] = TruncRect(L, T + H / 2, W, H / 2);
        Show(grid, {0, 1, 4});
      }
      break;
    case _LAYOUT_CUSTOM_CPR: {
      // The band's height comes from the whole central area, not from H, so it stays the same when
      // a strip has been cut off. With a central height of 1000 and H = 900, q is 250, the band
      // starts at T + 650 and the two rows above it are 325 each. The caller must fill in
      // quarterHeight for this type; its default of 0 leaves the band without height.
      const double q = options.quarterHeight;
      const double h = H - q;
      grid.rects[4] = TruncRect(L, T + H - q, W, q);
      if (with3D) {
        grid.rects[0] = TruncRect(L, T, W / 2, static_cast<int>(h / 2));
        grid.rects[3] = TruncRect(L + W / 2, T, W / 2, static_cast<int>(h / 2));
        grid.rects[1] = TruncRect(L, T + h / 2, W / 2, h / 2);
        grid.rects[2] = TruncRect(L + W / 2, T + h / 2, W / 2, h / 2);
        Show(grid, {0, 1, 2, 3, 4});
      } else {
        grid.rects[0] = TruncRect(L, T, W / 2, h);
        grid.rects[1] = TruncRect(L + W / 2, T, W / 2, static_cast<int>(h / 2));
        grid.rects[2] = TruncRect(L + W / 2, T + h / 2, W / 2, h / 2);
        Show(grid, {0, 1, 2, 4});
      }
      break;
    }
    case _LAYOUT_AIRWAYS: {
      const int p = static_cast<int>(W / 2);
      // The panoramic band takes the lower third at full width. With H = 900 it is 300 high, and
      // the 600 above it are shared by position 2 on the left and position 0 on the right, the
      // latter split 300 / 300 when the 3D window joins it.
      const double b = H / 3;
      grid.rects[2] = TruncRect(L, T, W - p, H - b);
      grid.rects[4] = TruncRect(L, T + H - b, W, b);
      if (with3D) {
        grid.rects[0] = TruncRect(L + p, T, W - p, static_cast<int>((H - b) / 2));
        grid.rects[3] = TruncRect(L + p, T + (H - b) / 2, W - p, (H - b) / 2);
        Show(grid, {0, 3, 2, 4});
      } else {
        grid.rects[0] = TruncRect(L + p, T, W - p, H - b);
        Show(grid, {0, 2, 4});
      }
      break;
    }
    case _LAYOUT_TMJ: {
      // The second group mirrors the first: top row 1, 3, 8, 6; bottom row 2, 0, 5, 7.
      constexpr int top[4] = {1, 3, 8, 6};
      // A window p of the first group has its counterpart at p + 5 (1 and 6, 3 and 8, 2 and 7, 0
      // and 5). Position 4 belongs to neither row and gets no rectangle.
      constexpr int bottom[4] = {2, 0, 5, 7};
      for (int c = 0; c < 4; ++c) {
        grid.rects[top[c]] = TruncRect(L + c * W / 4, T, W / 4, H / 2);
        grid.rects[bottom[c]] = TruncRect(L + c * W / 4, T + H / 2, W / 4, H / 2);
      }
      Show(grid, {0, 1, 2, 3, 5, 6, 7, 8});
      break;
    }
    case _LAYOUT_CEPHALOMETRY:
      // Three equal columns: position 2 on the left and 1 on the right at full height, with 0
      // above 3 in the middle.
      grid.rects[2] = TruncRect(L, T, W / 3, H);
      grid.rects[0] = TruncRect(L + W / 3, T, W / 3, H / 2);
      grid.rects[3] = TruncRect(L + W / 3, T + H / 2, W / 3, H / 2);
      grid.rects[1] = TruncRect(L + 2 * W / 3, T, W / 3, H);
      Show(grid, {0, 1, 2, 3});
      break;
    case _WIZARD_TRIM_VOLUME:
      // The enlarged option is ignored here; this step always gets the even 2 x 2 grid.
      FourViews(grid, r, false);
      Show(grid, {0, 1, 2, 3});
      break;
    case 23:  // a number without a layout of its own, drawn like the 3D layout without its frame
      FourViews(grid, r, options.enlarged);
      Show(grid, {0, 1, 2, 3});
      break;
    default:
      break;
  }
  return grid;
}

TWorkRect CutViewerFrame(const TWorkRect& work, const QRect& strip, const QRect& sidePanel) {
  TWorkRect r = work;
  r.top += strip.top() + strip.height();
  // top + height is used above instead of bottom(), which would be one pixel short: a strip at 0
  // with height 88 moves the top to 88, not 87.
  r.height -= strip.height();
  r.left += sidePanel.width();
  r.width -= sidePanel.width();
  return r;
}

// stripMaxHeight keeps its default here, so a caller whose strip widget is limited in height has
// to lower it before passing the style to ArrangeWizardFrame.
TWizardFrameStyle WizardFrameStyleFor(TLayoutType type, const TScreenScale& s) {
  TWizardFrameStyle style;
  style.scaled = type == _WIZARD_DENTAL_VOLUME || type == _WIZARD_STL_REGISTRATION ||
                type == _WIZARD_CUT_SCAN || type == _WIZARD_TEETH_LIBRARY;
  style.gap = (type == _WIZARD_DENTAL_EDIT_CPR || type == _WIZARD_DENTAL_NERVE) ? 10 : s.sy(10);
  style.reserve = type == _WIZARD_DENTAL_PANORAMIC ? s.sx(40) : s.sx(30);
  return style;
}

// Strip and side panel stand at fixed margins from 0, 0, so the work rectangle passed in must
// start there. For 1920 x 1080 with gap 10, reserve 30 and no height limit, the strip is (10, 10,
// 1900, 90) and the side panel starts at 109 with width 240. That leaves left 259, top 109, width
// 1650 and height 960.
TWizardFrame ArrangeWizardFrame(const TWorkRect& work, const TScreenScale& s, const TWizardFrameStyle& style) {
  TWizardFrame f;
  TWorkRect r = work;
  // The fixed frame keeps its 10-pixel left and top margins and the 20-pixel width reduction
  // unscaled; the strip's height, the gap and the reserve are scaled in both.
  const int stripHeight = std::min(s.sy(90), style.stripMaxHeight);
  if (style.scaled)
    f.strip = TruncRect(s.sx(10), s.sy(10), r.width - s.sx(20), stripHeight);
  else
    f.strip = TruncRect(10, 10, r.width - 20, stripHeight);
  // The strip's own rectangle is used, not sy(90), so a strip cut to 88 pixels pulls everything
  // below it up by two.
  r.top += f.strip.bottom() + style.gap;
  r.height -= f.strip.height() + s.sy(30);
  const int sideWidth = s.sx(240);
  f.sidePanel = TruncRect(style.scaled ? s.sx(10) : 10, r.top, sideWidth, r.height);
  r.left = f.sidePanel.right() + s.sx(10);
  r.width -= f.sidePanel.width() + style.reserve;
  f.work = r;
  return f;
}

TViewCentre WizardViewCentre(const TWorkRect& r, const TScreenScale& s) {
  TViewCentre c;
  c.rect = QRectF(static_cast<int>(r.left), r.top, r.width, r.height);
  // The centre of the work rectangle as a share of the screen, mapped to -1 .. 1 with x negated.
  // For left 259 and width 1650 the centre is 1084, and 1084 / 1920 gives x = -0.129. A rectangle
  // right of the screen's middle gives a negative x, one below it a positive y.
  c.x = -((r.width / 2 + r.left) / s.width - 0.5) * 2;
  c.y = ((r.height / 2 + r.top + 10) / s.height - 0.5) * 2;
  return c;
}

// Upper and lower panel are 11 pixels apart: with T = 109 and H = 960 the upper one covers 109 to
// 583 and the lower one starts at 595. The third panel ends 10 pixels beyond the work rectangle,
// which the larger reserve of this type, sx(40) instead of sx(30), leaves room for.
std::array<QRect, 3> DentalPanoramicPanels(const TWorkRect& r) {
  const double L = r.left, T = r.top, W = r.width, H = r.height;
  return {TruncRect(L, T, W / 2, static_cast<int>(H / 2 - 5)),
          TruncRect(L, T + H / 2 + 6, W / 2, static_cast<int>(H / 2 - 6)),
          TruncRect(L + W / 2 + 10, T, W / 2, H)};
}

QRect DentalPanoramicMaximisedPanel(const TWorkRect& r) {
  // The extra 10 pixels bring the right edge to where the third panel of DentalPanoramicPanels
  // ends.
  return TruncRect(r.left, r.top, r.width + 10, r.height);
}

TSplitPanels DentalSplitPanels(const TWorkRect& r, bool maximised, int sidePanelBottom) {
  const double L = r.left, T = r.top, W = r.width, H = r.height;
  TSplitPanels p;
  p.upper = maximised ? TruncRect(L, T, W, static_cast<int>(H / 2 - 5))
                      : TruncRect(L, T, W, static_cast<int>(2 * H / 3 - 5));
  const int lowerTop = maximised ? static_cast<int>(T + H / 2 + 6) : static_cast<int>(T + 2 * H / 3 + 6);
  // Built from two corner points, both inside the rectangle, so sidePanelBottom must be the side
  // panel's last row as bottom() returns it, not top + height.
  p.lower = QRect(QPoint(static_cast<int>(L), lowerTop), QPoint(static_cast<int>(W + L), sidePanelBottom));
  return p;
}

TUndercutPanels UndercutStepPanels(const TWorkRect& r, int sideLeft, int sidePanelWidth,
                                   const TScreenScale& s) {
  TUndercutPanels p;
  const int x = sideLeft + s.sx(10);
  const int w = sidePanelWidth - s.sx(20);
  // Four fifths of the 700-pixel design height, scaled once.  (Scaling the already scaled value
  // again made the panel four times as tall on a doubled screen, taller than the screen itself.)
  p.undercut = TruncRect(x, r.top + s.sy(70), w, s.sy(4.0 * 700 / 5));
  // The tool panel is laid over the foot of the undercut panel. On a 1080 screen with r.top = 109
  // the undercut panel covers 179 to 738, the tool panel 553 to 742, and the free-modelling panel
  // starts at 747.
  p.toolPanel = QRect(x, p.undercut.bottom() - s.sy(185), w, s.sy(190));
  p.freeModellation = QRect(x, p.toolPanel.bottom() + s.sy(5), w, s.sy(100));
  return p;
}

TGuidePanels GuideStepPanels(const TWorkRect& r, int sideLeft, int sidePanelWidth, const TScreenScale& s) {
  TGuidePanels p;
  const int x = sideLeft + s.sx(10);
  const int w = sidePanelWidth - s.sx(20);
  // Two thirds of the scaled height, 467 on a 1080 screen. The tool panel then starts 100 above
  // the guide panel's last row and is 357 high.
  const int h = RoundHalfAway(s.sy(700) * 2.0 / 3.0);
  p.guide = TruncRect(x, r.top + s.sy(70), w, h);
  p.toolPanel = QRect(x, p.guide.bottom() - s.sy(100), w, h - s.sy(110));
  return p;
}

TRegistrationGeometry ArrangeRegistration(const TWorkRect& r, const TScreenScale& s, int sidePanelWidth,
                                          bool halfScreen, bool referenceShown) {
  const double L = r.left, T = r.top, W = r.width, H = r.height;
  TRegistrationGeometry g;
  // halfScreen has no effect while the reference is hidden, and the two heights of this case are
  // not scaled.
  if (!referenceShown) {
    // Without the reference only a thin strip of the superposition view stays below.
    g.upperHeight = static_cast<int>(H - 57);
    g.lowerHeight = 157;
  } else if (halfScreen) {
    g.upperHeight = g.lowerHeight = RoundHalfAway(H / 2);
  } else {
    // For a whole H the two rounded parts add up to H again: 961 gives 641 and 320.
    g.upperHeight = RoundHalfAway(2 * H / 3);
    g.lowerHeight = RoundHalfAway(H / 3);
  }
  const int a = g.upperHeight;
  const int b = g.lowerHeight;
  g.matchingPanel = TruncRect(s.sx(10), T + s.sy(60), sidePanelWidth, s.sy(750));
  g.superposition = TruncRect(L, T + a + s.sy(5), W, b - s.sy(5));
  g.referenceScan = TruncRect(L + W / 2, T, W / 2, a - s.sy(5));
  g.matchingWidget = TruncRect(L, T, W / 2, a);
  // Only the rectangle is set; x and y stay 0, the middle of the screen in normalised coordinates.
  g.centre.rect = QRectF(static_cast<int>(L + W / 2), T, W / 2 - s.sx(10), a);
  return g;
}

std::array<QRect, 3> RegistrationSliceWindows(const QRect& inner, const TWorkRect& r) {
  // The width comes from the work rectangle; the inner frame gives only position and height. The
  // first two windows are one pixel narrower, which leaves a line between neighbours: for a width
  // of 1650 they start at 0, 550 and 1100 with widths 549, 549 and 550.
  const int h = RoundHalfAway(r.width / 3);
  const int x0 = inner.x(), y0 = inner.y(), hh = inner.height();
  return {QRect(x0, y0, h - 1, hh), QRect(x0 + h, y0, h - 1, hh), QRect(x0 + 2 * h, y0, h, hh)};
}

TSurfaceGeometry ArrangeSurface(const TWorkRect& r, const TScreenScale& s, int sidePanelWidth) {
  const double L = r.left, T = r.top, W = r.width, H = r.height;
  TSurfaceGeometry g;
  const int half = RoundHalfAway(H / 2);
  g.panel3D = TruncRect(L, T, W, half);
  g.specialMode = TruncRect(L, T + half + s.sy(10), W, half - s.sy(10));
  g.generatePanel = TruncRect(10, T + 40, sidePanelWidth, s.sy(700));
  // With H = 960 on a 1080 screen the divider starts 523 below T and is 434 high, so it begins 33
  // pixels inside the special-mode panel and stops 3 above its end.
  g.divider = QRect(static_cast<int>(L + static_cast<int>(W / 2)), static_cast<int>(T + static_cast<int>(H / 2) + s.sy(43)), 1,
                    static_cast<int>(H / 2) - s.sy(46));
  return g;
}

TViewCentre SurfaceViewCentre(const QSize& panel3D, const TScreenScale& s) {
  // The vertical scaling goes to the x offset and the horizontal one to the y offset; on a
  // 1920 x 1080 screen both are 10 and 20 either way.
  TViewCentre c;
  c.rect = QRectF(s.sy(10), s.sx(10), panel3D.width() - s.sy(20), panel3D.height() - s.sx(20));
  c.x = 0.5;
  c.y = 0.5;
  return c;
}

// A curve whose jaw is neither -1 nor 1 is treated like no curve, so the chart offers both jaws.
int ToothChartJaw(bool hasCurve, int curveJaw) {
  if (!hasCurve) return 2;
  if (curveJaw == -1) return 1;
  if (curveJaw == 1) return 0;
  return 2;
}

QRect CADWizardPanelRect(const QRect& sidePanel, double top, const TScreenScale& s) {
  // The width is worked out again from sx(240), the side panel width of ArrangeWizardFrame, and
  // not read from sidePanel; the two must be changed together.
  const int b = s.sx(240);
  const int d = s.sy(700);
  return QRect(sidePanel.left() + s.sx(10), static_cast<int>(s.sy(40) + top), b - s.sx(20), d);
}

TToolbarGroup ViewerToolbarGroup(const QRect& strip, int firstWidth, int secondWidth, const TScreenScale& s) {
  TToolbarGroup g;
  const int x = strip.left();
  // Laid out from the right end: second, then first, then the container in what remains. For a
  // strip from 10 to 1909 and widths 300 and 200 on a 1920 screen, second starts at 1710, first at
  // 1400, and the container is 1385 wide. The strip must be wider than both buttons and the two
  // gaps together.
  const int d = strip.right() - (secondWidth - 1);
  const int l = d - s.sx(10) - firstWidth;
  const int containerWidth = static_cast<int>(l - s.sx(5) - x);
  g.container = QRect(x, strip.top(), containerWidth, strip.height());
  g.first = QRect(l, strip.top(), firstWidth, strip.height());
  g.second = QRect(d, strip.top(), secondWidth, strip.height());
  return g;
}

TViewButtonSizes ViewButtonSizes(const TScreenScale& s) {
  TViewButtonSizes b;
  // A sixtieth of the width is 32 pixels at 1920. Width and height scale separately, so a pane
  // button is square only on a 16:9 screen; 2560 x 1080 gives 43 x 32.
  b.paneButton = QSize(RoundHalfAway(s.width / 60.0), RoundHalfAway(s.height * 32.0 / 1080));
  b.headButton = QSize(RoundHalfAway(s.width * 24.0 / 1920), RoundHalfAway(s.height * 24.0 / 1080));
  b.navigationHeight = RoundHalfAway(s.width / 60.0);
  return b;
}

TDockedTable DockImplantTable(const QRect& host, int h) {
  TDockedTable d;
  // The host passed in must be the undocked rectangle, since a host already shrunk would lose the
  // table's height again. A host at top 100 with height 500 and a table of 120 becomes top 220,
  // height 380, with the table at 100.
  d.host = QRect(host.left(), host.top() + h, host.width(), host.height() - h);
  d.table = QRect(host.left(), host.top(), host.width(), h);
  return d;
}

}  // namespace vl::layout
