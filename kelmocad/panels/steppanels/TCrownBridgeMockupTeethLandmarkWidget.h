#pragma once
// TCrownBridgeMockupTeethLandmarkWidget: the step panel of "Teeth Landmark" (the mock-up, denture
// and digital waxup workflows): showing it starts the teeth landmark tool (77) on the
// reconstruction's landmark part, whose controls the panel shows.  Showing it again while the
// tool runs changes nothing.  Without a landmark part the bag names no reconstruction, so no tool
// is built on nothing and the panel stays empty.
//
// Above the tool's controls a line names the tooth the next click places ("Next landmark: 33"),
// or says that every landmark is placed; it is read from the landmark teeth's records (the first
// tooth in landmark order without a landmark) after every render, so a click, an undo or
// "Reset Landmarks" shows at once.
//
// @warning GUI thread only; the landmark part must outlive the panel.

#include "IxDocumentStateEvents.h"
#include "TSingleToolStepWidget.h"

class QLabel;
class xITeethLandmarkReconstruction;

class TCrownBridgeMockupTeethLandmarkWidget : public TSingleToolStepWidget, public IxSceneEvent {
  Q_OBJECT

 public:
  // `landmarks`: the reconstruction whose landmark teeth the tool places.
  explicit TCrownBridgeMockupTeethLandmarkWidget(xReconstruction* landmarks, QWidget* parent = nullptr);
  ~TCrownBridgeMockupTeethLandmarkWidget() override;

  QLabel* GetPromptLabel() const { return prompt; }
  // Rewrites the prompt from the landmark teeth's records.
  void UpdatePrompt();

  void OnViewsUpdated(IxSceneEvent*) override { UpdatePrompt(); }
  void OnViewsRendered(IxSceneEvent*) override { UpdatePrompt(); }
  void OnSceneChanged(IxSceneEvent*) override {}

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ListenToScene(bool on);

  xITeethLandmarkReconstruction* landmarks = nullptr;
  QLabel* prompt = nullptr;
  bool listening = false;
};
