#pragma once
// xImagePlaneWidget: an image plane widget that shows a resliced volume on a placed rectangle and
// never reacts to the mouse.  Its seven mouse handlers do nothing, so presses, drags and moves
// on the textured plane pass on to the view's own interaction unchanged; the plane moves only
// where code places it.
//
// Its outline carries the four corners as vertex cells beside the four edge lines, coloured
// through a three-entry lookup table on cell scalars: the edges take entry 1 (blue until
// SetOutlineColor), the corners entry 2 (yellow), entry 0 is transparent.  Constructing one
// switches every VTK mapper of the process to the z-buffer shift for coincident topology, so
// that lines drawn on the plane stay in front of its texture.

#include <vtkImagePlaneWidget.h>

class vtkLookupTable;

class xImagePlaneWidget : public vtkImagePlaneWidget {
 public:
  static xImagePlaneWidget* New();
  vtkTypeMacro(xImagePlaneWidget, vtkImagePlaneWidget)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // Entry 1 of the outline's lookup table (the edge lines) becomes (r, g, b), opaque.
  void SetOutlineColor(const double rgb[3]);
  void SetOutlineColor(double r, double g, double b);

  // The outline's lookup table, as the outline mapper holds it.
  vtkLookupTable* GetOutlineLookupTable() const;
  vtkPolyData* GetOutlinePolyData() const { return PlaneOutlinePolyData; }
  vtkActor* GetOutlineActor() const { return PlaneOutlineActor; }

 protected:
  xImagePlaneWidget();
  ~xImagePlaneWidget() override;

  void OnMouseMove() override {}
  void OnLeftButtonDown() override {}
  void OnLeftButtonUp() override {}
  void OnMiddleButtonDown() override {}
  void OnMiddleButtonUp() override {}
  void OnRightButtonDown() override {}
  void OnRightButtonUp() override {}

 private:
  xImagePlaneWidget(const xImagePlaneWidget&) = delete;
  void operator=(const xImagePlaneWidget&) = delete;
};
