#pragma once
// xMarginLineDetectionWidget: the first phase of the margin line editor (xMarginLineWidget).  The
// user places seed points on the preparation model; after every change the closed margin curve
// through them is traced along the model's crest lines (xMarginPathTracer::Trace between the
// model vertices nearest to the seeds, the first repeated at the end so the loop closes along
// the crests too) and shown as a red tube, the seeds as small spheres.
//
// Gestures in the 3D view: a left press on the model away from the seeds places a seed (keeping
// the button down drags it), a press on a hovered seed drags it, Ctrl and a press on a hovered
// seed deletes it.  A new seed is put into the loop between the two seeds whose stretch of the
// curve it was placed on (within a seed's diameter of the curve); any other new seed closes the
// loop, so a ring is joined in the order it is clicked, either way round.  The curve is traced
// again once per button release, never while dragging.
// Each change is one undo group "Margin Line Detection" (xMarginLineDetectionUndo).
//
// The gesture core works on world points (HoverSeed, PressAt, Release) so that it can be driven
// without a view; the event handlers pick and feed it.
//
// @warning GUI thread only.

#include "xPolyData.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <memory>

class vtkActor;
class vtkGlyph3D;
class vtkParametricFunctionSource;
class vtkPoints;
class vtkPolyData;
class vtkSphereSource;
class vtkTubeFilter;
class vtkUnsignedCharArray;
class xMarginLineDetectionParams;
class xMarginPathTracer;
class xMeshLabel;
class xParametricSpline;
class xPicker;

class xMarginLineDetectionWidget : public xWidget {
 public:
  // The seed colour, then the highlight colour (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;
  static constexpr double kSeedRadius = 0.1;
  static constexpr double kTubeRadius = 0.02;
  static constexpr int kCurveResolution = 1000;
  // The largest fold cut out of a traced line, as a share of the area the rest of the line
  // encloses.  A seed that lands on a cavity's floor takes the trace down the wall and back up
  // beside itself: seen from above a fold a tenth of a millimetre wide, too thin to see or to
  // mean, along which no margin patch can be cut.
  static constexpr double kLargestFoldShare = 0.1;

  // initialSeeds (world, may be null or empty) are copied; a curve is traced through them at once.
  xMarginLineDetectionWidget(xMeshLabel* model, vtkPolyData* initialSeeds, xMarginPathTracer* detection);
  ~xMarginLineDetectionWidget() override;

  // At least one curve point and more than one seed.
  bool HasResult() const;
  xPolyData* GetSeeds() const { return seeds; }
  // The traced curve (world), and its sampled closed spline as one polyline (empty without one).
  vtkPoints* GetCurvePoints() const { return curvePoints; }
  vtkPolyData* GetCurve() const;
  xMarginLineDetectionParams* GetParams() const { return params.get(); }
  int GetHoveredSeed() const { return hovered; }
  bool IsDragging() const { return dragging; }

  // --- the gesture core ------------------------------------------------------------------
  // The seed nearest to the ray (the later one on ties) when within the seed radius, else -1;
  // it becomes the hovered seed.
  int HoverRay(const double origin[3], const double direction[3]);
  void HoverSeed(int index);
  // A left press; world is the model point under the pointer (null when the pick missed).
  // Kind 0 places, moves or starts dragging a seed, kind 3 deletes the hovered one; false
  // (not handled) for every other kind, a miss, or kind 3 without a hovered seed.
  bool PressAt(const double* world, int modifiers);
  // The left release: dragging ends, the curve is traced again when the seeds changed.
  void Release();
  // One press and release at the world point: what a click on the model away from the seeds does.
  bool AddSeed(const double world[3]);
  // The undo record's exchange: the given seeds and curve points take the place of the current.
  void SwapState(vtkPoints* otherSeeds, vtkPoints* otherCurve);

  // --- xWidget ---------------------------------------------------------------------------
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override;
  void Hide() override;
  void Show() override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  bool MainHandler(int x, int y, int modifiers, xViewWidget* view);
  void ComputeCurve();
  void InsertNewSeed();
  void SetSeedColour(int index, bool highlight);
  void RecolourAll();
  void RecordUndo();
  void CurveModified();

  xToolClassDefaults::Rgb seedColour{{255, 0, 0}};
  xToolClassDefaults::Rgb highlightColour{{0, 255, 0}};
  vtkSmartPointer<vtkSphereSource> seedSphere;
  vtkSmartPointer<vtkGlyph3D> seedGlyphs;
  vtkSmartPointer<xPolyData> seeds;
  vtkSmartPointer<vtkActor> seedActor;
  vtkSmartPointer<vtkUnsignedCharArray> seedColours;
  vtkSmartPointer<xParametricSpline> spline;
  vtkSmartPointer<vtkPoints> curvePoints;
  vtkSmartPointer<vtkParametricFunctionSource> curveSource;
  vtkSmartPointer<vtkPolyData> emptyCurve;
  vtkSmartPointer<vtkTubeFilter> tube;
  vtkSmartPointer<vtkActor> curveActor;
  xMeshLabel* model = nullptr;
  std::unique_ptr<xPicker> picker;
  xMarginPathTracer* detection = nullptr;
  std::unique_ptr<xMarginLineDetectionParams> params;
  int hovered = -1;
  double dragStart[3] = {0, 0, 0};
  bool dragging = false;
  bool changed = false;
};
