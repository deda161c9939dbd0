#pragma once
// TDentalCoordinate: the panoramic coordinate frame, the coordinate system of the layouts that
// show a panoramic view.  It keeps one position on the current panoramic curve (a sample index,
// which is also the panoramic image's column), a cross-section angle and a tilt, and from them
// places the cross-section pane's sections, the tangential and the axial view, and keeps the
// panoramic view's current column in step.
//
// Frame of a curve sample i: the sample position P, the curve normal N (horizontal, across the
// arch), the negated binormal -B and the tangent T.  The cross sections stand across the curve
// at P: their planes contain N and -B, their normal is along T (turned by the angle about N and
// tilted by the tilt).
//
// Views: the frame binds a panoramic view, a cross-section view (the widget of the cross-section
// pane), a tangential view and an axial view; any of them may be missing, and every operation
// that needs a missing one returns without change.  ConnectToViews binds them from the planner's
// windows by layout type; BindViews binds them directly (the main window's fixed panes, tests).
//
// Curve: by default the current panoramic curve of the planner's 3D item collection; the curve
// query replaces that (tests, or an owner that knows its curve).  When the query gives a
// TCPRCurve, the current index is also stored in it (its cross-section index) and its jaw is used.
//
// Angle convention: the stored angle lies in [-45°, 45°] (SetCrossSectionAngle folds and limits
// it); the angle shown and typed by the user is the stored one times GetAngleSign for the curve's
// jaw, so the same user value turns the section the same anatomical way on both halves of the arch.
//
// On the panoramic view the frame places two step buttons, a position field (millimetres along
// the curve) and an angle field (degrees).  A text in the angle field that is not a number is
// refused with a message and the angle stays.
//
// @sa TCoordinateSystem, TControl3DCollection, TPresenterWindow2D::PlaceCrossSections

#include "TCoordinateSystem.h"
#include "TWidget2D.h"

#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <functional>
#include <vector>

class TCPRCurve;
class TCurveSource;
class TPresenterWindow2D;
class TThinslab;

class TDentalCoordinate : public TCoordinateSystem {
  Q_OBJECT

 public:
  // Layout types the frame tells apart.
  static constexpr int kLayoutCustomPanoramic = 6;
  static constexpr int kLayoutImplant = 9;
  static constexpr int kLayoutColouredViews = 10;
  static constexpr int kLayoutNoPosition = 16;
  static constexpr int kLayoutStraightSections = 17;
  static constexpr int kLayoutPanoramicOrigin = 20;
  // Limits of the stored cross-section angle and of the tilt (radians).
  static constexpr double kMaxCrossSectionAngle = 0.7853981633974483;  // 45 degrees
  static constexpr double kMaxTilt = 1.5533430342749532;               // 89 degrees

  // What the frame needs of the current panoramic curve: its samples (one per panoramic column)
  // and, when it is a planning curve, the curve object (current index, jaw, offset).
  struct CurveAccess {
    const TCurveSource* samples = nullptr;
    TCPRCurve* curve = nullptr;
  };
  using CurveQuery = std::function<CurveAccess()>;

  TDentalCoordinate();
  ~TDentalCoordinate() override;

  // Kind 10; forgets the bound views and on-view controls (they stay children of the panoramic
  // view), pan step 1 mm, angle and tilt 0, fly direction 1; re-reads "ResetCrosssectionPan"
  // (default 1) and "CPRFlyStep" (default 5).
  void Reset() override;
  // A disabled frame also hides its controls on the panorama.
  void SetEnabled(int value) override;
  // After interactive changes: an enabled thin slab stands in the cross section again (keeping
  // its thickness), then the views render at full quality.
  void HighResTimeOut() override;

