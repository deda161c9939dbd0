// The crown-bottoms tool on a reconstruction of its own: one bottom on a frustum stump of the
// crown-bottom arch (its surface is the stump inside a square rim); and on an inlay/onlay at its
// "Inside Parts", whose cavity bottom (the prepared tooth of the cavity tests) it builds instead.
// The panel's visibility as one state table; the CAD log's record of every build, read back from
// the log file.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../reconstruction/cavity/tests/CavityToothFixture.h"
#include "../../reconstruction/tests/CrownBottomFixtures.h"
#include "TestSupport.h"
#include "x3DMeshRepresentation.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCrownBottom.h"
#include "xCrownBottomParameters.h"
#include "xCrownBridgeCrownBottomsWidget.h"
#include "xCavityBottom.h"
#include "xCrownBridgeReconstruction.h"
#include "xInlayOnlayReconstruction.h"
#include "xReconstructionParam.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Drives the crown-bottoms panel through its parameter objects and checks what reaches the
// bottoms' meshes, the reconstruction and the log. The tests address the groups by position: 0
// gap, 1 undercuts, 2 milling, 3 border, 4 minimal thickness with the Create action. A
// reconstruction reaches the tool as an address in a property bag, so it is declared before the
// bag and the tool and outlives both. Gap changes wait for Create, while border changes go
// straight to the band once the bottom is built. Mesh changes are found by comparing coordinates
// copied before and after a step, since a rebuild may refill the same mesh object.
std::vector<double> Coordinates(vtkPolyData* mesh) {
  std::vector<double> out;
  // Point i fills entries 3i to 3i + 2, so two results are equal only if the points match in
  // number, order and exact value.
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) out.push_back(mesh->GetPoint(i)[k]);
  return out;
}

// The position and the type must agree: qobject_cast gives null when the group at that index is of
// another class, which is why most callers assert the pointers before using them.
template <class P>
P* Group(const xCrownBridgeCrownBottomsWidget& tool, size_t index) {
  return qobject_cast<P*>(tool.GetParameterObjects().at(index).second);
}

}  // namespace

