// The margin step of the workflow pages as a user meets it: the page starts the margin lines tool,
// every crown tooth chosen in the step panel's list gets its margin drawn in turn (the editor
// ending itself inside its own key handler and inside its own action), and Next then leaves the
// margin step.
// Also what the factory refuses, and the provisional margin tool walking on by itself.

#include "TCrownBridgeWizard.h"
#include "WizardPageFixture.h"
#include "xCrownBridgeReconstruction.h"
#include "xILProvisionalMarginLinesWidget.h"
#include "xMarginLineDetectionParams.h"
#include "xMarginLineDetectionWidget.h"
#include "xMarginLineModificationParams.h"
#include "xMarginLineWidget.h"
#include "xMarginLinesWidget.h"
#include "xMeshFitCircleWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

#include <array>
#include <cmath>

namespace {

constexpr double kRadius = 5.0;

std::array<double, 3> OnCircle(double degrees, double z) {
  const double a = degrees * M_PI / 180.0, rho = std::sqrt(kRadius * kRadius - z * z);
  return {rho * std::cos(a), rho * std::sin(a), z};
}

// A selected bridge 14 15p 16 over a scanned model, a sphere of radius 5.
struct MarginStepFixture : WizardPageFixture<TCrownBridgeWizard> {
  MarginStepFixture() {
    InstallToolFactory(runtime.mode.get());
    const int id = runtime.document->NextObjectId();
    runtime.document->GetObjects().push_back(std::make_shared<xMeshLabel>("model", 0, id, SphereMesh(kRadius, 48), false));
    auto owned = std::make_unique<xCrownBridgeReconstruction>("C&B", "", 0);
    owned->AddObjectId(id);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 4, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(1, 5, "", 1));
    teeth.push_back(std::make_unique<xToothInfo>(1, 6, "", 0));
    owned->AddTeeth(std::move(teeth));
    record = owned.get();
    runtime.document->GetReconstructions().push_back(std::move(owned));
    runtime.document->GetReconstructionSelection() = {record};
  }
  ~MarginStepFixture() { runtime.mode->SetTool(0); }
  xToothInfo* Tooth(int index) const { return record->GetTeeth()[size_t(index)].get(); }

  xCrownBridgeReconstruction* record = nullptr;
};

}  // namespace

TEST(MarginStepTools, FactoryAndWorkflowStepsNeedTheirProperties) {
  MarginStepFixture f;
  xInputMode& mode = *f.runtime.mode;
  struct Case {
    int id;
    bool reconstruction, index;
    int expected;
  };
  for (const Case& c : {Case{43, false, false, 0}, Case{43, true, false, 0}, Case{43, false, true, 0},
                        Case{43, true, true, 43}, Case{62, false, false, 0}, Case{62, true, false, 62}}) {
    xObject bag;
    if (c.reconstruction) bag.setProperty("Reconstruction", vl::cad::AddressParam(f.record));
    if (c.index) bag.setProperty("MarginLineIdx", 0);
    mode.SetTool(c.id, nullptr, &bag);
    EXPECT_EQ(mode.GetToolId(), c.expected) << c.id << " " << c.reconstruction << c.index;
    mode.SetTool(0);
  }

  // Tool 62 handed a tooth without a panel to take its reports: a crown with a model gets the
  // fit circle.
  xObject provisionalBag;
  provisionalBag.setProperty("Reconstruction", vl::cad::AddressParam(f.record));
  mode.SetTool(62, nullptr, &provisionalBag);
  ASSERT_EQ(mode.GetToolId(), 62);
  auto* provisionalHost = dynamic_cast<xILProvisionalMarginLinesWidget*>(mode.GetActiveWidget());
  ASSERT_NE(provisionalHost, nullptr);
  provisionalHost->SelectTooth(f.Tooth(0));
  EXPECT_EQ(provisionalHost->GetTitle(), "Fit Circle");
  auto* fit = dynamic_cast<xMeshFitCircleWidget*>(provisionalHost->GetEditTool());
  ASSERT_NE(fit, nullptr);
  EXPECT_TRUE(fit->FitAt(OnCircle(10.0, 3.0).data(), false));
  EXPECT_FALSE(f.Tooth(0)->HasMarginMesh(0)) << "a move only previews";
  // A press writes the circle and reports it inside the fit's own handler; with no panel the
  // host walks on.
  EXPECT_TRUE(fit->FitAt(OnCircle(10.0, 3.0).data(), true));
  EXPECT_TRUE(f.Tooth(0)->HasMarginMesh(0));
  EXPECT_EQ(provisionalHost->GetSelectedTooth(), f.Tooth(2));
  EXPECT_NE(provisionalHost->GetEditTool(), fit);
  QCoreApplication::processEvents();
}

