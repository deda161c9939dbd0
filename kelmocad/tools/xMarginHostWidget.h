#pragma once
// xMarginHostWidget: what the two margin-line tools share (the crown-and-bridge and scan-marker
// margin tool, the provisional margin tool).  Neither edits anything itself: each shows a number
// label beside every tooth of its reconstruction and a display of every tooth's margin, keeps the
// labels placed on every camera change, and carries at most one editing sub-tool, to which it
// passes the view input.  Labels and displays are drawn by the renderer that draws the model
// (DisplayLayer), so a model a sub-tool draws over the rest does not hide them.  The step panel
// starts and stops the sub-tool (SetEditTool); while no panel drives the tool, SelectTooth
// starts it on a tooth and the tool walks on to the next tooth still without a margin when a
// sub-tool reports that it is done.
//
// A sub-tool's completion callback runs inside that sub-tool's own input handler or action hook.
// The host therefore never destroys a sub-tool there: the field is cleared at once and the tool
// itself is released once control is back in the event loop (or at the next SetEditTool or the
// host's end), and every forwarded call holds its own reference while it runs.
//
// @warning GUI thread only.

#include "IxPerToothTool.h"
#include "xToothNumberLabels.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QObject;
class vtkActor;
class vtkPolyData;
class vtkPolyDataMapper;
class vtkTransform;
class xMeshLabel;
class xObject;
class xReconstructionRecord;
class xToothInfo;

class xMarginHostWidget : public xWidget, public IxActiveCameraEvent, public IxPerToothTool {
 public:
  // Label colour RGB 0, 79, 0 (xToothNumberLabels) and margin colour RGB 219, 214, 165.
  static constexpr unsigned char kMarginColour[3] = {219, 214, 165};
  static constexpr int kLabelFontSize = xToothNumberLabel::kFontSize;

  ~xMarginHostWidget() override;

  // Called when a sub-tool that does not end itself reports that it is done.
  std::function<void()> onEditFinished;

  // Replaces the sub-tool by the one the parameters name (none for null or unknown parameters).
  virtual void SetEditTool(xObject* params) = 0;
  bool HasEditTool() const { return editTool != nullptr; }
  xWidget* GetEditTool() const { return editTool.get(); }
  // The names the step panels use for the same two calls.
  void SetEditedObject(xObject* params) { SetEditTool(params); }
  bool IsEditing() const { return HasEditTool(); }

  xReconstructionRecord* GetReconstruction() const { return reconstruction; }
  xToothInfo* GetSelectedTooth() const { return selectedTooth; }
  const xToothNumberLabel* FindLabel(const xToothInfo* tooth) const { return labels.Find(tooth); }
  vtkActor* FindMarginActor(const xToothInfo* tooth) const;
  vtkPolyData* FindMarginMesh(const xToothInfo* tooth) const;

  // Places the labels again (also what a camera change does).
  virtual void PlaceLabels() = 0;

  // xWidget
  xUndo* GetUndoOwner() override;
  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  // The view input goes to the editing sub-tool, when there is one.
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 public:
  // IxActiveCameraEvent
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

 protected:
  explicit xMarginHostWidget(xObject* params);

  // The teeth of the reconstruction, in list order (none without one).
  std::vector<xToothInfo*> Teeth() const;
  // The main 3D view of the document's layout, or null.
  static xViewWidget* MainView();
  // The reconstruction's scanned model for the tooth's jaw (any jaw when none matches), or null.
  xMeshLabel* FindModel(const xToothInfo& tooth) const;

  // Installs `tool` (may be null) after releasing the current one, then Refresh.
  void InstallEditTool(std::shared_ptr<xWidget> tool);
  // A sub-tool's completion that ends it: the field is cleared now, the tool released later.
  void RetireEditTool();
  // Calls onEditFinished when it is set (through a copy: the callback may replace itself);
  // true when it was called.
  bool ReportEditFinished() const;
  // Label placement, the tool-state-changed event and a view update.
  void Refresh();
  // After a sub-tool is done: the next tooth after the selected one that `needsEdit` accepts is
  // selected, when SelectTooth drives the tool and no panel took the completion.
  void AdvanceToNextTooth(const std::function<bool(const xToothInfo&)>& needsEdit);
  void SetSelectedTooth(xToothInfo* tooth) { selectedTooth = tooth; }
  bool IsSelfDriven() const { return selfDriven; }
  void SetSelfDriven(bool on) { selfDriven = on; }

  // Margin displays, per tooth.  ShowMarginMesh refreshes the mesh and makes the actor when new.
  vtkPolyData* MarginMeshSlot(const xToothInfo& tooth);
  // The placement a display may carry as its actor's user transform.
  vtkTransform* MarginTransformSlot(const xToothInfo& tooth);
  void ShowMarginMesh(const xToothInfo& tooth, xViewWidget* view, const unsigned char colour[3],
                      vtkTransform* userTransform);
  void DropMarginDisplay(const xToothInfo& tooth);
  // Per tooth in the view event of the main 3D view: keep, make or drop its margin display.
  virtual void UpdateMarginDisplay(xToothInfo& tooth, xViewWidget* view) = 0;
  // The renderer (0 main, 1 overlay) the tooth's label and margin display are drawn by: that of
  // the model they lie on, which a sub-tool may draw over everything else.  The main one here.
  virtual int DisplayLayer(const xToothInfo& tooth) const;

  xToothNumberLabels labels;

 private:
  struct Display {
    vtkSmartPointer<vtkPolyData> mesh;
    vtkSmartPointer<vtkPolyDataMapper> mapper;
    vtkSmartPointer<vtkActor> actor;
    vtkSmartPointer<vtkTransform> transform;
  };

  // Whether a label or margin display is drawn by another renderer than DisplayLayer asks for.
  bool DisplaysOutOfLayer() const;

  std::shared_ptr<xWidget> editTool;
  // Sub-tools that ended themselves, released once their handler has returned.
  std::vector<std::shared_ptr<xWidget>> retired;
  // Context of the deferred release: going with the host cancels it.
  std::unique_ptr<QObject> releaseContext;
  xReconstructionRecord* reconstruction = nullptr;
  xToothInfo* selectedTooth = nullptr;
  bool selfDriven = false;
  std::unordered_map<const xToothInfo*, Display> displays;
};