  // ---- binding (TDentalCoordinate.cpp) --------------------------------------------------------
  // Binds the views from the planner's windows by layout type (airway layouts 7 and 8: the axial
  // widget serves as cross-section view and the sagittal one as axial view), then makes the
  // on-view controls anew on the panoramic view.
  void ConnectToViews() override;
  // Binds the views directly (any may be null); the panes of the non-null ones become the
  // receivers, then the on-view controls are made anew on the panoramic view.
  void BindViews(TWidget2D* panoramic, TWidget2D* crossSection, TWidget2D* tangential, TWidget2D* axial);
  TWidget2D* GetPanoramicView() const { return panoramicView; }
  TWidget2D* GetCrossSectionView() const { return crossSectionView; }
  TWidget2D* GetTangentialView() const { return tangentialView; }
  TWidget2D* GetAxialView() const { return axialView; }
  // Null restores the default query (the planner's current panoramic curve).
  void SetCurveQuery(CurveQuery query);

  // ---- the frame on the curve (TDentalCoordinate.cpp) -----------------------------------------
  // The cross sections and the views at sample index: the index becomes current, the cross-section
  // pane's sections are placed across the curve there (turned by the angle, tilted by the tilt),
  // the panoramic and axial views take the sample position.  Nothing without a curve or for an
  // index outside it; in the custom panoramic layout only the index changes.
  void UpdateCrossSections(int index, bool noImplantFollow);
  // Moves the frame to the point (clamped to the volume first); sender null means the panoramic
  // view.  From the axial or panoramic view the sections go to where the section through the
  // point meets the curve; from a section the other views go through the point.  Non-finite points and a panoramic sender without image are refused.
  void SetPosition(const double point[3], TWidget2D* sender) override;
  // -1 when jaw is 1 or -1 and equals the side of the curve normal at the index (-1 where the
  // normal points to -x), else 1; 1 without a curve.  Index -1: the current index.
  int GetAngleSign(int jaw, double angle, int index) const;
  // The sample frame of the index (-1: the current index); 0 without a curve or for an index
  // outside it (outputs untouched), else 1.  Any output may be null.
  int GetCurveFrame(double point[3], double normal[3], double minusBinormal[3], double tangent[3],
                    int index) const;
  // The middle cross section's normal and Y axis; false without a cross-section view.
  bool GetCrossSectionAxes(double normal[3], double yAxis[3]) const;
  // The panoramic provider's current column follows the current index.
  void SyncPanoramicColumn();
  // Plane 0: the axial view; planes 1 and 2: the middle cross section (origins clamped to the
  // volume).  Without those views "Dental Coordinate System is not initialised properly!" is
  // reported and false returned.
  bool GetOriginAndOrientation(double points[kFramePoints][3]) override;
  int GetCurrentIndex() const;
  // The 2D widgets the frame moves besides the sender's pane: neither 3D nor panoramic, and in the
  // layouts other than 6, 20 and 21 not sagittal either; in those three at most two (a third one
  // makes the result 3).  Returns the count.
  int GetReceiverWidgets(std::vector<TWidget2D*>& out, TWidget2D* sender) const;
  // The indices of the receiver panes without the sender whose view is neither 3D nor sagittal
  // and not a surface capture (filter mode 4).
  int GetReceiverIndices(std::vector<int>& out, TWidget2D* sender) const override;
  int FindPoint(const double pos[2], TWidget2D* widget) override;

