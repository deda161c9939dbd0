// The egg shells' step machines (kinds 12 and 18): the titles and refusals of their steps, the
// crossing from "Blockout" into the shell delegate (kinds 13 and 19) and back with the abutments'
// tops given back point for point, the first steps' support bottoms, a project saved in the
// shell phase that reopens there, a new egg shell walked to "Blockout" with its abutments on
// the support bottoms (also on a support open only at its top, through the shell's first Next),
// and the steps that stay: "Margin Lines" while no tooth stands on an implant, "Bottom Margin" on
// a closed support and "Detect Emergency Profile" without a line on every implant site.
#include "../../../core/tests/BlockoutVoxelSize.h"
#include "../../crownbridge/tests/ShellArch.h"
#include "../../tests/RecordProjectIO.h"
#include "../../tests/SupportSiteArch.h"
#include "TMeshBoolean.h"
#include "xAbutmentTelescopic.h"
#include "xPillar.h"
#include "xDocumentProject.h"
#include "xEggShellWaxupReconstruction.h"
#include "xReconstructionProjectRecords.h"
#include "xSupportBottom.h"
#include "xVolumeLabel.h"
#include "xWaxupBridgeShellReconstruction.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <set>

namespace {

// The arch's teeth, objects (without its blockout model) and abutments on an egg shell of the
// kind, at `step`; 11's abutment is telescopic, 12's a waxup abutment.
struct EggArch {
  shellarch::Arch a;
  std::unique_ptr<xEggShellReconstruction> egg;

  EggArch(bool waxup, int step) {
    RegisterReconstructionProjectRecords();
    egg = waxup ? std::make_unique<xEggShellWaxupReconstruction>() : std::make_unique<xEggShellReconstruction>();
    egg->SetIdentity("Egg shell", "{lib}", waxup ? 18 : 12);
    xReconstructionRecord::Teeth teeth;
    for (const char* fdi : {"11", "12"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "{lib}", 0));
    egg->AddTeeth(std::move(teeth));
    const int blockout = a.record.FindObjectByType(57, -1)->GetId();
    for (int id : a.record.GetObjectIds())
      if (id != blockout) egg->AddObjectId(id);
    for (int tooth = 0; tooth < 2; ++tooth) {
      auto abutment = std::make_unique<xAbutmentTelescopic>();
      abutment->SetShrinkedId(a.abutments[tooth]->GetId());
      abutment->GetMergedTopMesh()->DeepCopy(a.abutments[tooth]->GetMesh());
      egg->Abutments[tooth] = std::move(abutment);
    }
    if (waxup)
      egg->WaxupMergedId = a.crowns[0]->GetId();
    else
      egg->CrownMergedId = {{0, a.crowns[0]->GetId()}, {1, a.crowns[1]->GetId()}};
    egg->SetWizardStep(step);
  }

  // A blockout surface of the model, made as the blockout tool makes it.
  void MakeBlockoutSurface() {
    xBlockoutParameters params;
    params.ApplyTool = false;
    egg->AddBlockoutSurface(params);
  }

  bool TopsAreTheAbutments() const {
    for (int tooth = 0; tooth < 2; ++tooth) {
      vtkPolyData* top = egg->Abutments.at(tooth)->GetMergedTopMesh();
      vtkPolyData* mesh = a.abutments[tooth]->GetMesh();
      if (top->GetNumberOfPoints() != mesh->GetNumberOfPoints()) return false;
      for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
        double p[3], q[3];
        top->GetPoint(i, p);
        mesh->GetPoint(i, q);
        if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) return false;
      }
    }
    return true;
  }
};

}  // namespace

