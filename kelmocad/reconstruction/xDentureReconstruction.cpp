/*
 * Runs the denture wizard by building what each step needs when the one before it is left, and
 * taking it away again on the way back. Its state is two maps keyed by jaw, blockouts and
 * dentures, plus the step number; document objects are found again by id or kind when needed. The
 * results build on each other: blockout surfaces give blockout models, the teeth stand on those,
 * and the dentures take both to make their bases and finished meshes. CanGoNext guards the steps,
 * NextStep and PreviousStep do the work, and WriteData and ReadData carry both maps through a
 * project.
 */
#include "xDentureReconstruction.h"

#include "xCADRuntime.h"
#include "xDentureRecordIO.h"
#include "xDocument.h"
#include "xLandmarkBlockout.h"
#include "xLandmarkTeethPlacement.h"
#include "xMeshLabel.h"
#include "xProjectElements.h"
#include "xStepTransitions.h"
#include "xVolumeLabel.h"

#include <QCoreApplication>

// Can be called again at any time: a blockout that already exists keeps its settings and is only
// bound anew to the jaw's current model. After loading, it is called with create false, so that
// only blockouts from the project are bound.
void xDentureReconstruction::InitBlockouts(bool create) {
  for (int jaw : {0, 1}) {
    if (GetTeethOfJaw(jaw).empty()) continue;
    xMeshLabel* model = FindObjectByType(0, jaw);
    if (!model) continue;
    auto found = blockouts.find(jaw);
    if (found == blockouts.end()) {
      if (!create) continue;
      found = blockouts.emplace(jaw, std::make_unique<xBlockoutReconstruction>(true)).first;
    }
    const int modelId = model->GetId();
    // By id at each call: the model may have left the document meanwhile.
    BindBlockoutToDocument(*found->second, [modelId]() -> xMeshLabel* {
      xDocument* document = GetDocument();
      return document ? dynamic_cast<xMeshLabel*>(document->FindObject(modelId)) : nullptr;
    });
  }
}

// Starts from the jaws of the landmark teeth and only swaps values, so a blockout on another jaw
// adds no entry.
std::map<int, xMeshLabel*> xDentureReconstruction::GetJawMeshes() const {
  std::map<int, xMeshLabel*> meshes = JawModelsOf(*this, GetLandmarkTeeth());
  // The landmarks lie on each jaw's blockout model; a jaw without one (a project saved before
  // the blockout models were kept) keeps its model.
  for (auto& entry : meshes)
    if (const xBlockoutReconstruction* blockout = GetBlockout(entry.first))
      if (xMeshLabel* blocked = FindBlockoutModel(*blockout)) entry.second = blocked;
  return meshes;
}

bool xDentureReconstruction::AreBlockoutSurfacesDefined() {
  // Without this test the loop would accept an empty map, and step 0 could be left with no
  // blockout at all.
  if (blockouts.empty()) return false;
  for (auto& entry : blockouts)
    if (!entry.second->GetBlockoutSurface()) return false;
  return true;
}

// A jaw without a model, or whose blockout yields no mesh, is passed over without a message. The
// meshes are gathered first so that both jaws end up in one selection.
void xDentureReconstruction::CreateBlockoutModels() {
  std::vector<std::shared_ptr<xVisualObject>> made;
  for (auto& entry : blockouts) {
    xBlockoutReconstruction& blockout = *entry.second;
    if (xMeshLabel* model = blockout.GetModel())
      if (std::shared_ptr<xMeshLabel> mesh = blockout.CreateBlockoutModel(model)) made.push_back(mesh);
  }
  if (!made.empty()) AddObjectsAndSelect(made);
}

void xDentureReconstruction::DeleteBlockoutModels() {
  for (auto& entry : blockouts) DeleteBlockoutModel(*entry.second);
}

