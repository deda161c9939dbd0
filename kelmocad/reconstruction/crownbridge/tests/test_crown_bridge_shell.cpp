// Kind 13, the crown shell: its step table both ways (refusals' exact messages, the finish and the
// connectors ways, a failed shell leaving every crown and the step), what its panels are told,
// its groups, and its record round-tripping byte for byte.  The pontic regions of a waxup bridge
// from the arch indexes, and their record.
#include "../../tests/RecordProjectIO.h"
#include "ShellArch.h"
#include "xContactPairs.h"
#include "xMeshAppend.h"
#include "xWaxupPonticRegion.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using shellarch::Arch;

}  // namespace

// Each region is a pair of tooth ids where -1 stands for an open end. A region lies between two
// successive shelled teeth that are not neighbours on the arch, or between an end of the arch and
// an unshelled first or last tooth. With 11, 13, 15 and only id 1 shelled, ids 0 and 2 are both
// unshelled ends, giving {-1, 0} and {2, -1}.
TEST(WaxupPonticRegion, RegionsFollowTheArchIndexesAndTheFreeEnds) {
  struct Case {
    std::vector<const char*> teeth;
    std::set<int> shelled;  // tooth ids (places in the sorted teeth)
    std::vector<std::pair<int, int>> regions;
  };
  const Case cases[] = {
      {{"11", "13"}, {0, 1}, {{0, 1}}},                 // arch indexes 8 and 10: a gap
      {{"11", "12"}, {0, 1}, {}},                       // neighbours: none
      {{"11", "12", "14"}, {0, 1, 2}, {{1, 2}}},        // only the gap 12-14
      {{"11", "12", "14"}, {0, 2}, {{0, 2}}},           // 12 unshelled: the neighbours are 11, 14
      {{"13", "11", "14"}, {0, 1, 2}, {{0, 1}}},        // given out of order: sorted 11, 13, 14
      {{"11", "13", "15"}, {1}, {{-1, 0}, {2, -1}}},    // both ends open
      {{"11"}, {0}, {}},                                // one shelled tooth: none
      {{"11"}, {}, {{-1, 0}}},                          // one tooth without bottom: only the start
      {{"11", "12"}, {}, {{-1, 0}, {1, -1}}},
  };
  for (const Case& c : cases) {
    xCrownBridgeShellReconstruction owner;  // for its sorted teeth
    xReconstructionRecord::Teeth teeth;
    std::string trace;
    for (const char* fdi : c.teeth) {
      teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "{lib}", 0));
      trace += std::string(fdi) + " ";
    }
    // The ids in the table hold only after the owner has sorted its teeth. Unsorted, 13, 11, 14
    // would put 11 next to 14, a second gap {1, 2} that the table does not expect.
    owner.AddTeeth(std::move(teeth));
    SCOPED_TRACE(trace);
    xWaxupPonticRegion::Regions regions;
    xWaxupPonticRegion::BuildPonticRegions(owner.GetTeeth(), c.shelled, regions);
    std::vector<std::pair<int, int>> got;
    // Flattened to pairs so that one comparison checks the ids, the number of regions and their
    // order.
    for (const auto& region : regions) got.emplace_back(region->StartToothId, region->EndToothId);
    EXPECT_EQ(got, c.regions);
    // A list that holds regions is kept.
    xWaxupPonticRegion::BuildPonticRegions(owner.GetTeeth(), c.shelled, regions);
    // A second build that appended would double the list: the case with both ends open would hold
    // 4 regions instead of 2.
    EXPECT_EQ(regions.size(), c.regions.size());
  }
  // Without teeth there is not even an open start, which a single unshelled tooth does give, and
  // the shelled id 0 that names no tooth does no harm.
  xWaxupPonticRegion::Regions none;
  xWaxupPonticRegion::BuildPonticRegions({}, {0}, none);
  EXPECT_TRUE(none.empty());
}

