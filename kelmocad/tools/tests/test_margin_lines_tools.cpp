// The margin-line tools (43 and 62) with their sub-tools, without a view: which sub-tool a
// parameter bag names, the editor without detection data, the completion callbacks and the
// least-squares circle fit.  The way in through the workflow pages is in the wizards' tests.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../reconstruction/tests/MarkerFitFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"

#include "MessageSink.h"
#include "RimCylinder.h"
#include "TestSupport.h"
#include "xCrownBridgeReconstruction.h"
#include "xILProvisionalMarginLinesWidget.h"
#include "xMarginLineDetectionParams.h"
#include "xMarginLineDetectionWidget.h"
#include "xMarginLineWidget.h"
#include "xMarginLinesWidget.h"
#include "xMarkerRegistrationWidget.h"
#include "xMeshFitCircleWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xPointFits.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <vtkTransform.h>

#include <Eigen/Dense>

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// The model's mesh and OnCircle share this radius, so points made by OnCircle lie on the scanned
// surface up to its faceting.
constexpr double kRadius = 5.0;

// Counts state changes only; the tool change notifications are left empty so that they cannot blur
// the count the transitions are checked against.
struct StateCount : IxToolChangeEvent {
  void OnToolChanging(IxToolChangeEvent*, int, int) override {}
  void OnToolChangeFinished(IxToolChangeEvent*, int, int) override {}
  void OnToolChanged(IxToolChangeEvent*, int, int) override {}
  void OnToolStateChanged(IxToolChangeEvent*) override { ++count; }
  int count = 0;
};

// A bridge 14 15p 16 over a scanned model (a sphere of radius 5).
struct MarginToolsTest : ::testing::Test {
  MarginToolsTest() {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
    static_cast<xToolChangeEventSource&>(*runtime.mode).AddListener(&states);
    model = std::make_shared<xMeshLabel>("model", 0, 1, SphereMesh(kRadius, 48), false);
    runtime.document->GetObjects() = {model};
    // The id is the third argument the model was made with, which ties the reconstruction to that
    // scan.
    r.AddObjectId(1);
    xReconstructionRecord::Teeth teeth;
    // The last argument sets the pontic apart: 1 for the tooth in the middle, 0 for the two that
    // carry a margin line or marker in these tests.
    teeth.push_back(std::make_unique<xToothInfo>(1, 4, QString("g"), 0));
    teeth.push_back(std::make_unique<xToothInfo>(1, 5, QString("g"), 1));
    teeth.push_back(std::make_unique<xToothInfo>(1, 6, QString("g"), 0));
    r.AddTeeth(std::move(teeth));
  }
  ~MarginToolsTest() override {
    // The tool is dropped while the listener is still registered, then the listener is taken out:
    // states is declared after runtime and is destroyed before it, so the mode must not keep its
    // address.
    runtime.mode->SetTool(0);
    static_cast<xToolChangeEventSource&>(*runtime.mode).RemoveListener(&states);
  }
  // The index is the position in the bridge, 0 to 2, not the tooth number. The pointer stays owned
  // by the reconstruction.
  xToothInfo* Tooth(int index) const { return r.GetTeeth()[size_t(index)].get(); }
  // Points on the sphere's circle at height z.
  static std::array<double, 3> OnCircle(double degrees, double z = 0.0) {
    // At z = 3 the circle's radius is sqrt(25 - 9) = 4; z has to stay within -5 to 5, or the root
    // is not a number.
    const double a = degrees * M_PI / 180.0, rho = std::sqrt(kRadius * kRadius - z * z);
    return {rho * std::cos(a), rho * std::sin(a), z};
  }

  CADRuntimeFixture runtime;
  StateCount states;
  xCrownBridgeReconstruction r{"B", "g", 0};
  std::shared_ptr<xMeshLabel> model;
};

}  // namespace

