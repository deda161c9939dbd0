/*
 * Ties a reconstruction record to the step-driven display: it shows what belongs to a step, groups
 * imported and created objects, and saves itself as a bare named element.
 */
#include "xModelReconstruction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xVisualObject.h"

#include <QCoreApplication>

xModelReconstruction::xModelReconstruction() : xReconstructionRecord(QStringLiteral("ModelReconstruction")) {
  for (auto& mesh : meshes) mesh = vtkSmartPointer<xPolyData>::New();
}

void xModelReconstruction::PreviousStep() {
  // Mode and state are checked separately, so the views still refresh when there is no input mode.
  if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void xModelReconstruction::UpdateDisplay(int mode, int step) {
  PrepareStepDisplay(mode, true);
  ApplyStepVisibility(step);
  NotifyStepDisplay(mode);
}

xObjectsGroup::Entries xModelReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  xObjectsGroup::Objects created;
  for (const auto& object : CreatedObjects)
    if (object) AppendObjectById(created, object->GetId(), 0);
  // Tested after the loop, since null entries are skipped and an empty group must not be listed.
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xReconstruction", "Created"), std::move(created)});
  return groups;
}

QDomElement xModelReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(GetElementName());
  parent.appendChild(element);
  return element;
}
