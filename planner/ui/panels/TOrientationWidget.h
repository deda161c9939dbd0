#pragma once
// TOrientationWidget: the black strip that holds the six camera-orientation buttons of the 3D
// view (front, back, left, right, top, bottom), placed by the layout manager at the lower right of
// the view.  Its form "orientationWidgetForm": an inner black panel (orientationInnerPnl) whose
// row holds the strip's own button row, which AddWidget fills.
//
// GUI thread only; belongs to its Qt parent.
//
// TOrientationWidget, TVLSelectToothWidget, TCreateModelWidget, TCreateTrayWidget,
// TFreeModellation, the forms teethLibraryFrm and guideToolsForm: the panels the layout manager
// makes: plain widgets with the buttons the planner reads (the tray panel's drawing buttons, the
// free-modelling tool buttons, the tooth-assignment panel whole on its form vlSelectToothForm
// (chart host, hint, hidden delete button); the orientation strip (its inner black panel and
// button row) that holds the 3D view's head buttons); guideToolsForm and teethLibraryFrm are .ui
// files built by uic (AUTOUIC), the tooth-library panel dressed by TTeethLibraryStyle.

#include <QHBoxLayout>
#include <QWidget>

class TOrientationWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TOrientationWidget(QWidget* parent = nullptr);

  // Appends the widget to the end of the button row; one already there stays where it is.
  void AddWidget(QWidget* widget);
  void AddButton(QWidget* button) { AddWidget(button); }
  // The button row, in the order the buttons were added.
  QHBoxLayout* ButtonRow() const { return horizontalLayout; }
  QWidget* InnerPanel() const { return orientationInnerPnl; }

 private:
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QWidget* orientationInnerPnl = nullptr;
  QHBoxLayout* horizontalLayout_3 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
};
