#pragma once
// xCrownBridgeInsertDirectionsWidget: the tool that sets the insertion directions of a
// reconstruction's crowns (tool id 44; properties "Reconstruction", "BoneType" -1 both jaws, 1
// upper, 0 lower, and "EnableSubParams", default true).  It holds one xInsertDirectionWidget per
// object the reconstruction lists for its step and routes every event to all of them: with no
// button held each arrow first offers its head to the hover election, so that only the head
// nearest to the camera lights up and can be dragged.  Its own "Set Insert Direction From View"
// turns every arrow towards the viewer as one undo step.
//
// @warning GUI thread only.

#include "xCrownBridgeInsertDirectionsParams.h"
#include "xWidget.h"

#include <memory>
#include <vector>

class xInsertDirectionWidget;
class xObject;
class xReconstruction;

class xCrownBridgeInsertDirectionsWidget : public xWidget {
 public:
  explicit xCrownBridgeInsertDirectionsWidget(xObject* params);
  ~xCrownBridgeInsertDirectionsWidget() override;

  // All arrows from the view, one undo group.
  void SetAllDirectionsFromView();
  const std::vector<std::unique_ptr<xInsertDirectionWidget>>& GetDirectionWidgets() const { return widgets; }
  bool GetShowPreview() const { return showPreview; }

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override;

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
  void Hide() override;
  void Show() override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  template <class Call>
  bool ToAll(Call&& call) {
    bool used = false;
    for (const auto& widget : widgets) used = call(*widget) || used;
    return used;
  }

  std::unique_ptr<xCrownBridgeInsertDirectionsParams> params;
  std::vector<std::unique_ptr<xInsertDirectionWidget>> widgets;
  xReconstruction* reconstruction = nullptr;
  bool showPreview = false;
  bool subParams = true;
  bool middleDown = false;
};
