// Kind 19, the waxup shell: its step table both ways (the refusal's exact message, the shelled
// waxup in one piece with its changed parts protected, the way back keeping it, a second stitch
// replacing it, a waxup that cannot be shelled keeping the step), what its panels and views are
// told, and its record round-tripping byte for byte with the pontic regions built anew.  The egg
// shell waxup's hand-over to it and the way back.  Kind 13's crown operations walking its shell
// bottoms.
#include "../../tests/RecordProjectIO.h"
#include "ShellArch.h"
#include "WaxupShellArch.h"
#include "xAbutmentTelescopic.h"
#include "xContactPairs.h"
#include "xDocumentProject.h"
#include "xEggShellWaxupReconstruction.h"
#include "xReconstructionProjectRecords.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>

#include <algorithm>
#include <functional>

namespace {

using waxupshellarch::Arch;

long Protected(const xMeshLabel& label) {
  const auto& mask = label.GetProtectionMask();
  return long(std::count(mask.begin(), mask.end(), std::uint8_t(1)));
}

}  // namespace

TEST(WaxupBridgeShell, TheStepTableItsPanelsViewsAndGroups) {
  Arch a;
  QString message;
  EXPECT_TRUE(a.record.CanGoNext(message, 0));
  EXPECT_TRUE(message.isEmpty());
  const int merged = a.record.WaxupMergedId;
  a.record.WaxupMergedId = 9999;  // names no object
  EXPECT_FALSE(a.record.CanGoNext(message, 0));
  EXPECT_EQ(message, "Waxup has to be merged first.");
  a.record.WaxupMergedId = merged;
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    a.record.SetWizardStep(step);
    EXPECT_EQ(a.record.IsFinalStep(), step == 1);
    EXPECT_EQ(a.record.CanGoBack(), step != 0);
    EXPECT_EQ(a.record.HasShellSettings(), step == 0);
    EXPECT_FALSE(a.record.CanFinishWork());
    EXPECT_FALSE(a.record.CanProceedWithShrink());
    EXPECT_FALSE(a.record.CanProceedWithAbutments());
    if (step > 0) {
      EXPECT_FALSE(a.record.CanGoNext(message, 0));
      EXPECT_TRUE(message.isEmpty());
    }
  }
  a.record.SetWizardStep(0);

  // The working model is the blockout model; the areas as kind 13 paints them.
  xMeshLabel* antagonist = a.record.FindObjectByType(1, -1);
  xMeshLabel* blockout = a.record.FindObjectByType(57, -1);
  EXPECT_EQ(a.record.GetAreaObject("OcclusalArea"), antagonist);
  EXPECT_EQ(a.record.GetAreaObject("PonticArea"), blockout);
  EXPECT_EQ(a.record.GetAreaObject("ApproximalArea"), blockout);
  EXPECT_EQ(a.record.GetActiveAreaObject(), blockout);
  const double tilted[3] = {0.6, 0, 0.8};
  blockout->SetUndercutDir(tilted);
  float direction[3];
  a.record.GetCrownsInsertDirection(direction);
  EXPECT_NEAR(direction[0], 0.6, 1e-6);

  // The stitcher and the crown operations walk the shell bottoms.
  ASSERT_EQ(a.record.GetBottoms().size(), 2u);
  EXPECT_EQ(a.record.GetBottoms().at(1), a.record.GetShellBottom(1));
  EXPECT_EQ(a.record.GetCrownBottoms().size(), 2u);

  // By step: the merged waxup, then the shell; one group of both.
  auto shell = a.Add("Shell", 8, waxupshellarch::Waxup());
  a.record.WaxupShrinkedId = shell->GetId();
  const xMeshLabel* stepObject[2] = {a.waxup.get(), shell.get()};
  for (int step = 0; step < 2; ++step) {
    a.record.SetWizardStep(step);
    ASSERT_EQ(a.record.GetFreeformObjects().size(), 1u);
    EXPECT_EQ(a.record.GetFreeformObjects()[0], stepObject[step]);
    EXPECT_EQ(a.record.GetContactPairs()->GetKeys().size(), 1);
  }
  a.record.SetWizardStep(2);
  EXPECT_TRUE(a.record.GetFreeformObjects().empty());
  const xObjectsGroup::Entries groups = a.record.GetObjectGroups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].name, "Created - W & B");
  EXPECT_EQ(groups[0].objects.size(), 2u);

  auto gingiva = a.Add("Gingiva", 15, shrinkfixture::Gum());
  a.record.AddObjectId(gingiva->GetId());
  EXPECT_EQ(a.record.GetAreaObject("PonticArea"), gingiva.get());
  a.record.ApplyStepVisibility(0);
  EXPECT_TRUE(antagonist->IsVisible());
  EXPECT_TRUE(blockout->IsVisible());
  EXPECT_TRUE(gingiva->IsVisible());
  EXPECT_DOUBLE_EQ(gingiva->GetOpacity(), 0.5);
  EXPECT_TRUE(a.waxup->IsVisible());
  a.record.ApplyStepVisibility(1);
  EXPECT_FALSE(antagonist->IsVisible());
  EXPECT_FALSE(blockout->IsVisible());
  EXPECT_FALSE(gingiva->IsVisible());
  EXPECT_DOUBLE_EQ(gingiva->GetOpacity(), 1.0);
  EXPECT_TRUE(shell->IsVisible());

  a.record.WaxupMergedId = a.record.WaxupShrinkedId = -1;
  EXPECT_TRUE(a.record.GetObjectGroups().empty());
}

