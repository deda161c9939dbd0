// The pillar, spacer and slot set-up tool without a view: the modes of tools 63 to 65, what
// selecting a tooth loads, which edits regenerate what, Apply To All, "Origin Reset" with its
// undo, and the teeth the tool has nothing for.
#include "../../core/tests/CADRuntimeFixture.h"
#include "PillarReconstructionFixture.h"

#include "TestSupport.h"
#include "x3DMeshRepresentation.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xToolFactory.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the set-up tool through the factory, selects teeth, edits parameter objects and checks
// what arrives in the pillars and spacers. The PillarReconstructionFixture stands in for the
// reconstruction: it holds the parts per tooth, counts each regeneration and notes the order of
// the lists it is given. Its parts must be changed before Make, since the tool builds its
// representations on construction. A tooth then has to be selected before single edits reach
// anything. The last test uses a real reconstruction instead, to see a spacer move its pillar.
struct PillarSpacerSetup : ::testing::Test {
  PillarSpacerSetup() { vltest::App(); }

  // Returns null when the factory refuses the options or the tool is of another type, so tests
  // assert the result before using it.
  std::unique_ptr<xILProvisionalPillarSpacerSetupWidget> Make(int id) {
    // The bag is kept by the fixture and replaced by the next call.
    bag = fixture.Bag();
    std::unique_ptr<xWidget> widget;
    xToolFactory factory;
    if (!factory.BuildTool(id, bag.get(), widget)) return nullptr;
    return std::unique_ptr<xILProvisionalPillarSpacerSetupWidget>(
        dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(widget.release()));
  }

  CADRuntimeFixture runtime;
  PillarReconstructionFixture fixture;
  std::unique_ptr<xObject> bag;
};

std::vector<std::string> Titles(const xWidget& widget) {
  std::vector<std::string> titles;
  for (const auto& entry : widget.GetParameterObjects()) titles.push_back(entry.first.toStdString());
  return titles;
}

// False for a missing representation as well as for a hidden one, so tests that must tell the two
// apart also compare the pointer with null.
bool Visible(const x3DMeshRepresentation* representation) {
  return representation && representation->GetActor()->GetVisibility() != 0;
}

