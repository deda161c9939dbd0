// The step machines on registered scan markers: the scan abutments (kind 4) and the bar on scan
// abutments (kind 17).  Their refusals and final steps as tables; a new kind-4 record walked from
// "Margin Lines" (the markers handing over to the implant parts and the support bottoms) through
// the custom abutments' steps to the final "Freeform", and back again step by step, each Back
// taking away exactly what its Next made; the record saved at the end and reopened there.
#include "../../core/tests/TeethLibraryFixture.h"
#include "RecordProjectIO.h"
#include "SupportSiteArch.h"
#include "xAbutmentParametric.h"
#include "xBarScanAbutmentReconstruction.h"
#include "xContactPairs.h"
#include "xPillar.h"
#include "xScanAbutmentWaxupReconstruction.h"
#include "xSupportBottom.h"
#include "xSupportCover.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

template <class R>
struct SiteArch : supportsites::BasicArch<R> {
  explicit SiteArch(int kind, CADRuntimeFixture* shared = nullptr)
      : supportsites::BasicArch<R>(std::make_unique<R>(), kind, false, shared) {}
};
using ScanArch = SiteArch<xScanAbutmentReconstruction>;
using BarScanArch = SiteArch<xBarScanAbutmentReconstruction>;

struct Row {
  int step;
  const char* refusal;  // null: Next is allowed; "": refused without a message
  bool final = false;
};

template <class R>
void ExpectRows(R& record, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << record.GetKind() << " step " << row.step);
    record.SetWizardStep(row.step);
    QString message = "stale";
    EXPECT_EQ(record.CanGoNext(message, 0), row.refusal == nullptr);
    EXPECT_EQ(message, QString(row.refusal ? row.refusal : ""));
    EXPECT_EQ(record.IsFinalStep(), row.final);
    EXPECT_EQ(record.CanGoBack(), row.step != 0);
  }
}

// Each Next with the document's objects and the step before it, so that Back can be checked
// to leave exactly those, step by step, down to "Margin Lines".
template <class Arch>
struct StepLedger {
  Arch& arch;
  std::vector<std::pair<int, std::set<int>>> before;

  bool Next(int expected, int option = 0) {
    before.push_back({arch.egg.GetWizardStep(), arch.Ids()});
    return arch.Next(expected, option);
  }
  void ExpectBackTakesEveryStepAway() {
    while (!before.empty()) {
      const auto [step, ids] = before.back();
      before.pop_back();
      SCOPED_TRACE(testing::Message() << "back to step " << step);
      arch.egg.PreviousStep();
      ASSERT_EQ(arch.egg.GetWizardStep(), step);
      EXPECT_EQ(arch.Ids(), ids);
    }
  }
};

// At "Bottom Margin" (`step`), tooth 11's support closed (no open rim, so no bottom object): Next
// keeps the step, takes tooth 12's bottom objects away again and says once, under the kind's
// title, which tooth has no bottom.
template <class Arch>
void ExpectBottomMarginStaysWithoutABottom(Arch& arch, int step, const QString& title) {
  auto& r = arch.egg;
  ASSERT_EQ(r.GetWizardStep(), step);
  xMeshLabel* support = arch.Find(r.SupportId.at(0));
  ASSERT_NE(support, nullptr);
  support->SetMesh(shrinkfixture::Ball(0, 0, 1.5), false);
  const std::set<int> atBottomMargin = arch.Ids();
  std::vector<vl::MessageRequest> told;
  const vl::MessageSink previous = vl::SetMessageSink([&told](const vl::MessageRequest& request) {
    told.push_back(request);
    return 0;
  });
  QString message;
  EXPECT_TRUE(r.CanGoNext(message, 0)) << "the step has no check of its own";
  r.NextStep(0);
  vl::SetMessageSink(previous);
  EXPECT_EQ(r.GetWizardStep(), step) << "no step on without tooth 11's bottom";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].title, title);
  EXPECT_EQ(told[0].text.toStdString(),
            "No support bottom could be made for 11: the tooth needs a crown and a support whose top rim is open.");
  EXPECT_EQ(arch.Ids(), atBottomMargin) << "tooth 12's bottom objects are taken away again";
  for (const auto& entry : r.SupportBottoms) {
    EXPECT_EQ(entry.second->CreatedId, -1);
    EXPECT_EQ(entry.second->MinimalThicknessId, -1);
  }
}

}  // namespace