TEST(EggShellSteps, EveryStepHasItsTitleAndItsRefusal) {
  struct Case {
    int step;
    const char* title;
    const char* refusal;  // null: Next is allowed; "": refused without a message
  };
  const std::vector<Case> eggShell = {
      {0, "Margin Lines",
       "Markers have to be registered first.\nTooth 11: its implant has no scan abutment to register."},
      {1, "Teeth Placement", nullptr},
      {2, "Bottom Margin", nullptr},
      {3, "Detect Emergency Profile", "Emergency profiles have to be defined first."},
      {4, "Edit Emergency Profile", nullptr},
      {5, "Modelation", "Crowns have to be merged first."},
      {6, "Screw Access", nullptr},
      {7, "Insert Direction", nullptr},
      {8, "Abutments", "Abutments have to be defined first."},
      {9, "Abutment Notch", nullptr},
      {10, "Abutment Freeform", nullptr},
      {11, "Blockout", "Blockout surface has to be created first."},
      {12, "", ""},
      {13, "Insert Direction", nullptr},
      {14, "", ""},
  };
  // The waxup kind has no "Teeth Placement": one lower from "Bottom Margin" on.
  const std::vector<Case> waxup = {
      {0, "Margin Lines",
       "Markers have to be registered first.\nTooth 11: its implant has no scan abutment to register."},
      {1, "Bottom Margin", nullptr},
      {2, "Detect Emergency Profile", "Emergency profiles have to be defined first."},
      {3, "Edit Emergency Profile", nullptr},
      {4, "Modelation", "Crowns have to be merged first."},
      {5, "Screw Access", nullptr},
      {6, "Insert Direction", nullptr},
      {7, "Abutments", "Abutments have to be defined first."},
      {8, "Abutment Notch", nullptr},
      {9, "Abutment Freeform", nullptr},
      {10, "Blockout", "Blockout surface has to be created first."},
      {11, "", ""},
      {12, "Insert Direction", nullptr},
      {13, "", ""},
  };
  for (const bool isWaxup : {false, true}) {
    shellarch::Arch a;
    std::unique_ptr<xEggShellReconstruction> egg =
        isWaxup ? std::make_unique<xEggShellWaxupReconstruction>() : std::make_unique<xEggShellReconstruction>();
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QString("11"), "{lib}", 0));
    egg->AddTeeth(std::move(teeth));
    for (const Case& c : isWaxup ? waxup : eggShell) {
      SCOPED_TRACE(testing::Message() << (isWaxup ? "kind 18" : "kind 12") << " step " << c.step);
      egg->SetWizardStep(c.step);
      EXPECT_EQ(egg->GetStepTitle(), QString(c.title));
      QString message = "stale";
      EXPECT_EQ(egg->CanGoNext(message, 0), c.refusal == nullptr);
      EXPECT_EQ(message, QString(c.refusal ? c.refusal : ""));
      EXPECT_FALSE(egg->IsFinalStep()) << "only the delegate ends the work";
      EXPECT_EQ(egg->CanGoBack(), c.step != 0);
    }
    // The egg shell's crowns are its merged crowns, the waxup kind's the merged waxup.
    egg->SetWizardStep(isWaxup ? 4 : 5);
    QString message;
    (isWaxup ? egg->CrownMergedId[0] : egg->WaxupMergedId) = a.crowns[0]->GetId();
    EXPECT_FALSE(egg->CanGoNext(message, 0)) << "the other kind's merge";
    (isWaxup ? egg->WaxupMergedId : egg->CrownMergedId[0]) = a.crowns[0]->GetId();
    EXPECT_TRUE(egg->CanGoNext(message, 0));
    if (!isWaxup) {
      // A merge that left the crown without triangles has nothing for the shell to build on.
      vtkNew<vtkPolyData> dome;
      dome->DeepCopy(a.crowns[0]->GetMesh());
      a.crowns[0]->SetMesh(vtkSmartPointer<vtkPolyData>::New(), false);
      EXPECT_FALSE(egg->CanGoNext(message, 0)) << "an empty merged crown";
      EXPECT_EQ(message, QStringLiteral("Crowns have to be merged first."));
      a.crowns[0]->SetMesh(dome, false);
    }
    // A refused Next leaves the step as it was.
    egg->SetWizardStep(0);
    egg->NextStep(0);
    EXPECT_EQ(egg->GetWizardStep(), 0);
    EXPECT_EQ(a.messages, 0) << "a refusal is the wizard's to show";
  }
}

// Teeth that are all pontics (no implant was linked to them) leave no marker unregistered, and
// the steps after "Margin Lines" would fail one by one for want of an abutment: Next is refused
// at once with the cause; one implant tooth brings the markers' own check back.
TEST(EggShellSteps, MarginLinesIsNotLeftWithoutAnImplantTooth) {
  const QString noImplant =
      "No tooth of this egg shell stands on an implant: no implant was linked to its teeth. Add the "
      "reconstruction again and choose the tooth of each implant without a tooth number.";
  for (const bool isWaxup : {false, true}) {
    SCOPED_TRACE(isWaxup ? "kind 18" : "kind 12");
    shellarch::Arch a;
    std::unique_ptr<xEggShellReconstruction> egg =
        isWaxup ? std::make_unique<xEggShellWaxupReconstruction>() : std::make_unique<xEggShellReconstruction>();
    xReconstructionRecord::Teeth teeth;
    for (const char* fdi : {"11", "12"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "{lib}", 1));
    egg->AddTeeth(std::move(teeth));
    egg->SetWizardStep(0);
    QString message;
    EXPECT_FALSE(egg->CanGoNext(message, 0));
    EXPECT_EQ(message, noImplant);
    egg->NextStep(0);
    EXPECT_EQ(egg->GetWizardStep(), 0);

    // The implant tooth is named, with the cause when its implant has no scan abutment: then
    // there is nothing in the 3D view to register it on.
    xToothInfo& tooth = *egg->GetTeeth()[1];
    tooth.SetType(0);
    EXPECT_FALSE(egg->CanGoNext(message, 0));
    EXPECT_EQ(message, "Markers have to be registered first.\nTooth 12: its implant has no scan abutment to register.");
    egg->IPScanAbutmentId[tooth.GetId()] = a.crowns[0]->GetId();
    EXPECT_FALSE(egg->CanGoNext(message, 0));
    EXPECT_EQ(message, "Markers have to be registered first.\nTooth 12: its marker is not registered yet.");
  }
}