// Each row holds a tool id, the parameter groups expected in the panel, which pillar parts get a
// representation, and the number of spacers.
TEST_F(PillarSpacerSetup, EachToolIdListsItsGroupsAndShowsItsParts) {
  const struct {
    int id;
    std::vector<std::string> titles;
    bool bodies, withSlots;
    // Three where spacers are shown, one for each tooth of the fixture.
    int spacers;
  } cases[] = {
      {63, {"Pillar Setup", "Slot Setup", "Inclined Setup"}, true, true, 0},
      {64, {"Spacer Setup"}, false, false, 3},
      {65, {"Spacer Setup", "Slot Setup", "Inclined Setup"}, false, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto tool = Make(c.id);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(Titles(*tool), c.titles);
    EXPECT_EQ(tool->GetTitle(), "Pillar Setup");
    xPillar* pillar = fixture.Pillar(1);
    EXPECT_EQ(tool->GetBodyRepresentation(pillar) != nullptr, c.bodies);
    EXPECT_EQ(tool->GetSlotRepresentation(pillar, false) != nullptr, c.withSlots);
    EXPECT_EQ(tool->GetSlotRepresentation(pillar, true) != nullptr, c.withSlots);
    // The slot kinds both exist from the start and are swapped by visibility, so existing and
    // being visible are checked separately.
    if (c.withSlots) {
      EXPECT_TRUE(Visible(tool->GetSlotRepresentation(pillar, false))) << "a straight slot";
      EXPECT_FALSE(Visible(tool->GetSlotRepresentation(pillar, true)));
    }
    EXPECT_EQ(tool->GetSpacerRepresentationCount(), c.spacers);
  }
  // Without "Reconstruction" the factory makes no tool.
  xObject empty;
  // Must still be null after the call: a refused build leaves the result untouched.
  std::unique_ptr<xWidget> none;
  EXPECT_FALSE(xToolFactory().BuildTool(63, &empty, none));
  EXPECT_EQ(none, nullptr);
}

// The blocks handed to the reconstruction: every diameter becomes a radius of half its value,
// every other value goes over as it stands, from the objects' start values on.
TEST_F(PillarSpacerSetup, BlocksTakeEveryValueAndHalveTheDiameters) {
  auto tool = Make(63);
  ASSERT_NE(tool, nullptr);
  auto* pillar = tool->GetPillarParams();
  auto* slot = tool->GetSlotParams();
  auto* inclined = tool->GetInclinedParams();
  auto* spacer = tool->GetSpacerParams();
  // Switched on first, so that the check of the flag further down proves that it was carried over.
  slot->Inclined.Set(true);
  // No tooth is selected, so the blocks come from the parameter objects alone; the spacer block
  // can be built even though this tool lists no spacer group.
  const xPillarParameters p = tool->BuildPillarParameters();
  const xSpacerParameters s = tool->BuildSpacerParameters();
  const struct {
    const char* name;
    float block, parameter, factor;
  } rows[] = {
      {"PillarOffset", p.PillarOffset, pillar->GetOffsetValue(), 1},
      {"PillarHeight", p.PillarHeight, pillar->GetHeightValue(), 1},
      {"PillarInnerRadii", p.PillarInnerRadii, pillar->GetInnerDiameterValue(), 0.5f},
      {"PillarOuterRadii", p.PillarOuterRadii, pillar->GetOuterDiameterValue(), 0.5f},
      {"PillarTopRoundness", p.PillarTopRoundness, pillar->GetTopRoundnessValue(), 1},
      {"SlotRadii", p.SlotRadii, slot->GetDiameterValue(), 0.5f},
      {"SlotHeight", p.SlotHeight, slot->GetHeightValue(), 1},
      {"InclinedTopRadii", p.InclinedTopRadii, inclined->GetTopDiameterValue(), 0.5f},
      {"InclinedTopHeight", p.InclinedTopHeight, inclined->GetTopHeightValue(), 1},
      {"InclinedTransitionHeight", p.InclinedTransitionHeight, inclined->GetTransitionHeightValue(), 1},
      {"InclinedBottomHeight", p.InclinedBottomHeight, inclined->GetBottomHeightValue(), 1},
      {"InclinedBottomRadii", p.InclinedBottomRadii, inclined->GetBottomDiameterValue(), 0.5f},
      {"InclinedRotation", p.InclinedRotation, inclined->GetRotationValue(), 1},
      {"InclinedInclination", p.InclinedInclination, inclined->GetInclinationValue(), 1},
      {"BottomOffset", s.BottomOffset, spacer->GetBottomOffsetValue(), 1},
      {"BottomExtRadii", s.BottomExtRadii, spacer->GetBottomExtDiameterValue(), 0.5f},
      {"BottomIntRadii", s.BottomIntRadii, spacer->GetBottomIntDiameterValue(), 0.5f},
      {"BottomExtRoundness", s.BottomExtRoundness, spacer->GetBottomExtRoundnessValue(), 1},
      {"BottomIntRoundness", s.BottomIntRoundness, spacer->GetBottomIntRoundnessValue(), 1},
      {"BottomExtension", s.BottomExtension, spacer->GetBottomExtensionValue(), 1},
      {"Height", s.Height, spacer->GetHeightValue(), 1},
      {"TopRadii", s.TopRadii, spacer->GetTopDiameterValue(), 0.5f},
      {"TopRoundness", s.TopRoundness, spacer->GetTopRoundnessValue(), 1},
  };
  // Each block value must equal the parameter times its factor: an inner diameter of 3.5 times 0.5
  // gives 1.75, while a height passes with factor 1.
  for (const auto& row : rows) EXPECT_FLOAT_EQ(row.block, row.parameter * row.factor) << row.name;
  EXPECT_TRUE(p.Inclined);
  // The start values themselves: 3.5 and 5.9 wide, a 3 mm slot, a 4.5 mm spacer top.
  EXPECT_FLOAT_EQ(p.PillarInnerRadii, 1.75f);
  EXPECT_FLOAT_EQ(p.PillarOuterRadii, 2.95f);
  EXPECT_FLOAT_EQ(p.SlotRadii, 1.5f);
  EXPECT_FLOAT_EQ(s.TopRadii, 2.25f);
}

TEST_F(PillarSpacerSetup, ASlotOnlyPillarSwitchesBodyEditingOff) {
  // The middle tooth gets a pillar without a body. This comes before Make, because the tool goes
  // through the pillars while it is constructed.
  fixture.pillarOf[fixture.Tooth(1)] = std::make_unique<xPillar>(nullptr, false);
  auto tool = Make(63);
  ASSERT_NE(tool, nullptr);
  // The teeth are visited in order: the first still gets its body, the second switches bodies off,
  // and the third gets none although its own pillar has one.
  EXPECT_NE(tool->GetBodyRepresentation(fixture.Pillar(0)), nullptr) << "made before the slot-only pillar";
  EXPECT_EQ(tool->GetBodyRepresentation(fixture.Pillar(1)), nullptr);
  EXPECT_EQ(tool->GetBodyRepresentation(fixture.Pillar(2)), nullptr) << "off for the rest of the tool's life";
  EXPECT_FALSE(tool->HasPillar());
  EXPECT_EQ(Titles(*tool), (std::vector<std::string>{"Slot Setup", "Inclined Setup"}));
  // The body values are no longer edited, the slot ones still are.
  tool->SelectTooth(fixture.Tooth(0));
  // With body editing off, the new height stays in the parameter object and regenerates nothing.
  tool->GetPillarParams()->SetHeight(3.0f);
  EXPECT_EQ(fixture.Regenerations(), 0);
  tool->GetSlotParams()->SetDiameter(2.0f);
  EXPECT_EQ(fixture.pillarRegenerations[fixture.Pillar(0)], 1);
  // The diameter of 2 arrives as a radius of 1.
  EXPECT_FLOAT_EQ(fixture.Pillar(0)->GetParams().SlotRadii, 1.0f);
}

// Selecting shows the stored radii as diameters: every changed hook and signal runs, nothing is
// written; each later edit writes once, halving the diameters.
TEST_F(PillarSpacerSetup, SelectingLoadsWithoutRegeneratingAndEditsWriteOnce) {
  // The values differ from the start values, so a load that did nothing would be noticed.
  xPillarParameters stored;
  stored.PillarInnerRadii = 1.1f;
  stored.PillarOuterRadii = 2.4f;
  stored.SlotRadii = 0.9f;
  stored.Inclined = true;
  stored.InclinedInclination = 20.0f;
  // Set directly on the pillar, past the reconstruction, so it does not count as a regeneration.
  fixture.Pillar(1)->SetParams(stored);
  xSpacerParameters spacer;
  spacer.TopRadii = 2.0f;
  spacer.BottomIntRadii = 2.2f;
  fixture.Spacer(1)->SetParams(spacer);

  auto tool = Make(65);
  ASSERT_NE(tool, nullptr);
  // The spies are attached after construction and before the selection, so they count only the
  // signals caused by loading the tooth.
  QSignalSpy diameter(tool->GetSlotParams(), &xILProvisionalPillarSetupSlotParams::NotifyDiameterChanged);
  QSignalSpy inclined(tool->GetSlotParams(), &xILProvisionalPillarSetupSlotParams::NotifyInclinedChanged);
  QSignalSpy top(tool->GetSpacerParams(), &xILProvisionalSpacerSetupParams::NotifyTopDiameterChanged);
  tool->SelectTooth(fixture.Tooth(1));
  EXPECT_EQ(tool->GetCurrentPillar(), fixture.Pillar(1));
  EXPECT_EQ(tool->GetCurrentSpacer(), fixture.Spacer(1));
  EXPECT_EQ(fixture.Regenerations(), 0) << "loading writes nothing";
  EXPECT_EQ(diameter.count(), 1);
  EXPECT_EQ(inclined.count(), 1);
  EXPECT_EQ(top.count(), 1);
  // The stored radius of 0.9 is shown as a diameter of 1.8, and likewise 2.0 as 4.0 and 2.2 as 4.4
  // for the spacer.
  EXPECT_FLOAT_EQ(tool->GetSlotParams()->GetDiameterValue(), 1.8f);
  EXPECT_TRUE(tool->GetSlotParams()->GetInclinedValue());
  EXPECT_FLOAT_EQ(tool->GetInclinedParams()->GetInclinationValue(), 20.0f);
  EXPECT_FLOAT_EQ(tool->GetSpacerParams()->GetTopDiameterValue(), 4.0f);
  EXPECT_FLOAT_EQ(tool->GetSpacerParams()->GetBottomIntDiameterValue(), 4.4f);
  EXPECT_FLOAT_EQ(tool->GetPillarParams()->GetOuterDiameterValue(), 4.8f) << "loaded whatever the mode";
  EXPECT_TRUE(tool->GetLabel().IsVisible());

  // One slot edit and one spacer edit follow. Either writes both the pillar and the spacer, so two
  // edits make four regenerations, two on each part.
  tool->GetSlotParams()->SetHeight(12.0f);
  tool->GetSpacerParams()->SetBottomExtDiameter(6.0f);
  EXPECT_EQ(fixture.Regenerations(), 4) << "each edit writes the current pillar and spacer once";
  EXPECT_EQ(fixture.pillarRegenerations[fixture.Pillar(1)], 2);
  EXPECT_EQ(fixture.spacerRegenerations[fixture.Spacer(1)], 2);
  EXPECT_FLOAT_EQ(fixture.Pillar(1)->GetParams().SlotHeight, 12.0f);
  // Loaded as 4.8 and halved again on writing: a value that was not edited must survive the round
  // trip.
  EXPECT_FLOAT_EQ(fixture.Pillar(1)->GetParams().PillarOuterRadii, 2.4f) << "the pillar's own values go back unchanged";
  EXPECT_FLOAT_EQ(fixture.Pillar(1)->GetParams().InclinedInclination, 20.0f);
  EXPECT_FLOAT_EQ(fixture.Spacer(1)->GetParams().BottomExtRadii, 3.0f);
  EXPECT_FLOAT_EQ(fixture.Spacer(1)->GetParams().TopRadii, 2.0f);
  // Selecting the same tooth again changes no value: no hook, no write.
  tool->SelectTooth(fixture.Tooth(1));
  EXPECT_EQ(fixture.Regenerations(), 4);
}

TEST_F(PillarSpacerSetup, TogglingInclinedSwapsTheSlotShown) {
  auto tool = Make(63);
  ASSERT_NE(tool, nullptr);
  xPillar* pillar = fixture.Pillar(0);
  tool->SelectTooth(fixture.Tooth(0));
  // Set while the slot is straight: the value is kept in the parameters, but the pillar is not
  // tilted yet.
  tool->GetInclinedParams()->SetInclination(30.0f);
  EXPECT_FALSE(pillar->IsInclined());
  EXPECT_TRUE(pillar->GetCustomTransform()->GetMatrix()->IsIdentity()) << "a straight slot is not tilted";
  // Now the inclination of 30 set before takes effect, and the inclined representation replaces
  // the straight one.
  tool->GetSlotParams()->SetInclined(true);
  EXPECT_TRUE(pillar->IsInclined());
  EXPECT_FALSE(Visible(tool->GetSlotRepresentation(pillar, false)));
  EXPECT_TRUE(Visible(tool->GetSlotRepresentation(pillar, true)));
  EXPECT_FALSE(pillar->GetCustomTransform()->GetMatrix()->IsIdentity()) << "tilted by the inclination";
  tool->GetSlotParams()->SetInclined(false);
  EXPECT_TRUE(Visible(tool->GetSlotRepresentation(pillar, false)));
  EXPECT_FALSE(Visible(tool->GetSlotRepresentation(pillar, true)));
  // A pillar that is not selected must not follow the switch.
  EXPECT_TRUE(Visible(tool->GetSlotRepresentation(fixture.Pillar(2), false))) << "the others stay as they were";
}

TEST_F(PillarSpacerSetup, ApplyToAllWritesEveryToothOnceInOrder) {
  auto tool = Make(65);
  ASSERT_NE(tool, nullptr);
  tool->SelectTooth(fixture.Tooth(0));
  // This edit already regenerates the selected tooth, so the counters are cleared next to leave
  // only the work of ApplyToAll.
  tool->GetSlotParams()->SetInclined(true);
  fixture.pillarRegenerations.clear();
  fixture.spacerRegenerations.clear();
  // Not the fixture's own order, so the recorded lists show that the tool passes on the order it
  // was given.
  const std::vector<xToothInfo*> order = {fixture.Tooth(2), fixture.Tooth(0), fixture.Tooth(1)};
  tool->ApplyToAll(order);
  EXPECT_EQ(fixture.pillarListOrder, order);
  EXPECT_EQ(fixture.spacerListOrder, order);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(fixture.pillarRegenerations[fixture.Pillar(k)], 1);
    EXPECT_EQ(fixture.spacerRegenerations[fixture.Spacer(k)], 1);
    EXPECT_TRUE(fixture.Pillar(k)->IsInclined());
    EXPECT_TRUE(Visible(tool->GetSlotRepresentation(fixture.Pillar(k), true))) << "every pillar's slot follows";
  }
  // Tool 64 leaves the pillars alone.
  auto spacers = Make(64);
  // Only the pillar list is cleared. The spacer list still holds the three teeth from the first
  // tool, so three more make six.
  fixture.pillarListOrder.clear();
  spacers->ApplyToAll(fixture.AllTeeth());
  EXPECT_TRUE(fixture.pillarListOrder.empty());
  EXPECT_EQ(fixture.spacerListOrder.size(), 6u);
}

