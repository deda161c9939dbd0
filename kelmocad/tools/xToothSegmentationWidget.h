#pragma once
// xToothSegmentationWidget: the tooth segmentation tool (tool id 61).  The user paints tooth
// seeds on a tooth and background seeds around it in the slice views (1 to 3, world
// coordinates) and the dental-curve view (5, curve-volume coordinates); "Tooth Segment" runs the
// random-walk segmentation inside the box around the seeds and makes one "Tooth n" volume label
// (kind 46) per tooth found, replacing the teeth of the previous run in one undo step.
//
// Brush mode (the default): Ctrl-drag draws a lasso; its release lays a band of tooth seeds
// inside the line and one of background seeds outside.  Voxel mode: Ctrl-drag paints tooth
// seeds, Shift-drag background seeds, Ctrl+right-drag erases.  Shift+wheel sizes the brush.
// Each stroke, erase and clear is one undo group "Razed Izozavedivor".
//
// The seeds live in two lists; two seed images (CT geometry and, with a dental curve, the curve
// volume's) show them and keep a voxel from carrying two seeds.  Both images are rebuilt from
// the lists whenever they may disagree.  Without the CT the tool shows nothing and takes no
// input; without a dental curve view 5 is left out.
//
// @warning GUI thread only.

#include "xToothSeed.h"
#include "xToothSegmentationParams.h"
#include "xWidget.h"

#include <QObject>

#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class vtkActor2D;
class vtkCubeSource;
class vtkCutter2;
class vtkImageData;
class vtkImageResliceMapper;
class vtkImageSlice;
class vtkLookupTable;
class vtkPlane;
class vtkSphereSource;
class vtkTransform;
class vtkTransformCoordinateSystems;
class xToothSegmentationWidgetData;
class xDentalCurveFunction;
class xVisualObject;
struct ToothRunOutput;
struct xSeedCanvas;

class xToothSegmentationWidget : public xWidget {
 public:
  static constexpr int kToothKind = 46;
  static constexpr double kEraseTolerance = 1e-4;

  xToothSegmentationWidget();
  ~xToothSegmentationWidget() override;

  QString GetTitle() const override { return QString(); }
  ParameterList GetParameterObjects() const override { return {{QString(), params.get()}}; }
  xToothSegmentationParams* GetParams() const { return params.get(); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  // A new record with copies of both lists; RestoreWidgetData appends a stored record's seeds
  // (their voxel indices recomputed against this CT, seeds outside it dropped) and rebuilds.
  xWidgetData* CreateWidgetData() override;
  bool RestoreWidgetData(xWidgetData* data) override;

  const ToothSeedList& GetForeSeeds() const { return foreSeeds; }
  const ToothSeedList& GetBackSeeds() const { return backSeeds; }
  const ToothSeedList& GetStroke() const { return stroke; }
  // Replaces both lists (undo), then rebuilds the seed images and the seed region.
  void SetSeeds(ToothSeedList fore, ToothSeedList back);
  vtkImageData* GetSliceSeedImage() const;
  vtkImageData* GetCurveSeedImage() const;
  vtkLookupTable* GetSeedColours() const;
  const std::array<double, 6>& GetSeedRegion() const { return region; }
  const std::vector<xVisualObject*>& GetTeeth() const { return teeth; }
  vtkActor2D* GetBrushActor(int view) const;
  vtkImageSlice* GetSeedSlice(int view) const;
  // The box cut by the view's slice (view 5: by the dental curve, in curve-volume coordinates).
  vtkCutter2* GetBoxCutter(int view) const;
  bool HasCT() const;

  void RebuildSliceSeedImage();
  void RebuildCurveSeedImage();
  void RebuildSeedImages();
  void UpdateSeedRegion();
  void ClearForeSeeds(bool withUndo);
  void ClearBackSeeds(bool withUndo);
  // The Tooth Segment step: nothing without seeds of both kinds or without the CT.
  void RunToothSegment();
  // How the step runs its job: behind the progress dialog unless a test replaces it.
  using JobRunner = std::function<void(const std::function<void()>& task)>;
  static JobRunner& ToothSegmentRunner();

 private:
  struct ViewProps {
    vtkSmartPointer<vtkCutter2> boxCutter;
    vtkSmartPointer<vtkTransformCoordinateSystems> boxToViewport;
    vtkSmartPointer<vtkActor2D> boxActor;
    vtkSmartPointer<vtkImageResliceMapper> seedMapper;
    vtkSmartPointer<vtkImageSlice> seedSlice;
    vtkSmartPointer<vtkCutter2> brushCutter;
    vtkSmartPointer<vtkTransformCoordinateSystems> brushToViewport;
    vtkSmartPointer<vtkActor2D> brushActor;
    xViewWidget* view = nullptr;
  };
  // The event's cursor: false when the event is not the tool's (view, CT, pick).
  struct Cursor {
    int kind = 0;
    ToothSeed seed;      // world point and CT voxel
    double canvas[3];    // the point in the view's coordinates (curve-volume ones in view 5)
  };
  bool ReadCursor(xViewWidget* view, Cursor& cursor) const;
  xSeedCanvas MakeCanvas(int kind) const;
  bool CurveVoxelOfWorld(const double world[3], int voxel[3]) const;
  void InstallHooks();
  void BuildDisplay();
  void PlaceBrush(const Cursor& cursor);
  bool Erase(const Cursor& cursor);
  // A button press: the first step of the stroke, one undo group when asked and it changed something.
  bool Press(int x, int y, int modifiers, xViewWidget* view, bool recordUndo);
  bool ConvertStroke(int kind);
  void AdoptSeeds(const ToothSeedList& stored, ToothSeedList& into) const;
  void AddUndoGroup();
  // Empties the list and takes its label out of both seed images.
  void ClearSeeds(ToothSeedList& seeds, short label, bool withUndo);
  void MakeTeeth(ToothRunOutput& run);
  void RenderAll();
  // The view-5 box outline's points moved from the world into the curve view's coordinates.
  void UpdateCurveBoxOutline();

  std::shared_ptr<xToothSegmentationParams> params = std::make_shared<xToothSegmentationParams>();
  ToothSeedList foreSeeds, backSeeds, stroke;
  std::vector<xVisualObject*> teeth;
  std::array<double, 6> region{{0, 0, 0, 0, 0, 0}};
  vtkImageData* ct = nullptr;
  vtkSmartPointer<vtkImageData> sliceSeeds;
  vtkSmartPointer<vtkImageData> curveSeeds;
  vtkSmartPointer<vtkLookupTable> seedColours;
  vtkSmartPointer<vtkCubeSource> boxSource;
  vtkSmartPointer<vtkSphereSource> brushSphere;
  vtkSmartPointer<vtkTransform> worldBrush;
  vtkSmartPointer<vtkTransform> curveBrush;
  std::map<int, ViewProps> views;
  bool hasCurve = false;
  vtkSmartPointer<xDentalCurveFunction> curveFunction;
  unsigned long curvePlaneTag = 0;
};
