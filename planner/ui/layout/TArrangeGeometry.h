#pragma once
// The geometry of the window arrangement, without widgets: the work rectangle, the screen scaling
// and the rectangles every layout type gives its presenter windows and panels.
// TLayoutManager::ArrangeWindows reads the widgets' current sizes, asks these functions for the
// rectangles and sets them; the tests check the rectangles for any window and screen size.
//
// The work rectangle (left L, top T, width W, height H) is kept in doubles and starts as the
// central area.  A layout cuts its tool strip and side panel off it and divides the rest among the
// windows.  Divisions are done in double precision and each coordinate is truncated toward zero
// only when a geometry is set (TruncRect), so neighbouring windows may overlap or leave a gap of
// one pixel.  Sizes designed for a 1920 x 1080 screen are scaled with TScreenScale and rounded
// half away from zero; the margins the layouts keep unscaled are written as plain numbers.
//
// Window positions: 0 axial, 1 coronal, 2 sagittal, 3 3D, 4 panoramic, 5 to 8 the second (TMJ)
// group; the enlarged arrangement swaps its chosen window into position 0, so a layout addresses
// windows by position.
//
// @sa TLayoutManager::ArrangeWindows

#include "TLayoutType.h"

#include <QRect>
#include <QRectF>
#include <QSize>

#include <array>
#include <optional>

namespace vl::layout {

// The screen that design sizes are scaled to.
struct TScreenScale {
  int width = 1920;
  int height = 1080;