// A tooth without pillar or spacer (or none at all): nothing current, the label hidden, edits and
// "Reset Origin" change nothing and leave no undo step.
TEST_F(PillarSpacerSetup, AToothWithoutPartsLeavesNothingCurrent) {
  // Removed before any tool is made, so each of the three tools is built with a tooth that has no
  // parts.
  fixture.pillarOf.erase(fixture.Tooth(2));
  fixture.spacerOf.erase(fixture.Tooth(2));
  for (int id : {63, 64, 65}) {
    SCOPED_TRACE(id);
    auto tool = Make(id);
    ASSERT_NE(tool, nullptr);
    // A tooth with parts comes first, so that the next selection really has something to let go
    // of.
    tool->SelectTooth(fixture.Tooth(0));
    EXPECT_TRUE(tool->GetLabel().IsVisible());
    // First the tooth without parts, then no tooth at all; both must end in the same state.
    for (xToothInfo* tooth : {fixture.Tooth(2), static_cast<xToothInfo*>(nullptr)}) {
      tool->SelectTooth(tooth);
      EXPECT_EQ(tool->GetCurrentPillar(), nullptr);
      EXPECT_EQ(tool->GetCurrentSpacer(), nullptr);
      EXPECT_FALSE(tool->GetLabel().IsVisible());
      const int groups = runtime.undo->GetGroupCount();
      // One edit for the pillar, one for the slot and one for the spacer, then the reset through
      // its button and by direct call, so every path is tried with nothing current.
      tool->GetPillarParams()->SetOffset(1.0f);
      tool->GetSlotParams()->SetDiameter(2.5f);
      tool->GetSpacerParams()->SetHeight(4.0f);
      tool->GetInclinedParams()->InvokeResetOrigin();
      tool->ResetOrigin();
      EXPECT_EQ(fixture.Regenerations(), 0);
      EXPECT_EQ(runtime.undo->GetGroupCount(), groups) << "no undo step";
    }
  }
  // A bag whose "Reconstruction" is no address names nothing: an empty tool, no crash.
  xObject wrong;
  wrong.SetProperty("Reconstruction", true);
  std::unique_ptr<xWidget> widget;
  // An entry that is present but unusable still gives a tool, unlike the empty options in the
  // earlier test, for which the factory makes none.
  ASSERT_TRUE(xToolFactory().BuildTool(63, &wrong, widget));
  auto* tool = dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(widget.get());
  ASSERT_NE(tool, nullptr);
  tool->SelectTooth(fixture.Tooth(0));
  EXPECT_EQ(tool->GetCurrentPillar(), nullptr);
}