TEST(WaxupBridgeShell, NextShellsTheWaxupInOnePieceBackKeepsItAndTheNextStitchReplacesIt) {
  Arch a;
  const std::set<int> before = a.Ids();
  const vtkIdType waxupPolys = a.waxup->GetMesh()->GetNumberOfPolys();
  a.record.NextStep(0);
  ASSERT_EQ(a.record.GetWizardStep(), 1) << a.lastMessage.toStdString();
  EXPECT_EQ(a.messages, 0) << a.lastMessage.toStdString();
  xMeshLabel* shell = a.Find(a.record.WaxupShrinkedId);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetKind(), 8);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(shell->GetMesh()), 0) << "one closed shell";
  EXPECT_EQ(a.waxup->GetMesh()->GetNumberOfPolys(), waxupPolys) << "the merged waxup stays as it was";
  // The changed parts (inner wall, abutment cuts) are protected, the outer surface kept is free.
  const long marked = Protected(*shell);
  EXPECT_GT(marked, 0);
  EXPECT_LT(marked, long(shell->GetMesh()->GetNumberOfPoints()));
  const int first = a.record.WaxupShrinkedId;

  a.record.PreviousStep();
  EXPECT_EQ(a.record.GetWizardStep(), 0);
  EXPECT_EQ(a.record.WaxupShrinkedId, first) << "the way back keeps the shell";
  EXPECT_NE(a.Find(first), nullptr);

  a.record.NextStep(0);
  ASSERT_EQ(a.record.GetWizardStep(), 1);
  EXPECT_NE(a.record.WaxupShrinkedId, first);
  EXPECT_EQ(a.Find(first), nullptr) << "the kept shell is replaced, not left unowned";
  std::set<int> after = a.Ids();
  after.erase(a.record.WaxupShrinkedId);
  EXPECT_EQ(after, before);
}

