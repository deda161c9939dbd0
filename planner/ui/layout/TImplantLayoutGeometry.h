#pragma once
// The geometry of the implant layouts (9 cross-section strip, 10 orthogonal views) and of the two
// strips that lie over the lower part of the view area (the panoramic strip vl2DPnl and the
// cross-section strip pnlVL2DSlides), without widgets.  The arrangement reads the widgets' current
// rectangles, asks these functions and sets what they answer; the tests check them on any screen.
//
// Rectangles named (left, top, right, bottom) follow QRect's inclusive right and bottom; P is the
// rectangle of the view area (parentWidget), TB the tool strip's, WT the side panel's.
//
// @sa TLayoutManager::ArrangeWindows, TLayoutManager::ArrangePanoramicPanel,
//     TLayoutManager::ArrangeCrossSectionPanel

#include "TArrangeGeometry.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace vl::layout {

// The side panel's width of the implant layouts, g = sx(240).
int ImplantSidePanelWidth(const TScreenScale& scale);

// The frame: the tool strip (sx(10), sy(10), W - sx(20), sy(90), its height limited to what the
// strip accepts), the side panel (sx(10), T, g, H) below it, and the work rectangle right of the
// side panel, with a reserve on the right as wide as the side panel for the cross-section column.
TWizardFrame ImplantLayoutFrame(const TWorkRect& work, const TScreenScale& scale, int stripMaxHeight);

// The cross-section column at the right: f = the viewer toolbar's two button widgets + sx(10)
// wide, as tall as the side panel.
int SlidesColumnWidth(int firstButtonWidth, int secondButtonWidth, const TScreenScale& scale);
QRect SlidesColumn(int centralWidth, int columnWidth, const QRect& sidePanel, const TScreenScale& scale);

// The change-measurement line below the implant preview column.
QRect ChangeMeasurementRect(int previewColumnBottom, const TScreenScale& scale);
// The add/modify-implant panel (implant stage) or the sleeve panel (sleeve stage) below the
// settings column, round(0.4 H) high.
QRect ImplantStagePanelRect(bool sleeveStage, int settingsBottom, double workHeight, const TScreenScale& scale);

// Without the 3D option the 3D panel gives its right third (less a 10-pixel gap) to the
// superposition panel.
struct TSuperpositionSplit {
  QRect panel3D;
  QRect superposition;
};
TSuperpositionSplit SplitForSuperposition(const QRect& panel3D);

// The strip title of the cross-section column: type 9 with 3 or 5 sections, type 10 with 0; any
// other combination keeps the current title.
QString CrossSectionStripTitle(int layoutType, int crossSectionCount, const QString& current);

// The 3D camera's centring in the implant layout: on the area above the panoramic strip.
TViewCentre ImplantViewCentre(const TWorkRect& work, const QSize& panoramicStrip, const TScreenScale& scale);

// ---- the strips ---------------------------------------------------------------------------------

struct TStripFrame {
  QRect parent;  // P
  QRect toolStrip;  // TB
  QRect sidePanel;  // WT
};

// The panoramic strip, open or collapsed to its title row (backNextHeight: the wizard bar's
// Back/Next widget, whose height the collapsed strip keeps).
QRect PanoramicStripRect(bool shown, const TStripFrame& frame, int backNextHeight, const TScreenScale& scale);
// The free height above the panoramic strip (E) and the 3D centring on the area left of it.
int PanoramicFreeHeight(bool maximised, const TStripFrame& frame, int upperLineTop, const QRect& strip,
                        const TScreenScale& scale);
TViewCentre PanoramicStripCentre(const TStripFrame& frame, const QRect& strip, const TScreenScale& scale);

// The cross-section strip: mode 0 collapsed (51 design pixels above the side panel's bottom), 1
// normal (the lower half of the view area), 2 enlarged (the normal one raised by 150 pixels, not
// scaled).  Other modes leave the strip where it is (no rectangle).
std::optional<QRect> CrossSectionStripRect(int mode, const TStripFrame& frame, const TScreenScale& scale);
// The 3D centring on the area above the cross-section strip.
TViewCentre CrossSectionStripCentre(const TStripFrame& frame, const QRect& strip, const TScreenScale& scale);

}  // namespace vl::layout