TEST(CrownBottomsTool, CreateBuildsTheBottomsAndTheBorderSlidersOnlyTheBands) {
  vltest::App();
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("Bottoms", "g", 0);
  auto bottom =
      std::make_shared<xCrownBottom>(stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.1), nullptr, 0.05f);
  bottom->BuildInitialBottom();
  r.CrownBottoms[0] = bottom;
  // A value other than 0.3, so that the check after opening can tell a reset from a value nobody
  // touched.
  r.SetMinimalThickness(0.9f);
  xObject bag;
  // The cast to the base comes before the address is taken: the bag carries a bare address without
  // its type, and a derived pointer need not equal its base pointer.
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  xCrownBridgeCrownBottomsWidget tool(&bag);
  EXPECT_FLOAT_EQ(r.MinimalThickness, 0.3f) << "opening the tool resets it";
  EXPECT_EQ(tool.GetTitle(), "Crown Bottoms");
  // One half-transparent view per bottom surface (the bottoms' colour) and per band (green).
  ASSERT_EQ(tool.GetBottomViews().size(), 1u);
  ASSERT_EQ(tool.GetBorderViews().size(), 1u);
  // Both actors are fetched before the build and used again after it, so the build has to keep its
  // views and may only change what they draw.
  vtkActor* surfaceView = tool.GetBottomViews()[0]->GetActor();
  vtkActor* bandView = tool.GetBorderViews()[0]->GetActor();
  EXPECT_DOUBLE_EQ(surfaceView->GetProperty()->GetOpacity(), 0.5);
  EXPECT_DOUBLE_EQ(bandView->GetProperty()->GetOpacity(), 0.5);
  const xColor kind3 = GetDefaultObjectColor(3);
  // The panel colour is held in floats and the actor's in doubles, hence a tolerance instead of an
  // exact match.
  EXPECT_NEAR(surfaceView->GetProperty()->GetColor()[2], kind3.b, 1e-6);
  EXPECT_DOUBLE_EQ(bandView->GetProperty()->GetColor()[1], 1.0);
  EXPECT_DOUBLE_EQ(bandView->GetProperty()->GetColor()[0], 0.0);

  // The record from the panel: percentages and degrees converted.
  auto* milling = Group<xCrownBridgeCrownBottomsMillingParams>(tool, 2);
  auto* border = Group<xCrownBridgeCrownBottomsBorderParams>(tool, 3);
  auto* thickness = Group<xCrownBridgeCrownBottomMinimalThicknessParams>(tool, 4);
  ASSERT_TRUE(milling && border && thickness);
  // Roundness is the part that is not flat, 1 - percentage / 100: 100 gives 0, and 1 gives 0.99.
  milling->SetFlatPercentage(100.0f);
  EXPECT_FLOAT_EQ(tool.GetSettings().ToolRoundness, 0.0f);
  milling->SetFlatPercentage(1.0f);
  EXPECT_NEAR(tool.GetSettings().ToolRoundness, 0.99f, 1e-6);
  // Nobody has set the angle yet: this is the panel's initial 60 degrees, 1.0472 in radians.
  EXPECT_NEAR(tool.GetSettings().Angle, 60.0f * 0.017453292f, 1e-6);
  milling->SetAnticipateMilling(false);  // the gap alone keeps this test short

  thickness->InvokeCreateCrownBottoms();
  // Stops the test here if nothing was built, as the lines below read the built meshes.
  ASSERT_TRUE(bottom->IsBuilt());
  EXPECT_TRUE(tool.AreCrownBottomsBuilt());
  EXPECT_EQ(surfaceView->GetMapper()->GetInput(), bottom->GetCrownBottomMesh()) << "drawn again after the build";
  EXPECT_EQ(bandView->GetMapper()->GetInput(), bottom->GetMarginBorderMesh());
  // Starts below any height the stump can have, so the first point already replaces it; the loop
  // then keeps the highest z of the surface.
  double top = -1e9;
  for (vtkIdType i = 0; i < bottom->GetCrownBottomMesh()->GetNumberOfPoints(); ++i)
    top = std::max(top, bottom->GetCrownBottomMesh()->GetPoint(i)[2]);
  EXPECT_NEAR(top, stumpfixture::kHeight + 0.03, 0.06) << "the default gap over the stump's top";

  // Taken after the build, so the border change below is the only thing that can make a
  // difference.
  const std::vector<double> surface = Coordinates(bottom->GetCrownBottomMesh());
  const std::vector<double> band = Coordinates(bottom->GetMarginBorderMesh());
  border->SetAngle(80.0f);
  // Exact equality is meant: the surface must not be computed again at all, not merely come out
  // similar.
  EXPECT_EQ(Coordinates(bottom->GetCrownBottomMesh()), surface);
  EXPECT_NE(Coordinates(bottom->GetMarginBorderMesh()), band);
  // The bottom's own record follows the slider too: 80 degrees are stored as about 1.3963.
  EXPECT_NEAR(bottom->GetSettings().Angle, 80.0f * 0.017453292f, 1e-6);

  // Goes straight to the reconstruction, with no Create in between.
  thickness->SetMinimalThickness(0.45f);
  EXPECT_FLOAT_EQ(r.MinimalThickness, 0.45f);
}

TEST(CrownBottomsTool, BorderSlidersWaitForBuiltBottoms) {
  vltest::App();
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("Bottoms", "g", 0);
  r.CrownBottoms[0] = std::make_shared<xCrownBottom>(nullptr, 0.05f);  // read, never built
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  xCrownBridgeCrownBottomsWidget tool(&bag);
  // 30 degrees would be stored as 0.5236; the bottom must still hold the angle of a
  // default-constructed record, so the slider did not reach it.
  Group<xCrownBridgeCrownBottomsBorderParams>(tool, 3)->SetAngle(30.0f);
  EXPECT_NEAR(r.CrownBottoms[0]->GetSettings().Angle, xCrownBottomParameters().Angle, 1e-6);
  // Without the reconstruction the tool only shows its values.
  xCrownBridgeCrownBottomsWidget bare(nullptr);
  // No expectation follows: the step passes by returning although there is no reconstruction to
  // build for.
  Group<xCrownBridgeCrownBottomMinimalThicknessParams>(bare, 4)->InvokeCreateCrownBottoms();
}