// The box says why: abutments missing from the document give no insertion direction, and
// abutment bodies left open (two open stumps in one mesh: the join closes one rim only) cannot be
// joined to the inner wall.
TEST(WaxupBridgeShell, AWaxupThatCannotBeShelledKeepsTheStepAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(Arch&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"abutments gone",
       [](Arch& a) {
         for (int tooth = 0; tooth < 2; ++tooth) a.record.GetShellBottom(tooth)->BottomLabelId = 9999;
       },
       "No abutment gives the shell its insertion direction."},
      {"abutments left open",
       [](Arch& a) {
         for (int tooth = 0; tooth < 2; ++tooth) {
           vtkSmartPointer<vtkPolyData> shifted = waxupshellarch::Abutment(tooth);
           for (vtkIdType i = 0; i < shifted->GetNumberOfPoints(); ++i) {
             double p[3];
             shifted->GetPoint(i, p);
             shifted->GetPoints()->SetPoint(i, p[0] + 1.0, p[1], p[2]);
           }
           vtkNew<vtkAppendPolyData> both;
           both->AddInputData(waxupshellarch::Abutment(tooth));
           both->AddInputData(shifted);
           both->Update();
           a.record.GetShellBottom(tooth)->BottomMesh->DeepCopy(both->GetOutput());
         }
       },
       "An abutment could not be joined to the shell's inner wall.\nThe abutment is not closed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arch a;
    c.spoil(a);
    const std::set<int> before = a.Ids();
    a.record.NextStep(0);
    EXPECT_EQ(a.record.GetWizardStep(), 0);
    EXPECT_EQ(a.messages, 1);
    EXPECT_EQ(a.lastMessage.toStdString(), std::string("The waxup could not be made a shell on the abutments.\n") + c.reason);
    EXPECT_EQ(a.record.WaxupShrinkedId, -1);
    EXPECT_EQ(a.Ids(), before);
  }
}

TEST(WaxupBridgeShell, TheRecordRoundTripsByteForByteAndThePonticRegionsAreBuiltAnew) {
  Arch a;
  // A third tooth, 14, without abutment: the free end after the last shelled tooth is a region.
  xReconstructionRecord::Teeth more;
  more.push_back(std::make_unique<xToothInfo>(QString("14"), "{lib}", 0));
  a.record.AddTeeth(std::move(more));
  a.record.SetShellThickness(0.6f);
  a.record.SetShellMargin(0.1f);
  a.record.WaxupShrinkedId = a.Add("Shell", 8, waxupshellarch::Waxup())->GetId();
  a.record.SetWizardStep(1);
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(a.record, dir.path());
  EXPECT_TRUE(saved.xml.contains("<WaxupBridgeShellReconstruction")) << saved.xml.left(300).toStdString();
  EXPECT_FALSE(saved.xml.contains("<WaxupBridgeReconstruction"));
  EXPECT_FALSE(saved.xml.contains("PonticRegion")) << "the regions are not stored";
  // The waxup bridge's keys, then the shell's.
  EXPECT_LT(saved.xml.indexOf("<WaxupShrinkedId"), saved.xml.indexOf("<ShellThickness"));
  EXPECT_LT(saved.xml.indexOf("<ShellMargin"), saved.xml.indexOf("<ShellBottoms"));
  QFile file(dir.path() + "/kind19.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(saved.xml);
  file.close();
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);
  // The shell values as python's struct reads the stored bytes: one little-endian float32 each.
  QDomDocument written;
  ASSERT_TRUE(written.setContent(saved.xml));
  const QDomElement element = written.documentElement().firstChildElement();
  QProcess python;
  python.start("python3", {"-c",
                           "import base64, struct, sys\n"
                           "for text in sys.argv[1:]: print('%.6f' % struct.unpack('<f', base64.b64decode(text))[0])",
                           element.firstChildElement("ShellThickness").text().trimmed(),
                           element.firstChildElement("ShellMargin").text().trimmed()});
  ASSERT_TRUE(python.waitForFinished(20000));
  EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            (QStringList{"0.600000", "0.100000"}))
      << python.readAllStandardError().toStdString();

  // The project's readers make kind 19 from its element.
  RegisterReconstructionProjectRecords();
  std::unique_ptr<xReconstruction> made = MakeRegisteredReconstruction("WaxupBridgeShellReconstruction");
  auto* read = dynamic_cast<xWaxupBridgeShellReconstruction*>(made.get());
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(LoadRecord(saved, dir.path(), *read));
  EXPECT_EQ(read->GetKind(), 19);
  EXPECT_EQ(read->GetName(), "Egg shell waxup");
  EXPECT_EQ(read->GetWizardStep(), 1);
  EXPECT_EQ(read->WaxupMergedId, a.record.WaxupMergedId);
  EXPECT_EQ(read->WaxupShrinkedId, a.record.WaxupShrinkedId);
  EXPECT_FLOAT_EQ(read->GetShellThickness(), 0.6f);
  EXPECT_FLOAT_EQ(read->GetShellMargin(), 0.1f);
  ASSERT_EQ(read->GetShellBottoms().size(), 2u);
  for (int tooth = 0; tooth < 2; ++tooth) {
    const xShellBottom* bottom = read->GetShellBottom(tooth);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->BottomLabelId, a.abutments[tooth]->GetId());
    EXPECT_EQ(bottom->GetToothInfo(), read->FindToothById(tooth));
    EXPECT_TRUE(bottom->HasShellParameters()) << "pushed after loading";
    EXPECT_FLOAT_EQ(bottom->GetShellMargin(), 0.1f);
  }
  ASSERT_EQ(read->GetPonticRegions().size(), 1u);
  EXPECT_EQ(read->GetPonticRegions()[0]->StartToothId, 2);
  EXPECT_EQ(read->GetPonticRegions()[0]->EndToothId, -1);
  const SavedRecord again = SaveRecord(*read, dir.path());
  EXPECT_EQ(again.xml, saved.xml);
  EXPECT_EQ(again.data, saved.data);

  // A corrupt shell key fails the load rather than being taken for a value.
  QByteArray corrupt = saved.xml;
  const int at = corrupt.indexOf("<ShellThickness");
  ASSERT_GE(at, 0);
  const int text = corrupt.indexOf('>', at) + 1;
  corrupt.replace(text, corrupt.indexOf('<', text) - text, "!!");
  xWaxupBridgeShellReconstruction broken;
  EXPECT_FALSE(LoadRecord({corrupt, saved.data}, dir.path(), broken));
}