// What the step panels offer before the shell phase: the merge frame on "Modelation" (the only
// way to make the merge it is left with), its slider only for the library crowns (the waxup is
// merged at the stored index), the telescopic way on from "Screw Access"; "Finish Work", the shrink,
// connectors and the insert-direction controls never.
TEST(EggShellSteps, EachStepOffersTheControlsOfItsOwnTable) {
  struct Kind {
    bool waxup;
    int modelation, screwAccess, last;
  };
  for (const Kind kind : {Kind{false, 5, 6, 14}, Kind{true, 4, 5, 13}}) {
    EggArch arch(kind.waxup, 0);
    xEggShellReconstruction& egg = *arch.egg;
    for (int step = 0; step <= kind.last; ++step) {
      SCOPED_TRACE(testing::Message() << (kind.waxup ? "kind 18" : "kind 12") << " step " << step);
      egg.SetWizardStep(step);
      EXPECT_EQ(egg.ShowsMergePanel(), step == kind.modelation);
      EXPECT_EQ(egg.ShowsPreservationIndex(), !kind.waxup && step == kind.modelation);
      EXPECT_EQ(egg.CanProceedWithTelescopicAbutment(), step == kind.screwAccess);
      EXPECT_FALSE(egg.CanFinishWork());
      EXPECT_FALSE(egg.CanProceedWithShrink());
      EXPECT_FALSE(egg.CanProceedWithAbutments());
      EXPECT_FALSE(egg.CanProceedWithConnectors());
      EXPECT_FALSE(egg.IsInsertDirectionStep());
    }
  }
}

TEST(EggShellSteps, LeavingBlockoutHandsTheAbutmentsToTheShellAndBackGivesThemBack) {
  EggArch arch(false, 11);
  xEggShellReconstruction& egg = *arch.egg;
  QString message;
  EXPECT_FALSE(egg.CanGoNext(message, 0));
  egg.NextStep(0);
  EXPECT_EQ(egg.GetWizardStep(), 11) << "no blockout surface yet";
  arch.MakeBlockoutSurface();
  ASSERT_NE(egg.GetBlockoutSurface(), nullptr);
  const int surface = egg.BlockoutSurfaceId;
  ASSERT_TRUE(egg.CanGoNext(message, 0)) << message.toStdString();
  const std::set<int> before = arch.a.Ids();

  egg.NextStep(0);
  ASSERT_EQ(egg.GetWizardStep(), 12) << arch.a.lastMessage.toStdString();
  auto* shell = dynamic_cast<xCrownBridgeShellReconstruction*>(egg.GetShell());
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetKind(), 13);
  EXPECT_FALSE(shell->EnableConnectors) << "each crown on its own abutment";
  auto* model = dynamic_cast<xMeshLabel*>(arch.a.runtime.document->FindObject(egg.BlockoutModelId));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetKind(), 57);
  EXPECT_EQ(shell->GetObjectIds().back(), egg.BlockoutModelId);
  EXPECT_EQ(shell->GetShellBottoms().size(), 2u);
  EXPECT_EQ(egg.Abutments.at(0)->GetMergedTopMesh()->GetNumberOfPoints(), 0) << "moved into the shell bottom";
  // The delegate answers the wizard now.
  EXPECT_EQ(egg.GetStepTitle(), QString());
  EXPECT_EQ(egg.IsFinalStep(), shell->IsFinalStep());
  EXPECT_TRUE(egg.HasShellSettings());
  EXPECT_EQ(egg.CanGoNext(message, 0), shell->CanGoNext(message, 0));
  EXPECT_TRUE(egg.CanGoBack());
  // Its groups follow the egg shell's, and the blockout objects are "Created".
  const xObjectsGroup::Entries groups = egg.GetObjectGroups();
  ASSERT_GT(groups.size(), 2u);
  const auto created = std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g.name == "Created"; });
  ASSERT_NE(created, groups.end());
  EXPECT_EQ(created->objects.size(), 2u);

  // The delegate at a later step goes back itself.
  shell->SetWizardStep(1);
  egg.PreviousStep();
  EXPECT_EQ(egg.GetWizardStep(), 12);
  ASSERT_EQ(egg.GetShell(), shell);
  EXPECT_EQ(shell->GetWizardStep(), 0);

  // From its first step Back leaves the shell phase: the tops back, the blockout model gone.
  egg.PreviousStep();
  EXPECT_EQ(egg.GetWizardStep(), 11);
  EXPECT_EQ(egg.GetShell(), nullptr);
  EXPECT_TRUE(arch.TopsAreTheAbutments());
  EXPECT_EQ(egg.BlockoutModelId, -1);
  EXPECT_EQ(arch.a.Ids(), before) << "the model's and the crowns' copies are gone, the surface kept";
  EXPECT_EQ(egg.BlockoutSurfaceId, surface);
  // At "Blockout" the surface and the abutments are what is in sight.
  EXPECT_TRUE(arch.a.runtime.document->FindObject(surface)->IsVisible());
  EXPECT_FALSE(arch.a.runtime.document->FindObject(egg.GetObjectIds().front())->IsVisible()) << "the model";

  // Forward again: a new delegate on the same tops.
  egg.NextStep(0);
  ASSERT_EQ(egg.GetWizardStep(), 12);
  ASSERT_NE(egg.GetShell(), nullptr);
  egg.PreviousStep();
  EXPECT_TRUE(arch.TopsAreTheAbutments());
  EXPECT_EQ(arch.a.Ids(), before);
}

