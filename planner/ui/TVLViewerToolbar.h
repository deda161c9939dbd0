#pragma once
// TVLViewerToolbar: the planner's mode toolbar.  Its widgets are reached by index (the main
// window styles, moves and hides some of them by their numbers) and it is placed inside an area
// of the main window.
//
// Built so far: the indexed widgets (plain panels), the form's buttons btnGroups, btnMatching,
// btnMeasuring, btnSave and btnClose, and the area.

#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

class TVLViewerToolbar : public QWidget {
  Q_OBJECT
 public:
  // The number of indexed widgets.
  static constexpr int kWidgetCount = 34;

  TVLViewerToolbar(QWidget* parent, int flag);
  ~TVLViewerToolbar() override;

  // The widget of that index; null outside 0 .. kWidgetCount - 1.
  QWidget* GetWidget(int index) const;
  int GetWidgetCount() const { return int(widgets_.size()); }
  // The area of the main window the toolbar lives in; the toolbar takes its geometry.
  void SetArea(const QRect& area);
  QRect Area() const { return area_; }

  QToolButton* btnGroups = nullptr;
  QToolButton* btnMatching = nullptr;
  QToolButton* btnMeasuring = nullptr;
  QToolButton* btnSave = nullptr;
  QToolButton* btnClose = nullptr;

 private:
  std::vector<QWidget*> widgets_;
  QRect area_;

  // ---- thin slab ----
 public:
  // The checkable thin-slab entry; a layout switch unchecks it (without signals) when it ends
  // the thin slab.
  QAction* ThinSlabAction() const { return thinSlabAction_; }

 private:
  QAction* thinSlabAction_ = nullptr;

  // ---- kitbar ----
 public:
  // The More button and its menu (parentless, kept here): the entries that the main toolbar's
  // commands answer: "Screenshot", "Settings" and "Tarvelonix.Help" (the STL library).
  QToolButton* btnMore = nullptr;
  QMenu* MoreMenu() const { return moreMenu_.get(); }
  QAction* screenshotAction = nullptr;
  QAction* settingsAction = nullptr;
  QAction* helpAction = nullptr;

 private:
  void BuildMoreMenu(class QHBoxLayout* layout);
  std::unique_ptr<QMenu> moreMenu_;

  // ---- wsteps ----
 public:
  // The mode entries of the More menu, before "Screenshot" (TVLViewerToolbarModes.cpp):
  // "Viewing Options", "Bone Analysis" (checkable), "Assign Teeth # \nfor implants", "Tooth
  // Library", "CPR mode", "Free mode".  The main window connects them.
  QAction* viewingOptionsAction = nullptr;
  QAction* boneAnalysisAction = nullptr;
  QAction* assignTeethAction = nullptr;
  QAction* toothLibraryAction = nullptr;
  QAction* cprModeAction = nullptr;
  QAction* freeModeAction = nullptr;

 private:
  void AddModeActions();
};
