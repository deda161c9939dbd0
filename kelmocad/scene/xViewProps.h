#pragma once
// xViewProps: the CAD 3D views (kind 0) a representation's actor shows in.  A view that is shown
// or updated gets the actor, a hidden or destroyed one loses it, and the set takes the actor out
// of every remaining view when it goes.

#include <vtkSmartPointer.h>

#include <vector>

class vtkProp;
class xViewWidget;

class xViewProps {
 public:
  explicit xViewProps(vtkProp* prop);
  ~xViewProps();
  xViewProps(const xViewProps&) = delete;
  xViewProps& operator=(const xViewProps&) = delete;

  // A view event (xRenderProperty's codes) for the actor; a view that gets it puts it in the
  // layer (0 main, 1 overlay).
  void OnViewEvent(xViewWidget* view, int code, int layer = 0);

 private:
  vtkSmartPointer<vtkProp> prop;
  std::vector<xViewWidget*> views;
};
