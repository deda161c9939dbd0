#pragma once
// One pass of TLayoutManager::ArrangeWindows: the manager, the main window's form, the central
// area, the screen and the work rectangle the branches cut down.  The branches of the pass live
// in TLayoutManagerArrange*.cpp, split by purpose (viewing layouts, wizard layouts, the surface
// and registration steps, CAD layouts, strips); this header joins them.
//
// Widgets the layouts place but other parts of the main window make (the view-title panels, the
// guide, undercut and matching panels, the CAD wizards, the viewer toolbar's button group, the
// sculpting widget) are found by TArrangedWidgets, so a layout whose panel does not exist simply
// leaves it out.
//
// @warning GUI thread only.

#include "TArrangeGeometry.h"

#include <QSize>
#include <QString>

#include <vector>

class QColor;
class QRect;
class QWidget;
class TLayoutManager;
class TPresenterWindow;
struct Ui_TfrmMainFormClass;

namespace vl::layout {

struct TArrangePass {
  TLayoutManager& manager;
  Ui_TfrmMainFormClass& ui;
  QWidget* central = nullptr;  // the manager's parentWidget, the form's pnlParent
  QSize centralSize;
  TScreenScale screen;
  TWorkRect work;
  int quarterHeight = 0;

  // The window at a position of presenterWindows; null beyond the list.
  TPresenterWindow* Window(int position) const;
};

// The frame style of a wizard or CAD layout type on the pass's screen, with the strip's height
// limited to what the strip widget accepts.
TWizardFrameStyle FrameStyle(const TArrangePass& pass, int layoutType);

// ---- widget helpers ---------------------------------------------------------------------------------
// Takes the widget out of any layout and makes it a child of the central area (keeping it where
// the central area has it), so a layout can give it an absolute geometry there.
void FreeIntoCentral(const TArrangePass& pass, QWidget* widget);
// FreeIntoCentral, then the geometry; a null widget is skipped.
void PlaceFree(const TArrangePass& pass, QWidget* widget, const QRect& rect);
void ShowRaise(QWidget* widget);
void SetShown(QWidget* widget, bool shown);
// Lays the widget's layout out for its current size now, also while it is hidden, so the frames
// inside it have their places before windows are laid over them.
void LayOutNow(QWidget* widget);
// PlaceWindowOverContainer after the container's panel is laid out.
void PlaceOver(QWidget* container, QWidget* window);
void SetWindowColour(TPresenterWindow* window, const QColor& colour);
// Moves a widget of the form into the layout of a panel of the side column (pnlSettings).
void AddToSettings(const TArrangePass& pass, QWidget* widget);
// The 3D camera of a 3D window centres the scene in the rectangle (the window's pixels; a rectangle
// without width takes the fallback centre).  Other windows and a 3D window without a view are
// left alone.
void CentreView3D(TPresenterWindow* window, const TViewCentre& centre);
// A 3D window that a view grid gives a place of its own: the scene in the middle of the window and
// the orientation cube in its lower left corner, whatever a wizard's centring left before.
void CentreView3DInOwnWindow(TPresenterWindow* window);

// ---- widgets other parts make ---------------------------------------------------------------------------
struct TArrangedWidgets {
  // The seven view-title (label-border) panels, in creation order; fewer while they do not exist.
  static std::vector<QWidget*> ViewTitlePanels(QWidget* central);
  // The frame of a view-title panel, over which a window is laid.
  static QWidget* ViewTitleFrame(QWidget* panel);
  static QWidget* UndercutPanel(QWidget* mainWindow);
  static QWidget* GuidePanel(QWidget* mainWindow);
  static QWidget* MatchingPanel(QWidget* mainWindow);
  // The CAD wizard widget of a CAD layout type (35 to 54), by its class.
  static QWidget* CADWizard(QWidget* central, int layoutType);
  static const char* CADWizardClass(int layoutType);
  // The viewer toolbar's button group: the container and the two button widgets.
  static QWidget* ToolbarGroupContainer(QWidget* mainWindow);
  static QWidget* ToolbarGroupFirst(QWidget* mainWindow);
  static QWidget* ToolbarGroupSecond(QWidget* mainWindow);
  static QWidget* ViewerToolbar(QWidget* mainWindow);
  static QWidget* SculptingWidget(QWidget* mainWindow);
  // The one-pixel line between the two views of the surface layout; made on first use.
  static QWidget* SurfaceDivider(QWidget* central);
};

// The object names the viewer toolbar gives its button group.
constexpr char kToolbarGroupContainerName[] = "vlToolbarGroupContainer";
constexpr char kToolbarGroupFirstName[] = "vlToolbarGroupFirst";
constexpr char kToolbarGroupSecondName[] = "vlToolbarGroupSecond";
constexpr char kSurfaceDividerName[] = "surfaceDividerWidget";

// ---- strips (TLayoutManagerArrangeStrips.cpp) -------------------------------------------------------------
// The six cross-section switch buttons: tooltip, icon, one connection to the main window's
// switchViewClicked(bool).
void SetupCrossSectionSwitchButtons(const TArrangePass& pass);

// ---- branches ---------------------------------------------------------------------------------------------
// Types 0 to 8, 11 to 13 and 23 to 25 (the viewing layouts).
void ArrangeViewingLayout(TArrangePass& pass);
// Types 9 and 10, the implant layouts (TLayoutManagerArrangeImplant.cpp).
void ArrangeImplantLayout(TArrangePass& pass);
// Types 14 to 17 and 26 to 34.
void ArrangeWizardLayout(TArrangePass& pass);
// Type 19.
void ArrangeRegistrationLayout(TArrangePass& pass);
// Type 22.
void ArrangeSurfaceLayout(TArrangePass& pass);

// The CAD wizard branch's context: the manager and the pass's work rectangle, which the placement
// updates.
struct TCADPlacementContext {
  TArrangePass& pass;
  TWorkRect& work;
};
// Types 35 to 54: the wizard frame with the type's CAD wizard widget.
void PlaceCADWizardPanel(TCADPlacementContext& context, QWidget* wizard);

// The 3D panel of the wizard layouts: the whole central area, the 3D camera centred on the work
// rectangle, the 3D window over the panel's frame (shown unless showWindow is false).
void ShowWizard3DPanel(TArrangePass& pass, bool showWindow);

// The 3D window over `free` (central coordinates) less what the 3D view's floating panels take:
// they stand at the lower right of `free`, or at the right end of `footPanel` (the panorama
// panel along the free area's foot), which then gives way and lays `footWindow` over its frame
// again.  The 3D panel's frame follows the window; the scene is centred in the window.
void Fit3DViewBesidePanels(TArrangePass& pass, const QRect& free, QWidget* footPanel, TPresenterWindow* footWindow);
// The implant layouts' 3D view (not maximised, with the 3D option on) in what the tool strip, the
// side panel, the cross-section column and the panorama leave free, and below the docked implant
// table when `belowDockedTable` is set (the table is docked on the view after the pass).
void FitImplantView3D(TArrangePass& pass, bool belowDockedTable);
// The implant layouts frame the panorama and the slides with the form's 2D view panels; other
// layouts hide them.
void Frame2DViewPanels(TArrangePass& pass);

}  // namespace vl::layout