xDenture* xDentureReconstruction::GetDenture(int jaw) {
  // An existing denture is returned before the teeth are checked, so it stays reachable even if
  // its jaw has lost its teeth since.
  if (auto found = dentures.find(jaw); found != dentures.end()) return found->second.get();
  if ((jaw != 0 && jaw != 1) || GetTeethOfJaw(jaw).empty()) return nullptr;
  return dentures.emplace(jaw, MakeDenture(jaw)).first->second.get();
}

// The providers capture this object, so the denture may be used only while the reconstruction
// lives. It is handed back without being stored, which lets ReadData drop one whose record turns
// out bad.
std::unique_ptr<xDenture> xDentureReconstruction::MakeDenture(int jaw) const {
  auto denture = std::make_unique<xDenture>();
  // Looked up at each call: the model, the teeth and their meshes may change meanwhile.
  denture->TeethProvider = [this, jaw] { return GetTeethOfJaw(jaw); };
  // The base is built on the jaw's blockout model, whose undercuts the blockout filled, as the
  // teeth landmarks are; a jaw without one (a project saved before it was kept) keeps its model.
  denture->ModelProvider = [this, jaw]() -> xMeshLabel* {
    if (const xBlockoutReconstruction* blockout = GetBlockout(jaw))
      if (xMeshLabel* blocked = FindBlockoutModel(*blockout)) return blocked;
    return FindObjectByType(0, jaw);
  };
  denture->TeethObjectsProvider = [this] { return GetToothObjectIds(); };
  // The jaw's blockout settings, when it has them, say how much undercut the base may keep.
  denture->RetentionProvider = [this, jaw] {
    const auto found = blockouts.find(jaw);
    // A jaw without a blockout takes the retention of default blockout parameters.
    return found != blockouts.end() ? found->second->GetParameters().Retention : xBlockoutParameters{}.Retention;
  };
  return denture;
}

// The denture is made here if the jaw has none yet, and it stays in the map even when no base
// results.
bool xDentureReconstruction::CreateDentureBase(int jaw, const xDentureParameters& values, vtkPoints* outline) {
  xDenture* denture = GetDenture(jaw);
  if (!denture) return false;
  const std::shared_ptr<xMeshLabel> base = denture->CreateDentureBase(values, outline);
  if (!base) return false;
  denture->SetDentureBaseId(base->GetId());
  AddObjectAndSelect(base);
  return true;
}

void xDentureReconstruction::DeleteDentureBase(int jaw) {
  xDenture* denture = GetDenture(jaw);
  if (!denture) return;
  // The id is needed for the deletion, so it is reset only afterwards.
  DeleteObject(denture->GetDentureBaseId());
  denture->SetDentureBaseId(-1);
  denture->ResetVolumes();
}

// Jaws without teeth do not count: with teeth only in the mandible, its base alone is enough. With
// no teeth in either jaw the answer is false. Asking also creates a missing denture, through
// GetDenture.
bool xDentureReconstruction::AreDentureBasesDefined() {
  bool any = false;
  for (int jaw : {0, 1}) {
    if (GetTeethOfJaw(jaw).empty()) continue;
    xDenture* denture = GetDenture(jaw);
    if (!denture || !denture->GetDentureBase()) return false;
    any = true;
  }
  return any;
}

// The base ids are kept only in the dentures, so the bases must leave the document before the map
// is cleared.
void xDentureReconstruction::DeleteDentures() {
  for (auto& entry : dentures) {
    DeleteObject(entry.second->GetDentureBaseId());
    entry.second->SetDentureBaseId(-1);
    entry.second->ResetVolumes();
  }
  dentures.clear();
}

bool xDentureReconstruction::CanGoNext(QString& message, int option) {
  message.clear();
  switch (GetWizardStep()) {
    case 0:
      if (AreBlockoutSurfacesDefined()) return true;
      message = MissingBlockoutSurfacesMessage();
      return false;
    case 1:
      return CheckLandmarkStep(message);
    case 3:
      if (AreDentureBasesDefined()) return true;
      message = QCoreApplication::translate("xDentureReconstruction", "Denture bases have to be defined first.");
      return false;
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
      return true;
    default:
      // Reached from the final step 8 or a number outside 0 to 7; the shared record decides.
      return xReconstructionRecord::CanGoNext(message, option);
  }
}