  // ---- movement (TDentalCoordinateMovement.cpp) -----------------------------------------------
  // The stored angle of a requested one: beyond ±90° it folds back by 180° keeping its side,
  // then it is limited to ±45°.  Non-finite: 0.
  static double FoldCrossSectionAngle(double angle);
  // The tilt limited to ±89° keeping its sign.  Non-finite: 0.
  static double LimitTilt(double tilt);
  // For the panoramic view: the stored angle becomes the folded and limited one and the sections
  // are placed again; for other views the cross's rotation of the other views.
  void SetCrossSectionAngle(double angle, TWidget2D* widget) override;
  // An angle as the user sees it (radians): times the side sign of the curve's jaw, then as
  // SetCrossSectionAngle for the panoramic view.
  void SetDisplayAngle(double radians);
  // Limited to ±89°; false when it equals the current tilt (nothing changes).  Announced through
  // tiltChanged (the tilt slider shows it); with a 3D view the views come back at full quality
  // after the frame's timer and the 3D view's.
  bool SetTiltAngle(double radians);
  // For a panoramic widget: the frame moves along the curve by the millimetres (following no
  // implant).  Other widgets are ignored.  While the panorama is shown every receiver pane then
  // centres on its current point and follows it; with a 3D view the timers start as for the tilt.
  void StepAlongCurve(double mm, TWidget2D* widget);
  // The curve moves across the arch by the model units (within its offset limit) and the sections
  // follow; the new offset is announced through offsetChanged.  Nothing with a curve of fewer
  // than two samples.
  void ShiftCurve(double amount);
  // One fly step: the fly direction times the fly step in columns from the current index.
  void FlyStep();
  // A drag that turns the cross section.  In the panoramic view the section's trace turns about
  // the current column's centre to point at the mouse (straight up: angle 0); in another view
  // the other views turn by the angle between from and to about the view's origin.
  void RotateByDrag(const QPointF& from, const QPointF& to, TWidget2D* widget);
  // A column picked in the cross-section view: the frame moves to that panoramic column.  Other
  // widgets (and a panorama without image) are ignored; false then.
  bool MoveToColumn(int column, TWidget2D* widget);
  // Moves the slice of the widget's pane by the distance (model units) along its normal: every
  // receiver pane takes the moved point as its current point, except (outside the custom
  // panoramic layout) the cross-section pane, whose sections stay where the frame put them.
  // False without a widget, its pane or a finite distance.
  bool MoveSlice(double distance, TWidget2D* widget);
  // Angle and tilt 0, the cross-section pane's tilt slider back to 0; the sections stand across
  // the curve again at the current index.
  void ResetCoordinates(int flag) override;
  // Centres the cross sections on a planning object (widget null: the panoramic view).  An implant
  // or tooth (kinds 8, 32): on its crossing with the curve, or on its origin when it follows the
  // cross sections (the section then turns to its axis) or is a fixation pin; a tooth marker on
  // its nearest sample; a nerve with a selected point on that point's nearest sample moved by the
  // nerve's index offset (back for a left nerve).  A null object is reported.
  void SetCenter(TObject3D* object, TWidget2D* widget) override;
  // The fly step's point: the 3D fly camera is placed 50 model units along the curve before it,
  // looking at it, and the 3D view flies; then the frame moves there.
  void FlyStepWithCamera();
  // The thin slab's handles in the 3D view (only with an enabled thin slab): the frame moves to
  // the sample nearest the panoramic view's origin plus the offset; the slab's thickness changes
  // by the offset's component along the panoramic view's normal (reversed in the slab's second
  // mode).  The anchor (the pressed point) is not needed.
  void DragAlongCurveFrom3D(const double offset[3]);
  void ChangeThinslabThickenss(const double offset[3], const double anchor[3]);

  double GetAngle() const { return angle; }
  double GetPanoStep() const { return panoStep; }
  // Steps that are not positive and finite are refused.
  void SetPanoStep(double mm);
  double GetFlyStep() const { return flyStep; }
  int GetFlyDirection() const { return flyDirection; }
  void SetFlyDirection(int direction) { flyDirection = direction < 0 ? -1 : 1; }
  int GetResetPan() const { return resetPan; }

