#pragma once
// xVectorWidget: a line widget in which only the tip (Point2) can be grabbed.  Hovering the tip
// shows the hand cursor and arms its handle; the tail and the line are never armed, so a press
// on them starts an interaction that moves nothing.  The representation is an
// xVectorRepresentation (the arrow).

#include <vtkLineWidget2.h>

class xVectorWidget : public vtkLineWidget2 {
 public:
  static xVectorWidget* New();
  vtkTypeMacro(xVectorWidget, vtkLineWidget2)

 protected:
  xVectorWidget();
  ~xVectorWidget() override;

  static void TipOnlyMoveAction(vtkAbstractWidget* widget);

 private:
  xVectorWidget(const xVectorWidget&) = delete;
  void operator=(const xVectorWidget&) = delete;
};