TEST(EggShellSteps, TheWaxupEggShellLeavesBlockoutIntoTheWaxupShellAndBack) {
  EggArch arch(true, 10);
  auto& egg = static_cast<xEggShellWaxupReconstruction&>(*arch.egg);
  arch.MakeBlockoutSurface();
  const std::set<int> before = arch.a.Ids();
  egg.NextStep(0);
  ASSERT_EQ(egg.GetWizardStep(), 11) << arch.a.lastMessage.toStdString();
  auto* shell = dynamic_cast<xWaxupBridgeShellReconstruction*>(egg.GetWaxupShell());
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetKind(), 19);
  EXPECT_NE(shell->WaxupMergedId, egg.WaxupMergedId) << "a copy of the merged waxup";
  ASSERT_NE(arch.a.runtime.document->FindObject(shell->WaxupMergedId), nullptr);
  EXPECT_EQ(shell->GetObjectIds().back(), egg.BlockoutModelId);
  EXPECT_EQ(egg.Abutments.at(1)->GetMergedTopMesh()->GetNumberOfPoints(), 0);
  egg.PreviousStep();
  EXPECT_EQ(egg.GetWizardStep(), 10);
  EXPECT_EQ(egg.GetWaxupShell(), nullptr);
  EXPECT_TRUE(arch.TopsAreTheAbutments());
  EXPECT_EQ(egg.BlockoutModelId, -1);
  EXPECT_EQ(arch.a.Ids(), before);
}

TEST(EggShellSteps, AProjectSavedInTheShellPhaseReopensThere) {
  for (const bool waxup : {false, true}) {
    SCOPED_TRACE(waxup ? "kind 18" : "kind 12");
    EggArch arch(waxup, waxup ? 10 : 11);
    arch.MakeBlockoutSurface();
    arch.egg->NextStep(0);
    const int shellStep = waxup ? 11 : 12;
    ASSERT_EQ(arch.egg->GetWizardStep(), shellStep);
    QTemporaryDir folder;
    const SavedRecord saved = SaveRecord(*arch.egg, folder.path());
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(saved.xml));
    const QDomElement own = doc.documentElement().firstChildElement();
    EXPECT_EQ(own.tagName(), waxup ? "EggShellWaxupReconstruction" : "EggShellReconstruction");
    EXPECT_TRUE(doc.elementsByTagName(waxup ? "EggShellReconstruction" : "EggShellWaxupReconstruction").isEmpty());
    const QDomElement delegate =
        own.firstChildElement(waxup ? "WaxupBridgeShellReconstruction" : "CrownBridgeShellReconstruction");
    ASSERT_FALSE(delegate.isNull());
    EXPECT_FALSE(own.firstChildElement("BlockoutModelId").isNull());

    std::unique_ptr<xEggShellReconstruction> read =
        waxup ? std::make_unique<xEggShellWaxupReconstruction>() : std::make_unique<xEggShellReconstruction>();
    ASSERT_TRUE(LoadRecord(saved, folder.path(), *read));
    EXPECT_EQ(read->GetWizardStep(), shellStep);
    ASSERT_NE(read->GetShell(), nullptr);
    EXPECT_EQ(read->GetShell()->GetKind(), waxup ? 19 : 13);
    EXPECT_EQ(read->BlockoutModelId, arch.egg->BlockoutModelId);
    EXPECT_EQ(read->BlockoutSurfaceId, arch.egg->BlockoutSurfaceId);
    auto* bottoms = dynamic_cast<xShellReconstruction*>(read->GetShell());
    ASSERT_NE(bottoms, nullptr);
    EXPECT_EQ(bottoms->GetShellBottoms().size(), 2u);
    if (!waxup) {
      EXPECT_FALSE(static_cast<xCrownBridgeShellReconstruction*>(read->GetShell())->EnableConnectors);
    }
    EXPECT_EQ(SaveRecord(*read, folder.path()).xml, saved.xml) << "saved again as it was read";
  }
}