// The panel's switches show and hide what depends on them, each signal only on a change.
TEST(CrownBottomsTool, ThePanelShowsOnlyWhatItsSwitchesAllow) {
  vltest::App();
  // No bag is needed, as the visibility follows from the switches in the parameter objects alone.
  xCrownBridgeCrownBottomsWidget tool(nullptr);
  auto* undercut = Group<xCrownBridgeCrownBottomsUndercutParams>(tool, 1);
  auto* milling = Group<xCrownBridgeCrownBottomsMillingParams>(tool, 2);
  ASSERT_TRUE(undercut && milling);
  using U = xCrownBridgeCrownBottomsUndercutParams;
  using M = xCrownBridgeCrownBottomsMillingParams;
  // The spies are attached after the tool is made, so signals sent during its construction are not
  // counted.
  QSignalSpy upTo(undercut, &U::NotifyUndercutsUpToVisibleChanged);
  QSignalSpy diameter(milling, &M::NotifyDiameterVisibleChanged);
  QSignalSpy flatTool(milling, &M::NotifyFlatToolVisibleChanged);
  QSignalSpy flatPercentage(milling, &M::NotifyFlatPercentageVisibleChanged);
  // The rows run in order on one tool and build on each other: each states the visibility after
  // all steps so far, so moving a row changes what the later ones must expect.
  struct Row {
    const char* step;
    std::function<void()> act;
    bool upTo, diameter, flatTool, flatPercentage;  // visible afterwards
    // Summed over the four spies, so a signal sent without a change of visibility makes the count
    // too high.
    int emitted;                                     // visibility signals the step emits
  };
  // The percentage needs both milling and a flat tool. Forbidding milling with the flat tool on
  // hides three entries, hence 3 signals; switching the flat tool off while hidden changes nothing
  // visible, hence 0; milling again then brings back only the diameter and the flat-tool switch,
  // hence 2.
  const std::vector<Row> rows = {
      {"at creation", [] {}, false, true, true, false, 0},
      {"undercuts allowed", [&] { undercut->SetAllowUndercuts(true); }, true, true, true, false, 1},
      {"undercuts forbidden", [&] { undercut->SetAllowUndercuts(false); }, false, true, true, false, 1},
      {"a flat tool", [&] { milling->SetFlatTool(true); }, false, true, true, true, 1},
      {"no milling anticipated", [&] { milling->SetAnticipateMilling(false); }, false, false, false, false, 3},
      {"the flat tool off unseen", [&] { milling->SetFlatTool(false); }, false, false, false, false, 0},
      {"milling again", [&] { milling->SetAnticipateMilling(true); }, false, true, true, false, 2},
      {"the flat tool on again", [&] { milling->SetFlatTool(true); }, false, true, true, true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    // The spies keep counting through the whole table, so a row is judged by the difference from
    // this sum.
    const int before = upTo.count() + diameter.count() + flatTool.count() + flatPercentage.count();
    row.act();
    EXPECT_EQ(undercut->GetUndercutsUpToVisible(), row.upTo);
    EXPECT_EQ(milling->GetDiameterVisible(), row.diameter);
    EXPECT_EQ(milling->GetFlatToolVisible(), row.flatTool);
    EXPECT_EQ(milling->GetFlatPercentageVisible(), row.flatPercentage);
    EXPECT_EQ(upTo.count() + diameter.count() + flatTool.count() + flatPercentage.count() - before, row.emitted);
  }
  // The last row leaves undercuts forbidden, so the value is set while its entry is hidden, then
  // shown and hidden once more.
  undercut->SetUndercutsUpTo(0.4f);
  undercut->SetAllowUndercuts(true);
  undercut->SetAllowUndercuts(false);
  EXPECT_FLOAT_EQ(undercut->GetUndercutsUpToValue(), 0.4f) << "hiding keeps the value";
}

// Gap values wait for "Create Crown Bottoms"; every build logs the record it ran with.
TEST(CrownBottomsTool, GapWaitsForCreateAndEachBuildLogsItsRecord) {
  vltest::App();
  CADRuntimeFixture runtime;
  // Declared before the log, so the folder is removed only after the log is gone.
  QTemporaryDir folder;
  xCADLog log((folder.path() + "/").toStdString());
  // The slot is shared beyond this test while the log is local to it, so the earlier pointer is
  // kept and put back after the last build.
  xCADLog* const previous = *GetCADLogSlot();
  *GetCADLogSlot() = &log;
  xCrownBridgeReconstruction r("Bottoms", "g", 0);
  auto bottom =
      std::make_shared<xCrownBottom>(stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.1), nullptr, 0.05f);
  bottom->BuildInitialBottom();
  r.CrownBottoms[0] = bottom;
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  xCrownBridgeCrownBottomsWidget tool(&bag);
  auto* gap = Group<xCrownBridgeCrownBottomsGapParams>(tool, 0);
  auto* milling = Group<xCrownBridgeCrownBottomsMillingParams>(tool, 2);
  auto* border = Group<xCrownBridgeCrownBottomsBorderParams>(tool, 3);
  auto* thickness = Group<xCrownBridgeCrownBottomMinimalThicknessParams>(tool, 4);
  ASSERT_TRUE(gap && milling && border && thickness);
  milling->SetAnticipateMilling(false);
  thickness->InvokeCreateCrownBottoms();
  ASSERT_TRUE(tool.AreCrownBottomsBuilt());
  // The surface with the default gap 0.03, the reference for both checks of the new gap.
  const std::vector<double> surface = Coordinates(bottom->GetCrownBottomMesh());
  gap->SetGap(0.08f);
  EXPECT_EQ(Coordinates(bottom->GetCrownBottomMesh()), surface) << "nothing is rebuilt by the gap alone";
  thickness->InvokeCreateCrownBottoms();
  EXPECT_NE(Coordinates(bottom->GetCrownBottomMesh()), surface) << "the next Create takes it";
  // Only the band depends on this value, yet the change counts as a build and writes a record of
  // its own.
  border->SetVertical(0.5f);
  *GetCADLogSlot() = previous;

  // Read while the log object still exists, so its lines must already have reached the file.
  QFile file(QString::fromStdString(log.GetPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList lines;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
    lines << line.mid(line.indexOf("] ") + 2);  // without the time stamp
  // The ten values in the order they are logged, as the later builds write them; the vertical
  // offset, the eleventh, is checked apart because it differs in the last build. The angle is the
  // panel's 60 degrees in radians.
  const QStringList record = {" - mTightHeight = 1;", " - mOffset = 0.08;", " - mApplyTool = 0;",
                              " - mFlatTool = 0;", " - mToolDiameter = 1.04;", " - mToolRoundness = 0.2;",
                              " - mAllowUndercuts = 0;", " - mHorizontalOffset = 0.15;", " - mAngle = 1.0472;",
                              " - mAngledLength = 0.3;"};
  // Three builds: two Creates and the border change, each opened and closed, the last two
  // with the new gap and the last with the new vertical offset.
  std::vector<int> starts;
  // Keeps the line index of each opening, from which the record's lines are counted.
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i] == "Reconstruct Start") starts.push_back(i);
  ASSERT_EQ(starts.size(), 3u) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.count("Reconstruct End"), 3);
  for (size_t k = 0; k < starts.size(); ++k) {
    SCOPED_TRACE(k);
    // With the opening at s, the ten values lie at s + 1 to s + 10 and the vertical offset at s +
    // 11, so at least s + 12 lines must exist.
    ASSERT_LE(starts[k] + 12, lines.size());
    for (int j = 0; j < record.size(); ++j) {
      QString expected = record[j];
      // Entry 1 is the gap: the first build ran before it was changed to 0.08.
      if (k == 0 && j == 1) expected = " - mOffset = 0.03;";
      EXPECT_EQ(lines[starts[k] + 1 + j].toStdString(), expected.toStdString());
    }
    // Only the third build, set off by the border slider, carries the new value.
    EXPECT_EQ(lines[starts[k] + 11].toStdString(), k == 2 ? " - mVerticalOffset = 0.5;" : " - mVerticalOffset = 0;");
  }
  // filter matches parts of lines, so either name anywhere in the log fails the check.
  EXPECT_FALSE(lines.filter("UndercutsUpTo").size() || lines.filter("mSmooth").size()) << "neither is logged";
}