TEST(WaxupPonticRegion, TheRecordKeepsBothIdsAndAMissingOneKeepsItsValue) {
  QTemporaryDir dir;
  // One id is -1, so the round trip also covers the open end, not just real tooth ids.
  xWaxupPonticRegion region(-1, 7);
  const SavedRecord saved = SaveRecord(region, dir.path());
  EXPECT_TRUE(saved.xml.contains("<WaxupPonticRegion>")) << saved.xml.toStdString();
  EXPECT_LT(saved.xml.indexOf("StartToothId"), saved.xml.indexOf("EndToothId"));
  // Starts with values that differ from both saved ids, so the values compared below can only come
  // from the load.
  xWaxupPonticRegion read(5, 5);
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_EQ(read.StartToothId, -1);
  EXPECT_EQ(read.EndToothId, 7);
  EXPECT_EQ(SaveRecord(read, dir.path()).xml, saved.xml);

  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  // The record's own element is the first child of the document's root; the edits below work on
  // its keys.
  QDomElement element = doc.documentElement().firstChildElement();
  element.removeChild(element.firstChildElement("EndToothId"));
  xWaxupPonticRegion partial(3, 9);
  ASSERT_TRUE(LoadRecord({doc.toByteArray(), saved.data}, dir.path(), partial));
  // The key that is present still replaces the 3 by -1, while the removed one leaves the 9 from
  // the constructor and does not fail the load.
  EXPECT_EQ(partial.StartToothId, -1);
  EXPECT_EQ(partial.EndToothId, 9);
  // A value that does not decode fails.
  element.firstChildElement("StartToothId").firstChild().setNodeValue("@@");
  xWaxupPonticRegion broken(3, 9);
  EXPECT_FALSE(LoadRecord({doc.toByteArray(), saved.data}, dir.path(), broken));
}

TEST(CrownBridgeShell, TheStepChecksRefuseWithTheirMessages) {
  Arch a;
  QString message;
  EXPECT_TRUE(a.record.CanGoNext(message, 0));
  EXPECT_TRUE(message.isEmpty());
  // A copy, because the map is emptied to provoke the refusal and put back for the checks that
  // follow.
  auto merged = a.record.CrownMergedId;
  a.record.CrownMergedId.clear();
  EXPECT_FALSE(a.record.CanGoNext(message, 0));
  EXPECT_EQ(message, "Crowns have to be merged first.");
  a.record.CrownMergedId = merged;
  a.record.SetWizardStep(2);
  a.record.Connectors.push_back(std::make_unique<xCrownConnector>());
  // One enabled connector with the modify flag still off is the state that step 2 refuses; setting
  // the flag alone lifts the refusal.
  a.record.Connectors.back()->SetEnabled(true);
  EXPECT_FALSE(a.record.CanGoNext(message, 0));
  EXPECT_EQ(message, "Connectors have to be defined first. Press \"Modify Connectors\" to build them.");
  a.record.SetConnectorsModify(true);
  EXPECT_TRUE(a.record.CanGoNext(message, 0));
  for (int step : {1, 3, 4}) {
    SCOPED_TRACE(step);
    a.record.SetWizardStep(step);
    EXPECT_FALSE(a.record.CanGoNext(message, 0));
    // The string held the connectors refusal from above, so an empty one shows that the old text
    // is cleared and not left standing.
    EXPECT_TRUE(message.isEmpty());
  }
  // The final steps, the way back, and what the modelation panel is told.
  const bool finals[4] = {false, true, false, true};
  for (int step = 0; step < 4; ++step) {
    a.record.SetWizardStep(step);
    EXPECT_EQ(a.record.IsFinalStep(), finals[step]) << step;
    EXPECT_EQ(a.record.CanGoBack(), step != 0) << step;
    EXPECT_EQ(a.record.HasShellSettings(), step == 0) << step;
    // With connectors on, finishing is offered at step 0 alone, although steps 1 and 3 are the
    // final ones.
    EXPECT_EQ(a.record.CanFinishWork(), step == 0) << step;
  }
  a.record.EnableConnectors = false;
  a.record.SetWizardStep(0);
  EXPECT_FALSE(a.record.CanFinishWork()) << "without connectors Next itself finishes";
}

