#pragma once
// xEditShrinkingProfilesWidget: the editor of the abutments' shrinking profiles (tool id 73,
// "Movement Constraints") on the abutment shrinks the bag's "Reconstruction" holds: one
// xEditShrinkingProfileWidget per shrink, in the reconstruction's order.  Hovering picks the
// control points of every profile at once and tells each widget which one was hit; a drag then
// moves the hit point along the constraint the "Vertical" (the insertion direction, the start)
// and "Horizontal" (towards the profile's centre) actions choose.
//
// @warning GUI thread only; the reconstruction must outlive the tool.

#include "xEditShrinkingProfilesParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>
#include <vector>

class xEditShrinkingProfileWidget;
class xObject;
class xPicker;

class xEditShrinkingProfilesWidget : public xWidget {
 public:
  explicit xEditShrinkingProfilesWidget(xObject* params);
  ~xEditShrinkingProfilesWidget() override;

  QString GetTitle() const override { return QObject::tr("Movement Constraints"); }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), editShrinkingProfilesParams.get()}}; }
  xEditShrinkingProfilesParams* GetParams() const { return editShrinkingProfilesParams.get(); }
  const std::vector<std::shared_ptr<xEditShrinkingProfileWidget>>& GetProfileWidgets() const { return profiles; }
  bool IsVertical() const { return vertical; }
  void SetVertical(bool on);

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  std::unique_ptr<xEditShrinkingProfilesParams> editShrinkingProfilesParams =
      std::make_unique<xEditShrinkingProfilesParams>();
  std::vector<std::shared_ptr<xEditShrinkingProfileWidget>> profiles;
  std::shared_ptr<xPicker> picker;
  bool vertical = true;
};
