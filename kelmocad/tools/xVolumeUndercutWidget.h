#pragma once
// xVolumeUndercutWidget: the "Undercut Generation" tool (tool ids 31 and 32).  It shows the
// insertion-direction arrow of the selected model with its undercut preview, lets the user drag
// it, set it from the view or reset it, and on "Undercut" builds the blocked-out model along
// that direction (tilted by the blockout angle about x) as a new voxel-volume object
// "<model> - Undercut" of the class-wide result kind (25 guide, 26 tray), which becomes the only
// selection; the tool then ends.  An empty model gives no volume: a message, no object, the tool
// stays.  Without a selected mesh object the tool stays empty and takes no input.
//
// @warning GUI thread only.  The model must outlive the tool.

#include "xVolumeUndercutParams.h"
#include "xWidget.h"

#include <memory>

class xInsertDirectionWidget;
class xMeshLabel;
class xVolumeLabel;

class xVolumeUndercutWidget : public xWidget {
 public:
  // The arrow's shape and the preview's sampling value for the volume.
  static constexpr float kHeadScale = 30.0f;
  static constexpr float kArrowSize = 2.0f;
  static constexpr int kSampling = 350;

  xVolumeUndercutWidget();
  ~xVolumeUndercutWidget() override;

  // The class-wide kind of the undercut object to create (25 guide, 26 tray); the factory sets it
  // before it builds the tool.
  static inline int undercutKind = 25;
  int GetUndercutKind() const { return kind; }

  // The jaw's default insertion direction: (0, 0, -1) on the upper jaw (jaw 1), else (0, 0, 1).
  static void DefaultDirection(int jaw, double out[3]);
  // The stored direction, replaced by the default when it is (near) zero or parallel to the
  // default axis; true when it was replaced.
  static bool NormaliseStartDirection(double direction[3], const double fallback[3]);
  // The direction turned by `degrees` about the world x axis (positive on the upper jaw).
  static void TiltAboutX(const double in[3], double degrees, bool upperJaw, double out[3]);

  // The "Undercut" action: the new object, or null when nothing was made (no arrow, an empty
  // model).  On success the tool asks the input mode to end it once control is back in the
  // event loop.
  xVolumeLabel* GenerateUndercut();

  xMeshLabel* GetModel() const { return model; }
  xInsertDirectionWidget* GetDirectionWidget() const { return arrow.get(); }
  xVolumeUndercutParams* GetParams() const { return params.get(); }

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override { return {{GetTitle(), params.get()}}; }
  ParameterList GetParameterGroups() const { return GetParameterObjects(); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnCameraInteraction(xViewWidget* view) override;
  void OnReserved1(void* argument) override;
  void OnReserved2(void* argument) override;
  bool HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) override;
  void Hide() override;
  void Show() override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  int kind;
  std::unique_ptr<xVolumeUndercutParams> params;
  xMeshLabel* model = nullptr;
  std::unique_ptr<xInsertDirectionWidget> arrow;
  bool middleDown = false;
};