// Under AddressSanitizer, releasing the editor inside its key handler or its action would show
// as a use after free: the host must let go only once control is back.
TEST(MarginStepTools, MarginsAreDrawnToothByToothUntilNextLeavesTheStep) {
  MarginStepFixture f;
  f.window.show();
  f.wizard->show();
  int page = 0;
  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Margin Lines");
  auto* host = dynamic_cast<xMarginLinesWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(host, nullptr) << "the page started tool 43";
  int finished = 0;
  host->onEditFinished = [&] { ++finished; };
  // The panel's list chooses the tooth (its first row once it hears the switch, which this
  // runtime without a module does not tell it).
  auto* teeth = f.wizard->GetStepPanel()->findChild<QListWidget*>(QStringLiteral("lstTeethList"));
  ASSERT_NE(teeth, nullptr);
  teeth->setCurrentRow(0);
  ASSERT_EQ(host->GetSelectedTooth(), f.Tooth(0));
  auto* editor = dynamic_cast<xMarginLineWidget*>(host->GetEditTool());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(host->GetTitle(), "Detect margin line") << "the editor's seed phase";

  f.wizard->Next(page, 0);
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].text, "Margin lines have to be defined first.");

  for (double a : {0.0, 120.0, 240.0}) EXPECT_TRUE(editor->GetDetectionTool()->AddSeed(OnCircle(a, 0.0).data()));
  // Return is the phase's forward button: "Correct margin line", then "Finalize".
  EXPECT_TRUE(host->OnKeyPress("Return", 0, nullptr));
  EXPECT_EQ(editor->GetPhase(), 1);
  EXPECT_FALSE(f.Tooth(0)->HasMarginMesh(0));
  EXPECT_TRUE(host->OnKeyPress("Return", 0, nullptr));
  const xMarginLine* line14 = f.Tooth(0)->GetMarginLine(0);
  ASSERT_TRUE(f.Tooth(0)->HasMarginMesh(0));
  EXPECT_EQ(line14->GetSeeds()->GetNumberOfPoints(), 3);
  EXPECT_GT(line14->GetMarginMesh()->GetNumberOfPolys(), 0) << "the patch cut from the model";
  for (const Vec3f& p : line14->GetMarginMeshPoints())
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), kRadius, 0.1) << "on the faceted sphere";
  Vec3f axis{0.f, 0.f, 0.f};
  line14->GetAxis(axis);
  EXPECT_NEAR(std::abs(axis[2]), 1.0, 1e-3) << "the loop lies in z = 0";
  EXPECT_EQ(finished, 0) << "the margin editor's end is the host's own";
  // The panel goes on to the next crown still to draw: 16, as 15 is a pontic.
  EXPECT_EQ(teeth->currentRow(), 2);
  EXPECT_EQ(host->GetSelectedTooth(), f.Tooth(2));
  EXPECT_TRUE(host->HasEditTool());
  QCoreApplication::processEvents();

  // 15 edits nothing; 16 again.
  teeth->setCurrentRow(1);
  EXPECT_FALSE(host->HasEditTool());
  teeth->setCurrentRow(2);
  EXPECT_EQ(host->GetSelectedTooth(), f.Tooth(2));
  auto* next = dynamic_cast<xMarginLineWidget*>(host->GetEditTool());
  ASSERT_NE(next, nullptr);

  QPointer<QObject> params = next->GetParameterObjects().at(0).second;
  auto* detection = qobject_cast<xMarginLineDetectionParams*>(params.data());
  ASSERT_NE(detection, nullptr);
  EXPECT_EQ(detection->GetInvokeNextLabel(), "Correct margin line");
  EXPECT_FALSE(detection->GetNextIntersectionVisible());
  // On the equator: a sphere has no crest, and seeds off a great circle draw the traced loop back
  // onto itself.
  for (double a : {10.0, 100.0, 200.0, 290.0}) next->GetDetectionTool()->AddSeed(OnCircle(a, 0.0).data());
  detection->InvokeNext();
  ASSERT_EQ(next->GetPhase(), 1);
  EXPECT_EQ(host->GetEditTool(), next);
  EXPECT_FALSE(params.isNull()) << "the seed sub-tool goes only after its action returned";
  QCoreApplication::processEvents();
  EXPECT_TRUE(params.isNull());
  QPointer<QObject> correction = next->GetParameterObjects().at(0).second;
  auto* finalize = qobject_cast<xMarginLineModificationParams*>(correction.data());
  ASSERT_NE(finalize, nullptr);
  EXPECT_EQ(finalize->GetInvokeNextLabel(), "Finalize");
  finalize->InvokeNext();
  EXPECT_FALSE(host->HasEditTool());
  EXPECT_TRUE(f.Tooth(2)->HasMarginMesh(0));
  EXPECT_FALSE(correction.isNull()) << "released only after the action returned";
  QCoreApplication::processEvents();
  EXPECT_TRUE(correction.isNull());

  f.wizard->Next(page, 0);
  EXPECT_EQ(f.messages.Messages().size(), 1u) << "no second refusal";
  EXPECT_EQ(f.record->GetWizardStep(), 1);
}

