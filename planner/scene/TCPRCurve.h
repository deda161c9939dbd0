#pragma once
// TCPRCurve: the panoramic curve.  The user clicks control points along the dental arch in an
// axial view; the input curve (one sample per control point, TCurveSource::SetSimpleSpline) is
// handed to the panoramic provider of the curve's own view, which resamples it into the columns
// of the panoramic image.
//
// Beside the points it keeps the axial plane it was drawn in (the owner plane), the jaw (1 or -1
// as the callers set it, 0 while not chosen), a buccolingual offset of the control points along
// the normals of the curve as it was after the last edit (at most 10 mm either way), a tilt
// angle of the panoramic surface and the cross-section position.  After a load every panoramic
// curve is hidden until the application shows one.
//
// The provider is reached only through TPanoramicSink; without one the curve has no resampled
// curve (GetSampleCount 0, curve-line picks find nothing) and draws its input curve.
//
// @sa TCurve3D, TPanoramicSink, TCurveSource

#include "TCurve3D.h"

#include <memory>

class QProgressBar;
class TPanoramicSink;
class TWidget2D;

class TCPRCurve : public TCurve3D {
 public:
  // Sub types: path tracker and custom curves, dental curves drawn in an axial view, airway.
  static constexpr int kSubTypeCustom = 24;
  static constexpr int kSubTypeDental = 25;
  static constexpr int kSubTypeAirway = 26;
  // The offset stops this many millimetres from the curve of the last edit.
  static constexpr double kOffsetLimitMm = 10.0;

  TCPRCurve();
  ~TCPRCurve() override;

  // ---- TObject3D operations --------------------------------------------------------------------
  int RestoreUndoState(int undoIndex) override;
  // Kind 9 (_CPR_CURVE), no points, offset, angle and cross-section indices 0, empty curves,
  // owner plane not defined, jaw 0.
  void Reset() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Both cross-section indices to the middle of the reference resampled curve.
  void GeometryChanged(int value) override;
  int DeletePointAtMouse(QMouseEvent* event, TWidget2D* widget) override;
  int IsDrawnIn(TWidget2D* widget) override;
  // The curve keys; the owner plane when defined; always the jaw ("Maxiilla_0_Mandibla::").
  void SaveToXML(CXml* store, const QString& prefix) override;
  // The curve keys; a dental curve's owner plane when all four vectors are there; the jaw (1
  // when missing).  Hidden and unmodified afterwards.
  void LoadFromXML(CXml* store, const QString& prefix) override;
  void ShowStatusText(int mode) override;
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  void FinishDrawing() override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  bool AppendPoint(const double pos[2], TWidget2D* widget) override;

  // Inserts where the press meets the sampled curve (TCurve3D), then rebuilds and takes the
  // reference copies.  A curve of 500 points shows "Too many points in polygon." and stays.
  virtual bool InsertPointOnCurve(const double pos[2], TWidget2D* widget,
                                  const double (*samples)[3], int count);

  // ---- own operations --------------------------------------------------------------------------
  // Input spline, hand it to the sink, tilt the binormals by the angle, let the sink resample
  // (fit the view when flag is 0), take the resampled curve again; the 3D items drop their cuts
  // of the panoramic surface.
  void RebuildCurve(int flag);
  // The input curve through the control points; a dental curve always runs towards larger x.
  void CrateInputSpline();
  // With more than one input sample: reference copies of the input and resampled curves, then
  // GeometryChanged.
  void UpdateReferenceCurves();
  // The curve through voxel positions (the path tracker's centre line): the points are replaced
  // by the voxels in model coordinates, drawing ends and the curve is rebuilt with its reference
  // copies.  A path longer than 500 voxels keeps 500 of them evenly spread along it, its first and
  // last voxel included.  Null arrays or a negative count give an empty curve; without a volume
  // nothing changes.
  void SetPointsFromVoxels(const int* x, const int* y, const int* z, int count);

  // Whether the curve line and its points show in the slice views.  A curve left out of the
  // views keeps its visibility, so it stays the current curve and its panorama stays; it only
  // takes no clicks while it is not shown.
  void SetShown(bool value) { shown = value; }
  bool IsShown() const { return shown; }

  void SetOwnView(TWidget2D* widget) { ownView = widget; }
  TWidget2D* GetOwnView() const { return ownView; }
  // The own view's panoramic provider (not owned; null: none).
  void SetPanoramicSink(TPanoramicSink* sink);
  TPanoramicSink* GetPanoramicSink() const { return panoramicSink; }
  void DetachFromProvider();

  void CaptureOwnerPlane(TWidget2D* widget);
  void RestoreOwnerPlane(TWidget2D* widget);
  void GetOwnerNormal(double out[3]) const;
  bool IsOwnerPlaneDefined() const { return ownerPlaneDefined != 0; }

