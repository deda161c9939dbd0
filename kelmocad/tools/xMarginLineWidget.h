#pragma once
// xMarginLineWidget: the margin-line editor ("MarginLine", "MarginLineDetection", optional
// "ModelLabel" and "IntersectionLabel", each an address).  The user clicks points on the scanned
// model around the preparation; consecutive points are joined by the cheapest path over the
// model's crest lines (the detection data, xMarginPathTracer).  Clicking the first point
// again, Return or "Correct margin line" closes the loop: the line gets the clicked points as its
// curve, the closed path as its margin points and the normal of the loop's best-fitting plane as
// its direction, and the editor reports that it is done (onComplete).  BackSpace takes the last
// point back; Escape and "Cancel" clear the points.  Nothing is written to the line before it is
// closed.
//
// @warning GUI thread only.  onComplete runs inside the editor's input handling: its owner must
// not destroy the editor there (see xMarginHostWidget).

#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class vtkActor;
class vtkPolyData;
class vtkStaticPointLocator;
class xMarginPathTracer;
class xMarginLine;
class xMarginLineDetectionParams;
class xMeshLabel;
class xObject;
class xPicker;

class xMarginLineWidget : public xWidget {
 public:
  // A click this close to the first point (display pixels) closes the loop.
  static constexpr double kCloseDistance = 10.0;
  // Without "ModelLabel", a scene point this close to the detection mesh (world units) is on it.
  static constexpr double kOnMeshDistance = 0.5;

  explicit xMarginLineWidget(xObject* params);
  ~xMarginLineWidget() override;

  std::function<void()> onComplete;

  // Adds the model point nearest to the world point; false without detection data.
  bool AddPoint(const double world[3]);
  void RemoveLastPoint();
  void ClearPoints();
  // Closes the loop and writes the line; false (nothing written) with fewer than three points.
  bool CloseLine();
  int GetPointCount() const { return static_cast<int>(controlIds.size()); }
  // The path so far, world coordinates.
  std::vector<std::array<double, 3>> GetPathPoints() const;

  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  void ToWorld(vtkIdType id, double out[3]) const;
  // The model's point under (x, y); false beside the model.
  bool PickOnModel(int x, int y, xViewWidget* view, double world[3]);
  void UpdatePreview();

  xMarginLine* line = nullptr;
  xMarginPathTracer* detection = nullptr;
  xMeshLabel* model = nullptr;
  std::unique_ptr<xMarginLineDetectionParams> params;
  std::unique_ptr<xPicker> picker;
  vtkSmartPointer<vtkStaticPointLocator> locator;
  std::vector<vtkIdType> controlIds;
  // segments[k] joins controlIds[k] to controlIds[k + 1], start first.
  std::vector<std::vector<vtkIdType>> segments;
  vtkSmartPointer<vtkPolyData> preview;
  vtkSmartPointer<vtkActor> previewActor;
};
