#pragma once
// xVolumeBrushWidget: the brush that sculpts a volume label by strokes in the 3D view (tool ids
// 25 to 30, one per brush mode: Smooth, Add, Remove, Fill, Paint, Erase).  A stroke is a left drag
// whose press lands on the target; the press and every mouse step after it is one dab of
// xVolumeLabel::Brush at the picked surface point (a drag pressed beside the target paints nothing,
// and no left drag moves the camera: the right button turns it).  Ctrl+Shift smooths with
// the Smooth brush's stored size and strength, Shift in Add removes with the Remove brush's, and
// while the space bar is held a dab only locates the brush.  A stroke is one undo step named
// after the tool.
//
// While stroking only the surface within kSubregionRadius of where the stroke entered is contoured
// again after each dab, into the tool's own "SubregionMesh" label; the target's own triangles in
// that box are collapsed so the two do not overlap.  Leaving the box, and the end of the stroke,
// rebuild the whole surface.  Hovering shows a ring at the brush radius on the surface, coloured
// by the strength (blue through red; green where strength does not apply).
//
// In the slice views (kinds 1 to 3 and the panoramic view, 5) a stroke dabs at the pick tool's
// point on the slice and only the label's drawing in that view is refreshed; each of those views
// shows the circle in which the brush sphere meets its slice, and the 3D view a crosshair at the
// brush point while a slice view strokes.
//
// The target: with a restriction in the options bag ("ObjectType", "Picker",
// "FreeformVisualObjects", xReshapeRestriction) the volume label that picker hits; otherwise the
// first selected, unlocked volume label owning the picked actor.  Sizes and strengths are kept per
// mode in the tool settings "Volume_<Mode>".
//
// @warning GUI thread only.

#include "xVolumeBrushParams.h"
#include "xWidget.h"

#include <QObject>
#include <QString>

#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

class vtkActor;
class vtkActor2D;
class vtkCutter2;
class vtkPlane;
class vtkSphereSource;
class vtkTransformCoordinateSystems;
class vtkCellLocator;
class vtkColorTransferFunction;
class vtkImageData;
class vtkPolyData;
class vtkTexture;
class vtkTransform;
class xAuxiliaryMeshLabel;
class xObject;
class xPicker;
class xReshapeRestriction;
class xVisualLabel;
class xVolumeLabel;
class xVolumeLabelModifyUndo;

class xVolumeBrushWidget : public xWidget {
 public:
  // Brush modes (the dab kinds of xVolumeLabel::Brush).
  enum Mode { kSmooth = 0, kAdd = 1, kRemove = 2, kFill = 3, kLocate = 4, kPaint = 5, kErase = 6 };
  static constexpr double kSubregionRadius = 25.0;

  // The class-wide brush mode, set by the factory just before it builds the tool.
  static inline int brushMode = 0;

  // params: the options bag (may be null: the factory gives none).
  xVolumeBrushWidget(const xObject* params, bool undo);
  explicit xVolumeBrushWidget(bool undo) : xVolumeBrushWidget(nullptr, undo) {}
  ~xVolumeBrushWidget() override;

