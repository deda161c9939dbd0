// The egg shell hands its merged crowns and abutments to its shell child (kind 13): copies of the
// teeth and crowns, one shell bottom per tooth whose abutment has its mesh (the merged top moved
// into it, the margin line from its rims), no crown id for a tooth without a merged crown, the
// object ids and the blockout model, fresh area masks; kind 13, made by the project's registry,
// shells the copied crown on those bottoms; and the way back gives the tops back.
#include "ShellArch.h"
#include "xAbutmentTelescopic.h"
#include "xEggShellReconstruction.h"
#include "xMarginLine.h"
#include "xReconstructionProjectRecords.h"

#include <gtest/gtest.h>

TEST(EggShellHandOver, TheChildGetsCopiesBottomsAndIdsAndTheWayBackRestores) {
  shellarch::Arch a;  // its document, objects and meshes
  xEggShellReconstruction egg;
  egg.SetIdentity("Egg shell", "{lib}", 12);
  xReconstructionRecord::Teeth teeth;
  for (const char* fdi : {"11", "12", "13"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "{lib}", 0));
  egg.AddTeeth(std::move(teeth));
  const int blockout = a.record.FindObjectByType(57, -1)->GetId();
  for (int id : a.record.GetObjectIds())
    if (id != blockout) egg.AddObjectId(id);
  // Abutments with meshes on 11 and 12, one without its document mesh on 13; 12 has no crown.
  for (int tooth = 0; tooth < 3; ++tooth) {
    auto abutment = std::make_unique<xAbutmentTelescopic>();
    if (tooth < 2) abutment->SetShrinkedId(a.abutments[tooth]->GetId());
    abutment->GetMergedTopMesh()->DeepCopy(a.abutments[tooth < 2 ? tooth : 0]->GetMesh());
    egg.Abutments[tooth] = std::move(abutment);
  }
  egg.CrownMergedId = {{0, a.crowns[0]->GetId()}, {2, 9999}};
  const size_t objectsBefore = a.runtime.document->GetObjects().size();

  // The hand-over is the waxup bridge's, inherited; kind 13 comes from the project's registry.
  RegisterReconstructionProjectRecords();
  QString message;
  std::unique_ptr<xCrownBridgeReconstruction> made = egg.CreateShellReconstruction(message, blockout);
  ASSERT_NE(made, nullptr) << message.toStdString();
  auto* shell = dynamic_cast<xCrownBridgeShellReconstruction*>(made.get());
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetKind(), 13);
  EXPECT_EQ(shell->GetName(), "Egg shell");
  EXPECT_EQ(shell->GetTeethLibraryGuid(), "{lib}");
  ASSERT_EQ(shell->GetTeeth().size(), 3u);
  EXPECT_NE(shell->FindToothById(0), egg.FindToothById(0)) << "copies";
  // One copy, of the crown that resolves, under a new id.
  EXPECT_EQ(a.runtime.document->GetObjects().size(), objectsBefore + 1);
  ASSERT_EQ(shell->CrownMergedId.size(), 1u);
  const int copy = shell->CrownMergedId.at(0);
  EXPECT_NE(copy, a.crowns[0]->GetId());
  auto* copied = dynamic_cast<xMeshLabel*>(a.runtime.document->FindObject(copy));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetMesh()->GetNumberOfPolys(), a.crowns[0]->GetMesh()->GetNumberOfPolys());

  ASSERT_EQ(shell->GetShellBottoms().size(), 2u);
  EXPECT_EQ(shell->GetShellBottom(2), nullptr) << "its abutment has no document mesh";
  const xShellBottom* first = shell->GetShellBottom(0);
  const xShellBottom* second = shell->GetShellBottom(1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->MergedId, copy);
  EXPECT_EQ(second->MergedId, -1) << "no crown: no id, never 0";
  EXPECT_EQ(first->BottomLabelId, a.abutments[0]->GetId());
  EXPECT_EQ(first->GetToothInfo(), shell->FindToothById(0));
  EXPECT_TRUE(first->HasShellParameters());
  EXPECT_EQ(first->BottomMesh->GetNumberOfPolys(), a.abutments[0]->GetMesh()->GetNumberOfPolys());
  EXPECT_EQ(egg.Abutments[0]->GetMergedTopMesh()->GetNumberOfPoints(), 0) << "moved into the bottom";
  EXPECT_GT(egg.Abutments[2]->GetMergedTopMesh()->GetNumberOfPoints(), 0) << "not handed over";
  // Margin line 0 of the child's tooth: the abutment's open rim.
  const xMarginLine* line = shell->FindToothById(0)->FindMarginLine(0);
  ASSERT_NE(line, nullptr);
  EXPECT_GT(line->GetLine()->GetNumberOfPoints(), 10);
  EXPECT_EQ(egg.FindToothById(0)->FindMarginLine(0), nullptr) << "the parent's teeth stay as they were";
  // The parent's objects, then the blockout model; masks sized to the area objects.
  std::vector<std::int32_t> ids = egg.GetObjectIds();
  ids.push_back(blockout);
  EXPECT_EQ(shell->GetObjectIds(), ids);
  ASSERT_NE(shell->GetAreaScalars("OcclusalArea"), nullptr);
  EXPECT_EQ(shell->GetAreaScalars("OcclusalArea")->GetNumberOfTuples(),
            shell->FindObjectByType(1, -1)->GetMesh()->GetNumberOfPoints());
  ASSERT_NE(shell->GetAreaScalars("ApproximalArea"), nullptr);

  // Kind 13 builds its shell on the handed bottoms: the copied crown is shelled, the tooth
  // without a crown is left alone, the original crown is untouched.
  for (const auto& entry : shell->GetShellBottoms()) entry.second->SetDistanceMapResolution(80);
  const vtkIdType crownPolys = a.crowns[0]->GetMesh()->GetNumberOfPolys();
  ASSERT_TRUE(shell->BuildShellBottoms()) << a.lastMessage.toStdString();
  EXPECT_NE(copied->GetMesh()->GetNumberOfPolys(), crownPolys) << "the copy became a shell";
  EXPECT_EQ(a.crowns[0]->GetMesh()->GetNumberOfPolys(), crownPolys);
  shell->RestoreShellCrowns();

  egg.RestoreAbutmentsFromShell(*shell);
  EXPECT_EQ(egg.Abutments[0]->GetMergedTopMesh()->GetNumberOfPolys(), a.abutments[0]->GetMesh()->GetNumberOfPolys());
  EXPECT_TRUE(shell->CrownMergedId.empty());
  EXPECT_EQ(a.runtime.document->FindObject(copy), nullptr);
  EXPECT_EQ(a.runtime.document->GetObjects().size(), objectsBefore);
}