TEST(EggShellSteps, TheFirstStepsWalkTheSupportBottoms) {
  for (const bool waxup : {false, true}) {
    SCOPED_TRACE(waxup ? "kind 18" : "kind 12");
    EggArch arch(waxup, 0);
    xEggShellReconstruction& egg = *arch.egg;
    // Teeth without an implant need no marker; the implant site's is registered.
    for (const auto& tooth : egg.GetTeeth()) tooth->SetType(1);
    egg.GetTeeth()[1]->SetType(0);
    egg.GetTeeth()[1]->GetMarkerRegistration()->SetRegistered({20, 0, 0}, {0, 0, 1});
    const auto waxupScan = arch.a.Add("Waxup", 12, shellfixture::Crown());
    egg.AddObjectId(waxupScan->GetId());
    for (const auto& tooth : egg.GetTeeth())
      egg.SupportBottoms[tooth->GetId()] = std::make_unique<xSupportBottom>(tooth.get());
    QString message;
    ASSERT_TRUE(egg.CanGoNext(message, 0)) << message.toStdString();
    egg.NextStep(0);
    // The waxup kind skips "Teeth Placement" and its bottoms take the waxup as their crown.
    EXPECT_EQ(egg.GetWizardStep(), 1);
    EXPECT_EQ(egg.GetStepTitle(), waxup ? "Bottom Margin" : "Teeth Placement");
    for (const auto& entry : egg.SupportBottoms) EXPECT_EQ(entry.second->CrownId, waxup ? waxupScan->GetId() : -1);
    egg.PreviousStep();
    EXPECT_EQ(egg.GetWizardStep(), 0);
    EXPECT_EQ(egg.SupportBottoms.empty(), waxup) << "Back from \"Bottom Margin\" clears the bottoms";
  }
}

TEST(EggShellSteps, TheScrewAccessesStandOnTheSupportBottomsAndBackTakesThemAway) {
  EggArch arch(false, 6);
  xEggShellReconstruction& egg = *arch.egg;
  auto bottom = std::make_unique<xSupportBottom>(egg.FindToothById(0));
  bottom->CreatedId = arch.a.abutments[0]->GetId();
  egg.SupportBottoms[0] = std::move(bottom);
  egg.Pillars[0] = std::make_shared<xPillar>(nullptr, true);
  egg.NextStep(1);
  EXPECT_EQ(egg.GetWizardStep(), 13) << "a branch other than 0: the telescopic insert direction";
  ASSERT_EQ(egg.ScrewAccessIds.size(), 1u);
  const int access = egg.ScrewAccessIds.at(0);
  auto* object = dynamic_cast<xMeshLabel*>(arch.a.runtime.document->FindObject(access));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetKind(), 63);
  EXPECT_EQ(egg.GetInsertDirectionObjects().size(), 1u);
  egg.PreviousStep();
  EXPECT_EQ(egg.GetWizardStep(), 6);
  EXPECT_EQ(arch.a.runtime.document->FindObject(access), nullptr);
}

// A new egg shell of either kind walked from its first step: the implant parts at the markers, the support
// bottoms on the supports, their emergence profiles and pillars, then at "Insert Direction" a
// waxup abutment (branch 0) or a telescopic one (any other branch) on every support bottom with a
// screw access, standing on the bottom's rim (margin line 0, where the emergence profile ends);
// Back from "Abutments" takes them away; on through the abutment steps to "Blockout" and into the
// shell.  A project saved at "Blockout" reopens with each abutment on its tooth's support bottom.
// What these walks check is the step machine and the abutments; the blockout surface at the end
// only has to be there for the shell, so it is built on coarser voxels than the program's.
constexpr double kWalkBlockoutVoxel = 0.16;

