#pragma once
// TNerve: the nerve canal.  The user clicks control points along the mandibular canal; a
// Kochanek spline through them is shown as a tube of the nerve's radius in the 3D view and as
// the tube's cut outline in the 2D views.  A second tube, never shown, of the radius plus the
// implant warning distance (settings group "Implant", key "Nerve_Warning_Distance", millimetres,
// default 2) is the safety zone the implant distance checks test against.
//
// The radius is in model units.  A new or reset nerve starts at radius 5, written to the setting
// "Radius" of group "Nerve"; every later radius is written there too.  The radius is also the
// curve's slice tolerance: a control point shows and is pickable in a slice view when it lies
// within the radius of the view's plane.
//
// The nerve wizard draws a left (sub type 22) and a right (sub type 23) nerve in the
// nerve-editing layout (17), where the panoramic view can shade the nerve's side of the jaw.
// After each added point the coordinate-system control is re-centred on the nerve's active point
// and moved on by the advance step (the wizard's step distance, or 0 with Shift held or the
// automatic advance off).
//
// Modes as in TCurve3D: 0 idle, 1 moving a point, 2 hovering the nerve line, 3 moving the info
// box, 10 a press on the line that inserts a point on release, 23 drawing.
//
// The tubes are made in the 3D view's renderer (none without a 3D view: the tubes then exist
// without a renderer).  Warnings: the implant checks set the nerve's collision flag (and may set
// the warned mark) and colour it; ResetWarning clears both before every recount.
//
// @sa TCurve3D, TKochanekSpline, TCurveVTK, TItem3DCollection

#include "TCurve3D.h"

#include <QRect>

#include <memory>

class QAction;
class TPresenter2D;
class TCurveVTK;
class TKochanekSpline;

class TNerve : public TCurve3D {
  Q_OBJECT

 public:
  static constexpr int kSubTypeLeft = 22;
  static constexpr int kSubTypeRight = 23;
  // The layout in which nerves are edited.
  static constexpr int kLayoutNerveEditing = 17;
  static constexpr double kDefaultRadius = 5.0;
  static constexpr double kDefaultWarningDistanceMm = 2.0;
  // Mode 13 hands the untranslated drawing key to the status line.
  static constexpr int kModeDrawKey = 13;

  TNerve();
  ~TNerve() override;

  // ---- TObject3D operations --------------------------------------------------------------------
  // The points of the slot, then the tubes, the length and every view follow; 0 when the slot
  // could not be restored.
  int RestoreUndoState(int undoIndex) override;
  // Kind 7 and radius 5 (stored in the settings and read back); the spline and tubes follow the
  // (now empty) point list.
  void Reset() override;
  // The four slice windows and the 3D window.
  void ConnectToViews() override;
  // Control points, the tube's cut, the info box and, in the nerve-editing layout, the side band
  // of the panoramic view.  Nothing without a view or while hidden.
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Shows or hides the tube too, renders the 3D view and lets the 3D collection recount warnings.
  void SetVisible(int value) override;
  int DeletePointAtMouse(QMouseEvent* event, TWidget2D* widget) override;
  // The curve keys, then "RADIUS" (the tube's radius).
  void SaveToXML(CXml* store, const QString& prefix) override;
  // The curve keys and "RADIUS"; without a usable radius the nerve keeps its radius.  The tubes
  // are rebuilt (the tube shown as the stored visibility says), drawing is finished and the
  // nerve is not modified afterwards.
  void LoadFromXML(CXml* store, const QString& prefix) override;
  // The tube takes the colour; marks the nerve modified and refreshes its row in the panel.
  void SetColor(const QColor& colour) override;
  // 1 "Move Nerve Point", 2 "Click to Insert Nerve Point", 3 "Move Nerve Info", 23 "Add Nerve
  // Point"; 13 the key "NERVE_OBJECT_DRAW"; other modes nothing.
  void ShowStatusText(int mode) override;
  // -1 while disabled or hidden; the curve's pick (info box -2, control points); then a hit on
  // sample j of the spline (more than 2 samples) as point count + j; else -1.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  // The tube's opacity in percent; 0 without a tube.
  int GetOpacityPercent() override;