  // ---- drawing, input and on-view controls (TDentalCoordinateInput.cpp) -----------------------
  // The current column in the panoramic view (a vertical line) and the cross-section trace in
  // the axial view.
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // A left press in the panoramic view places the frame at the release, like a press in a slice
  // (the cross's handling); every press first brings the panoramic column in step.
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  // The cross's release (placing the frame), then the panoramic column in step again: the
  // release redraws the panorama, whose rendering resamples it.
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  // A drag of a grabbed scout line (layout 10) slides the views' common point along it.
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Ctrl: ScrollBy the notches; Shift on the cross-section view: the tilt changes by one degree
  // per notch.  1 when it acted.
  int MouseWheel(QWheelEvent* event, TWidget2D* widget) override;
  // Scrolling a view by wheel steps: in the panorama the curve moves across the arch by that many
  // model units; the cross sections step along the curve by the pan step, the axial view moves
  // its slice by one voxel step; other views (and every view of the custom panoramic layout) step
  // their slice as the cursor cross does.  False when nothing moved.
  bool ScrollBy(int steps, TWidget2D* widget, QWheelEvent* event = nullptr);
  // ---- scout lines (TDentalCoordinateScout.cpp) -------------------------------------------------
  static constexpr int kDragAlongLine = 16;
  // The trace of view `of`'s plane in view `in`, in `in`'s widget pixels, clipped to the widget;
  // false when the planes are parallel or a view is missing.
  bool GetScoutSegment(TWidget2D* of, TWidget2D* in, double a[2], double b[2]) const;
  // In layouts 9 and 10: the view whose scout line lies within 8 pixels of the point in the
  // widget (the axial view itself for a point on the panoramic curve there), null otherwise.
  // Sets the active line (0 none, 1 the cross section's, 2 the tangential view's, 3 the axial
  // view's) and whether it changed.
  TWidget2D* HitScoutLine(const double point[2], TWidget2D* widget);
  int GetActiveLine() const { return activeLine; }
  bool IsCurveHit() const { return curveHit; }
  bool HasActiveLineChanged() const { return activeLineChanged; }
  // Layout 10: the widget's origin slides with the pointer along the grabbed line, and the cross
  // section, axial and tangential views go through the new point.
  void MoveAlongLine(const double point[2], TWidget2D* widget);
  // Hides the six on-view controls.
  virtual void HideCPRButtons();
  // Puts the step buttons and the two fields over and under the cross-section trace in the
  // panoramic view and shows them.
  void PlaceCPRButtons(TWidget2D* panoramicWidget, TWidget2D* crossWidget);
  // "<angle>°" (the shown angle, one decimal) and "<position>mm"; both empty without a curve.
  void UpdateCPRFields();
  // The angle field's text as degrees (a trailing degree sign allowed, the C decimal point).
  // False, with a message and the angle unchanged, for a text that is not a number.
  bool ApplyAngleText(const QString& text);
  QLineEdit* GetAngleField() const { return angleField; }
  QLineEdit* GetPositionField() const { return positionField; }
  QToolButton* GetLeftButton() const { return leftButton; }
  QToolButton* GetRightButton() const { return rightButton; }

 signals:
  // The tilt changed (radians): the control collection hands it to the cross-section indicator,
  // the main window's tilt slider shows it.
  void tiltChanged(double tilt);
  // ShiftCurve moved the current curve: its offset across the arch now (model units).
  void offsetChanged(double offset);

 public slots:
  void leftCPRButtonClicked();
  // The modal "Pano Step" dialog; on OK its value (1 to 100 mm) becomes the pan step.  Returns
  // whether the step was taken.
  bool middleCPRButtonClicked();
  void rightCPRButtonClicked();
  void upperRightCPRButtonClicked() {}
  void upperLeftCPRButtonClicked() {}
  // The angle field was edited.
  void upperMiddleCPRButtonClicked();

