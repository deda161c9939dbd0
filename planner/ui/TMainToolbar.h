#pragma once
// TMainToolbar: the planner's main toolbar, a child of the main window named "Main Toolbar".
//
// Built so far: its name, the start flags, its orientation (which the main window remembers in
// the settings), the moved signal, the slots the 2D item collection's finished items reach, the
// window/level preset menu (emptied and rebuilt; no presets are kept yet) and the removal of tools a
// project added (there are no tool files yet, so there is nothing to remove).

#include <QToolBar>

class QMenu;

class TMainToolbar : public QToolBar {
  Q_OBJECT
 public:
  TMainToolbar(const QString& name, int startFlags, QWidget* parent);

  int StartFlags() const { return startFlags_; }
  // The toolbar's orientation as an int (Qt::Horizontal 1, Qt::Vertical 2).
  int Orientation() const { return int(orientation()); }
  // The window/level preset menu (rebuilt by contrastButtonPressed).
  QMenu* ContrastMenu() const { return contrastMenu_; }

 public Q_SLOTS:
  // Rebuilds the window/level preset menu and, with show, pops it up under the toolbar.
  void contrastButtonPressed(bool show);
  // Removes the tools that a project added to the tool files.
  void removeAddedTools();
  void annotationFinish();
  void distanceFinish();
  void angleFinish();
  void polyFinish();
  void sculptingFinish();

 Q_SIGNALS:
  // The toolbar was docked elsewhere or floated.
  void toolbarMovedSignal();

 private:
  int startFlags_;
  QMenu* contrastMenu_;

  // ---- layout toggles ----
 public:
  // Checkable entries that show a state the layout switch keeps in line: the 3D view shown, the
  // object tool panel shown, the clipping planes on.  Their own commands come with the view
  // commands; the switch sets their checked state without signals.
  QAction* Show3DToggle() const { return show3DToggle_; }
  QAction* ObjectToolbarToggle() const { return objectToolbarToggle_; }
  QAction* ClippingPlanesToggle() const { return clippingPlanesToggle_; }
  // Sets the entry's checked state with its signals blocked; a null entry is skipped.
  static void SetCheckedSilently(QAction* toggle, bool checked);

 private:
  void AddLayoutToggles();
  QAction* show3DToggle_ = nullptr;
  QAction* objectToolbarToggle_ = nullptr;
  QAction* clippingPlanesToggle_ = nullptr;
};