TEST(CrownBridgeShell, WithoutConnectorsEveryOptionShellsAndMergesAndBackRestores) {
  for (int option : {0, 1, 2}) {
    SCOPED_TRACE(option);
    Arch a;
    a.record.EnableConnectors = false;
    // Next adds objects to the document and Back has to remove exactly those, so the whole set of
    // ids is compared, not just its size.
    const std::set<int> before = a.Ids();
    a.record.NextStep(option);
    // Stops this test if the step did not move, printing the last message the user got, since
    // everything below relies on the shells and bridges made by it.
    ASSERT_EQ(a.record.GetWizardStep(), 1) << a.lastMessage.toStdString();
    EXPECT_TRUE(a.record.IsFinalStep());
    EXPECT_FALSE(a.IsDome(0));
    EXPECT_FALSE(a.IsDome(1));
    // Apart, the two crowns are two bridges, each keeping its shell's fit surface protected.
    ASSERT_EQ(a.record.BridgeMergedIds.size(), 2u);
    for (std::int32_t id : a.record.BridgeMergedIds) {
      auto* bridge = dynamic_cast<xMeshLabel*>(a.runtime.document->FindObject(id));
      ASSERT_NE(bridge, nullptr);
      const auto& mask = bridge->GetProtectionMask();
      // The mask carries one value per element, and a 1 marks a protected one; at least one must
      // have survived the merge.
      EXPECT_GT(std::count(mask.begin(), mask.end(), std::uint8_t(1)), 0);
    }
    EXPECT_EQ(a.record.GetFreeformObjects().size(), 2u);
    QStringList names;
    for (const xObjectsGroup::Entry& group : a.record.GetObjectGroups()) names << group.name;
    EXPECT_EQ(names, (QStringList{"11 - C & B", "12 - C & B", "Created - C & B"}));

    a.record.PreviousStep();
    EXPECT_EQ(a.record.GetWizardStep(), 0);
    EXPECT_TRUE(a.IsDome(0));
    EXPECT_TRUE(a.IsDome(1));
    EXPECT_TRUE(a.record.BridgeMergedIds.empty());
    EXPECT_EQ(a.Ids(), before);
    // Neither the way forward nor the way back may have shown the user a message.
    EXPECT_EQ(a.messages, 0) << a.lastMessage.toStdString();
  }
}

TEST(CrownBridgeShell, WithConnectorsOptionOneWaitsZeroConnectsAndTwoFinishes) {
  Arch a;
  // With connectors on, the option chooses the way from step 0: 1 stays there with the crowns
  // untouched, 0 goes to the connectors at step 2, 2 goes straight to the final step 1.
  a.record.NextStep(1);
  EXPECT_EQ(a.record.GetWizardStep(), 0);
  EXPECT_TRUE(a.IsDome(0));

  a.record.NextStep(0);
  ASSERT_EQ(a.record.GetWizardStep(), 2) << a.lastMessage.toStdString();
  EXPECT_FALSE(a.IsDome(0));
  // Two crowns side by side give one connector. No bridge is merged yet, so there is nothing to
  // offer for freeforming at this step.
  ASSERT_EQ(a.record.Connectors.size(), 1u);
  EXPECT_EQ(a.record.GetFreeformObjects().size(), 0u);
  a.record.PreviousStep();
  EXPECT_EQ(a.record.GetWizardStep(), 0);
  EXPECT_TRUE(a.record.Connectors.empty());
  EXPECT_TRUE(a.IsDome(0));
  EXPECT_TRUE(a.IsDome(1));

  // A second way after the way back shells the crowns as they are now, and restores them again.
  a.record.NextStep(2);
  ASSERT_EQ(a.record.GetWizardStep(), 1);
  // Option 2 merges the bridges although connectors are enabled, with the same result of two as
  // when they are off.
  EXPECT_EQ(a.record.BridgeMergedIds.size(), 2u);
  a.record.PreviousStep();
  EXPECT_TRUE(a.IsDome(0));

  // Step 3 goes back to the connectors, its unit bridges deleted.
  a.record.SetWizardStep(3);
  // The step was set directly and not reached through Next, so the unit bridge it would hold is
  // entered by hand.
  a.record.UnitBridgeIds.push_back(a.Add("Unit", 11, shellfixture::Crown())->GetId());
  // The id is kept apart because the object is to be looked up after Back has deleted it.
  const int unit = a.record.UnitBridgeIds.front();
  EXPECT_EQ(a.record.GetFreeformObjects().size(), 1u);
  a.record.PreviousStep();
  EXPECT_EQ(a.record.GetWizardStep(), 2);
  EXPECT_EQ(a.runtime.document->FindObject(unit), nullptr);
}

