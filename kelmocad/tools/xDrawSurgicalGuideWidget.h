#pragma once
// xDrawSurgicalGuideWidget: the tool that draws, on the surface of the selected undercut volume,
// the closed contour that bounds a surgical guide (tool id 35) or an impression tray (tool id 36),
// and turns that contour into the guide or tray volume.
//
// @warning GUI thread only.

#include "xToolClassDefaults.h"
#include "xDrawSurgicalGuideParams.h"
#include "xWidget.h"

#include <QObject>

#include <vtkSmartPointer.h>

#include <functional>
#include <array>
#include <memory>
#include <vector>

#include <vtkType.h>

class vtkImageData;
class vtkPoints;
class vtkPolyData;
class xObject;
class xVolumeLabel;

class vtkActor;
class vtkGlyph3D;
class vtkPoints;
class vtkPolyDataMapper;
class vtkSphereSource;
class vtkTubeFilter;
class vtkUnsignedCharArray;
class xCallbackCommand;
class xDrawSurgicalGuideUndo;
class xParametricSpline;
class xPicker;

class xDrawSurgicalGuideWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  // The class-wide kinds: the undercut it draws on and the guide it makes (25 and 27 for the
  // surgical guide, 26 and 28 for the tray), set by the factory just before it builds the tool.
  static inline int sourceUndercutKind = 25;
  static inline int guideKind = 27;

  // ---- drawing (xDrawSurgicalGuideWidget.cpp) ----
  // The point spheres' radius and pick reach, the tube's radius (a segment is hovered within
  // twice that), and the spline steps per contour segment (samples + 1).
  static constexpr double kPointRadius = 0.5;
  static constexpr double kTubeRadius = 0.25;
  static constexpr int kSamplesPerSegment = 10;
  static constexpr int kSplineKind = 2;

  xDrawSurgicalGuideWidget();
  ~xDrawSurgicalGuideWidget() override;
  // The contour the last tool left for the next one on its volume: that volume while it lives in
  // the document, else null.
  static xVolumeLabel* HeldContourVolume();
  // The held contour now belongs to `volume`: the same block-out, rebuilt by another run of the
  // module, so that the next tool on it starts with the outline drawn before.
  static void GiveHeldContourTo(xVolumeLabel* volume);
  // The held contour's points (world coordinates, in order) and closed flag when it is held for
  // `volume`; false, out untouched, otherwise.
  static bool HeldContourOn(const xVolumeLabel* volume, std::vector<std::array<double, 3>>& points, bool& closed);
  // `volume` holds that contour from now on (replacing any held contour): a block-out brought back
  // with the outline drawn on it before, for the next tool on it.  Nothing for null or no points.
  static void HoldContourFor(xVolumeLabel* volume, const std::vector<std::array<double, 3>>& points, bool closed);
  int GetSourceUndercutKind() const { return source; }
  int GetGuideKind() const { return guide; }
  // The contour points, in order (no cells); callers read the point count.
  vtkPolyData* GetContourMesh() const;
  // The volume the contour is drawn on: the first selected object of the source kind; may be null.
  xVolumeLabel* GetTarget() const;
  bool IsContourClosed() const;
  // "Clear region": empties the contour, undoable.
  void ResetContourPoints();
  // The way every caller makes the guide or tray from the contour: with fewer than 3 points it
  // shows "At least 3 contour points have to be defined!" and generates nothing (false);
  // otherwise GenerateGuide's answer.
  bool GenerateFromContour(bool tray);
  // Called when the user double-clicks on the target; set by the panels that generate from it.
  std::function<void()> onDoubleClick;
  // Called after a point was inserted or appended.
  std::function<void()> onPointAdded;
  QString GetTitle() const override;
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), drawSurgicalGuideParams.get()}}; }
  xDrawSurgicalGuideParams* GetDrawParams() const { return drawSurgicalGuideParams.get(); }

  // The sampled spline the tube is drawn around: one polyline of d x 11 + 1 points.
  vtkPolyData* GetTubePolyline() const;
  vtkActor* GetPointsActor() const;
  vtkActor* GetTubeActor() const;
  int GetHoveredPoint() const { return hoveredPoint; }
  int GetHoveredSegment() const { return hoveredSegment; }
  bool IsSuspended() const { return suspended; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  // ---- generation (xDrawSurgicalGuideGenerate.cpp) ----
  // Turns the contour into a new guide (tray false) or tray body, appends and selects it.
  // False, with a message and nothing appended, when it cannot.
  bool GenerateGuide(bool tray);

  // The generation on explicit inputs: the contour points in world coordinates, in order, on the
  // target, with the thicknesses of params (its occlusion thickness stands in for a tray's
  // perimeter during the call and is the same afterwards), into a body of resultKind.  Refuses
  // with a message, appending nothing: no document, no target, a locked target, fewer than 3
  // points; a cancelled or failed step appends nothing either.
  static bool GenerateGuideFrom(xVolumeLabel* target, vtkPoints* contour, xDrawSurgicalGuideParams* params,
                                int resultKind, bool tray);
  // The ids of the target's display-mesh points nearest to the contour points (mapped into the
  // target's frame), in order, then the first again; empty without target, mesh or points.
  static std::vector<vtkIdType> ContourPathIds(xVolumeLabel* target, vtkPoints* contour);

  // What one tray region pass needs.
  struct xTrayRegionPass {
    xVolumeLabel* target = nullptr;
    xDrawSurgicalGuideParams* params = nullptr;
    xVolumeLabel* body = nullptr;
    double distanceLimit = 0;
    double distanceCap = 0;
    float bandHalfWidth = 0;  // main offset + 2 x the body's largest voxel spacing
    int resultKind = 28;
    // The part of the target the outline encloses: marks beyond it are left out.  None: all count.
    vtkPolyData* enclosed = nullptr;
  };
  // A guide's supports: every pin label of the document adds its sleeve support, then its
  // sleeve length, to the body; then the body's surface is extracted again.
  static void CreateSleeveSupports(xVolumeLabel* body);
  // A tray's painted regions ("OffsetRegions" 1 and 2 on the target's surface): each connected
  // region is offset into the body (1 by the occlusion thickness, 2 by none).  Nothing without
  // the array.  Marks beyond the outline (off the pass's enclosed part) take no part: the shell
  // does not reach there.  Region material the passes leave apart from the shell (a pad under a
  // rim the shell does not cover) is taken out again, so the tray stays one part.  Answers the
  // regions that were cut in.
  static int OffsetTrayRegions(const xTrayRegionPass& pass);
  // One region piece: its longest rim, resampled evenly, carries the offset sweep that walls the
  // region off; the region's shell between the region offset and the outer offset is flooded from
  // over the piece within that wall and united into the body near its inner surface.  False,
  // body unchanged, when its sweep or its cut cannot be made.  The cut-and-offset tuning values
  // are those it found when it returns.
  static bool CutTrayRegion(const xTrayRegionPass& pass, vtkPolyData* piece, float regionOffset, float outerOffset);
  // The tray's three smoothing passes over the body's volume (the 13-point kernel 6, 2, 1 over
  // 24); the two outer voxel layers keep their values.
  static void SmoothTrayVolume(vtkImageData* volume, int passes = 3);

 private:
  // ---- drawing (xDrawSurgicalGuideWidget.cpp) ----
  friend class xDrawSurgicalGuideUndo;
  enum PendingEdit { kNone = 0, kAdd = 1, kMove = 2, kRemove = 3 };

  bool Drag(int modifiers, xViewWidget* view);
  bool Hover(int x, int y, xViewWidget* view);
  void CommitPendingEdit();
  void RemoveContourPoint(int index);
  void RebuildContourTube();
  void SetPointColor(int index, bool highlight);
  void SetTubeHighlight(bool on);
  void Render();
  // The record's side of a swap (undo and redo are the same exchange).
  void SwapContour(bool& recordClosed, xVolumeLabel*& recordTarget, vtkPoints* recordPoints, vtkPolyData* recordTube);

  int source;
  int guide;
  vtkSmartPointer<vtkSphereSource> pointSphere;
  vtkSmartPointer<vtkGlyph3D> pointGlyphs;
  vtkSmartPointer<vtkPolyData> contourMesh;
  vtkSmartPointer<vtkPolyDataMapper> pointsMapper;
  vtkSmartPointer<vtkActor> pointsActor;
  vtkSmartPointer<vtkUnsignedCharArray> colors;
  vtkSmartPointer<xParametricSpline> contourSpline;
  vtkSmartPointer<vtkPolyData> tubePolyline;
  vtkSmartPointer<vtkTubeFilter> tubeFilter;
  vtkSmartPointer<vtkPolyDataMapper> tubeMapper;
  vtkSmartPointer<vtkActor> tubeActor;
  vtkSmartPointer<xCallbackCommand> modifiedCommand;
  int pendingEdit = kNone;
  std::unique_ptr<xPicker> picker;
  int hoveredPoint = -1;
  int hoveredSegment = -1;
  double dragStart[3] = {0, 0, 0};
  bool moving = false;
  bool doubleClicked = false;
  bool closed = false;
  bool suspended = false;
  bool middlePressed = false;
  xVolumeLabel* target = nullptr;
  std::unique_ptr<xDrawSurgicalGuideParams> drawSurgicalGuideParams = std::make_unique<xDrawSurgicalGuideParams>();
  std::unique_ptr<xDrawSurgicalGuideUndo> beforeEdit;

  // ---- generation (xDrawSurgicalGuideGenerate.cpp) ----
};