  // The primary screen (or the size tests set, see SetPrimaryScreenSizeOverride).
  static TScreenScale Primary();
  // v x width / 1920 and v x height / 1080, rounded half away from zero.
  int sx(double v) const;
  int sy(double v) const;
};

struct TWorkRect {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// (x, y, w, h), each truncated toward zero.
QRect TruncRect(double x, double y, double w, double h);
// The first work rectangle: the whole central area (its width and height, at 0, 0).
TWorkRect StartWorkRect(const QSize& central);
// The height of the panoramic band of the custom-curve layout: a quarter of the central height,
// taken before any strip is cut off.
int QuarterHeight(const QSize& central);

// ---- viewing layouts (2 to 7, 11 to 13, 23; the implant layouts 9 and 10 use the grid of 5) ------

constexpr int kArrangedWindows = 9;

struct TViewGridOptions {
  bool enlarged = false;  // one large window (position 0) and three small ones
  bool show3D = false;    // the panoramic layouts also show the 3D window
  int quarterHeight = 0;  // QuarterHeight of the central area (type 6)
};

// The rectangles of the windows a layout places, by position, and the windows it shows.
// Windows without a rectangle keep their place and visibility.
struct TViewGrid {
  std::array<std::optional<QRect>, kArrangedWindows> rects;
  std::array<bool, kArrangedWindows> shown{};
};

// Empty for the types that place no window (0, 1, 8, the wizards and CAD layouts).  Type 2's grid
// is given for the work rectangle left after CutViewerFrame.
TViewGrid ArrangeViewGrid(TLayoutType type, const TWorkRect& work, const TViewGridOptions& options);

// Type 2 lays its tool strip and side panel out with the central area's layout; the windows get
// what is below the strip and right of the side panel.
TWorkRect CutViewerFrame(const TWorkRect& work, const QRect& strip, const QRect& sidePanel);

// ---- the wizard frame (14 to 17, 19, 22, 26 to 52) ----------------------------------------------

struct TWizardFrameStyle {
  bool scaled = false;  // strip and side panel margins scaled; else the unscaled 10-pixel margins
  int gap = 0;          // below the strip
  int reserve = 0;      // width taken off W besides the side panel
  // The strip's maximum height: the pass fixes the strip at the viewer toolbar's 88 pixels, so a
  // taller scaled strip is cut to it and the frame below follows the strip it really got.
  int stripMaxHeight = 16777215;
};

// The frame of a wizard or CAD layout type: scaled in 14, 19, 30 and 31, gap sy(10) (10 in 16 and
// 17), reserve sx(30) (sx(40) in 15).
TWizardFrameStyle WizardFrameStyleFor(TLayoutType type, const TScreenScale& scale);

struct TWizardFrame {
  QRect strip;      // pnlVLToolbar
  QRect sidePanel;  // pnlVLWizardToolbar, sx(240) wide
  TWorkRect work;   // what is left for the views
};

TWizardFrame ArrangeWizardFrame(const TWorkRect& work, const TScreenScale& scale,
                                const TWizardFrameStyle& style);

// Where the 3D camera centres: a rectangle of the work area and a fallback centre in normalised
// screen coordinates (-1 .. 1), used while the view has no size yet.
struct TViewCentre {
  QRectF rect;
  double x = 0.0;
  double y = 0.0;
};

// The wizards' and CAD wizards' centring on the work rectangle.
TViewCentre WizardViewCentre(const TWorkRect& work, const TScreenScale& scale);

// ---- step panels ---------------------------------------------------------------------------------

// Type 15: label-border panels 1 (front), 2 (side) and 3 (bottom), or with a maximised window the
// one panel that holds it.
std::array<QRect, 3> DentalPanoramicPanels(const TWorkRect& work);
QRect DentalPanoramicMaximisedPanel(const TWorkRect& work);

// Types 16 and 17: the upper and lower label-border panel; the lower one ends at the side panel's
// bottom.
struct TSplitPanels {
  QRect upper;
  QRect lower;
};
TSplitPanels DentalSplitPanels(const TWorkRect& work, bool maximised, int sidePanelBottom);

// Type 27: the undercut panel, the CAD tool panel under it and the free-modelling panel, for a side
// panel at sideLeft of width sidePanelWidth.
struct TUndercutPanels {
  QRect undercut;
  QRect toolPanel;
  QRect freeModellation;
};
TUndercutPanels UndercutStepPanels(const TWorkRect& work, int sideLeft, int sidePanelWidth,
                                   const TScreenScale& scale);

// Type 28: the guide panel and the CAD tool panel.
struct TGuidePanels {
  QRect guide;
  QRect toolPanel;
};
TGuidePanels GuideStepPanels(const TWorkRect& work, int sideLeft, int sidePanelWidth,
                             const TScreenScale& scale);

// Type 19, the registration: the upper part shows the matching widget beside the reference
// scan's place, the lower strip the superposition control view with three slice windows.
struct TRegistrationGeometry {
  int upperHeight = 0;  // a
  int lowerHeight = 0;  // b
  QRect matchingPanel;  // the main window's matching panel in the side panel's place
  QRect superposition;  // superpositionControlViewPnl
  QRect referenceScan;  // refAndMatchingScan3DPnl (kept hidden)
  QRect matchingWidget;
  TViewCentre centre;   // the 3D window's centring
};
TRegistrationGeometry ArrangeRegistration(const TWorkRect& work, const TScreenScale& scale,
                                          int sidePanelWidth, bool halfScreen, bool referenceShown);
// The slice windows over the superposition panel's inner frame: positions 1, 0 and 2, left to right.
std::array<QRect, 3> RegistrationSliceWindows(const QRect& inner, const TWorkRect& work);

// Type 22, the surface generation: the 3D panel over the special-mode panel with its two views,
// the divider between those views and the step panel.
struct TSurfaceGeometry {
  QRect panel3D;
  QRect specialMode;
  QRect generatePanel;
  QRect divider;
};
TSurfaceGeometry ArrangeSurface(const TWorkRect& work, const TScreenScale& scale, int sidePanelWidth);
// The 3D camera's centring on the 3D panel of type 22.
TViewCentre SurfaceViewCentre(const QSize& panel3D, const TScreenScale& scale);

// Type 29: the jaw the tooth chart offers for the current panoramic curve's jaw (-1 upper, 1
// lower): 1 the upper jaw, 0 the lower jaw, 2 both (also without a curve).
int ToothChartJaw(bool hasCurve, int curveJaw);

// Types 35 to 54: the CAD wizard widget below the side panel's top.
QRect CADWizardPanelRect(const QRect& sidePanel, double top, const TScreenScale& scale);

// ---- strips and buttons --------------------------------------------------------------------------

// The viewer toolbar's button group inside the tool strip's rectangle: the container on the left,
// the two button widgets (keeping their widths) at the right end.
struct TToolbarGroup {
  QRect container;
  QRect first;
  QRect second;
};
TToolbarGroup ViewerToolbarGroup(const QRect& strip, int firstWidth, int secondWidth,
                                 const TScreenScale& scale);

// The fixed sizes of the small view buttons (A: pane buttons, B: head orientation buttons) and the
// height of the wizard's Back and Next buttons.
struct TViewButtonSizes {
  QSize paneButton;
  QSize headButton;
  int navigationHeight = 0;
};
TViewButtonSizes ViewButtonSizes(const TScreenScale& scale);

// The docked implant table above its host window: the host shrinks from the top by the table's
// height, the table takes the freed band.
struct TDockedTable {
  QRect host;
  QRect table;
};
TDockedTable DockImplantTable(const QRect& host, int tableHeight);

}  // namespace vl::layout
