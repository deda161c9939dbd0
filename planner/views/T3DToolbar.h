#pragma once
// T3DToolbar: the button bar over the 3D pane's view.  The least form of the bar: the scout
// display ("Scout Lines", "Scout Surfaces", "Hide Scout", remembered as Volume/ScoutMode), the
// camera presets ("Top", "Bottom", "Left", "Right", "Front", "Back") and the toggle that lets
// the left button move and turn 3D objects ("Manipulate Objects").
//
// The bar acts on the 3D view of its parent pane (the scout choice goes to its SetScoutMode); a
// bar without such a pane only remembers the scout choice and signals it.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow3D, TWidget3D

#include "TToolbar.h"

class QAction;
class QMenu;
class TWidget3D;

class T3DToolbar : public TToolbar {
  Q_OBJECT

 public:
  explicit T3DToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~T3DToolbar() override;

  // The manipulate button follows the view's tool mode.
  void SyncWithView() override;

  QMenu* GetScoutMenu() const { return scoutMenu; }
  QMenu* GetOrientationMenu() const { return orientationMenu; }

 signals:
  // The scout display was chosen: 0 none, 1 lines, 2 surfaces.
  void scoutModeChanged(int mode);

 public slots:
  void ShowScoutLines();
  void ShowScoutSurfaces();
  void HideScout();
  // The left button moves and turns 3D objects (on) or picks only (off).
  void ManipulateObjects(bool on);

 private:
  TWidget3D* View() const;
  void ChooseScoutMode(int mode);

  QMenu* scoutMenu = nullptr;
  QMenu* orientationMenu = nullptr;
  QToolButton* manipulateButton = nullptr;
};
