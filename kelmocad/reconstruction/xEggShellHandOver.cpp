// The egg shell's hand-over to its shell child (kind 13) and the way back.
#include "xAbutmentParametric.h"
#include "xCADRuntime.h"
#include "xCrownBridgeShellReconstruction.h"
#include "xDocument.h"
#include "xEggShellReconstruction.h"
#include "xMarginLine.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xShellBottom.h"
#include "xToothInfo.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <vector>

// Works on copies of teeth and crowns, so the shell can change them without touching the egg
// shell's own. The abutment tops are the exception: they are emptied here and have to be refilled
// by RestoreAbutmentsFromShell.
std::unique_ptr<xCrownBridgeShellReconstruction> xEggShellReconstruction::CreateShellReconstruction(
    const std::map<int, int>& crownMergedIds, int blockoutModelId) {
  xDocument* document = GetDocument();
  Teeth teeth = CopyTeeth();

  // Tooth number to the id of the copied crown: an entry {11: 40} whose copy gets id 57 becomes
  // {11: 57}. Ids that name no mesh object are left out.
  std::map<int, int> copies;
  std::vector<std::shared_ptr<xVisualObject>> made;
  if (document)
    for (const auto& entry : crownMergedIds) {
      const auto* crown = dynamic_cast<const xMeshLabel*>(document->FindObject(entry.second));
      if (!crown) continue;
      auto copy = std::make_shared<xMeshLabel>(*crown, document->NextObjectId());
      copies[entry.first] = copy->GetId();
      made.push_back(copy);
    }
  AddObjectsAndSelect(made);

  xShellReconstruction::ShellBottoms bottoms;
  for (const auto& tooth : teeth) {
    const auto found = Abutments.find(tooth->GetId());
    if (found == Abutments.end() || !found->second) continue;
    xAbutmentParametric& abutment = *found->second;
    const xMeshLabel* mesh = abutment.GetAbutmentMesh();
    vtkPolyData* top = abutment.GetMergedTopMesh();
    if (!mesh || !top) continue;
    vtkNew<vtkPolyData> loops;
    // The open edges of the top become the margin line of the copied tooth. They must be taken
    // while the top still has its cells.
    ExtractBoundaryLoops(top, loops);
    tooth->GetMarginLine(0)->GetLine()->DeepCopy(loops);
    auto bottom = std::make_unique<xShellBottom>(mesh->GetId(), top, tooth.get());
    // A tooth without a merged crown has nothing to shell: no id, rather than one that could name
    // some other object.
    const auto copy = copies.find(tooth->GetId());
    bottom->MergedId = copy == copies.end() ? -1 : copy->second;
    bottoms[tooth->GetId()] = std::move(bottom);
    // Emptying comes last, because the loops and the shell bottom above are both made from this
    // mesh.
    top->Initialize();
  }

  auto shell = std::make_unique<xCrownBridgeShellReconstruction>(name, teethLibraryGuid,
                                                                 xCrownBridgeShellReconstruction::kKind);
  // The teeth are moved away here, so the loop that fills the bottoms has to run before.
  shell->AddTeeth(std::move(teeth));
  shell->SetShellBottoms(bottoms);
  shell->SetCrownMergedIds(copies);
  for (std::int32_t id : GetObjectIds()) shell->AddObjectId(id);
  // A negative id stands for no blockout model.
  if (blockoutModelId >= 0) shell->AddObjectId(blockoutModelId);
  shell->ResetAreaMasks();
  return shell;
}

// Matches abutments and shell bottoms by tooth number and copies each bottom mesh back into the
// top that the hand-over emptied. Teeth lacking either side are passed over. The shell's crown
// objects are then deleted and their map cleared, so no id is left that points to a deleted
// object.
void xEggShellReconstruction::RestoreAbutmentsFromShell(xCrownBridgeShellReconstruction& shell) {
  for (const auto& tooth : shell.GetTeeth()) {
    const auto found = Abutments.find(tooth->GetId());
    const xShellBottom* bottom = shell.GetShellBottom(tooth->GetId());
    if (found == Abutments.end() || !found->second || !bottom) continue;
    if (vtkPolyData* top = found->second->GetMergedTopMesh()) CopyMesh(bottom->BottomMesh, top, false, false);
  }
  DeleteObjectsOfMap(shell.CrownMergedId);
  shell.CrownMergedId.clear();
}