// The egg shell waxup hands its merged waxup and abutments to kind 19 (made by the project's
// registry): a copy of the merged waxup as the child's, a shell bottom per abutment with its
// mesh and no merged crown; the child shells the copy; the way back gives the tops back and
// takes the copy and its shell out of the document.
TEST(WaxupBridgeShell, TheEggShellWaxupHandsOverAndTheWayBackLeavesNothingBehind) {
  Arch a;  // its document, objects and meshes; its own record is not used
  xEggShellWaxupReconstruction egg;
  egg.SetIdentity("Egg shell waxup", "{lib}", 18);
  xReconstructionRecord::Teeth teeth;
  for (const char* fdi : {"11", "12"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "{lib}", 0));
  egg.AddTeeth(std::move(teeth));
  const int blockout = a.record.FindObjectByType(57, -1)->GetId();
  for (int id : a.record.GetObjectIds())
    if (id != blockout) egg.AddObjectId(id);
  for (int tooth = 0; tooth < 2; ++tooth) {
    auto abutment = std::make_unique<xAbutmentTelescopic>();
    abutment->SetShrinkedId(a.abutments[tooth]->GetId());
    abutment->GetMergedTopMesh()->DeepCopy(a.abutments[tooth]->GetMesh());
    egg.Abutments[tooth] = std::move(abutment);
  }
  egg.WaxupMergedId = a.waxup->GetId();
  const std::set<int> before = a.Ids();

  RegisterReconstructionProjectRecords();
  QString message;
  std::unique_ptr<xCrownBridgeReconstruction> made = egg.CreateWaxupShellReconstruction(message, blockout);
  ASSERT_NE(made, nullptr) << message.toStdString();
  auto* child = dynamic_cast<xWaxupBridgeShellReconstruction*>(made.get());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetKind(), 19);
  EXPECT_EQ(child->GetName(), "Egg shell waxup");
  ASSERT_EQ(child->GetTeeth().size(), 2u);
  EXPECT_TRUE(child->CrownMergedId.empty());
  const int copy = child->WaxupMergedId;
  EXPECT_NE(copy, a.waxup->GetId());
  ASSERT_NE(a.Find(copy), nullptr);
  EXPECT_EQ(a.Find(copy)->GetMesh()->GetNumberOfPolys(), a.waxup->GetMesh()->GetNumberOfPolys());
  ASSERT_EQ(child->GetShellBottoms().size(), 2u);
  for (int tooth = 0; tooth < 2; ++tooth) {
    EXPECT_EQ(child->GetShellBottom(tooth)->MergedId, -1) << "no merged crown: none, never object 0";
    EXPECT_EQ(child->GetShellBottom(tooth)->BottomLabelId, a.abutments[tooth]->GetId());
    EXPECT_TRUE(child->GetShellBottom(tooth)->HasShellParameters());
    EXPECT_EQ(egg.Abutments[tooth]->GetMergedTopMesh()->GetNumberOfPoints(), 0) << "moved into the bottom";
  }
  std::vector<std::int32_t> ids = egg.GetObjectIds();
  ids.push_back(blockout);
  EXPECT_EQ(child->GetObjectIds(), ids);
  EXPECT_TRUE(child->GetPonticRegions().empty()) << "two neighbouring shelled teeth";

  // The child's step shells the copy, never the parent's merged waxup.
  for (const auto& entry : child->GetShellBottoms()) entry.second->SetDistanceMapResolution(80);
  const vtkIdType waxupPolys = a.waxup->GetMesh()->GetNumberOfPolys();
  QString refusal;
  ASSERT_TRUE(child->CanGoNext(refusal, 0));
  child->NextStep(0);
  ASSERT_EQ(child->GetWizardStep(), 1) << a.lastMessage.toStdString();
  ASSERT_NE(a.Find(child->WaxupShrinkedId), nullptr);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(a.Find(child->WaxupShrinkedId)->GetMesh()), 0);
  EXPECT_EQ(a.waxup->GetMesh()->GetNumberOfPolys(), waxupPolys);

  egg.RestoreAbutmentsFromShell(*child);
  for (int tooth = 0; tooth < 2; ++tooth)
    EXPECT_EQ(egg.Abutments[tooth]->GetMergedTopMesh()->GetNumberOfPolys(),
              a.abutments[tooth]->GetMesh()->GetNumberOfPolys())
        << "given back";
  EXPECT_EQ(a.Ids(), before) << "the copy and its shell went with the hand-over";
  EXPECT_EQ(child->WaxupMergedId, -1);
  EXPECT_EQ(child->WaxupShrinkedId, -1);
  EXPECT_NE(a.Find(egg.WaxupMergedId), nullptr);
}