// Tooth 11 is shelled before tooth 12 fails, so the refusal has to undo work already done: 11's
// dome comes back, no bridge id remains and no object is left over.
TEST(CrownBridgeShell, AShellThatCannotBeBuiltLeavesEveryCrownAndTheStep) {
  Arch a;
  a.record.EnableConnectors = false;
  // Tooth 12's crown: two crossing domes, a body the boolean refuses.
  vtkNew<vtkPolyData> crossing;
  auto first = shellarch::Moved(shellfixture::Crown(), shellarch::kToothX[1]);
  // Shifted by 2.0 from the first dome, which is less than the dome's width, so the two surfaces
  // cut through each other; appending only puts them in one mesh and does not unite them.
  auto second = shellarch::Moved(shellfixture::Crown(), shellarch::kToothX[1] + 2.0);
  std::vector<vtkPolyData*> parts{first, second};
  AppendMeshes(parts, crossing, false, false, false);
  a.crowns[1]->SetMesh(crossing, false);
  // The crossing body is no longer the fixture's dome, so its polygon count serves to show that it
  // was left alone.
  const vtkIdType crossingPolys = a.crowns[1]->GetMesh()->GetNumberOfPolys();
  const std::set<int> before = a.Ids();
  a.record.NextStep(0);
  EXPECT_EQ(a.record.GetWizardStep(), 0);
  EXPECT_EQ(a.messages, 1);
  // The message names the tooth whose shell failed (11's was built) and goes on with the reason.
  const QString head = "The shell of tooth 12 could not be built; ";
  EXPECT_TRUE(a.lastMessage.startsWith(head)) << a.lastMessage.toStdString();
  // Guards the index below: the message must have a character after the head.
  ASSERT_GT(a.lastMessage.size(), head.size());
  EXPECT_TRUE(a.lastMessage[head.size()].isLower()) << "the reason continues the sentence";
  EXPECT_TRUE(a.lastMessage.contains("the merged crown intersects itself")) << "named as the user knows it";
  EXPECT_TRUE(a.lastMessage.endsWith("\nThe crown was left as it was.")) << a.lastMessage.toStdString();
  EXPECT_TRUE(a.IsDome(0)) << "the crown shelled before is given back";
  EXPECT_EQ(a.crowns[1]->GetMesh()->GetNumberOfPolys(), crossingPolys);
  EXPECT_TRUE(a.record.BridgeMergedIds.empty());
  EXPECT_EQ(a.Ids(), before);
}

TEST(CrownBridgeShell, TheRecordRoundTripsByteForByte) {
  Arch a;
  a.record.EnableConnectors = false;
  a.record.SetShellThickness(0.6f);
  a.record.SetShellMargin(0.1f);
  a.record.CrownId[1] = a.crowns[1]->GetId();
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(a.record, dir.path());
  EXPECT_TRUE(saved.xml.contains("<CrownBridgeShellReconstruction")) << saved.xml.left(300).toStdString();
  // The record must be written under its own element name and not under that of the plain crown
  // bridge.
  EXPECT_FALSE(saved.xml.contains("<CrownBridgeReconstruction"));
  EXPECT_LT(saved.xml.indexOf("<ShellBottoms"), saved.xml.indexOf("<EnableConnectors"));
  QFile file(dir.path() + "/kind13.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(saved.xml);
  // Closing flushes the file, which xmllint then reads from disk. The tool has to be installed:
  // when it cannot be started, execute returns -2 and the check fails.
  file.close();
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);

  xCrownBridgeShellReconstruction read;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_EQ(read.GetKind(), 13);
  EXPECT_EQ(read.GetName(), "Egg shell");
  EXPECT_FALSE(read.EnableConnectors);
  EXPECT_FLOAT_EQ(read.GetShellThickness(), 0.6f);
  EXPECT_FLOAT_EQ(read.GetShellMargin(), 0.1f);
  EXPECT_EQ(read.CrownId, a.record.CrownId);
  EXPECT_EQ(read.CrownMergedId, a.record.CrownMergedId);
  ASSERT_EQ(read.GetShellBottoms().size(), 2u);
  for (int tooth = 0; tooth < 2; ++tooth) {
    const xShellBottom* bottom = read.GetShellBottom(tooth);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->BottomLabelId, a.abutments[tooth]->GetId());
    EXPECT_EQ(bottom->BottomMesh->GetNumberOfPolys(), a.abutments[tooth]->GetMesh()->GetNumberOfPolys());
    // A pointer comparison: the loaded bottom must refer to the tooth owned by the loaded record,
    // not to a copy of it.
    EXPECT_EQ(bottom->GetToothInfo(), read.FindToothById(tooth));
    EXPECT_TRUE(bottom->HasShellParameters()) << "pushed after loading";
    EXPECT_FLOAT_EQ(bottom->GetShellThickness(), 0.6f);
  }
  const SavedRecord again = SaveRecord(read, dir.path());
  EXPECT_EQ(again.xml, saved.xml);
  // The separate data is compared as well, since equal XML alone would not show that the meshes
  // were written again unchanged.
  EXPECT_EQ(again.data, saved.data);

  // A corrupt key fails the load rather than being taken for a value.
  QByteArray corrupt = saved.xml;
  const int at = corrupt.indexOf("<EnableConnectors");
  // A missing key would give -1, and a negative start makes the next search count from the end of
  // the array.
  ASSERT_GE(at, 0);
  // The value runs from behind the opening tag's '>' to the next '<'. Only this text is replaced,
  // so the XML stays well formed and the failure comes from decoding the value.
  const int text = corrupt.indexOf('>', at) + 1;
  corrupt.replace(text, corrupt.indexOf('<', text) - text, "!!");
  xCrownBridgeShellReconstruction broken;
  EXPECT_FALSE(LoadRecord({corrupt, saved.data}, dir.path(), broken));
}

