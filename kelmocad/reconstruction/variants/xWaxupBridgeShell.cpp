// The waxup bridge's hand-over to a shell reconstruction: the abutments' tops become shell
// bottoms of a child made by the project registry, and the way back.
#include "xWaxupBridgeReconstruction.h"

#include "xAbutmentParametric.h"
#include "xBlockoutReconstruction.h"
#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentProject.h"
#include "xMarginLine.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPolyData.h"
#include "xShellBottom.h"
#include "xShellReconstruction.h"
#include "xToothInfo.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <vector>

namespace waxup_bridge_shell {

QString Tr(const char* text) { return QCoreApplication::translate("xWaxupBridgeReconstruction", text); }

struct Made {
  std::unique_ptr<xCrownBridgeReconstruction> record;
  xShellReconstruction* shell = nullptr;
};

// A reconstruction of the element's kind that is a crown-and-bridge record with shell bottoms.
Made MakeShell(const QString& element, QString& message) {
  Made made;
  std::unique_ptr<xReconstruction> any = MakeRegisteredReconstruction(element);
  auto* record = dynamic_cast<xCrownBridgeReconstruction*>(any.get());
  auto* shell = dynamic_cast<xShellReconstruction*>(any.get());
  if (!record || !shell) {
    message = Tr("The shells cannot be designed here: this build has no %1.").arg(element);
    if (xCADLog* log = GetCADLog())
      log->Write(("WaxupBridgeReconstruction: no " + element + " is registered: no shell").toStdString());
    return made;
  }
  any.release();
  made.record.reset(record);
  made.shell = shell;
  return made;
}

}  // namespace waxup_bridge_shell

using namespace waxup_bridge_shell;

namespace {

// The shell bottoms on the copied teeth's abutments that have their document mesh and a merged
// top, each tied to its tooth's entry of `merged` (-1 without one); margin line 0 of the copy
// becomes the top's rim loops and the abutments' merged tops are handed over (emptied).
xShellReconstruction::ShellBottoms ShellBottomsOn(const xWaxupBridgeReconstruction& record,
                                                  const xReconstructionRecord::Teeth& teeth,
                                                  const std::map<int, int>& merged) {
  xShellReconstruction::ShellBottoms bottoms;
  for (const auto& tooth : teeth) {
    const int id = tooth->GetId();
    const auto abutment = record.Abutments.find(id);
    if (abutment == record.Abutments.end() || !abutment->second) continue;
    const xMeshLabel* mesh = abutment->second->GetAbutmentMesh();
    vtkPolyData* top = abutment->second->GetMergedTopMesh();
    if (!mesh || !top) continue;
    if (xMarginLine* line = tooth->GetMarginLine(0)) {
      vtkNew<vtkPolyData> loops;
      ExtractBoundaryLoops(top, loops);
      if (line->GetLine()) line->GetLine()->DeepCopy(loops);
      if (line->GetMarginMesh()) line->GetMarginMesh()->DeepCopy(loops);
    }
    auto bottom = std::make_unique<xShellBottom>(mesh->GetId(), top, tooth.get());
    // A tooth without a merged crown has nothing to shell: no id, rather than one that could name
    // some other object.
    const auto crown = merged.find(id);
    bottom->MergedId = crown == merged.end() ? -1 : crown->second;
    bottoms[id] = std::move(bottom);
    top->Initialize();
  }
  return bottoms;
}

void GiveObjects(const xWaxupBridgeReconstruction& record, xCrownBridgeReconstruction& child, int blockoutModelId) {
  for (const std::int32_t id : record.GetObjectIds()) child.AddObjectId(id);
  if (const auto* blockout = dynamic_cast<const xBlockoutReconstruction*>(&record))
    if (blockoutModelId < 0) blockoutModelId = blockout->BlockoutModelId;
  const std::vector<std::int32_t>& own = child.GetObjectIds();
  if (blockoutModelId >= 0 && std::find(own.begin(), own.end(), blockoutModelId) == own.end())
    child.AddObjectId(blockoutModelId);
}

}  // namespace

