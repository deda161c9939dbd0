#pragma once
// TItemNaviButtons: a 3D item's navigation buttons, the widget kit's TNaviButtons behind the
// interface the items ask (TNaviButtonsControl).  The kit's buttons know views only as widgets;
// this keeps the 2D view they belong to as the items see it.
//
// The item owns this object (TItem3D::SetNaviButtons); the kit's buttons live with it and take
// their overlay off the view when it goes.  The item connects the buttons' signals through
// GetButtons.  GUI thread only.
//
// @sa TNaviButtons, TNaviButtonsControl, TItem3D

#include "TNaviButtonsControl.h"

#include <QPointer>

#include <memory>

class TNaviButtons;
class TWidget2D;

class TItemNaviButtons : public TNaviButtonsControl {
 public:
  TItemNaviButtons();
  ~TItemNaviButtons() override;

  TNaviButtons* GetButtons() const { return buttons.get(); }

  void SetOption(int option) override;
  void SetStep(double step) override;
  // On while the item's option leaves them on and the show-steps switch (the "ShowSteps"
  // setting when the buttons were made) allows them.
  bool IsEnabled() const override;
  void SetShowSteps(int value) override;
  void ReclaimWidgets() override;
  double GetStep() const override;
  TWidget2D* GetView() const override;
  void SetView(TWidget2D* view) override;
  bool HitTest(const double mouse[2], const double centre[2], TWidget2D* view) override;
  bool IsShown() const override;
  void SetShown(bool shown) override;
  void MarkHidden() override;
  void Close() override;

 private:
  std::unique_ptr<TNaviButtons> buttons;
  QPointer<TWidget2D> view;
};