TEST_F(MarginToolsTest, SetEditToolStartsTheSubToolItsBagNames) {
  xObject start{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", -1}}};
  xMarginLinesWidget host(&start);
  EXPECT_EQ(host.GetMarginLineIdx(), -1);
  EXPECT_EQ(host.GetReconstruction(), &r);

  // Switches the host to one bag and compares everything a panel reads from it. Without a sub-tool
  // the host is its own undo owner; with one, the sub-tool's owner is passed through. The count
  // must rise by exactly one, even when the host goes from no sub-tool to no sub-tool.
  const auto check = [&](xObject* bag, const char* title, bool editing, size_t parameters) {
    const int before = states.count;
    host.SetEditTool(bag);
    EXPECT_EQ(host.HasEditTool(), editing) << title;
    EXPECT_EQ(host.GetTitle(), QString(title));
    EXPECT_EQ(host.GetParameterObjects().size(), parameters) << title;
    EXPECT_EQ(host.GetUndoOwner(), editing ? host.GetEditTool()->GetUndoOwner() : &host);
    EXPECT_EQ(states.count, before + 1) << "every transition tells the panels";
  };
  xObject lineOnly{{{"MarginLine", vl::cad::AddressParam(Tooth(0)->GetMarginLine(0))}}};
  xObject marker{{{"MarkerRegistration", vl::cad::AddressParam(Tooth(0)->GetMarkerRegistration())}}};
  // The order matters: the marker starts from an empty host and the last null has a running
  // sub-tool to end, so both directions are covered.
  check(nullptr, "Margin line", false, 0);
  check(&lineOnly, "Margin line", false, 0);
  check(&marker, "Marker Registration", true, 0);
  check(nullptr, "Margin line", false, 0);

  // The provisional host knows only the fit circle; "MarginLine" alone names nothing.
  xObject provisionalStart{{{"Reconstruction", vl::cad::AddressParam(&r)}}};
  xILProvisionalMarginLinesWidget provisional(&provisionalStart);
  provisional.SetEditTool(&lineOnly);
  EXPECT_FALSE(provisional.HasEditTool());
  EXPECT_EQ(provisional.GetTitle(), "Margin line");
  // The same margin line together with a model is what selects the fit circle; the line alone was
  // refused just above.
  xObject fit{{{"MarginLine", vl::cad::AddressParam(Tooth(0)->GetMarginLine(0))},
               {"ModelLabel", vl::cad::AddressParam(model.get())}}};
  provisional.SetEditTool(&fit);
  EXPECT_EQ(provisional.GetTitle(), "Fit Circle");
  // A host without the view still answers every input without a crash.
  EXPECT_FALSE(provisional.OnLeftButtonDown(1, 1, 0, nullptr));
  EXPECT_FALSE(provisional.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr));
  provisional.PlaceLabels();
}

TEST_F(MarginToolsTest, EditorWithoutDetectionDataNeverHasACurve) {
  QStringList messages;
  const vl::MessageSink previous = vl::SetMessageSink([&](const vl::MessageRequest& request) {
    messages << request.text;
    return 0;
  });
  // The detection key is there but holds a null address, so the editor and its detection tool are
  // made without a tracer behind them.
  xObject bare{{{"MarginLine", vl::cad::AddressParam(Tooth(0)->GetMarginLine(0))}, {"MarginLineDetection", 0}}};
  xMarginLineWidget none(&bare);
  ASSERT_NE(none.GetDetectionTool(), nullptr);
  // Three seeds spread evenly round the equator, (5, 0, 0) and two at x = -2.5, so the missing
  // curve cannot be put down to seeds lying on one side. The result of AddSeed is left open here.
  for (double a : {0.0, 120.0, 240.0}) none.GetDetectionTool()->AddSeed(OnCircle(a).data());
  EXPECT_FALSE(none.GetDetectionTool()->HasResult());
  // The key counts as handled although the step is refused: the message appears, the phase stays 0
  // and the margin line is not written.
  EXPECT_TRUE(none.OnKeyPress("Return", 0, nullptr)) << "Return is the forward button";
  EXPECT_EQ(messages, QStringList{"Margin line has to be detected first!"});
  EXPECT_EQ(none.GetPhase(), 0);
  EXPECT_FALSE(Tooth(0)->IsMarginLineDefined(0)) << "nothing written without a curve";
  vl::SetMessageSink(previous);
}