TEST(CrownBridgeShell, ItPaintsOnTheBlockoutModelAndContactsAtTheModelation) {
  Arch a;
  xMeshLabel* antagonist = a.record.FindObjectByType(1, -1);
  xMeshLabel* blockout = a.record.FindObjectByType(57, -1);
  EXPECT_EQ(a.record.GetAreaObject("OcclusalArea"), antagonist);
  EXPECT_EQ(a.record.GetAreaObject("PonticArea"), blockout);
  EXPECT_EQ(a.record.GetAreaObject("ApproximalArea"), blockout);
  EXPECT_EQ(a.record.GetAreaObject("Other"), nullptr);
  auto gingiva = a.Add("Gingiva", 15, shrinkfixture::Gum());
  a.record.AddObjectId(gingiva->GetId());
  // Once the record has a gingiva it takes over the pontic area from the blockout model, while the
  // active area object stays the blockout model.
  EXPECT_EQ(a.record.GetAreaObject("PonticArea"), gingiva.get());
  EXPECT_EQ(a.record.GetActiveAreaObject(), blockout);
  // Already of unit length (0.36 + 0.64 = 1), so the expected components are the same whether or
  // not the direction gets normalised.
  const double tilted[3] = {0, 0.6, 0.8};
  blockout->SetUndercutDir(tilted);
  float direction[3];
  a.record.GetCrownsInsertDirection(direction);
  EXPECT_NEAR(direction[1], 0.6, 1e-6);
  EXPECT_NEAR(direction[2], 0.8, 1e-6);
  // Contacts: the merged crowns at 0 and 2, the bridges at 1 and 3, against the antagonist.
  a.record.BridgeMergedIds.push_back(a.crowns[0]->GetId());
  // Two merged crowns give 2 pairs at steps 0 and 2, and the one bridge entered above gives 1 at
  // step 1. Step 3 gives 0 despite that entry, as no unit bridge was added here.
  const size_t pairs[4] = {2, 1, 2, 0};
  for (int step = 0; step < 4; ++step) {
    a.record.SetWizardStep(step);
    EXPECT_EQ(size_t(a.record.GetContactPairs()->GetKeys().size()), pairs[step]) << step;
  }
  // Visibility: the modelation shows the crowns and the gingiva at half, the freeform only the
  // bridges.
  a.record.ApplyStepVisibility(0);
  // The wizard step is still 3 from the loop above, so what is shown follows the step passed in
  // and not the record's own.
  EXPECT_TRUE(a.crowns[0]->IsVisible());
  EXPECT_TRUE(gingiva->IsVisible());
  EXPECT_DOUBLE_EQ(gingiva->GetOpacity(), 0.5);
  a.record.ApplyStepVisibility(1);
  EXPECT_FALSE(antagonist->IsVisible());
  EXPECT_FALSE(blockout->IsVisible());
  // The two crowns part here: crown 1 is only a merged crown and is hidden, while crown 0 was also
  // entered as a bridge.
  EXPECT_FALSE(a.crowns[1]->IsVisible());
  EXPECT_TRUE(a.crowns[0]->IsVisible()) << "it stands for a bridge here";
  a.record.ApplyStepVisibility(2);
  // The antagonist stays hidden at the connectors step although contact pairs against it exist
  // there; only the blockout model and the crowns come back.
  EXPECT_FALSE(antagonist->IsVisible());
  EXPECT_TRUE(blockout->IsVisible());
  EXPECT_TRUE(a.crowns[1]->IsVisible());
}
