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

#include <functional>
#include <memory>
#include <vector>

#include <vtkType.h>

class vtkImageData;
class vtkPoints;
class vtkPolyData;
class xObject;
class xVolumeLabel;

class xDrawSurgicalGuideWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  // The class-wide kinds: the undercut it draws on and the guide it makes (25 and 27 for the
  // surgical guide, 26 and 28 for the tray), set by the factory just before it builds the tool.
  static inline int sourceUndercutKind = 25;
  static inline int guideKind = 27;

  // ---- drawing (xDrawSurgicalGuideWidget.cpp) ----
  xDrawSurgicalGuideWidget();
  ~xDrawSurgicalGuideWidget() override;
  int GetSourceUndercutKind() const { return source; }
  int GetGuideKind() const { return guide; }
  // The contour points, in order (no cells); callers read the point count.
  vtkPolyData* GetContourMesh() const;
  // The volume the contour is drawn on: the first selected object of the source kind; may be null.
  xVolumeLabel* GetTarget() const;
  bool IsContourClosed() const;
  // "Clear region": empties the contour, undoable.
  void ResetContourPoints();
  // Called when the user double-clicks on the target; set by the panels that generate from it.
  std::function<void()> onDoubleClick;
  // Called after a point was inserted or appended.
  std::function<void()> onPointAdded;
  QString GetTitle() const override { return QObject::tr("Draw Surgical Guide"); }
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override { return {{GetTitle(), drawSurgicalGuideParams.get()}}; }
  xDrawSurgicalGuideParams* GetDrawParams() const { return drawSurgicalGuideParams.get(); }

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
  };
  // A guide's supports: every pin label of the document adds its sleeve support, then its
  // sleeve length, to the body; then the body's surface is extracted again.
  static void CreateSleeveSupports(xVolumeLabel* body);
  // A tray's painted regions ("OffsetRegions" 1 and 2 on the target's surface): each connected
  // region is offset into the body (1 by the occlusion thickness, 2 by none).  Nothing without
  // the array.  Answers the regions that were cut in.
  static int OffsetTrayRegions(const xTrayRegionPass& pass);
  // One region piece; false, body unchanged, when its sweep or its cut cannot be made.  The
  // cut-and-offset tuning values are those it found when it returns.
  static bool CutTrayRegion(const xTrayRegionPass& pass, vtkPolyData* piece, float regionOffset, float outerOffset);
  // The tray's three smoothing passes over the body's volume (the 13-point kernel 6, 2, 1 over
  // 24); the two outer voxel layers keep their values.
  static void SmoothTrayVolume(vtkImageData* volume, int passes = 3);

 private:
  // ---- drawing (xDrawSurgicalGuideWidget.cpp) ----
  int source;
  int guide;
  std::unique_ptr<xDrawSurgicalGuideParams> drawSurgicalGuideParams = std::make_unique<xDrawSurgicalGuideParams>();

  // ---- generation (xDrawSurgicalGuideGenerate.cpp) ----
};