// Kind 13's crown operations walk its shell bottoms: the crown-and-bridge build shells the merged
// crowns, the restore gives them back, the boundary protection reaches them.
TEST(CrownBridgeShell, TheCrownOperationsWalkTheShellBottoms) {
  shellarch::Arch a;
  const std::map<int, xReconstructionBottom*> bottoms = a.record.GetCrownBottoms();
  ASSERT_EQ(bottoms.size(), 2u);
  for (int tooth = 0; tooth < 2; ++tooth) EXPECT_EQ(bottoms.at(tooth), a.record.GetShellBottom(tooth));
  EXPECT_TRUE(a.record.CrownBottoms.empty()) << "it has no crown bottoms of its own";

  a.record.BuildBottoms(true, true, false);
  EXPECT_FALSE(a.IsDome(0));
  EXPECT_FALSE(a.IsDome(1));
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(a.crowns[0]->GetMesh()), 0) << "a closed shell";
  a.record.RestoreMergedCrowns();
  EXPECT_TRUE(a.IsDome(0));
  EXPECT_TRUE(a.IsDome(1));
  a.crowns[0]->GetProtectionMask().assign(size_t(a.crowns[0]->GetMesh()->GetNumberOfPoints()), 0);
  a.record.ProtectMergedBoundaries();
  EXPECT_GT(Protected(*a.crowns[0]), 0) << "the dome's open rim";
  EXPECT_EQ(a.messages, 0) << a.lastMessage.toStdString();
}