namespace {

QString StepTitle() { return QCoreApplication::translate("xDentureReconstruction", "Denture"); }

}  // namespace

// The step number moves on before the work is done, so everything below compares with the step
// being left. FinalizeDentures relies on this too: it sets the number back to 7 when a denture
// fails.
void xDentureReconstruction::NextStep(int) {
  SwitchCADToolOff();
  const int from = GetWizardStep();
  wizardStep = from + 1;
  // The surfaces have served their purpose once each jaw has its blockout model.
  if (from == 0) {
    // The models are made from the surfaces, so the surfaces may be removed only after this call.
    CreateBlockoutModels();
    for (auto& entry : blockouts) entry.second->RemoveBlockoutSurface();
  }
  if (from == 1) {
    PlaceDentureTeeth();
    UpdateCrownsAfterPlacement();
  }
  // The base step works on each jaw's denture.
  if (from == 2)
    for (int jaw : {0, 1}) GetDenture(jaw);
  if (from == 3) SetCrownInsertDirections();
  if (from == 7) {
    FinalizeDentures();
    return UpdateCADViews();
  }
  for (auto& entry : dentures) {
    xDenture& denture = *entry.second;
    if (from == 4) {
      denture.AttachGingiva();
    } else if (from == 5) {
      // A jaw whose gingiva fails is reported, but the loop goes on to the other jaw and the step
      // stays advanced.
      if (!denture.CreateGingiva()) TellStepProblem(denture.GetLastMessage(), StepTitle());
    }
  }
  UpdateCADViews();
}

void xDentureReconstruction::FinalizeDentures() {
  // Every denture is finished or none is: a jaw that fails gives the ones finished before it
  // their bases back, and the wizard stays at "Finalize" with the reason shown, so that a
  // project is never left at the final step without its denture.
  std::vector<std::shared_ptr<xVisualObject>> made;
  // Holds the dentures that succeeded so far, which have to be undone if a later one fails.
  std::vector<xDenture*> finished;
  for (auto& entry : dentures) {
    xDenture& denture = *entry.second;
    const std::vector<std::shared_ptr<xMeshLabel>> labels = denture.FinalizeDenture();
    // A cancelled finish counts as a failure even when it leaves no message.
    if (!denture.GetLastMessage().isEmpty() || denture.WasCancelled()) {
      // The new meshes are not in the document yet, so taking the crowns back in each denture is
      // enough; PreviousStep, leaving step 8, must delete the objects as well.
      for (xDenture* done : finished) done->RemoveReducedCrowns();
      wizardStep = 7;
      TellStepProblem(denture.GetLastMessage(), StepTitle());
      return;
    }
    finished.push_back(&denture);
    made.insert(made.end(), labels.begin(), labels.end());
  }
  if (!made.empty()) AddObjectsAndSelect(made);
}

// Undoes what entering the current step had built. At step 0 there is nothing to undo, so only the
// tool is ended and the views redrawn.
void xDentureReconstruction::PreviousStep() {
  SwitchCADToolOff();
  const int from = GetWizardStep();
  if (from <= 0) return UpdateCADViews();
  wizardStep = from - 1;
  if (from == 1) DeleteBlockoutModels();
  if (from == 2) DeleteCrowns();
  // This empties the map, so the loop below has nothing to visit when step 3 is left.
  if (from == 3) DeleteDentures();
  for (auto& entry : dentures) {
    xDenture& denture = *entry.second;
    if (from == 5) {
      denture.ClearTeethMarginLines();
    } else if (from == 6) {
      denture.UpdateBaseMesh();
    } else if (from == 8) {
      const std::vector<xMeshLabel*> removed = denture.RemoveReducedCrowns();
      DeleteObjects(ObjectList(removed.begin(), removed.end()));
    }
  }
  UpdateCADViews();
}

