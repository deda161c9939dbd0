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

 private:
  // ---- drawing (xDrawSurgicalGuideWidget.cpp) ----
  int source;
  int guide;
  std::unique_ptr<xDrawSurgicalGuideParams> drawSurgicalGuideParams = std::make_unique<xDrawSurgicalGuideParams>();

  // ---- generation (xDrawSurgicalGuideGenerate.cpp) ----
};