TEST(ScanAbutmentSteps, EveryStepHasItsRefusalAndTheFinalStepsEndTheWork) {
  const char* const markers = "Markers have to be registered first.";
  const char* const profiles = "Emergency profiles have to be defined first.";
  const char* const abutments = "Abutments have to be defined first.";
  {
    ScanArch arch(4);
    // Nothing is registered, merged, connected, shrunk or placed yet.
    for (const auto& tooth : arch.egg.GetTeeth()) tooth->GetMarkerRegistration()->SetLibraryEntry(nullptr);
    for (const auto& tooth : arch.egg.GetTeeth()) tooth->GetMarkerRegistration()->GetMarkerMesh()->Initialize();
    ExpectRows(arch.egg, {{0, markers},
                          {1, nullptr},
                          {2, nullptr},
                          {3, profiles},
                          {4, nullptr},
                          {5, "Crowns have to be merged first."},
                          {6, nullptr},
                          {7, nullptr},
                          {8, nullptr},  // no two merged crowns: nothing to connect
                          {9, nullptr},
                          {10, "Shrinked crowns have to be defined first."},
                          {11, nullptr},
                          {12, "", true},
                          {13, nullptr},
                          {14, abutments},
                          {15, nullptr},
                          {16, "", true},
                          {17, nullptr},
                          {18, ""},  // the crowns-on-abutments child's steps, without a child
                          {19, "", true},
                          {20, nullptr},
                          {21, "", true},
                          {22, nullptr},
                          {23, nullptr},
                          {24, nullptr},
                          {25, ""}});
  }
  {
    BarScanArch arch(17);
    for (const auto& tooth : arch.egg.GetTeeth()) tooth->GetMarkerRegistration()->GetMarkerMesh()->Initialize();
    std::vector<Row> rows = {{0, markers}, {3, profiles}, {7, abutments}, {12, "", true}, {16, ""}};
    for (const int step : {1, 2, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15}) rows.push_back({step, nullptr});
    ExpectRows(arch.egg, rows);
  }
}

