#pragma once
// TCrownBridgeMarginWidget: the step panel in which the user draws one margin line per tooth: the
// preparation margins ("Margin Lines", line 0, every tooth listed, each switchable between crown
// and pontic) and the emergence profiles ("Detect Emergency Profile", line 1 with the pontic
// filter on: pontics unlisted, no crown/pontic choice, "Skip" where the step may be skipped).
//
// Showing the panel starts the margin lines tool (43) on the line; once the switch is done the
// first listed tooth becomes current, and the current tooth's line is handed to the tool's editor
// (SetEditedObject with "MarginLine", "MarginLineDetection" and, when the reconstruction has one
// for the tooth, "IntersectionLabel").  The panel keeps no editing state: whether a line is being
// edited is the tool's, and "Add/Edit Margin Line" follows it on every tool state change.  The
// list icons tell a crown whose line is drawn (state 2) from one still to draw (state 0) and a
// pontic (state 3).
//
// Once the tool's editor ends itself with the tooth's line finished ("Finalize"), the next listed
// crown whose line is still to finish becomes current, after the list's end from its start, and
// its editing starts; after "Cancel", or with every line finished, the tooth stays current.
//
// Without a margin lines tool running (the user chose another tool, the factory refused) the
// buttons still change the tooth and refresh the list, and nothing is edited.  The list is filled
// once; the teeth must outlive the panel.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "IxInputModeEvents.h"
#include "StepTeethList.h"
#include "xToolChangeListening.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QListWidget;
class QRadioButton;
class TActiveToolWidget;
class TVLButton;
class xMarginLinesWidget;
class xReconstruction;
class xToothInfo;

class TCrownBridgeMarginWidget : public QWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  static constexpr int kToolId = 43;

  TCrownBridgeMarginWidget(xReconstruction* reconstruction, int marginLineIdx, bool ponticFilter,
                           QWidget* parent = nullptr);
  ~TCrownBridgeMarginWidget() override;

  int GetMarginLineIdx() const { return marginLineIdx; }
  bool GetPonticFilter() const { return ponticFilter; }

  // IxToolChangeEvent
  void OnToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent* sender) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void FillTeethList();
  void OnToothSelectionChanged();
  void ToggleMarginLineEditing();
  void DeleteMarginLine();
  void SetToothType(int type);
  // Ends the editing, changes the current tooth (none: nothing), tells the scene, refreshes.
  void ChangeCurrentTooth(const std::function<void(xToothInfo&)>& change);
  xToothInfo* GetCurrentTooth() const;
  void UpdateToothIcons();
  void UpdateMarginLineButtons();
  void CheckTypeButtons(int type);
  static void EndEditing();
  // The tool's call once its editor ended itself.
  void OnEditorDone();
  void SelectNextToothToDraw();

  // The tool's editor-done callback: it names its panel, so that the panel takes back only its
  // own, and it reaches no panel once that is gone.
  struct EditorDoneCallback {
    QPointer<TCrownBridgeMarginWidget> panel;
    void operator()() const {
      if (panel) panel->OnEditorDone();
    }
  };

  xReconstruction* reconstruction = nullptr;
  int marginLineIdx = 0;
  bool ponticFilter = false;
  vl::cad::ToothStateIcons icons;

  TVLButton* btnSkip = nullptr;
  QListWidget* lstTeethList = nullptr;
  QLabel* lblATTitle = nullptr;
  QRadioButton* rbCrown = nullptr;
  QRadioButton* rbPontic = nullptr;
  TVLButton* btnAddEditMarginLine = nullptr;
  TVLButton* btnDeleteMarginLine = nullptr;
  TActiveToolWidget* activeToolWidget = nullptr;
  xToolChangeListening listening{this};
};