  int GetMode() const { return mode; }
  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), volumeBrushParams.get()}}; }
  xVolumeBrushParams* GetParams() const { return volumeBrushParams.get(); }
  xVolumeLabel* GetTarget() const { return target; }
  bool IsStrokeActive() const { return strokeActive; }
  bool IsSpaceHeld() const { return spaceHeld; }
  xVisualLabel* GetSubregionMesh() const { return subregion.get(); }
  // The copy of the target's surface a paint or erase stroke picks on; null otherwise.
  xAuxiliaryMeshLabel* GetPaintSurface() const { return paintSurface.get(); }
  vtkActor* GetRingActor() const { return ringActor; }
  vtkPolyData* GetRingPatch() const { return ringPatch; }
  const std::array<int, 6>& GetSubregionBox() const { return subregionBox; }
  const std::array<double, 3>& GetBrushPoint() const { return brushPoint; }
  vtkActor* GetCrosshairActor() const { return crosshairActor; }
  // The circle cursor of a slice view kind (1, 2, 3, 5); null for other kinds.
  vtkActor2D* GetSliceCursor(int viewKind) const;
  // Whether the brush works in a view of this kind (the 3D view and slice views 1, 2, 3, 5).
  static bool IsBrushView(int viewKind) { return viewKind == 0 || viewKind == 1 || viewKind == 2 || viewKind == 3 || viewKind == 5; }

  // The settings section of a mode ("Volume_Smooth" ...) and its title.
  static QString SettingsKey(int mode);
  static QString ModeTitle(int mode);
  // The dab the modifier code turns a step into: Ctrl+Shift (4) smooths, Shift (1) in Add
  // removes, none keeps the mode; any other code, or the space bar held, only locates.
  static int DabMode(int mode, int modifiers, bool spaceHeld);
  // The strength handed to the volume: max(1, strength x 20 / 100) (1 to 20 passes).
  static double PassStrength(float strength) { return std::max(1.0, double(strength) * 20.0 / 100.0); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  // Whether the brush works on this pointer event at all (a brush view, no other button held, a
  // pick tool, a selection unless restricted); hides the cursors when the selection is empty.
  bool TakesPointer(int x, int y, xViewWidget* view);
  bool Hover(int x, int y, xViewWidget* view);
  bool Dab(int x, int y, int modifiers, xViewWidget* view);
  // Before every dab: opens the stroke on the first; answers whether the sub-region was set anew.
  bool StrokeStart(int x, int y, xViewWidget* view, bool& pickedPoint);
  void EndStroke(xViewWidget* view);
  // The first hit of the view ray under (x, y) on the paint surface, in world coordinates.
  bool PickPaintSurface(int x, int y, xViewWidget* view, double world[3]) const;
  xVolumeLabel* FindTarget(vtkActor* actor) const;
  bool TargetLive() const;
  void HideCursors();
  void BuildCrosshair();
  void RefreshSliceCursors();
  void RefreshCursor();
  void RefreshRing();
  // The ring patch from the target's surface in its last brush region.
  void RebuildRingPatch();
  void ReadModeSettings(int settingsMode, float& size, float& strength) const;
  void Render();

  int mode;
  QString title;
  std::unique_ptr<xVolumeBrushParams> volumeBrushParams = std::make_unique<xVolumeBrushParams>();
  std::unique_ptr<xReshapeRestriction> restriction;
  bool renderOverlay = false;
  xVolumeLabel* target = nullptr;
  std::unique_ptr<xPicker> surfacePicker;
  std::unique_ptr<xVisualLabel> subregion;
  std::unique_ptr<xAuxiliaryMeshLabel> paintSurface;
  vtkSmartPointer<vtkCellLocator> paintLocator;
  xVolumeLabelModifyUndo* strokeUndo = nullptr;
  bool strokeActive = false;
  bool strokeIn3D = true;
  bool spaceHeld = false;
  // The left press landed on the target: the moves until the release are the stroke's dabs.
  bool pressOnTarget = false;
  bool otherButtonHeld = false;
  std::array<double, 3> brushPoint{{0, 0, 0}};
  std::array<int, 6> subregionBox{{0, 0, 0, 0, 0, 0}};
  vtkSmartPointer<vtkPolyData> ringPatch;
  bool ringPatchPlaced = false;
  vtkSmartPointer<vtkActor> ringActor;
  vtkSmartPointer<vtkImageData> ringImage;
  vtkSmartPointer<vtkTexture> ringTexture;
  vtkSmartPointer<vtkColorTransferFunction> strengthColours;
  // One circle cursor per slice view kind: the brush sphere cut by the view's slice plane, drawn
  // in viewport coordinates.
  struct SliceCursor {
    xViewWidget* view = nullptr;
    vtkSmartPointer<vtkPlane> plane;
    vtkSmartPointer<vtkCutter2> cutter;
    vtkSmartPointer<vtkTransformCoordinateSystems> toViewport;
    vtkSmartPointer<vtkActor2D> actor;
  };
  std::map<int, SliceCursor> sliceCursors;
  vtkSmartPointer<vtkSphereSource> cursorSphere;
  vtkSmartPointer<vtkTransform> cursorTransform;
  vtkSmartPointer<vtkActor> crosshairActor;
  vtkSmartPointer<vtkTransform> crosshairTransform;
  xViewWidget* lastView = nullptr;
  int lastX = 0, lastY = 0;
};