  // ---- own operations --------------------------------------------------------------------------
  // Spline through the control points, both tubes through its samples (the warning tube hidden,
  // at radius + warning distance), the tube in the nerve's colour with its cut caches dropped;
  // then the length.
  void RebuildTubes();
  // Model units.  Non-finite or non-positive values are refused (the radius stays).
  void SetRadius(double radiusModel);
  double GetRadius() const { return radius; }
  // Radius = half the diameter in model units.
  void SetDiameterMm(double diameterMm);
  void SetStepDistance(int mm) { stepDistance = mm; }
  double GetStepDistance() const { return stepDistance; }
  // Clears the warned mark and the collision flag and gives the nerve its default colour back;
  // 1 when it had been warned.  Never changes the modified flag: a recount is no edit.
  int ResetWarning();
  // Drops the tube's cached slice cut (the panoramic curve changed).
  void UpdateTubeCut();
  // The tube actor's visibility; 0 without a tube.
  int IsTubeVisible();
  TCurveVTK* GetTube() const { return tube.get(); }
  TCurveVTK* GetWarningTube() const { return warningTube.get(); }
  const TKochanekSpline& GetSpline() const { return *spline; }
  // The warning distance (millimetres) the warning tube adds to the radius.
  static double GetWarningDistanceMm();

  // What the implant distance checks set and read.
  // The collision flag is the item's warning mark (as for the implants).
  int GetWarnedMark() const { return warnedMark; }
  void SetWarnedMark(int value) { warnedMark = value; }
  int GetCollisionFlag() const { return warning; }
  void SetCollisionFlag(int value) { warning = value; }

  // How far (model units) the coordinate-system control moves on after the last added point.
  int GetAdvanceStep() const { return advanceStep; }
  // The selected (active) point of the nerve; false when none is selected.
  bool GetSelectedPoint(double out[3]) const { return GetActivePoint(out) != 0; }
  // How many panoramic samples the cross sections centred on a selected point are moved along
  // the curve (towards the curve's start for a left nerve, towards its end for a right one).
  int GetIndexOffset() const { return indexOffset; }
  void SetIndexOffset(int samples) { indexOffset = samples; }
  // The band the view shades for this nerve (view pixels); empty when it shades none.
  QRect GetSideBand(TWidget2D* widget);
  // Appends the nerve's report record (type 7, name, owner image number) and, when the tube meets
  // the presenter's slice plane, its outline there in the presenter's image coordinates under
  // record + "EDGE_" (TNerveReport.cpp).  A panoramic presenter gets the record without edges
  // until its curved surface can be cut.
  void SaveReportRecord(CXml* store, const QString& objectsPrefix, TPresenter2D* presenter,
                        int imageNumber);

 public slots:
  // The base handling; "Edit Nerve" then switches to the nerve-editing layout and puts the nerve
  // into editing as the 3D collection's active item.
  void popupTriggered(QAction* action) override;

 private:
  const double (*SplineSamples() const)[3];
  int SplineSampleCount() const;
  // Adds (mode 23) or inserts (mode 10) a point at the release position and opens its undo step,
  // which the caller closes; false (no step left open) when no point was added.
  bool AddPointAt(const double pos[2], TWidget2D* widget, const QString& undoText);
  // The active point: 0 for a one-point nerve, else the control point nearest the position.
  void SelectPointNear(const double pos[2], TWidget2D* widget);
  // The advance step by the Shift key and the main window's option, then the coordinate-system
  // control re-centred on the nerve.
  void Advance(QMouseEvent* event);
  void DrawMarker(TWidget2D* widget, int index, bool panoramic);

  std::unique_ptr<TKochanekSpline> spline;
  std::unique_ptr<TCurveVTK> tube;
  std::unique_ptr<TCurveVTK> warningTube;
  int advanceStep = 0;
  int indexOffset = 0;
  double stepDistance = 0;
  double radius = kDefaultRadius;
  int warnedMark = 0;
  int undoStep = -1;
};