// The leading :: reaches the free function; without it the member of the same name would hide it
// and the call would not compile.
void xDentureReconstruction::PlaceDentureTeeth() { ::PlaceDentureTeeth(*this, *this, GetJawMeshes()); }

void xDentureReconstruction::UpdateCrownsAfterPlacement() { UpdateToothMeshesAfterPlacement(*this, *this); }

void xDentureReconstruction::SetCrownInsertDirections() { SetToothMeshInsertDirections(*this); }

void xDentureReconstruction::DeleteCrowns() {
  DeleteTeethChain();
  DeleteToothMeshes();
}

xBlockoutReconstruction* xDentureReconstruction::GetBlockout(int jaw) const {
  const auto found = blockouts.find(jaw);
  return found == blockouts.end() ? nullptr : found->second.get();
}

// Each blockout and denture element gets its jaw as "Key", without which ReadData refuses it.
// Empty maps write no holder element.
QDomElement xDentureReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xReconstructionRecord::WriteData(doc, parent, project);
  WriteToothMeshes(doc, element);
  if (!blockouts.empty()) {
    QDomElement holder =
        WriteCountElement(doc, element, QStringLiteral("BlockoutReconstructions"), static_cast<int>(blockouts.size()));
    for (const auto& entry : blockouts)
      entry.second->WriteBlockoutData(doc, holder).setAttribute(QStringLiteral("Key"), entry.first);
  }
  if (!dentures.empty()) {
    QDomElement holder =
        WriteCountElement(doc, element, QStringLiteral("Dentures"), static_cast<int>(dentures.size()));
    for (const auto& entry : dentures)
      WriteDentureRecord(doc, holder, *entry.second, project).setAttribute(QStringLiteral("Key"), entry.first);
  }
  return element;
}

// Handles one element, chosen by its tag, and passes unknown tags to the shared record. False
// means the element was recognised but could not be read.
bool xDentureReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  if (bool ok = true; ReadToothMeshKey(element, ok)) return ok;
  if (element.tagName() == QLatin1String("BlockoutReconstruction")) {
    bool keyed = false;
    const int jaw = element.attribute(QStringLiteral("Key")).toInt(&keyed);
    // A missing or non-numeric key fails, and so does a number such as 2, which names no jaw.
    if (!keyed || (jaw != 0 && jaw != 1)) return false;
    auto blockout = std::make_unique<xBlockoutReconstruction>(true);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
      bool ok = true;
      // Only a key the blockout knows but cannot read is an error; unknown children are skipped.
      if (blockout->ReadBlockoutKey(child, ok) && !ok) return false;
    }
    // Stored only once fully read, so a failure leaves the map as it was. A second element for the
    // same jaw replaces the first.
    blockouts[jaw] = std::move(blockout);
    return true;
  }
  if (element.tagName() == QLatin1String("Denture")) {
    bool keyed = false;
    const int jaw = element.attribute(QStringLiteral("Key")).toInt(&keyed);
    if (!keyed || (jaw != 0 && jaw != 1)) return false;
    // MakeDenture is used instead of GetDenture because it neither needs the jaw's teeth nor
    // touches the map before the record has been read.
    std::unique_ptr<xDenture> denture = MakeDenture(jaw);
    if (!ReadDentureRecord(element, *denture, project)) return false;
    dentures[jaw] = std::move(denture);
    return true;
  }
  return xReconstructionRecord::ReadData(element, project);
}

void xDentureReconstruction::AfterRead(xLoadProject* project) {
  xReconstructionRecord::AfterRead(project);
  // ReadData leaves the blockouts unbound. Binding needs the teeth and jaw models, so it waits
  // until the shared record has finished its own work after reading.
  InitBlockouts(false);
}
