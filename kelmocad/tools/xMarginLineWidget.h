#pragma once
// xMarginLineWidget: the editor of one margin line of one tooth on the preparation model
// ("MarginLine" and "MarginLineDetection" required, "ModelLabel" and "IntersectionLabel"
// optional, each an address).  It works in two phases and hosts one sub-tool at a time:
//   0 detection: seeds on the tooth, a curve traced through them along the crests
//     (xMarginLineDetectionWidget); "Detect from intersection" (offered only with an
//     "IntersectionLabel") takes the curve from the model's intersection with that mesh instead;
//   1 correction: the curve edited as a closed curve on the model (xCurveWidget); "Finalize"
//     cuts the enclosed patch out of the model (every 0.025 mm along the loop) into the line's
//     margin mesh, in world coordinates.
// "Cancel" (phase 0) and "Finalize" report that the editor is done (onComplete); "Edit margin
// line" (phase 1) empties the line and its margin mesh and goes back to the seeds, whose curve is
// traced again at once.  A record that already has a line opens in the correction phase.
//
// Leaving the editor otherwise keeps the seeds placed and the curve edited in the record, and a
// closed ring traced through the seeds becomes the record's line (as "Correct margin line" makes
// it), so a tooth left for another keeps what the user drew; after "Cancel" only the seeds stay.
// A curve edited away from the line the patch was cut from also clears that patch, so the margin
// counts as finished only once "Finalize" cut it again.  A phase switch replaces the sub-tool
// whose parameter object ran the pressed action: the old sub-tool is released only once control
// is back in the event loop.  Return runs the phase's forward action, as its button does.
//
// @warning GUI thread only.  onComplete runs inside the editor's action hook or input handling:
// its owner must not destroy the editor there (see xMarginHostWidget).

#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class vtkPoints;
class vtkPolyData;
class xMarginLine;
class xMarginLineDetectionParams;
class xMarginLineDetectionWidget;
class xMarginPathTracer;
class xMeshLabel;
class xCurveWidget;
class xObject;

class xMarginLineWidget : public xWidget {
 public:
  explicit xMarginLineWidget(xObject* params);
  ~xMarginLineWidget() override;

  // A bag holds the record and the detection object.
  static bool CanCreate(xObject* params);

  std::function<void()> onComplete;

  int GetPhase() const { return int(phase); }
  // The bound actions: "Cancel" / "Edit margin line" and "Correct margin line" / "Finalize"
  // (fromIntersection: "Detect from intersection").
  void Back();
  void Next(bool fromIntersection);
  // The current sub-tool (null once the editor is done), as either kind.
  xWidget* GetSubTool() const { return subTool.get(); }
  xMarginLineDetectionWidget* GetDetectionTool() const;
  xCurveWidget* GetCurveTool() const;
  xMeshLabel* GetModel() const { return model; }

  xUndo* GetUndoOwner() override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override { return {subTool}; }

 private:
  void BuildSubTool(bool notify);
  bool DetectIntersection();
  void ExtractMarginMesh();
  // Writes the curve tool's curve into the record; the patch goes when the curve changed.
  void StoreEditedCurve();
  static void Message(const char* text);

  unsigned phase = 0;
  // "Cancel" ran: leaving keeps the seeds but makes no line of them.
  bool cancelled = false;
  std::shared_ptr<xWidget> subTool;
  // The curve tool's curve as it started (resampled from the record's line): unchanged, it
  // leaves line and patch alone.
  vtkSmartPointer<vtkPoints> curveAtStart;
  // Sub-tools replaced inside their own action hooks, released from the event loop.
  std::vector<std::shared_ptr<xWidget>> retired;
  std::unique_ptr<QObject> releaseContext;
  xMeshLabel* model = nullptr;
  xMeshLabel* intersectionLabel = nullptr;
  xMarginLine* line = nullptr;
  xMarginPathTracer* detection = nullptr;
};