// "Detect Emergency Profile": the page starts the margin lines tool on line 1 and its panel lists
// the crowns only (14, whose line 0 is drawn, and 16); Next is refused until every crown has that
// line, and then leaves.
TEST(MarginStepTools, EmergenceProfilesAreDrawnAsSecondLines) {
  MarginStepFixture f;
  for (int index : {0, 2}) {
    xMarginLine* line = f.Tooth(index)->GetMarginLine(0);
    for (double a : {0.0, 120.0, 240.0}) {
      const auto p = OnCircle(a + 60.0 * index, -1.0);
      line->AddLinePoint({float(p[0]), float(p[1]), float(p[2])});
    }
    line->SetMarginMeshPoints(line->GetLinePoints());
  }
  f.record->SetWizardStep(12);
  f.window.show();
  f.wizard->show();
  int page = 0;
  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Detect Emergency Profile");
  auto* host = dynamic_cast<xMarginLinesWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetMarginLineIdx(), 1);
  auto* teeth = f.wizard->GetStepPanel()->findChild<QListWidget*>(QStringLiteral("lstTeethList"));
  ASSERT_NE(teeth, nullptr);
  ASSERT_EQ(teeth->count(), 2) << "the pontic is not listed";

  f.wizard->Next(page, 0);
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].text, "Emergency profiles have to be defined first.");

  for (int row : {0, 1}) {
    teeth->setCurrentRow(row);
    const int index = row * 2;
    ASSERT_EQ(host->GetSelectedTooth(), f.Tooth(index));
    auto* editor = dynamic_cast<xMarginLineWidget*>(host->GetEditTool());
    ASSERT_NE(editor, nullptr);
    for (double a : {0.0, 120.0, 240.0}) EXPECT_TRUE(editor->GetDetectionTool()->AddSeed(OnCircle(a, 1.0).data()));
    EXPECT_TRUE(host->OnKeyPress("Return", 0, nullptr));
    EXPECT_TRUE(host->OnKeyPress("Return", 0, nullptr));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.Tooth(index)->HasMarginMesh(1));
    EXPECT_EQ(f.Tooth(index)->GetMarginLine(0)->GetLinePoints().size(), 3u) << "line 0 stays as drawn";
  }
  EXPECT_FALSE(host->HasEditTool());
  f.wizard->Next(page, 0);
  EXPECT_EQ(f.messages.Messages().size(), 1u) << "no second refusal";
  EXPECT_NE(f.record->GetWizardStep(), 12);
}