TEST_F(PillarSpacerSetup, UndoingOriginResetRestoresTheEarlierOffset) {
  auto tool = Make(63);
  ASSERT_NE(tool, nullptr);
  xPillar* pillar = fixture.Pillar(1);
  // Moves the slot by 2.5 along z, so that the reset has something to remove and the undo
  // something to bring back.
  pillar->GetSlotTransform()->Translate(0, 0, 2.5);
  tool->SelectTooth(fixture.Tooth(1));
  tool->GetInclinedParams()->InvokeResetOrigin();
  EXPECT_TRUE(pillar->GetSlotTransform()->GetMatrix()->IsIdentity());
  ASSERT_GE(runtime.undo->GetGroupCount(), 1);
  EXPECT_EQ(runtime.undo->GetGroup(runtime.undo->GetGroupCount() - 1)->GetName(), "Origin Reset");
  ASSERT_TRUE(runtime.undo->Undo());
  // Row 2, column 3 of the matrix is the translation along z.
  EXPECT_DOUBLE_EQ(pillar->GetSlotTransform()->GetMatrix()->GetElement(2, 3), 2.5);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_TRUE(pillar->GetSlotTransform()->GetMatrix()->IsIdentity());
  EXPECT_EQ(fixture.Regenerations(), 0) << "only the slot moves; the values stay";
}

