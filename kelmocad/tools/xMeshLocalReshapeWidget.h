#pragma once
// xMeshLocalReshapeWidget: the sculpting brush of the 3D view (tool ids 8 to 12, one per sculpt
// mode: 0 Smooth, 1 Robust Smooth, 2 Fill, 3 Add Material, 4 Remove Material).  The tool changes
// no vertex itself: per mouse event of a stroke it chooses which region operation of the mesh
// label (xMeshLabelRegions.h) runs with which radius (ToolSize / 2), strength, iteration count and
// flags, by mode and modifier code; every third step re-meshes the brush region instead (unless
// Ctrl alone is held).  While the left button is held and the pointer rests, the input mode's
// 50 ms hold tick keeps stepping; an embedding tool gives no hold tick.
//
// What it may edit comes from the options bag (xReshapeRestriction).  One stroke is one undo step
// "Smooth" over every label it touched; the step opens only when an operation is about to run on
// an unprotected vertex, so a stroke that changes nothing leaves no group.  Shift+wheel changes the
// size, Ctrl+wheel the strength.  ToolSize and ToolStrength are read from the mode's settings
// group ("Mesh_Smooth", ...) at construction and stored there at destruction.
//
// @warning GUI thread only.

#include "xMeshLocalReshapeParams.h"
#include "xWidget.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <QObject>

#include <memory>
#include <vector>

class vtkColorTransferFunction;
class xMeshLabel;
class xObject;
class xReshapeRestriction;

class xMeshLocalReshapeWidget : public xWidget {
 public:
  // What one stroke step runs (Operation); kind None runs nothing.
  struct Step {
    enum Kind { None, Smooth, Sculpt } kind = None;
    int iterations = 0;
    bool fill = false;
    bool simplify = false;
    bool resample = false;
    // Sculpt: the displacement in units of the local step length h.
    double displacement = 0.0;
  };
  // The operation of step n in `mode` with modifier code `modifiers` at strength S.
  static Step Operation(int mode, int modifiers, float strength, long long n);

  // withUndo: the tool's "Widget" marker (the factory); embedding tools pass false.
  xMeshLocalReshapeWidget(xObject* params, bool withUndo);
  ~xMeshLocalReshapeWidget() override;
  int GetMode() const { return mode; }

  // The process-wide sculpt mode (0 to 4), written by whoever builds the tool just before.
  static inline int reshapeMode = 0;

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnMouseHold(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), meshLocalReshapeParams.get()}}; }
  xMeshLocalReshapeParams* GetParams() const { return meshLocalReshapeParams.get(); }

  // The settings group of a mode ("Mesh_Smooth", ...).
  static QString SettingsGroup(int mode);
  vtkActor* GetOutlineActor() const { return outlineActor; }
  int GetOutlinePattern() const { return outlinePattern; }
  xMeshLabel* GetCurrentLabel() const { return currentLabel; }
  long long GetStepCount() const { return stepCount; }

 private:
  bool Hover(xMeshLabel* label);
  bool StrokeStep(xMeshLabel* label, int modifiers);
  void BeginLabelStroke(xMeshLabel* label);
  void UpdateOutline(vtkIdType vertex, double radius);
  void UpdateOutlineColor();
  void SetOutlinePattern(int pattern);
  void HideOutline();
  double Radius() const { return meshLocalReshapeParams->ToolSize.GetValue() / 2.0; }

  const int mode;
  vtkSmartPointer<vtkPolyData> outline;
  vtkSmartPointer<vtkActor> outlineActor;
  vtkSmartPointer<vtkColorTransferFunction> colors;
  // The labels of the running stroke, in the order touched.
  std::vector<xMeshLabel*> touched;
  QString title;
  std::unique_ptr<xMeshLocalReshapeParams> meshLocalReshapeParams;
  xMeshLabel* currentLabel = nullptr;
  vtkIdType currentVertex = -1;
  bool strokeStarted = false;
  std::unique_ptr<xReshapeRestriction> restriction;
  double picked[3] = {0, 0, 0};
  long long stepCount = 0;
  int outlinePattern = 0xFFFF;
};
