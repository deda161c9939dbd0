#include "TCrownBridgeMockupTeethLandmarkWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xITeethLandmarkReconstruction.h"
#include "xMarginLine.h"
#include "xReconstruction.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QLabel>

#include <vector>

TCrownBridgeMockupTeethLandmarkWidget::TCrownBridgeMockupTeethLandmarkWidget(xReconstruction* reconstruction,
                                                                             QWidget* parent)
    : TSingleToolStepWidget({"CrownBridgeMockupTeethLandmarkWidget", 77, 579, false, "activeToolWidget"},
                            reconstruction ? ReconstructionBag(reconstruction) : Properties{}, nullptr, parent),
      landmarks(dynamic_cast<xITeethLandmarkReconstruction*>(reconstruction)) {
  prompt = new QLabel(this);
  prompt->setObjectName(QStringLiteral("lblNextLandmark"));
  prompt->setWordWrap(true);
  AddControl(prompt);
  UpdatePrompt();
}

TCrownBridgeMockupTeethLandmarkWidget::~TCrownBridgeMockupTeethLandmarkWidget() { ListenToScene(false); }

void TCrownBridgeMockupTeethLandmarkWidget::ListenToScene(bool on) {
  if (on == listening) return;
  xDocumentState* state = GetDocumentState();
  if (!state) {
    listening = false;
    return;
  }
  listening = on;
  if (on)
    state->xSceneEventSource::AddListener(this);
  else
    state->xSceneEventSource::RemoveListener(this);
}

void TCrownBridgeMockupTeethLandmarkWidget::showEvent(QShowEvent* event) {
  TSingleToolStepWidget::showEvent(event);
  ListenToScene(true);
  UpdatePrompt();
}

void TCrownBridgeMockupTeethLandmarkWidget::hideEvent(QHideEvent* event) {
  ListenToScene(false);
  TSingleToolStepWidget::hideEvent(event);
}

void TCrownBridgeMockupTeethLandmarkWidget::UpdatePrompt() {
  const std::vector<xToothInfo*> teeth = landmarks ? landmarks->GetLandmarkTeeth() : std::vector<xToothInfo*>{};
  if (teeth.empty()) {
    prompt->hide();
    return;
  }
  // The tool places the landmarks in this order and keeps them as a prefix of it, so the first
  // tooth without one is the next click's.
  const xToothInfo* next = nullptr;
  for (const xToothInfo* tooth : teeth) {
    const xMarginLine* line = tooth ? tooth->FindMarginLine(0) : nullptr;
    if (tooth && (!line || line->GetLinePoints().empty())) {
      next = tooth;
      break;
    }
  }
  prompt->setText(next ? Tr(QT_TRANSLATE_NOOP("CrownBridgeMockupTeethLandmarkWidget", "Next landmark: %1"))
                             .arg(next->GetFDIName())
                       : Tr(QT_TRANSLATE_NOOP("CrownBridgeMockupTeethLandmarkWidget", "All landmarks are placed.")));
  prompt->show();
}