TEST(CrownBottomsTool, OnAnInlayOnlayItBuildsTheCavityBottoms) {
  cavitytest::CavityToothFixture f;
  xInlayOnlayReconstruction r;
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(3, 6, QString(), 0));
  // The margin is filled through this pointer before the teeth are moved into the reconstruction,
  // which then owns them.
  xMarginLine* margin = teeth.front()->GetMarginLine(0);
  margin->GetMarginMesh()->DeepCopy(cavitytest::CavitySurface());
  // The rim is read from the margin's mesh, so the surface has to be copied in first.
  margin->SetLinePoints(cavitytest::RimOf(margin->GetMarginMesh()));
  r.AddTeeth(std::move(teeth));
  r.AddObjectId(f.model->GetId());
  r.NextStep(0);
  r.NextStep(0);  // "Inside Parts": the cavity prepared
  ASSERT_EQ(r.GetWizardStep(), 2);
  // A borrowed pointer: the reconstruction keeps the bottom, and the test goes on using it through
  // several builds.
  xCavityBottom* bottom = r.GetCavityBottoms().begin()->second.get();

  // The step panel hands the tool the reconstruction alone.
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  xCrownBridgeCrownBottomsWidget tool(&bag);
  ASSERT_EQ(tool.GetBottomViews().size(), 1u) << "one view per cavity bottom";
  ASSERT_EQ(tool.GetBorderViews().size(), 1u);
  // The views are there before any build, so their number says nothing about whether the bottoms
  // are built.
  EXPECT_FALSE(tool.AreCrownBottomsBuilt());
  // A border value before the bottom is built changes nothing.
  auto* border = Group<xCrownBridgeCrownBottomsBorderParams>(tool, 3);
  auto* milling = Group<xCrownBridgeCrownBottomsMillingParams>(tool, 2);
  auto* gap = Group<xCrownBridgeCrownBottomsGapParams>(tool, 0);
  auto* thickness = Group<xCrownBridgeCrownBottomMinimalThicknessParams>(tool, 4);
  ASSERT_TRUE(border && milling && gap && thickness);
  border->SetAngle(45.0f);
  EXPECT_EQ(bottom->GetBorderBandMesh()->GetNumberOfPolys(), 0);

  milling->SetAnticipateMilling(false);  // the gap alone keeps this test short
  thickness->InvokeCreateCrownBottoms();
  ASSERT_TRUE(bottom->HasBottomMeshes());
  EXPECT_TRUE(tool.AreCrownBottomsBuilt());
  QString message;
  // The wizard's way forward opens with the built bottom and closes again below, when a build
  // leaves it empty.
  EXPECT_TRUE(r.CanGoNext(message, 0)) << message.toStdString();
  EXPECT_EQ(tool.GetBottomViews()[0]->GetActor()->GetMapper()->GetInput(), bottom->GetBottomCoreMesh());
  EXPECT_EQ(tool.GetBorderViews()[0]->GetActor()->GetMapper()->GetInput(), bottom->GetBorderBandMesh());

  // The border sliders rebuild only the band, live; the surface waits for the next build.
  const std::vector<double> surface = Coordinates(bottom->GetBottomCoreMesh());
  const std::vector<double> band = Coordinates(bottom->GetBorderBandMesh());
  // The bottom is built by now, so the same group that had no effect above takes effect at once.
  border->SetHorizontal(0.4f);
  EXPECT_EQ(Coordinates(bottom->GetBottomCoreMesh()), surface);
  EXPECT_NE(Coordinates(bottom->GetBorderBandMesh()), band);
  gap->SetGap(0.09f);
  EXPECT_EQ(Coordinates(bottom->GetBottomCoreMesh()), surface) << "a gap change waits for the build";
  thickness->InvokeCreateCrownBottoms();
  // The waiting gap of 0.09 is taken by this second Create.
  EXPECT_NE(Coordinates(bottom->GetBottomCoreMesh()), surface);
  EXPECT_TRUE(bottom->HasBottomMeshes()) << "the band follows the new surface";

  // A build that finds no prepared cavity leaves no band on the border of the build before.
  bottom->ClearUndercut();
  thickness->InvokeCreateCrownBottoms();
  EXPECT_EQ(bottom->GetBottomCoreMesh()->GetNumberOfPolys(), 0);
  EXPECT_EQ(bottom->GetBorderBandMesh()->GetNumberOfPolys(), 0);
  // The built state can be lost again: it follows the last build, not the fact that one once
  // succeeded.
  EXPECT_FALSE(tool.AreCrownBottomsBuilt());
  // With the surface gone the border sliders are back to waiting, and must not make a band from
  // the earlier border.
  border->SetAngle(70.0f);
  EXPECT_EQ(bottom->GetBorderBandMesh()->GetNumberOfPolys(), 0);
  EXPECT_FALSE(r.CanGoNext(message, 0));

  // "Minimal Thickness" is the thickness the minimal-thickness object is made with on leaving.
  thickness->SetMinimalThickness(0.45f);
  EXPECT_FLOAT_EQ(r.MinimalThickness, 0.45f);
}