TEST(EggShellSteps, ANewEggShellPlacesItsAbutmentsOnTheSupportBottomsAndReachesBlockout) {
  const BlockoutVoxelSize coarse(kWalkBlockoutVoxel);
  for (const supportsites::Way& way : supportsites::kWays) {
    SCOPED_TRACE(way.Name());
    const bool waxup = way.waxup;
    const int branch = way.branch;
    supportsites::Arch arch(waxup);
    xEggShellReconstruction& egg = arch.egg;
    ASSERT_TRUE(arch.WalkToInsertDirection(branch)) << egg.GetWizardStep() << ": " << arch.lastMessage.toStdString();
    ASSERT_EQ(egg.SupportBottoms.size(), 2u);
    ASSERT_EQ(egg.Pillars.size(), 2u);
    ASSERT_EQ(egg.ScrewAccessIds.size(), 2u);
    const int insertDirection = supportsites::Arch::InsertDirection(branch);
    const std::set<int> atInsertDirection = arch.Ids();

    ASSERT_TRUE(arch.Next(8)) << arch.lastMessage.toStdString();
    EXPECT_EQ(egg.GetStepTitle(), "Abutments");
    ASSERT_EQ(egg.Abutments.size(), 2u);
    for (int tooth = 0; tooth < 2; ++tooth) {
      SCOPED_TRACE(tooth);
      xAbutmentParametric* abutment = egg.Abutments.at(tooth).get();
      EXPECT_EQ(dynamic_cast<xAbutmentTelescopic*>(abutment) != nullptr, branch != 0);
      EXPECT_EQ(abutment->GetBottom(), egg.SupportBottoms.at(tooth).get());
      EXPECT_EQ(abutment->GetScrewAccessId(), egg.ScrewAccessIds.at(tooth));
      EXPECT_EQ(abutment->GetMergedCrownId(), waxup ? egg.WaxupMergedId : egg.CrownMergedId.at(tooth));
      ASSERT_TRUE(abutment->HasTempMesh());
      // The rim it stands on is the emergence profile's upper end, margin line 0.
      vtkPoints* rim = abutment->GetRing(0);
      ASSERT_GT(rim->GetNumberOfPoints(), 10);
      for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); i += 7) {
        double p[3];
        rim->GetPoint(i, p);
        EXPECT_NEAR(std::hypot(p[0] - supportsites::kToothX[tooth], p[1]), supportsites::kMarginRadius, 0.05);
        EXPECT_NEAR(p[2], supportsites::kMarginHeight, 0.05);
      }
    }
    QString message;
    EXPECT_TRUE(egg.CanGoNext(message, 0)) << message.toStdString();

    // Back takes the abutments away; Next places them anew.
    egg.PreviousStep();
    EXPECT_EQ(egg.GetWizardStep(), arch.Step(insertDirection));
    EXPECT_TRUE(egg.Abutments.empty());
    EXPECT_EQ(arch.Ids(), atInsertDirection);
    ASSERT_TRUE(arch.Next(8));
    ASSERT_EQ(egg.Abutments.size(), 2u);

    // Telescopic abutments skip the notch.
    ASSERT_TRUE(arch.Next(branch == 0 ? 9 : 10)) << arch.lastMessage.toStdString();
    for (const auto& entry : egg.Abutments) {
      const xMeshLabel* object = entry.second->GetAbutmentMesh();
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->GetKind(), 68);
      EXPECT_GT(object->GetNumberOfCells(), 0);
    }
    if (branch == 0) {
      ASSERT_TRUE(arch.Next(10)) << arch.lastMessage.toStdString();
    }
    ASSERT_TRUE(arch.Next(11)) << arch.lastMessage.toStdString();
    EXPECT_EQ(egg.GetStepTitle(), "Blockout");
    for (const auto& entry : egg.Abutments)
      EXPECT_GT(entry.second->GetMergedTopMesh()->GetNumberOfPoints(), 0) << "merged with its bottom";

    // Saved at "Blockout", reopened: each abutment on its tooth's support bottom again.
    {
      QTemporaryDir folder;
      const SavedRecord saved = SaveRecord(egg, folder.path());
      std::unique_ptr<xEggShellReconstruction> read =
          waxup ? std::make_unique<xEggShellWaxupReconstruction>() : std::make_unique<xEggShellReconstruction>();
      ASSERT_TRUE(LoadRecord(saved, folder.path(), *read));
      ASSERT_EQ(read->Abutments.size(), 2u);
      for (const auto& entry : read->Abutments)
        EXPECT_EQ(entry.second->GetBottom(), read->SupportBottoms.at(entry.first).get());
    }

    xBlockoutParameters params;
    params.ApplyTool = false;
    egg.AddBlockoutSurface(params);
    ASSERT_TRUE(arch.Next(12)) << arch.lastMessage.toStdString();
    ASSERT_NE(egg.GetShell(), nullptr);
    EXPECT_EQ(egg.GetShell()->GetKind(), waxup ? 19 : 13);
    auto* shell = dynamic_cast<xShellReconstruction*>(egg.GetShell());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetShellBottoms().size(), 2u) << "one shell bottom on each abutment";
  }
}

