#pragma once
// xRenderProperty: the interface of every rendered CAD object and every tool widget.  The CAD
// views tell it when they are shown (0), hidden (1), updated (2) or destroyed (3).

class xViewWidget;

class xRenderProperty {
 public:
  enum ViewEvent { kViewShown = 0, kViewHidden = 1, kViewUpdated = 2, kViewDestroyed = 3 };

  virtual ~xRenderProperty() = default;
  virtual void OnViewEvent(xViewWidget* view, int code) {
    (void)view;
    (void)code;
  }
};
