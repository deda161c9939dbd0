#pragma once
// TItem3D: the base of the planning objects that live in 3D space and show in every slice view
// that cuts them: implants and other placed meshes, the polyline curves (panoramic curve,
// nerve), the tooth marker, the multi-object selection, the 3D distance and the sphere probe.
//
// Unlike a 2D item it belongs to no single view: it registers with the axial, coronal, sagittal
// and panoramic windows (hidden ones too).  It adds to TObject3D:
//  - a collision colour (settings group "Implant", key "Collision_Color", default 253, 0, 0) and
//    a warning mark, both set and read by the collision and nerve-distance checks;
//  - optional on-view navigation buttons, owned, created by the subclasses that show them;
//  - a limit of 500 points (the points grow on demand up to it);
//  - the export of a mesh cut's edges in the image coordinates of a 2D presenter, for the
//    implant report.
//
// @sa TObject3D, TNaviButtonsControl

#include "TObject3D.h"

#include <QColor>
#include <QString>

#include <memory>

class CXml;
class TNaviButtonsControl;
class TPresenter2D;
class vtkPolyData;

class TItem3D : public TObject3D {
 public:
  // The most points a 3D item holds.
  static constexpr int kMaxPoints = 500;
  // The step the navigation buttons return to.
  static constexpr double kDefaultNaviStep = 0.02;

  TItem3D();
  ~TItem3D() override;

  // ---- TObject3D operations --------------------------------------------------------------------
  // Warning 0, collision colour from the settings, mode 0, the application font, name "Object3D",
  // no points, drag start and mouse position (0, 0), no active point, no navigation buttons.
  // The other base fields stay as they are.
  void Reset() override;
  // Empties the view list, then adds the axial, coronal, sagittal and panoramic windows (hidden
  // ones included); a missing window is skipped.
  void ConnectToViews() override;
  // A point (0, 0, 0) at index point count; false when the item already holds 500 points.
  bool AllocatePoint() override;
  // The world point under pos in the widget into point `index` (-1: the last point); marks the
  // object modified.  Without a widget, or for an index that is not a point, nothing changes.
  void SetPoint(const double pos[2], TWidget2D* widget, int index) override;

  // ---- own operations --------------------------------------------------------------------------
  // Writes the line cells of the mesh cut (world coordinates) in the presenter's image
  // coordinates: per cell i prefix + i + "::P1" (its second point) and prefix + i + "::P2" (its
  // first point), cross-section images less the presenter's image offset; then prefix + "COUNT".
  // Cells with fewer than two points are skipped.  Nothing without a store or a presenter.
  virtual void SaveEdgesToXML(vtkPolyData* lines, TPresenter2D* presenter, CXml* store,
                              const QString& prefix);
  // The navigation buttons' option; nothing without buttons.
  virtual void SetNaviButtonsOption(int option);
  // The navigation buttons' step back to 0.02; nothing without buttons.
  virtual void ResetNaviStep();
  // The settings' implant step value reaches every implant here.  The buttons keep their fine
  // step of 0.02 (as ResetNaviStep); the value itself does not change it.
  virtual void SetStepValue(double step);
  // Items with meshes take the opacity (percent / 100); the base does nothing.
  virtual void SetOpacityPercent(int percent, int flag);
  // The opacity of the item's meshes in percent; 0 in the base.
  virtual int GetOpacityPercent();

  QColor GetCollisionColor() const { return collisionColor; }
  int GetWarning() const { return warning; }
  void SetWarning(int value) { warning = value; }
  TNaviButtonsControl* GetNaviButtons() const { return naviButtons.get(); }
  // Gives the item its buttons (null removes them).
  void SetNaviButtons(std::unique_ptr<TNaviButtonsControl> buttons);

 protected:
  QColor collisionColor;
  int warning = 0;
  std::unique_ptr<TNaviButtonsControl> naviButtons;
};
