#pragma once
// xMeshFitCircleWidget: finds a tooth's margin on its model by a circle ("ModelLabel",
// "MarginLine", both addresses).  The user clicks points on the model around the margin; from the
// third point on, the circle that best fits them (least squares in their best-fitting plane) is
// sampled and every sample is moved onto the nearest point of the model's surface.  Each fit is
// written to the line at once: the snapped samples as its curve and its margin points, the
// plane's normal as its direction.  BackSpace takes the last point back, Escape clears
// them (the line keeps its last fit).  Return reports that the user is done with this tooth
// (onComplete); the tool does not end itself.
//
// @warning GUI thread only.  onComplete runs inside the tool's input handling.

#include "xPointFits.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class vtkActor;
class vtkCellLocator;
class vtkPolyData;
class xMarginLine;
class xMeshLabel;
class xObject;
class xPicker;

class xMeshFitCircleWidget : public xWidget {
 public:
  static constexpr int kSamples = 72;

  explicit xMeshFitCircleWidget(xObject* params);
  ~xMeshFitCircleWidget() override;

  std::function<void()> onComplete;

  // Adds a clicked world point and fits again; true when the line was written.
  bool AddPoint(const double world[3]);
  void RemoveLastPoint();
  int GetPointCount() const { return static_cast<int>(points.size()); }

  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  bool Fit();
  void UpdatePreview();

  xMarginLine* line = nullptr;
  xMeshLabel* model = nullptr;
  std::unique_ptr<xPicker> picker;
  vtkSmartPointer<vtkCellLocator> locator;
  std::vector<std::array<double, 3>> points;
  vtkSmartPointer<vtkPolyData> preview;
  vtkSmartPointer<vtkActor> previewActor;
};