// A type-1 tooth (a pontic) needs no marker; one of another type does, but gets no parts.
TEST(ScanAbutmentSteps, OnlyRegisteredImplantSitesLeaveTheMarkersAndOnlyType0GetsParts) {
  ScanArch arch(4);
  xScanAbutmentReconstruction& r = arch.egg;
  r.FindToothById(1)->SetType(1);
  r.FindToothById(1)->GetMarkerRegistration()->GetMarkerMesh()->Initialize();
  QString message;
  EXPECT_TRUE(r.CanGoNext(message, 0)) << message.toStdString();
  r.FindToothById(1)->SetType(2);
  EXPECT_FALSE(r.CanGoNext(message, 0));
  EXPECT_EQ(message, "Markers have to be registered first.");
  r.FindToothById(1)->GetMarkerRegistration()->SetRegistered({12, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
  EXPECT_EQ(r.MarkerId.size(), 1u);
  EXPECT_EQ(r.SupportId.count(0), 1u);
  EXPECT_EQ(r.SupportId.count(1), 0u);
}

TEST(ScanAbutmentSteps, ANewScanAbutmentWalksToTheFinalFreeformAndBackTakesEveryStepAway) {
  ScanArch arch(4);
  xScanAbutmentReconstruction& r = arch.egg;
  StepLedger<decltype(arch)> ledger{arch, {}};
  const auto Next = [&ledger](int expected, int option = 0) { return ledger.Next(expected, option); };

  // "Margin Lines": the registered markers hand over to the implant parts at their poses.
  ASSERT_TRUE(Next(1)) << arch.lastMessage.toStdString();
  for (int tooth = 0; tooth < 2; ++tooth) {
    SCOPED_TRACE(tooth);
    ASSERT_EQ(r.MarkerId.count(tooth), 1u);
    ASSERT_EQ(r.SupportId.count(tooth), 1u);
    EXPECT_EQ(arch.Find(r.MarkerId.at(tooth))->GetKind(), 14);
    EXPECT_EQ(arch.Find(r.ImplantId.at(tooth))->GetKind(), 22);
    xMeshLabel* support = arch.Find(r.SupportId.at(tooth));
    EXPECT_EQ(support->GetKind(), 65);
    EXPECT_TRUE(support->IsVisible()) << "the supports show at \"Teeth Placement\"";
    EXPECT_TRUE(arch.Find(r.MarkerId.at(tooth))->IsVisible());
  }
  EXPECT_TRUE(r.ScrewId.empty()) << "the entry has no screw file";
  arch.PlaceCrowns();
  EXPECT_EQ(r.GetContactPairs()->GetKeys().size(), 2) << "each crown against the antagonist";

  // "Teeth Placement" -> "Bottom Margin": a support bottom on every support.
  ASSERT_TRUE(Next(2)) << arch.lastMessage.toStdString();
  EXPECT_TRUE(r.GetContactPairs()->IsEmpty());
  ASSERT_EQ(r.SupportBottoms.size(), 2u);
  for (const auto& entry : r.SupportBottoms) EXPECT_EQ(entry.second->CrownId, r.CrownId.at(entry.first));
  EXPECT_FALSE(arch.Find(r.MarkerId.at(0))->IsVisible());
  EXPECT_TRUE(arch.Find(r.SupportId.at(0))->IsVisible());
  ASSERT_TRUE(Next(3)) << arch.lastMessage.toStdString();
  for (const auto& entry : r.SupportBottoms) {
    xMeshLabel* bottom = arch.Find(entry.second->CreatedId);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->GetKind(), 3);
    EXPECT_TRUE(bottom->IsVisible());
  }
  EXPECT_FALSE(arch.Find(r.SupportId.at(0))->IsVisible());
  arch.DrawMarginLines();
  ASSERT_TRUE(Next(4)) << arch.lastMessage.toStdString();
  // From here on the custom abutments' steps, one number lower, on the support bottoms.
  ASSERT_TRUE(Next(5)) << arch.lastMessage.toStdString();
  EXPECT_EQ(r.GetEmergencyProfiles().size(), 2u);
  for (xEmergencyProfile* profile : r.GetEmergencyProfiles()) EXPECT_NE(arch.Find(profile->GetCreatedId()), nullptr);
  arch.MergeCrowns();
  ASSERT_TRUE(Next(6)) << arch.lastMessage.toStdString();
  EXPECT_EQ(r.Pillars.size(), 2u) << "a pillar on every support bottom";
  EXPECT_TRUE(r.CanProceedWithAbutments());
  ASSERT_TRUE(Next(13, 3)) << arch.lastMessage.toStdString();
  EXPECT_EQ(r.ScrewAccessIds.size(), 2u);
  EXPECT_EQ(r.GetInsertDirectionObjects().size(), 2u);
  ASSERT_TRUE(Next(14)) << arch.lastMessage.toStdString();
  ASSERT_EQ(r.Abutments.size(), 2u);
  for (const auto& entry : r.Abutments) EXPECT_EQ(entry.second->GetBottom(), r.SupportBottoms.at(entry.first).get());
  ASSERT_TRUE(Next(15)) << arch.lastMessage.toStdString();
  ASSERT_TRUE(Next(16)) << arch.lastMessage.toStdString();
  EXPECT_TRUE(r.IsFinalStep());
  EXPECT_EQ(r.GetFreeformObjects().size(), 2u) << "the final freeform works on the abutments";
  EXPECT_EQ(arch.messages, 0) << arch.lastMessage.toStdString();

  // Saved at the end and reopened there, with its parts, bottoms and abutments.
  {
    QTemporaryDir folder;
    const SavedRecord saved = SaveRecord(r, folder.path());
    EXPECT_TRUE(saved.xml.contains("<ScanAbutmentReconstruction"));
    xScanAbutmentReconstruction read;
    ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
    EXPECT_EQ(read.GetWizardStep(), 16);
    EXPECT_EQ(read.MarkerId, r.MarkerId);
    EXPECT_EQ(read.SupportId, r.SupportId);
    EXPECT_EQ(read.ScrewAccessIds, r.ScrewAccessIds);
    ASSERT_EQ(read.SupportBottoms.size(), 2u);
    ASSERT_EQ(read.Abutments.size(), 2u);
    for (const auto& entry : read.Abutments)
      EXPECT_EQ(entry.second->GetBottom(), read.SupportBottoms.at(entry.first).get());
    EXPECT_TRUE(read.IsFinalStep());
    QString message;
    EXPECT_FALSE(read.CanGoNext(message, 0));
  }

  // Back, step by step: each leaves the document as it was before its Next.
  ledger.ExpectBackTakesEveryStepAway();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(r.MarkerId.empty());
  EXPECT_TRUE(r.SupportBottoms.empty());
  EXPECT_TRUE(r.Pillars.empty());
  EXPECT_TRUE(r.Abutments.empty());
  EXPECT_EQ(r.FindToothById(0)->GetMarginLineCount(), 0) << "margin line 0 went with step 3";
  // And forward again: new parts.
  ASSERT_TRUE(arch.Next(1));
  EXPECT_EQ(r.MarkerId.size(), 2u);
}

TEST(ScanAbutmentSteps, ABarOnScanAbutmentsWalksItsStepsAndBackTakesThemAway) {
  BarScanArch arch(17);
  xBarScanAbutmentReconstruction& r = arch.egg;
  StepLedger<decltype(arch)> ledger{arch, {}};
  const auto Next = [&ledger](int expected, int option = 0) { return ledger.Next(expected, option); };
  ASSERT_TRUE(Next(1)) << arch.lastMessage.toStdString();
  arch.PlaceCrowns();
  EXPECT_EQ(r.GetContactPairs()->GetKeys().size(), 2) << "each crown against the antagonist";
  ASSERT_TRUE(Next(2) && Next(3)) << arch.lastMessage.toStdString();
  arch.DrawMarginLines();
  ASSERT_TRUE(Next(4)) << arch.lastMessage.toStdString();
  // "Edit Emergency Profile" -> "Screw Access": profiles, the merged crowns and the pillars.
  ASSERT_TRUE(Next(5)) << arch.lastMessage.toStdString();
  EXPECT_EQ(r.Pillars.size(), 2u);
  EXPECT_EQ(r.GetEmergencyProfiles().size(), 2u);
  ASSERT_TRUE(Next(6)) << arch.lastMessage.toStdString();
  EXPECT_EQ(r.ScrewAccessIds.size(), 2u);
  ASSERT_TRUE(Next(7)) << arch.lastMessage.toStdString();
  ASSERT_EQ(r.Abutments.size(), 2u);
  ASSERT_TRUE(Next(8)) << arch.lastMessage.toStdString();
  ASSERT_NE(r.GetBar(), nullptr);
  ASSERT_TRUE(Next(9)) << arch.lastMessage.toStdString();
  // "Bar Modelation" shows the bar over the half-seen abutments; the support bottoms are hidden.
  ASSERT_NE(r.GetBar()->GetBarMesh(), nullptr);
  EXPECT_TRUE(r.GetBar()->GetBarMesh()->IsVisible());
  EXPECT_FALSE(arch.Find(r.SupportBottoms.at(0)->CreatedId)->IsVisible());
  for (xMeshLabel* abutment : r.GetAbutmentMeshes()) {
    EXPECT_TRUE(abutment->IsVisible());
    EXPECT_DOUBLE_EQ(abutment->GetOpacity(), 0.5);
  }
  ASSERT_EQ(r.GetFreeformObjects().size(), 1u);
  EXPECT_EQ(r.GetFreeformObjects()[0], r.GetBar()->GetBarMesh()) << "the bar is what the freeform tools shape";
  EXPECT_EQ(r.GetContactPairs()->GetKeys().size(), 1) << "the bar against the antagonist";
  ASSERT_TRUE(Next(15)) << "the bar modelation leads to the attachments";
  EXPECT_TRUE(r.GetFreeformObjects().empty());
  const bool saved = SaveRecord(r, QDir::tempPath()).xml.contains("<BarScanAbutmentReconstruction");
  EXPECT_TRUE(saved);
  // Back, step by step: each leaves the document as it was before its Next.
  ledger.ExpectBackTakesEveryStepAway();
  if (HasFatalFailure()) return;
  EXPECT_EQ(r.GetBar(), nullptr);
  EXPECT_TRUE(r.MarkerId.empty());
}

// A closed support gives its tooth no support bottom object: "Bottom Margin" stays and says so on
// the scan abutments, the bar on scan abutments and the scan abutment waxup, as on the egg shells.
TEST(ScanAbutmentSteps, BottomMarginStaysWhileAnImplantToothHasNoBottom) {
  {
    SCOPED_TRACE("kind 4");
    ScanArch arch(4);
    ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
    arch.PlaceCrowns();
    ASSERT_TRUE(arch.Next(2)) << arch.lastMessage.toStdString();
    ExpectBottomMarginStaysWithoutABottom(arch, 2, "Scan abutment error");
  }
  {
    SCOPED_TRACE("kind 17");
    BarScanArch arch(17);
    ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
    arch.PlaceCrowns();
    ASSERT_TRUE(arch.Next(2)) << arch.lastMessage.toStdString();
    ExpectBottomMarginStaysWithoutABottom(arch, 2, "Bar error");
  }
  {
    SCOPED_TRACE("kind 7");
    supportsites::BasicArch<xScanAbutmentWaxupReconstruction> arch(
        std::make_unique<xScanAbutmentWaxupReconstruction>(), 7, true, nullptr);
    ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
    ExpectBottomMarginStaysWithoutABottom(arch, 1, "Scan abutment waxup error");
  }
}

// Leaving "Teeth Placement" with tooth 11's crown moved off its support (an open tube whose top is
// at z 1.5; the crown a hemisphere of radius 5 on z 0, or a ball): the step goes on, and a crown
// that the support's top comes through, or that covers it by less than the minimal thickness
// (0.2), is named in one warning.  Tooth 12's crown stays where it covers its support.
TEST(ScanAbutmentSteps, LeavingTeethPlacementWarnsOfASupportComingThroughItsCrown) {
  struct Case {
    const char* name;
    double dx, dz;       // how tooth 11's crown is moved
    bool floatingBall;   // a closed ball over the support instead of the hemisphere
    bool warned;
  };
  const Case cases[] = {
      {"the crown over its support", 0, 0, false, false},
      {"the crown 2.2 mm lower: its surface 1 mm over the support's top", 0, -2.2, false, false},
      {"the crown sunk below the support's top", 0, -4.0, false, true},
      {"the crown's surface 0.14 mm over the support's rim", 0, -3.1, false, true},
      {"the crown beside the support", 8.0, 0, false, true},
      {"a closed crown floating 2.5 mm over the support", 0, 0, true, false},
  };
  const auto Check = [](auto& arch, const Case& c) {
    auto& r = arch.egg;
    ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
    arch.PlaceCrowns();
    xMeshLabel* crown = arch.Find(r.CrownId.at(0));
    ASSERT_NE(crown, nullptr);
    if (c.floatingBall) crown->SetMesh(shrinkfixture::Ball(supportsites::kToothX[0], 7.0, 3.0), false);
    vtkNew<vtkTransform> moved;
    moved->Translate(c.dx, 0, c.dz);
    crown->SetTransform(moved->GetMatrix());
    std::vector<vl::MessageRequest> told;
    const vl::MessageSink previous = vl::SetMessageSink([&told](const vl::MessageRequest& request) {
      told.push_back(request);
      return 0;
    });
    r.NextStep(0);
    vl::SetMessageSink(previous);
    EXPECT_EQ(r.GetWizardStep(), 2) << "the placement is the user's to keep";
    EXPECT_EQ(r.SupportBottoms.size(), 2u);
    if (!c.warned) {
      EXPECT_TRUE(told.empty()) << told.front().text.toStdString();
      return;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, "Teeth Placement");
    EXPECT_EQ(told[0].text.toStdString(),
              "The support of tooth 11 comes through its crown or lies less than the minimal thickness under its "
              "surface.\nGo back to \"Teeth Placement\" and raise the crown: otherwise the merged crown crosses "
              "itself and its screw channel cannot be cut.");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanArch arch(4);
    Check(arch, c);
  }
  {
    SCOPED_TRACE("kind 17, the crown sunk below the support's top");
    BarScanArch bar(17);
    Check(bar, cases[2]);
  }
  SCOPED_TRACE("kind 12, the crown sunk below the support's top");
  supportsites::Arch egg;
  Check(egg, cases[2]);
}

// Leaving "Detect Emergency Profile" with emergence lines the merged crown would cross itself on:
// tooth 11's run out as if over a neighbouring tooth and back along it (out to 8 mm at 110
// degrees, back to 70, in to the circle at 120), or tooth 12's drawn as a circle on its support
// (the fixture's support is 2.0 wide at its foot, and the minimal thickness 0.2), or tooth 12's
// circle of 3.2 running in to 2.15 between 150 and 270 degrees (as a line traced on the gum between
// points put well out can), or tooth 11's circle climbing a neighbour's side by 5.5 mm between 60
// and 120 degrees.  The step goes on, and one warning names each such tooth, with how near its
// line comes; a line the minimal thickness off the support, one rising 2.5 mm, and the fixture's
// circles of 3.2, are not named.
TEST(ScanAbutmentSteps, LeavingDetectEmergencyProfileWarnsOfALineRunOverANeighbourOrOnTheSupport) {
  const std::string overNeighbour =
      "The emergence line of tooth 11 does not go once round its implant: part of it lies on a neighbouring tooth.";
  const auto OnSupport = [](const char* nearest) {
    return "The emergence line of tooth 12 lies on its support: at its nearest it is " + std::string(nearest) +
           " mm from the implant, and its points have to be at least 2.2 mm from it. Where the line runs in between "
           "two points, put a point further out there.";
  };
  // The profile's line is the drawn one resampled: its samples lie on the chords between the points.
  const std::string onSupport = OnSupport("2.09");
  // The profile's line is the drawn one resampled evenly along its length: no sample falls on the peak.
  const std::string climbing =
      "The emergence line of tooth 11 climbs 5.2 mm along its implant: part of it lies on a neighbouring tooth.";
  const std::string remedy =
      "Go back to \"Detect Emergency Profile\" and put the points on the gum round the implant: otherwise the merged "
      "crown crosses itself, and its minimal thickness and screw channel cannot be made.";
  struct Case {
    const char* name;
    bool hooked;          // tooth 11's line over a neighbour, else the fixture's circle
    double radius12;      // tooth 12's circle
    double climb11;       // how far tooth 11's circle rises between 60 and 120 degrees
    std::string text;     // the warning; empty: none
    double runIn12 = 0.0;  // how near the axis tooth 12's circle runs in between 150 and 270 degrees; 0: not
  };
  const Case cases[] = {
      {"11 over a neighbour", true, supportsites::kMarginRadius, 0.0, overNeighbour + "\n" + remedy},
      {"12 on its support", false, 2.1, 0.0, onSupport + "\n" + remedy},
      {"both", true, 2.1, 0.0, overNeighbour + "\n" + onSupport + "\n" + remedy},
      {"12 just clear of its support", false, 2.25, 0.0, ""},
      {"11 climbing a neighbour's side", false, supportsites::kMarginRadius, 5.5, climbing + "\n" + remedy},
      {"11 rising 2.5 mm", false, supportsites::kMarginRadius, 2.5, ""},
      {"12 run in between two points", false, supportsites::kMarginRadius, 0.0,
       OnSupport("2.15") + "\n" + remedy, 2.15},
  };
  // Over the margin height by `climb` at 90 degrees, down to it at 60 and 120.
  const auto Draw = [](xMarginLine* line, double x, const std::vector<std::pair<double, double>>& polar,
                       double climb = 0.0) {
    std::vector<Vec3f> points;
    for (const auto& p : polar) {
      const double a = vtkMath::RadiansFromDegrees(p.first);
      const double rise = p.first < 60 || p.first > 120 ? 0.0 : climb * std::sin(M_PI * (p.first - 60) / 60);
      points.push_back({float(x + p.second * std::cos(a)), float(p.second * std::sin(a)),
                        float(supportsites::kMarginHeight + rise)});
    }
    line->SetLinePoints(points);
    line->SetMarginMeshPoints(points);
  };
  const auto Check = [&](auto& arch, const Case& c) {
    auto& r = arch.egg;
    ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
    arch.PlaceCrowns();
    ASSERT_TRUE(arch.Next(2)) << arch.lastMessage.toStdString();
    ASSERT_TRUE(arch.Next(3)) << arch.lastMessage.toStdString();
    arch.DrawMarginLines();
    std::vector<std::pair<double, double>> polar;  // degrees, distance from the implant's axis
    for (int a = 0; a < 60; a += 10) polar.push_back({a, supportsites::kMarginRadius});
    for (const auto& p : std::vector<std::pair<double, double>>{{60, 3.2}, {85, 6}, {110, 8}, {90, 7.5}, {70, 7},
                                                                 {95, 5}, {120, 3.2}})
      polar.push_back(p);
    for (int a = 130; a < 360; a += 10) polar.push_back({a, supportsites::kMarginRadius});
    if (c.hooked) Draw(r.FindToothById(0)->GetMarginLine(0), supportsites::kToothX[0], polar);
    polar.clear();
    for (int a = 0; a < 360; a += 10) polar.push_back({a, supportsites::kMarginRadius});
    if (c.climb11 > 0.0) Draw(r.FindToothById(0)->GetMarginLine(0), supportsites::kToothX[0], polar, c.climb11);
    polar.clear();
    for (int a = 0; a < 360; a += 10) {
      const double in = a < 150 || a > 270 || c.runIn12 == 0.0 ? 0.0 : std::sin(M_PI * (a - 150) / 120);
      polar.push_back({a, c.radius12 - in * (c.radius12 - c.runIn12)});
    }
    Draw(r.FindToothById(1)->GetMarginLine(0), supportsites::kToothX[1], polar);
    std::vector<vl::MessageRequest> told;
    const vl::MessageSink previous = vl::SetMessageSink([&told](const vl::MessageRequest& request) {
      told.push_back(request);
      return 0;
    });
    r.NextStep(0);
    vl::SetMessageSink(previous);
    EXPECT_EQ(r.GetWizardStep(), 4) << "the line is the user's to keep";
    if (c.text.empty()) {
      EXPECT_TRUE(told.empty()) << told.front().text.toStdString();
      return;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, "Detect Emergency Profile");
    EXPECT_EQ(told[0].text.toStdString(), c.text);
  };
  for (const Case& c : cases) {
    {
      SCOPED_TRACE(std::string("kind 4, ") + c.name);
      ScanArch arch(4);
      Check(arch, c);
    }
    SCOPED_TRACE(std::string("kind 17, ") + c.name);
    BarScanArch bar(17);
    Check(bar, c);
  }
}

// Entering "Teeth Placement" places the library crowns (the fixture library's closed octahedra,
// grown by the two-tooth fit) with their centres 1 mm over the implants.  No support bottom is
// made yet to take the raise from, so a crown that the support comes through, or covers by less
// than the minimal thickness (0.2), is raised along the support's axis just enough to cover it;
// one that covers its support stays where the library fit put it (the placement without raise).
// Leaving the step then warns of nothing.
TEST(ScanAbutmentSteps, EnteringTeethPlacementRaisesALibraryCrownClearOfATallSupport) {
  TeethLibraryFixture library(QStringLiteral("{lib}"));
  ASSERT_TRUE(library.made);
  struct Case {
    const char* name;
    int kind;
    double height;  // of the support, an open tube
    double tilt;    // of tooth 11's implant about x, degrees
    bool raised;
  };
  const Case cases[] = {
      {"kind 4, a 1.5 mm support under the crown", 4, 1.5, 0, false},
      {"kind 4, a 12 mm support through the crown", 4, 12.0, 0, true},
      {"kind 4, an 8 mm support covered by less than the minimal thickness", 4, 8.0, 0, true},
      {"kind 4, a 12 mm support on an implant tilted 20 degrees", 4, 12.0, 20, true},
      {"kind 17, a 12 mm support through the crown", 17, 12.0, 0, true},
      {"kind 12, a 12 mm support through the crown", 12, 12.0, 0, true},
  };
  const auto Check = [](auto& arch, const Case& c) {
    auto& r = arch.egg;
    if (c.tilt != 0) r.FindToothById(0)->GetMarkerRegistration()->GetTransform()->RotateX(c.tilt);
    ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
    const xMeshLabel* support = arch.Find(r.SupportId.at(0));
    const xMeshLabel* crown = arch.Find(r.CrownId.at(0));
    ASSERT_NE(support, nullptr);
    ASSERT_NE(crown, nullptr);
    EXPECT_TRUE(CrownCoversSupportTop(*crown, *support, 0.2));
    const bool coversWithRoomToSpare = CrownCoversSupportTop(*crown, *support, 0.4);
    vtkNew<vtkMatrix4x4> placed;
    placed->DeepCopy(crown->GetTransform()->GetMatrix());
    EXPECT_TRUE(arch.Next(2)) << "leaving \"Teeth Placement\" finds every support covered: "
                              << arch.lastMessage.toStdString();
    // The crowns as the library fit alone places them.
    r.PlaceLibraryTeeth(false);
    const xMeshLabel* fitted = arch.Find(r.CrownId.at(0));
    ASSERT_NE(fitted, nullptr);
    ASSERT_NE(fitted, crown);
    EXPECT_EQ(CrownCoversSupportTop(*fitted, *support, 0.2), !c.raised);

    vtkMatrix4x4* fit = fitted->GetTransform()->GetMatrix();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(placed->GetElement(i, j), fit->GetElement(i, j), 1e-9) << "moved only";
    double moved[3], axis[3];
    for (int i = 0; i < 3; ++i) moved[i] = placed->GetElement(i, 3) - fit->GetElement(i, 3);
    SupportAxisInWorld(*support, axis);
    const double lift = vtkMath::Dot(moved, axis);
    double across[3];
    vtkMath::Cross(moved, axis, across);
    EXPECT_NEAR(vtkMath::Norm(across), 0.0, 1e-9) << "along the support's axis";
    if (!c.raised) {
      EXPECT_NEAR(lift, 0.0, 1e-9);
      return;
    }
    EXPECT_GT(lift, 0.0);
    EXPECT_FALSE(coversWithRoomToSpare) << "raised just enough, by " << lift;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkSmartPointer<vtkPolyData> tube = supportsites::OpenTube(2.0, 1.6, c.height);
    if (c.kind == 4) {
      supportsites::BasicArch<xScanAbutmentReconstruction> arch(std::make_unique<xScanAbutmentReconstruction>(), 4,
                                                                false, nullptr, tube);
      Check(arch, c);
    } else if (c.kind == 17) {
      supportsites::BasicArch<xBarScanAbutmentReconstruction> arch(std::make_unique<xBarScanAbutmentReconstruction>(),
                                                                   17, false, nullptr, tube);
      Check(arch, c);
    } else {
      supportsites::Arch arch(false, nullptr, tube);
      Check(arch, c);
    }
  }
}