// A library whose support is open only at its top (the screw hole of a base closed below, as a
// real base is): every step up to "Blockout" passes without a box, each abutment is one closed
// body the booleans take, and the shell's first Next builds the shell on the abutments.  Each
// way is a test of its own: the whole walk is long, and apart they run side by side.
class EggShellStepsOpenTopSupport : public ::testing::TestWithParam<supportsites::Way> {};

TEST_P(EggShellStepsOpenTopSupport, GivesClosedAbutmentsAndTheShell) {
  const BlockoutVoxelSize coarse(kWalkBlockoutVoxel);
  const vtkSmartPointer<vtkPolyData> support = supportsites::ClosedBelowTube(2.0, 1.6, 1.5);
  {
    const supportsites::Way& way = GetParam();
    SCOPED_TRACE(way.Name());
    supportsites::Arch arch(way.waxup, nullptr, support);
    xEggShellReconstruction& egg = arch.egg;
    ASSERT_TRUE(arch.WalkToInsertDirection(way.branch)) << egg.GetWizardStep() << ": " << arch.lastMessage.toStdString();
    ASSERT_TRUE(arch.Next(8)) << arch.lastMessage.toStdString();
    ASSERT_TRUE(arch.Next(way.branch == 0 ? 9 : 10)) << arch.lastMessage.toStdString();
    if (way.branch == 0) {
      ASSERT_TRUE(arch.Next(10)) << arch.lastMessage.toStdString();
    }
    ASSERT_TRUE(arch.Next(11)) << arch.lastMessage.toStdString();
    ASSERT_EQ(egg.Abutments.size(), 2u);
    for (const auto& entry : egg.Abutments) {
      SCOPED_TRACE(entry.first);
      const xMeshLabel* object = entry.second->GetAbutmentMesh();
      ASSERT_NE(object, nullptr);
      vtkNew<vtkPolyData> mesh;
      object->GetWorldMesh(mesh);
      EXPECT_TRUE(TMeshBoolean::Inspect(mesh).boundsVolume) << "closed, not crossing itself";
    }
    xBlockoutParameters params;
    params.ApplyTool = false;
    egg.AddBlockoutSurface(params);
    ASSERT_TRUE(arch.Next(12)) << arch.lastMessage.toStdString();
    xCrownBridgeReconstruction* shell = egg.GetShell();
    ASSERT_NE(shell, nullptr);
    const int messages = arch.messages;
    egg.NextStep(0);
    EXPECT_EQ(shell->GetWizardStep(), 1) << arch.lastMessage.toStdString();
    EXPECT_EQ(arch.messages, messages) << arch.lastMessage.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EggShellSteps, EggShellStepsOpenTopSupport, ::testing::ValuesIn(supportsites::kWays));

// An implant library whose support is closed (no open rim) gives its tooth no support bottom
// object.  "Bottom Margin" then stays where it is, with the objects it made for the other teeth
// taken away again, and says which tooth has no bottom, instead of going on without it.
TEST(EggShellSteps, BottomMarginStaysWhileAnImplantToothHasNoBottom) {
  for (const bool waxup : {false, true}) {
    SCOPED_TRACE(waxup ? "kind 18" : "kind 12");
    supportsites::Arch arch(waxup);
    xEggShellReconstruction& egg = arch.egg;
    if (!waxup) {
      ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
      arch.PlaceCrowns();
    }
    ASSERT_TRUE(arch.Next(2)) << arch.lastMessage.toStdString();
    xMeshLabel* support = arch.Find(egg.SupportId.at(0));
    ASSERT_NE(support, nullptr);
    vtkSmartPointer<vtkPolyData> openTube = vtkSmartPointer<vtkPolyData>::New();
    openTube->DeepCopy(support->GetMesh());
    support->SetMesh(shrinkfixture::Ball(0, 0, 1.5), false);
    const std::set<int> atBottomMargin = arch.Ids();

    QString message;
    ASSERT_TRUE(egg.CanGoNext(message, 0)) << "the step has no check of its own";
    egg.NextStep(0);
    EXPECT_EQ(egg.GetWizardStep(), arch.Step(2)) << "no step on without tooth 11's bottom";
    ASSERT_EQ(arch.messages, 1);
    EXPECT_EQ(arch.lastMessage.toStdString(),
              "No support bottom could be made for 11: the tooth needs a crown and a support whose top rim is open.");
    EXPECT_EQ(arch.Ids(), atBottomMargin) << "tooth 12's bottom objects are taken away again";
    for (const auto& entry : egg.SupportBottoms) {
      EXPECT_EQ(entry.second->CreatedId, -1);
      EXPECT_EQ(entry.second->MinimalThicknessId, -1);
    }

    // Back and on again with the support open: both bottoms, no message.  (Back from the waxup
    // kind's "Bottom Margin" deletes the implant parts; Next loads them anew from the library.)
    egg.PreviousStep();
    if (!waxup) support->SetMesh(openTube, false);
    ASSERT_TRUE(arch.Next(2)) << arch.lastMessage.toStdString();
    ASSERT_TRUE(arch.Next(3)) << arch.lastMessage.toStdString();
    for (const auto& entry : egg.SupportBottoms) EXPECT_NE(arch.Find(entry.second->CreatedId), nullptr);
    EXPECT_EQ(arch.messages, 1);
  }
}

// The merge names a tooth whose bottom object has gone (deleted from the project) instead of
// passing its missing crown over in silence.
TEST(EggShellSteps, TheMergeNamesTheImplantToothWithoutABottom) {
  supportsites::Arch arch(false);
  xEggShellReconstruction& egg = arch.egg;
  ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
  arch.PlaceCrowns();
  ASSERT_TRUE(arch.Next(2)) << arch.lastMessage.toStdString();
  ASSERT_TRUE(arch.Next(3)) << arch.lastMessage.toStdString();
  xMeshLabel* bottom11 = arch.Find(egg.SupportBottoms.at(0)->CreatedId);
  ASSERT_NE(bottom11, nullptr);
  arch.runtime.document->DeleteObject(bottom11, false);
  EXPECT_NE(arch.Find(egg.SupportBottoms.at(1)->CreatedId), nullptr);
  arch.DrawMarginLines();
  ASSERT_TRUE(arch.Next(4)) << arch.lastMessage.toStdString();
  ASSERT_TRUE(arch.Next(5)) << arch.lastMessage.toStdString();

  const int before = arch.messages;
  egg.MergeCrowns(0.5f);
  EXPECT_EQ(egg.CrownMergedId.count(0), 0u);
  ASSERT_EQ(egg.CrownMergedId.count(1), 1u);
  EXPECT_EQ(arch.Find(egg.CrownMergedId.at(1))->GetKind(), 5);
  ASSERT_EQ(arch.messages, before + 1);
  EXPECT_TRUE(arch.lastMessage.contains("11")) << arch.lastMessage.toStdString();
  EXPECT_FALSE(arch.lastMessage.contains("12")) << arch.lastMessage.toStdString();

  // Merged again (the refresh of the crowns already made): the same warning, no second crown.
  egg.MergeCrowns(0.5f);
  EXPECT_EQ(arch.messages, before + 2);
  EXPECT_EQ(egg.CrownMergedId.size(), 1u);
}

// "Detect Emergency Profile" has the user draw margin line 0 on every implant site: a site whose
// marker is registered but that has no line yet does not count as drawn.
TEST(EggShellSteps, DetectEmergencyProfileWaitsForALineOnEveryImplantTooth) {
  for (const bool waxup : {false, true}) {
    SCOPED_TRACE(waxup ? "kind 18" : "kind 12");
    supportsites::Arch arch(waxup);
    xEggShellReconstruction& egg = arch.egg;
    if (!waxup) {
      ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
      arch.PlaceCrowns();
    }
    ASSERT_TRUE(arch.Next(2)) << arch.lastMessage.toStdString();
    ASSERT_TRUE(arch.Next(3)) << arch.lastMessage.toStdString();
    ASSERT_TRUE(egg.FindToothById(0)->IsMarkerRegistered());
    const auto Refused = [&egg] {
      QString message;
      const bool passes = egg.CanGoNext(message, 0);
      return !passes && message == "Emergency profiles have to be defined first.";
    };
    EXPECT_TRUE(Refused()) << "no line drawn";
    arch.DrawMarginLines();
    egg.FindToothById(0)->RemoveMarginLine(0);
    EXPECT_TRUE(Refused()) << "tooth 11 has no line";
    // An empty line (the editor started on the tooth) is no line either.
    egg.FindToothById(0)->GetMarginLine(0);
    EXPECT_TRUE(Refused()) << "tooth 11's line is empty";
    for (const auto& tooth : egg.GetTeeth()) tooth->RemoveMarginLine(0);
    arch.DrawMarginLines();
    ASSERT_TRUE(arch.Next(4)) << arch.lastMessage.toStdString();
  }
}
