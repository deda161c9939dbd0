#pragma once
// xParamsWidget: a CAD tool without mouse or key handling of its own whose only content is one
// parameter object under a title in the tool panel (a reconstruction step shows the denture
// base parameters so: "Denture Base" over an xDentureBaseParams).  Button presses are recorded
// in the widget's button state and passed on, never consumed.  It owns the parameter object.
//
// @warning GUI thread only.

#include "xWidget.h"

#include <QObject>
#include <QString>

#include <memory>

class xParamsWidget : public xWidget {
 public:
  // Tool id 0; takes the parameter object (may be null).
  xParamsWidget(QString title, QObject* parameters);
  ~xParamsWidget() override;

  QString GetTitle() const override { return title; }
  // One (title, object) pair, or none without a parameter object.
  ParameterList GetParameterObjects() const override;

  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool IsLeftPressed() const { return leftPressed; }
  bool IsRightPressed() const { return rightPressed; }
  bool IsMiddlePressed() const { return middlePressed; }

  // Nothing to show in the views.
  void OnViewEvent(xViewWidget*, int) override {}

 private:
  QString title;
  std::unique_ptr<QObject> parameters;
  bool middlePressed = false;
};