  int GetJaw() const { return jaw; }
  void SetJaw(int value) { jaw = value; }
  // The axial plane stored with the curve (the plane its points were drawn in), which the
  // panoramic frame gives the axial view back in its coloured-views layout and on a reset.
  void SetStoredPlane(const double origin[3], const double normal[3], const double yAxis[3],
                      const double xAxis[3]);
  bool HasStoredPlane() const { return hasStoredPlane; }
  // Sets the stored plane on the widget; nothing without one.
  void ApplyStoredPlane(TWidget2D* widget) const;
  // The turn of the curve's cross sections about the vertical (radians).
  void SetDirectionAngle(double radians) { directionAngle = radians; }
  double GetDirectionAngle() const { return directionAngle; }
  double GetAngle() const { return angle; }
  void SetAngle(double radians) { angle = radians; }
  int GetAngleDegrees() const;
  double GetOffset() const { return offset; }
  void ResetOffset();
  // Moves the control points by step (model units) along the reference normals; 0 when the offset
  // already sits at the limit in that direction.
  int ShiftOffset(double step);
  double GetCPRHeight() const;
  // Clamped to [a quarter of, all of] the volume's height; stored in the sink and as "CPRHeight".
  void SetCPRHeight(double heightMm);

  void SetCrossSectionIndex(int index);
  int GetCrossSectionIndex() const { return crossSectionIndex; }
  void GetCurrentSample(double out[3]);
  int GetSampleCount() const;
  double GetPanoramicWidthMm() const;

  const TCurveSource& GetInputCurve() const { return *inputCurve; }
  const TCurveSource& GetReferenceInputCurve() const { return *referenceInput; }
  const TCurveSource* GetResampledCurve() const { return resampled; }

  // ---- exports and report records (TCPRCurveExport.cpp) ----------------------------------------
  // The coordinate file of the resampled curve: "Number of Points <N>", then per sample its
  // patient millimetres x y z, each fixed with one decimal right-aligned in at least 6 characters,
  // every line ended by CR LF.  Without a resampled curve only the header (N = 0).  A file that
  // cannot be written is reported with its name and gives false; an existing file then stays.
  bool ExportCPRCoordinates(const QString& fileName);
  // One cross-section report image per position start, start + step, ... below end (positions
  // are sample indices of the resampled curve, their floor taken), through a temporary 100 x 100
  // cross-section presenter fitted to the field of view (millimetres; null keeps the fit), each
  // image's position stored in millimetres; the progress bar advances by the step per position.
  // Positions outside the curve write nothing; a step that is not positive (or more than 100000
  // positions) is reported and writes nothing.  Returns the images written.
  int ExportCrossSectionImages(CXml* store, const QString& imagesPrefix,
                               const QString& objectsPrefix, double start, double end, double step,
                               const double* fieldOfView, QProgressBar* progressBar,
                               int progressStep);
  // The own (panoramic) view's report image with the offset in millimetres as its position;
  // false without an own view.
  bool SavePanoramicImage(CXml* store, const QString& imagesPrefix, const QString& objectsPrefix);
  // The report image of the view the curve was drawn in (axial for a dental curve, sagittal for
  // an airway curve); for other curves, or without that view, "Curve owner was not defined for
  // this dental curve." is reported and false returned.
  bool SaveOwnerViewImage(CXml* store, const QString& imagesPrefix, const QString& objectsPrefix);
  // Appends the curve's report record (type 9, name, owner image number, then the resampled
  // curve's samples: "SPLINE_POINT_COUNT" and per sample point, normal, tangent and binormal).
  void SaveReportRecord(CXml* store, const QString& objectsPrefix, int imageNumber);

 private:
  const double (*ResampledPoints() const)[3];
  // Adds a point where the release is (modes 10 and 23), inside its undo step.
  void AddPointAt(const double pos[2], TWidget2D* widget, const QString& undoText);
  // The hover highlight: a control point under the mouse becomes the active point, the curve
  // line under it makes the active point -2 (drawn green); the view redraws when that changed.
  void Hover(const double pos[2], TWidget2D* widget);
  static TWidget2D* ViewOfType(int imageType);
  // The main window's 3D items drop their cached cuts of the panoramic surface.
  static void DropDependentSliceCuts();

  int jaw = 0;
  double offset = 0;
  std::unique_ptr<TCurveSource> inputCurve;
  std::unique_ptr<TCurveSource> referenceInput;
  std::unique_ptr<TCurveSource> referenceResampled;
  int referenceCrossSectionIndex = 0;
  double angle = 0;
  double ownerOrigin[3] = {0, 0, 0};
  double ownerNormal[3] = {0, 0, 0};
  double ownerT[3] = {0, 0, 0};
  double ownerS[3] = {0, 0, 0};
  int ownerPlaneDefined = 0;
  TWidget2D* ownView = nullptr;
  int crossSectionIndex = 0;
  const TCurveSource* resampled = nullptr;
  TPanoramicSink* panoramicSink = nullptr;
  int undoStep = -1;
  bool hasStoredPlane = false;
  double storedPlane[4][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};  // origin, normal, Y, X
  double directionAngle = 0;
  bool shown = true;
};