TEST_F(MarginToolsTest, MarkerAndFitCircleReportThroughOnEditFinishedOnce) {
  xObject start{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", -1}}};
  xMarginLinesWidget host(&start);
  int finished = 0;
  host.onEditFinished = [&] { ++finished; };
  xMarkerRegistration* registration = Tooth(0)->GetMarkerRegistration();
  xObject marker{{{"MarkerRegistration", vl::cad::AddressParam(registration)}}};
  host.SetEditTool(&marker);
  auto* sub = dynamic_cast<xMarkerRegistrationWidget*>(host.GetEditTool());
  ASSERT_NE(sub, nullptr);
  const double at[3] = {1, 2, 3};
  // Register is called with a surface point in place of a pick. True does not mean that the site
  // is registered: without a library entry it still reports completion, and the registration stays
  // open.
  ASSERT_TRUE(sub->Register(at));
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(host.HasEditTool()) << "the panel decides when it ends";
  EXPECT_FALSE(registration->IsRegistered()) << "no marker chosen: the site stays to be registered";
  EXPECT_FALSE(Tooth(0)->IsMarkerRegistered());

  xObject provisionalStart{{{"Reconstruction", vl::cad::AddressParam(&r)}}};
  xILProvisionalMarginLinesWidget provisional(&provisionalStart);
  int fitted = 0;
  provisional.onEditFinished = [&] { ++fitted; };
  xMarginLine* line = Tooth(2)->GetMarginLine(0);
  // The fit needs a circular edge, which the sphere does not have, so a cylinder with a rim of
  // radius 2 stands in as the model.
  auto scanBody = std::make_shared<xMeshLabel>("body", 0, 1, rimcylinder::Cylinder(), false);
  xObject fit{{{"MarginLine", vl::cad::AddressParam(line)}, {"ModelLabel", vl::cad::AddressParam(scanBody.get())}}};
  provisional.SetEditTool(&fit);
  auto* circle = dynamic_cast<xMeshFitCircleWidget*>(provisional.GetEditTool());
  ASSERT_NE(circle, nullptr);
  const std::array<double, 3> rim = rimcylinder::NearTopRim();
  // The second argument separates hovering from clicking. Both calls find the rim and return true,
  // but only the second reaches onEditFinished.
  EXPECT_TRUE(circle->FitAt(rim.data(), false));
  EXPECT_EQ(fitted, 0) << "a move only previews";
  EXPECT_TRUE(circle->FitAt(rim.data(), true));
  EXPECT_EQ(fitted, 1);
  // The committed circle is written to the tooth's margin line, with the radius of the rim and not
  // that of the scanned sphere.
  EXPECT_NEAR(line->GetRadius(), 2.0, 1e-5);
  EXPECT_TRUE(provisional.HasEditTool()) << "the fit circle never ends itself";
}

// The provisional's margin host makes the next tooth's fit circle before it releases the one that
// reported: the one going must not take the model out of the overlay layer the next one runs in.
TEST_F(MarginToolsTest, AFitCircleGoingLeavesTheNextOnesModelInPlace) {
  // A second object with its own id, needed to see whether picking is limited to the tool's model.
  auto other = std::make_shared<xMeshLabel>("antagonist", 1, 2, SphereMesh(kRadius, 16), false);
  runtime.document->GetObjects().push_back(other);
  xObject fit{{{"MarginLine", vl::cad::AddressParam(Tooth(0)->GetMarginLine(0))},
               {"ModelLabel", vl::cad::AddressParam(model.get())}}};
  auto first = std::make_unique<xMeshFitCircleWidget>(&fit);
  // Both tools hold the same model at this point, as in a change of tooth. The first one's
  // clean-up therefore runs after the second one's set-up and could undo it.
  auto next = std::make_unique<xMeshFitCircleWidget>(&fit);
  first.reset();
  EXPECT_TRUE(model->IsRenderOverlay()) << "the next tool's model stays drawn over the rest";
  EXPECT_TRUE(model->IsPickable());
  EXPECT_FALSE(other->IsPickable()) << "the next tool still picks only its model";
  // With no tool left on the model, the overlay flag goes off and the other object can be picked
  // again.
  next.reset();
  EXPECT_FALSE(model->IsRenderOverlay());
  EXPECT_TRUE(other->IsPickable());
}

// Driven by a step panel (SetEditTool, no SelectTooth), a marker registration or a fit circle
// that reports completion stays the host's sub-tool whether or not the panel set a callback: the
// panel decides when it ends.  A callback may also replace itself while it runs.
TEST_F(MarginToolsTest, APanelDrivenSubToolStaysAfterItsCompletion) {
  xObject start{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", -1}}};
  xMarginLinesWidget host(&start);
  xObject marker{{{"MarkerRegistration", vl::cad::AddressParam(Tooth(0)->GetMarkerRegistration())}}};
  host.SetEditTool(&marker);
  auto* registration = dynamic_cast<xMarkerRegistrationWidget*>(host.GetEditTool());
  ASSERT_NE(registration, nullptr);
  const double at[3] = {1, 2, 3};
  ASSERT_TRUE(registration->Register(at));
  // Runs whatever was posted to the event loop, so a sub-tool released with a delay would be gone
  // before the comparison instead of slipping through.
  QCoreApplication::processEvents();
  EXPECT_EQ(host.GetEditTool(), registration) << "no callback: the registration still runs";
  EXPECT_EQ(host.GetTitle(), "Marker Registration");

  int calls = 0;
  // The callback empties the very member it is called through, so the host has to come back from
  // the call without relying on that member still being set.
  host.onEditFinished = [&] {
    ++calls;
    host.onEditFinished = nullptr;
  };
  // The same sub-tool reports a second time, which shows that it was still usable after its first
  // completion.
  ASSERT_TRUE(registration->Register(at));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(host.onEditFinished);
  EXPECT_EQ(host.GetEditTool(), registration);

  xObject provisionalStart{{{"Reconstruction", vl::cad::AddressParam(&r)}}};
  xILProvisionalMarginLinesWidget provisional(&provisionalStart);
  xObject fit{{{"MarginLine", vl::cad::AddressParam(Tooth(0)->GetMarginLine(0))},
               {"ModelLabel", vl::cad::AddressParam(model.get())}}};
  provisional.SetEditTool(&fit);
  auto* circle = dynamic_cast<xMeshFitCircleWidget*>(provisional.GetEditTool());
  ASSERT_NE(circle, nullptr);
  auto scanBody = std::make_shared<xMeshLabel>("body", 0, 1, rimcylinder::Cylinder(), false);
  xObject onBody{{{"MarginLine", vl::cad::AddressParam(Tooth(0)->GetMarginLine(0))},
                  {"ModelLabel", vl::cad::AddressParam(scanBody.get())}}};
  provisional.SetEditTool(&onBody);
  // SetEditTool has replaced the sub-tool, so the earlier pointer is stale and must be fetched
  // again before it is used.
  circle = dynamic_cast<xMeshFitCircleWidget*>(provisional.GetEditTool());
  ASSERT_NE(circle, nullptr);
  EXPECT_TRUE(circle->FitAt(rimcylinder::NearTopRim().data(), true));
  QCoreApplication::processEvents();
  EXPECT_EQ(provisional.GetEditTool(), circle) << "no callback: the fit circle still runs";
}

// With no panel (the host's own walk from SelectTooth) the registration fits the marker itself
// and walks on only once the site is registered: a site without a chosen marker keeps the user
// on it, nothing placed at a guess.
TEST_F(MarginToolsTest, TheOwnWalkGoesOnOnlyFromARegisteredSite) {
  QTemporaryDir folder;
  vtkSmartPointer<vtkPolyData> marker = markerfit::TwoPartMarker();
  // The click position in the marker's own frame; the transform below carries it to the place on
  // the scan.
  const double clickCentre[3] = {0, 0, 6};
  std::unique_ptr<xImplantLibraryEntry> entry = markerfit::MarkerEntry(folder.path(), marker, clickCentre);
  // Upper teeth: the marker hangs from the upper jaw.
  vtkNew<vtkTransform> truth;
  // With PostMultiply each step applies after the ones before it: turn about x, then shift. The
  // click centre (0, 0, 6) goes to (0, 0, -6) and ends at (30, 0, -6), which is the value of at.
  truth->PostMultiply();
  truth->RotateX(180.0);
  truth->Translate(30, 0, 0);
  const xMeshLabel* scan = markerfit::AddScan(runtime.document.get(), markerfit::ScanOnPlate(marker, truth));
  double at[3];
  truth->TransformPoint(clickCentre, at);
  // The two outer teeth get the same scan and the same point. The library entry set afterwards on
  // the first tooth alone is the only difference between them, so the different outcomes below
  // come from it.
  for (int index : {0, 2}) {
    xMarkerRegistration* registration = Tooth(index)->GetMarkerRegistration();
    registration->SetLabelId(scan->GetId());
    registration->AddRegistrationPoint({float(at[0]), float(at[1]), float(at[2])});
  }
  Tooth(0)->GetMarkerRegistration()->SetLibraryEntry(entry.get());

  xObject start{{{"Reconstruction", vl::cad::AddressParam(&r)}, {"MarginLineIdx", -1}}};
  xMarginLinesWidget host(&start);
  // SelectTooth, with no onEditFinished set, puts the host in charge of the walk, unlike the
  // panel-driven tests above.
  host.SelectTooth(Tooth(0));
  auto* first = dynamic_cast<xMarkerRegistrationWidget*>(host.GetEditTool());
  ASSERT_NE(first, nullptr);
  // Register fits the marker and moves the host to the next site in the same call. The first
  // sub-tool may be gone afterwards, so the checks read the tooth and the host instead.
  ASSERT_TRUE(first->Register(at));
  EXPECT_TRUE(Tooth(0)->IsMarkerRegistered());
  // Compares the fitted transform with the one the scan was made with, so a registration that is
  // merely marked as done would not pass.
  EXPECT_LT(markerfit::ErrorOf(Tooth(0)->GetMarkerRegistration()->GetTransform(), truth).millimetres, 0.05);
  EXPECT_EQ(host.GetSelectedTooth(), Tooth(2)) << "on past the pontic";

  auto* next = dynamic_cast<xMarkerRegistrationWidget*>(host.GetEditTool());
  ASSERT_NE(next, nullptr);
  // Returns true here too, although nothing gets registered; what tells the two cases apart is
  // whether the host leaves the tooth.
  ASSERT_TRUE(next->Register(at));
  EXPECT_FALSE(Tooth(2)->IsMarkerRegistered()) << "no marker chosen";
  EXPECT_EQ(host.GetSelectedTooth(), Tooth(2)) << "the user stays on the site";
  EXPECT_EQ(host.GetEditTool(), next);
}

TEST(FitCircle, LeastSquaresCircleAndDegenerateInput) {
  // A circle of radius 2 around (1, 2, 3) in the plane with normal (0, 1, 1)/sqrt 2.
  const Eigen::Vector3d c(1, 2, 3), n = Eigen::Vector3d(0, 1, 1).normalized(), u(1, 0, 0), v = n.cross(u);
  std::vector<std::array<double, 3>> points;
  // The uneven angles keep the centroid about 0.5 away from the centre along u, so a fit that only
  // averaged the points would fail.
  for (double a : {0.1, 1.3, 2.0, 4.4, 5.5}) {
    const Eigen::Vector3d p = c + 2.0 * (std::cos(a) * u + std::sin(a) * v);
    points.push_back({p.x(), p.y(), p.z()});
  }
  const auto circle = FitCircle(points);
  ASSERT_TRUE(circle);
  EXPECT_NEAR(circle->radius, 2.0, 1e-9);
  EXPECT_TRUE(Eigen::Vector3d(circle->centre.data()).isApprox(c, 1e-9));
  // A plane has two opposite unit normals and either is a correct answer, hence the absolute
  // value.
  EXPECT_NEAR(std::abs(Eigen::Vector3d(circle->normal.data()).dot(n)), 1.0, 1e-9);

  // Two points lie on infinitely many circles, and points on one line span no plane, so in both
  // cases the result is empty rather than a circle of huge radius.
  EXPECT_FALSE(FitCircle({{0, 0, 0}, {1, 0, 0}}));
  EXPECT_FALSE(FitCircle({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}})) << "collinear";
}