 private:
  // ---- helpers shared by the three parts --------------------------------------------------------
  CurveAccess Curve() const;
  // Samples of the current curve; null without a curve or without samples.
  const TCurveSource* Samples() const;
  void SetCurrentIndex(int index);
  TPresenterWindow2D* CrossSectionPane() const;
  // The middle section of the cross-section pane's grid (the bound view without a grid).
  TWidget2D* CentralSection() const;
  // The cross-section pane's sections across the curve at the point.
  void PlaceSections(const double point[3], double sectionAngle, double sectionTilt, bool resetPanFlag);
  // The nearest implant that follows the cross sections (TItem3DCollection::FindFollowingImplant):
  // 0 none, 1 an implant, 2 a fixation pin, with its origin and unit axis.
  int FindFollowingImplant(const double point[3], double origin[3], double axis[3]) const;
  // The pane's sections (current point at the sample) turned about the implant's axis through
  // its origin.
  void PlaceSectionsOnImplant(const double point[3], const double origin[3], const double axis[3],
                              int kind, bool resetPanFlag);
  // The tangential and axial views along and across the implant's axis (layout 10); a pin placed
  // from a view gets the pin's own frame.
  void ApplyImplantPlanes(const double origin[3], const double axis[3], int kind, bool pinFrame);
  // Layout 10: the implant's planes (follow 1 or 2), else the tangential view along the section
  // through the point.
  void ApplyColouredViewPlanes(const double point[3], const double origin[3], const double axis[3],
                               int follow, bool pinFrame);
  // The 3D view's thin slab follows the frame: an attached slab is only centred on the point
  // (unless the panorama moved the frame), otherwise it stands in the cross section and the 3D
  // camera looks at the section.
  void FollowWithThinSlab(const double point[3], TWidget2D* sender);
  // The enabled thin slab of the 3D item collection (kind 13), or null.
  TThinslab* EnabledThinSlab() const;
  // The cross-section pane centres on its current point and its views follow it.
  void CentreSectionPane();
  // Every receiver pane but the 3D one centres on its current point and follows it.
  void CentreReceivers();
  // After an interactive change: with a 3D view, the frame's full-quality timer and the 3D view's
  // delayed full-quality render start.
  void StartFullQualityTimers();
  // A panoramic view is bound and shows an image.
  bool PanoramicHasImage() const;
  // The panoramic image's middle row (its height / 2, integer division): the row on which the
  // curve itself lies.  Not the widget's middle, which depends on the zoom and the pane's size.
  int PanoramicMiddleRow() const;
  void DeleteCPRControls();
  void CreateCPRControls();
  void RefreshReceivers(TWidget2D* except);
  // The sample where the section through the point (turned by the angle) meets the curve; the
  // nearest sample where it meets it nowhere.
  int CrossingIndex(const double point[3], int nearest) const;

  // The scout line of view `of` drawn in view `in` in `of`'s frame colour.
  void DrawScoutLine(TWidget2D* of, TWidget2D* in, int width);
  // What the frame draws into the view by layout (Draw adds the cursor disc).
  void DrawFrame(TWidget2D* widget, TPresenterWindow* window);
  void DrawPanoramicColumn(TWidget2D* widget, bool crossLine);
  void DrawCustomPanoramic(TWidget2D* widget);
  void DrawColouredViews(TWidget2D* widget);
  void DrawAxialTrace(TWidget2D* widget);

  int activeLine = 0;
  bool activeLineChanged = false;
  // A press in the axial view of layout 10 fell on the panoramic curve.
  bool curveHit = false;
  double lineDirection[2] = {1, 0};
  int flyDirection = 1;
  double flyStep = 5.0;
  QPointer<TWidget2D> panoramicView;
  QPointer<TWidget2D> crossSectionView;
  QPointer<TWidget2D> tangentialView;
  QPointer<TWidget2D> axialView;
  double angle = 0;
  QPointer<QToolButton> leftButton;
  QPointer<QToolButton> rightButton;
  QPointer<QToolButton> upperLeftButton;
  QPointer<QToolButton> upperRightButton;
  QPointer<QLineEdit> positionField;
  QPointer<QLineEdit> angleField;
  double panoStep = 1.0;
  int resetPan = 1;
  bool stepping = false;
  // The current index without a planning curve to hold it.
  int currentIndex = 0;
  // The angle field is being answered (a message box takes the focus and ends the edit again).
  bool answeringAngleField = false;
  // The unbound frame is reported once per binding, not at every render that asks for it.
  bool reportedUnbound = false;
  CurveQuery curveQuery;
};