std::unique_ptr<xCrownBridgeReconstruction> xWaxupBridgeReconstruction::CreateShellReconstruction(QString& message,
                                                                                                int blockoutModelId) {
  Made made = MakeShell(QStringLiteral("CrownBridgeShellReconstruction"), message);
  xDocument* document = GetDocument();
  if (!made.record || !document) return nullptr;
  Teeth teeth = CopyTeeth();
  std::map<int, int> copies;
  std::vector<std::shared_ptr<xVisualObject>> added;
  for (const auto& entry : CrownMergedId)
    if (const xMeshLabel* crown = FindDocumentMesh(entry.second)) {
      auto copy = std::make_shared<xMeshLabel>(*crown, document->NextObjectId());
      copies[entry.first] = copy->GetId();
      added.push_back(copy);
    }
  if (!added.empty()) AddObjectsAndSelect(added);
  xShellReconstruction::ShellBottoms bottoms = ShellBottomsOn(*this, teeth, copies);
  made.record->SetIdentity(GetName(), GetTeethLibraryGuid(), 13);
  made.record->AddTeeth(std::move(teeth));
  made.shell->SetShellBottoms(bottoms);
  made.record->SetCrownMergedIds(copies);
  GiveObjects(*this, *made.record, blockoutModelId);
  made.record->ResetAreaMasks();
  return std::move(made.record);
}

std::unique_ptr<xCrownBridgeReconstruction> xWaxupBridgeReconstruction::CreateWaxupShellReconstruction(QString& message,
                                                                                                     int blockoutModelId) {
  Made made = MakeShell(QStringLiteral("WaxupBridgeShellReconstruction"), message);
  xDocument* document = GetDocument();
  if (!made.record || !document) return nullptr;
  Teeth teeth = CopyTeeth();
  int waxupCopy = -1;
  if (const xMeshLabel* waxup = GetWaxupMerged()) {
    auto copy = std::make_shared<xMeshLabel>(*waxup, document->NextObjectId());
    waxupCopy = copy->GetId();
    AddObjectsAndSelect({copy});
  }
  xShellReconstruction::ShellBottoms bottoms = ShellBottomsOn(*this, teeth, {});
  made.record->SetIdentity(GetName(), GetTeethLibraryGuid(), 19);
  made.record->AddTeeth(std::move(teeth));
  made.shell->SetShellBottoms(bottoms);
  GiveObjects(*this, *made.record, blockoutModelId);
  if (auto* waxupChild = dynamic_cast<xCrownBridgeWaxupReconstruction*>(made.record.get()))
    if (waxupCopy != -1) waxupChild->WaxupMergedId = waxupCopy;
  made.record->ResetAreaMasks();
  return std::move(made.record);
}

void xWaxupBridgeReconstruction::RestoreAbutmentsFromShell(xCrownBridgeReconstruction& shell) {
  if (auto* bottoms = dynamic_cast<xShellReconstruction*>(&shell))
    for (const auto& tooth : shell.GetTeeth()) {
      const auto abutment = Abutments.find(tooth->GetId());
      const xShellBottom* bottom = bottoms->GetShellBottom(tooth->GetId());
      if (abutment == Abutments.end() || !abutment->second || !bottom) continue;
      vtkNew<vtkPolyData> mesh;
      bottom->GetBottomWorldMesh(mesh);
      abutment->second->GetMergedTopMesh()->DeepCopy(mesh);
    }
  DeleteObjectsOfMap(shell.GetCrownMergedIdMap());
  shell.CrownMergedId.clear();
  // The waxup shell's copy of the merged waxup and the shell stitched from it would be left in
  // the document with no record to own them once the shell goes.
  if (auto* waxupShell = dynamic_cast<xCrownBridgeWaxupReconstruction*>(&shell)) {
    waxupShell->DeleteWaxupShrinked();
    waxupShell->DeleteWaxupMerged();
  }
}