// With the provisional itself: a slot pillar stands on its spacer, so a spacer edit moves the
// pillar, and a later slot edit (which writes the pillar, then the spacer) keeps that offset.
TEST_F(PillarSpacerSetup, ASlotEditKeepsTheOffsetItsSpacerGave) {
  xILProvisionalReconstruction r("IL", "", 1);
  xReconstructionRecord::Teeth teeth;
  for (int n : {4, 5, 6}) teeth.push_back(std::make_unique<xToothInfo>(1, n, "", 0));
  r.AddTeeth(std::move(teeth));
  r.Workflow = 2;
  // The spacers are made before the pillars that stand on them.
  r.CreateSpacers();
  r.CreatePillars(false);
  xObject params;
  // The cast picks the interface part of the object, whose address may differ from that of r
  // itself; the tool is handed the address of the interface.
  params.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xIPillarReconstruction*>(&r)));
  std::unique_ptr<xWidget> widget;
  ASSERT_TRUE(xToolFactory().BuildTool(65, &params, widget));
  auto* tool = dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(widget.get());
  ASSERT_NE(tool, nullptr);
  xToothInfo* tooth = r.GetTeeth().front().get();
  tool->SelectTooth(tooth);
  tool->GetSpacerParams()->SetHeight(7.0f);
  // The top of the spacer: its height of 7 plus its own bottom offset.
  const float offset = 7.0f + r.GetSpacer(tooth)->GetParams().BottomOffset;
  EXPECT_FLOAT_EQ(r.GetPillar(tooth)->GetParams().PillarOffset, offset) << "the pillar follows its spacer";
  // A slot edit writes the whole pillar block, including the tool's own offset value, so the
  // spacer's offset has to be in place again afterwards.
  tool->GetSlotParams()->SetDiameter(2.2f);
  EXPECT_FLOAT_EQ(r.GetPillar(tooth)->GetParams().SlotRadii, 1.1f);
  EXPECT_FLOAT_EQ(r.GetPillar(tooth)->GetParams().PillarOffset, offset) << "kept by the slot edit";
  // Raises the expected offset to 7 + 0.5 = 7.5. ApplyToAll then carries it to all three teeth,
  // and the slot edit after it writes the selected tooth once more, which must not bring back an
  // older offset.
  tool->GetSpacerParams()->SetBottomOffset(0.5f);
  tool->ApplyToAll(r.GetTeethOfJaw(1));
  tool->GetSlotParams()->SetHeight(10.0f);
  for (const auto& t : r.GetTeeth()) EXPECT_FLOAT_EQ(r.GetPillar(t.get())->GetParams().PillarOffset, 7.5f);
}

}  // namespace
