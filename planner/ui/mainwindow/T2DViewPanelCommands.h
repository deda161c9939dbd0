#pragma once
// T2DViewPanelCommands: what the buttons of the main window's 2D view panels do to the panoramic
// pane and to the cross-section slides: the render-mode menus, the slab thickness and slide
// spacing menus and the panoramic height steps.  The panes' own view tool bars are not built yet;
// these are their commands under the same slot names, reached from the panel buttons, which tell
// the pane by the sender's object name ("cprThickBtn" the panorama, the others the slides).
//
// Lengths in the menus are millimetres; the panes take slab thicknesses in model units.
//
// @warning GUI thread only.

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class TCPRCurve;
class TPresenterWindow2D;
class TRawData;
class TWidget2D;

namespace vl::panels {

// The choice of slab thicknesses (mm) for a view whose slices lie `step` apart within `extent`:
// the odd multiples 1, 3, 5, 7, 9, 19, 33, 51, 73, 99, 129 of the step that stay below a quarter
// of the extent, then a quarter, a half and all of the extent.  Empty for a step or extent that
// is not positive and finite.
std::vector<double> BuildThicknessList(double step, double extent);

// The height change of a panoramic height button: +5 mm for "cprPlusBtn", -5 mm for any other.
double PanoramicHeightStep(const QString& senderName);

}  // namespace vl::panels

class T2DViewPanelCommands : public QObject {
  Q_OBJECT

 public:
  // What the commands act on, asked at each command (the panes and the curve change).
  struct Context {
    std::function<TPresenterWindow2D*()> panoramicPane;
    std::function<TPresenterWindow2D*()> slidesPane;
    std::function<TCPRCurve*()> currentCurve;
    // The visible axial and sagittal panes, which follow the slides' render mode and thickness.
    std::function<std::vector<TPresenterWindow2D*>()> planePanes;
    // Everything the change touched is drawn again.
    std::function<void()> redraw;
  };

  T2DViewPanelCommands(Context context, QObject* parent);

  // The render-mode menu of the panoramic pane or of the slides (entries carry the filter mode
  // as data, in one exclusive group); it belongs to `owner`.
  QMenu* CreateRenderModeMenu(bool panoramic, QWidget* owner);
  // The menus the last thickness or spacing click filled (null before the first).
  QMenu* GetThicknessMenu() const { return thicknessList.menu; }
  QMenu* GetSpacingMenu() const { return spacingList.menu; }
  // The pane a panel button acts on: the panorama for the panoramic buttons, else the slides.
  TPresenterWindow2D* PaneForSender(const QObject* sender) const;

 public Q_SLOTS:
  // Fills the thickness (spacing) menu for the sender's pane and pops it up below the sender.
  void thicknessClick();
  void spacingClick();
  // A thickness or spacing entry: its list value, or "Custom ..." asked for in a dialog.
  void thicknessChange(QAction* action);
  void spacingChange(QAction* action);
  // A render-mode entry of a menu made by CreateRenderModeMenu.
  void MPRChange(QAction* action);
  // The panorama grows by 5 mm from "cprPlusBtn" and shrinks by 5 mm from the other button;
  // without a current curve nothing happens.
  void cprHeightClicked();

 private:
  struct ListMenu {
    QMenu* menu = nullptr;
    std::vector<double> values;
    TPresenterWindow2D* pane = nullptr;
  };
  void ShowListMenu(ListMenu& list, int checkedIndex, QWidget* below, const char* changeSlot);
  // The filter mode and thickness (model units) on the pane and, for the slides, on the
  // visible plane panes.
  void ApplyFilterMode(TPresenterWindow2D* pane, int mode, double thickness);
  void ApplyThickness(TPresenterWindow2D* pane, double thickness);
  void Redraw();

  Context context;
  ListMenu thicknessList;
  ListMenu spacingList;
};
