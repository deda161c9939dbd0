#include "xCrownBridgeMockupReconstruction.h"

#include "xLandmarkBlockout.h"
#include "xLandmarkTeethPlacement.h"
#include "xMeshLabel.h"
#include "xStepTransitions.h"

xCrownBridgeMockupReconstruction::xCrownBridgeMockupReconstruction(const QString& element)
    : xReconstructionRecord(element), xBlockoutReconstruction(false) {
  // The model is looked up at each call: it may leave the document or change jaw meanwhile.
  BindBlockoutToDocument(*this, [this] { return FindObjectByType(0, -1); });
}

std::map<int, xMeshLabel*> xCrownBridgeMockupReconstruction::GetJawMeshes() const {
  if (xMeshLabel* blockout = FindBlockoutModel(*this)) return {{blockout->IsMaxilla() ? 1 : 0, blockout}};
  return JawModelsOf(*this, GetLandmarkTeeth());
}

void xCrownBridgeMockupReconstruction::CreateBlockoutModel() { AddBlockoutModel(*this); }

void xCrownBridgeMockupReconstruction::DeleteBlockoutModel() { ::DeleteBlockoutModel(*this); }

void xCrownBridgeMockupReconstruction::PlaceLibraryTeeth() { PlaceWaxupTeeth(*this, *this, FindObjectByType(0, -1)); }

void xCrownBridgeMockupReconstruction::UpdateCrownsAfterPlacement() { UpdateToothMeshesAfterPlacement(*this, *this); }

void xCrownBridgeMockupReconstruction::DeleteCrowns() {
  DeleteTeethChain();
  DeleteToothMeshes();
}

bool xCrownBridgeMockupReconstruction::CanLeaveSharedStep(int step, QString& message) {
  message.clear();
  if (step == 0) {
    if (GetBlockoutSurface()) return true;
    message = MissingBlockoutSurfaceMessage();
    return false;
  }
  if (step == 1) return CheckLandmarkStep(message);
  return false;
}

bool xCrownBridgeMockupReconstruction::LeaveSharedStep(int from) {
  if (from == 0) {
    CreateBlockoutModel();
    return true;
  }
  if (from == 1) {
    PlaceLibraryTeeth();
    UpdateCrownsAfterPlacement();
    return true;
  }
  return false;
}

bool xCrownBridgeMockupReconstruction::ReturnFromSharedStep(int from) {
  if (from == 1) {
    // Back at "Blockout" the user builds the surface afresh; the model follows it on Next.
    RemoveBlockoutSurface();
    DeleteBlockoutModel();
    return true;
  }
  if (from == 2) {
    DeleteCrowns();
    return true;
  }
  return false;
}

bool xCrownBridgeMockupReconstruction::CanGoNext(QString& message, int option) {
  const int step = GetWizardStep();
  if (step == 0 || step == 1) return CanLeaveSharedStep(step, message);
  return xReconstructionRecord::CanGoNext(message, option);
}

void xCrownBridgeMockupReconstruction::NextStep(int) {
  SwitchCADToolOff();
  const int from = GetWizardStep();
  wizardStep = from + 1;
  LeaveSharedStep(from);
  UpdateCADViews();
}

void xCrownBridgeMockupReconstruction::PreviousStep() {
  SwitchCADToolOff();
  const int from = GetWizardStep();
  if (from <= 0) return UpdateCADViews();
  wizardStep = from - 1;
  ReturnFromSharedStep(from);
  UpdateCADViews();
}

QDomElement xCrownBridgeMockupReconstruction::WriteData(QDomDocument& doc, QDomElement& parent,
                                                         xSaveProject* project) {
  QDomElement element = xReconstructionRecord::WriteData(doc, parent, project);
  WriteToothMeshes(doc, element);
  WriteBlockoutData(doc, element);
  return element;
}

bool xCrownBridgeMockupReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  if (bool ok = true; ReadToothMeshKey(element, ok) || ReadBlockoutKey(element, ok)) return ok;
  return xReconstructionRecord::ReadData(element, project);
}
