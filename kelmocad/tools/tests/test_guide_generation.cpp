// The guide and tray generation from a drawn contour: the path ids and the CAD log, the body it
// appends and selects, the tray's thickness swap, the sleeve supports, the tray regions' tuning,
// and the inputs it refuses without changing anything.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/TrayShellSamples.h"

#include "GuideContourFixture.h"
#include "TestSupport.h"
#include "xCADLog.h"
#include "xCutOffsetTuning.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xPinLabel.h"
#include "xVolumeLabel.h"

#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using guidetest::kShift;
using guidetest::MakeBall;
using guidetest::Ring;

// Reads a body at a point given relative to the ball's centre, which sits at kShift on x. The
// value starts as NaN, so if SampleAt leaves it unwritten, both the greater-than and the less-than
// checks fail, because comparisons with NaN are false.
double Sample(xVolumeLabel& label, double x, double y, double z) {
  const double world[3] = {kShift + x, y, z};
  double value = std::nan("");
  label.SampleAt(world, value);
  return value;
}

// Sets up a document whose one object is the ball, with a CAD log in a temporary folder.
// Generation reads the global log and document slots, so both must be filled before a test calls
// it. Since the target is already in the list, a refused run leaves one object and the first
// successful run makes two.
struct GuideGeneration : ::testing::Test {
  GuideGeneration() {
    vltest::App();  // the progress dialogs need the application
    log = std::make_unique<xCADLog>(folder.path().toStdString() + "/");
    *GetCADLogSlot() = log.get();
    target = MakeBall(runtime.document->NextObjectId());
    runtime.document->GetObjects().push_back(target);
    params.MainOffset.Set(0.1f);
    params.OcclusionThickness.Set(3.0f);
    params.PerimeterThickness.Set(2.0f);
  }
  // The body runs before the members are destroyed, so the global slot is cleared while the log
  // still exists and is not left pointing at a dead one.
  ~GuideGeneration() override { *GetCADLogSlot() = nullptr; }
  // Reads the log back from disk. If the file cannot be opened the list is empty, and a search for
  // the start line then gives -1.
  QStringList LogLines() const {
    QFile file(QString::fromStdString(log->GetPath()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
      lines << line.mid(line.indexOf(']') + 2);  // without the time stamp
    return lines;
  }

  CADRuntimeFixture runtime;
  vltest::MessageRecorder messages;
  // Declared before the log and so destroyed after it: the folder is removed once the log is gone.
  QTemporaryDir folder;
  std::unique_ptr<xCADLog> log;
  std::shared_ptr<xVolumeLabel> target;
  xDrawSurgicalGuideParams params;
};

TEST_F(GuideGeneration, FourPointsGiveFivePathIdsInTheLogAndASelectedGuideShell) {
  // The path is closed by repeating its first id, hence 4 + 1 = 5.
  const auto ids = xDrawSurgicalGuideWidget::ContourPathIds(target.get(), Ring(4));
  ASSERT_EQ(ids.size(), 5u);
  EXPECT_EQ(ids.back(), ids.front());
  // Each id is the display-mesh point nearest the contour point in the target's frame.
  double p[3];
  // The second of four ring points lies a quarter turn round, so x is 0 and y is 6 x sin 35° =
  // 3.44. The mesh point is in the target's own frame, so kShift does not appear.
  target->GetMesh()->GetPoint(ids[1], p);
  EXPECT_NEAR(p[0], 0.0, 0.5);
  EXPECT_NEAR(p[1], 6 * std::sin(35.0 * M_PI / 180.0), 0.5);

  ASSERT_TRUE(xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), Ring(4), &params, 27, false));
  EXPECT_TRUE(messages.Messages().empty());

  const QStringList lines = LogLines();
  // Fixed layout from here: +1 clears the path, +2 to +6 push the five ids, +7 to +11 are the
  // brace lines, and +12 to +14 are the parameters. Size and spacing are counted from the end
  // instead.
  const int start = lines.indexOf("Surgical Guide Start");
  // An assertion, because -1 would make the indexing below read the wrong lines.
  ASSERT_GE(start, 0);
  EXPECT_EQ(lines[start + 1], " - pPathIds.clear();");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[start + 2 + i], QStringLiteral(" - pPathIds.push_back(%1);").arg(qlonglong(ids[size_t(i)])));
    EXPECT_TRUE(lines[start + 7 + i].startsWith(" - {")) << lines[start + 7 + i].toStdString();
  }
  EXPECT_EQ(lines[start + 12], " - Perimeter Thickness: 2");
  EXPECT_EQ(lines[start + 13], " - Occlusion Thickness: 3");
  EXPECT_EQ(lines[start + 14], " - Main Offset: 0.1");
  EXPECT_TRUE(lines[lines.size() - 3].startsWith(" - Size: "));
  EXPECT_TRUE(lines[lines.size() - 2].startsWith(" - Spacing: "));
  EXPECT_EQ(lines.back(), "Surgical Guide End");

  auto& objects = runtime.document->GetObjects();
  ASSERT_EQ(objects.size(), 2u);
  auto* body = dynamic_cast<xVolumeLabel*>(objects.back().get());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetName(), "Temp - Surgical Guide");
  EXPECT_EQ(body->GetKind(), 27);
  EXPECT_EQ(runtime.document->GetSelection(), (xDocument::ObjectSelection{body}));
  // A shell over the cap: material just above the top, none inside the ball or far below it.
  EXPECT_GT(Sample(*body, 0, 0, 7.2), 0.0);
  EXPECT_LT(Sample(*body, 0, 0, 5.0), 0.0);
  EXPECT_LT(Sample(*body, 0, 0, 6.0), 0.1) << "the main offset stays free";
  // Across the top (y and z, not squeezed) the shell reaches (0.1 + 3) x 2 / 3 = 2.07 out.
  EXPECT_GT(Sample(*body, 0, 0, 7.8), 0.0);
  // The ball's top is at 6, so the outer face is expected near 6 + 2.07 = 8.07, which the samples
  // at 7.8 and 8.4 bracket.
  EXPECT_LT(Sample(*body, 0, 0, 8.4), 0.0);
  EXPECT_GT(body->GetMesh()->GetNumberOfPolys(), 0);
}

TEST_F(GuideGeneration, ATrayGeneratesWithThePerimeterAsOcclusionAndGivesTheValueBack) {
  // Differs from the occlusion thickness of 3, so that the swap shows in the log and in the hook.
  params.PerimeterThickness.Set(2.5f);
  std::vector<std::pair<float, float>> hook;
  params.OcclusionThickness.OnChanged = [&](float now, float before) { hook.emplace_back(now, before); };
  ASSERT_TRUE(xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), Ring(5), &params, 28, true));
  EXPECT_TRUE(LogLines().contains(" - Occlusion Thickness: 2.5"));
  EXPECT_EQ(params.OcclusionThickness.GetValue(), 3.0f);
  // Exactly two changes, each as (now, before): 3 to 2.5 for the generation, then 2.5 back to 3.
  // The log line above holds 2.5, so it was written between them.
  EXPECT_EQ(hook, (std::vector<std::pair<float, float>>{{2.5f, 3.0f}, {3.0f, 2.5f}}));
  auto* body = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetName(), "Temp - Tray");
  EXPECT_EQ(body->GetKind(), 28);
  EXPECT_GT(Sample(*body, 0, 0, 7.2), 0.0);
}

TEST_F(GuideGeneration, ASleeveSupportAddsMaterialAlongThePin) {
  // The pin stays out of the document until the first body is made, which gives a baseline without
  // a support.
  auto pin = std::make_shared<xPinLabel>(QStringLiteral("Pin"), 33, runtime.document->NextObjectId(), nullptr);
  // Five units down from 10.5 ends at 5.5, so that stretch crosses both the sampled height 8.4 and
  // the ball's top at 6.
  pin->SetPosition({kShift, 0, 10.5});
  pin->SetAxis({0, 0, -1});
  pin->SetSupportDiameter(2.0);
  pin->SetLength(5.0);
  ASSERT_TRUE(xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), Ring(4), &params, 27, false));
  auto* plain = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
  ASSERT_NE(plain, nullptr);
  EXPECT_LT(Sample(*plain, 0, 0, 8.4), 0.0) << "above the shell without a pin";

  runtime.document->GetObjects().push_back(pin);
  ASSERT_TRUE(xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), Ring(4), &params, 27, false));
  auto* supported = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
  // The last object must be a new one, or the samples below would read the baseline again.
  ASSERT_NE(supported, plain);
  EXPECT_GT(Sample(*supported, 0, 0, 8.4), 0.0) << "the support stands on the shell";
  // A diameter of 2 reaches 1 from the axis, so y = 4 is well clear of it. The point is also about
  // 9.3 from the centre, beyond the shell's outer face.
  EXPECT_LT(Sample(*supported, 0, 4.0, 8.4), 0.0) << "and no wider than its diameter";
}

TEST_F(GuideGeneration, TrayRegionsAreCutInAndLeaveTheCutTuningAsTheyFoundIt) {
  // Tray-like lengths: a 0.5 gap, 2 thick, the individual offset 1; both regions inside the
  // contour.
  const TrayShellSamples samples(300);  // a coarser tray grid: the checks count pieces and changes
  params.MainOffset.Set(0.5f);
  params.OcclusionThickness.Set(1.0f);
  target->ShowOffsetRegions();
  const double top[3] = {kShift, 0, 6};
  target->PaintOffsetRegion1(top, 1.5);
  // The centres are hypot(3, 0.8) = 3.1 apart, more than 1.5 + 1.0, so the two painted regions
  // stay separate and count as one piece each.
  const double side[3] = {kShift + 3.0, 0, 5.2};
  target->PaintOffsetRegion2(side, 1.0);
  ASSERT_TRUE(xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), Ring(6), &params, 28, true));
  // Taken before the next Set overwrites the global tuning.
  const CutOffsetTuning::Values afterGeneration = CutOffsetTuning::Get();

  // Six marker values unlike the generation's own, so a pass that failed to restore the tuning
  // would be noticed.
  CutOffsetTuning::Set({7, 6, 5, 4, 3, 2});
  auto* body = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
  ASSERT_NE(body, nullptr);
  xDrawSurgicalGuideWidget::xTrayRegionPass pass;
  pass.target = target.get();
  pass.params = &params;
  pass.body = body;
  pass.bandHalfWidth = 0.1f + 2 * float(body->GetMaxSpacing());
  // A copy of the values, because the pass edits the body in place and a pointer would compare the
  // volume with itself.
  const std::vector<double> before(body->GetVolumeValues(), body->GetVolumeValues() + body->GetVoxelCount());
  EXPECT_EQ(xDrawSurgicalGuideWidget::OffsetTrayRegions(pass), 2) << "one piece of each region";
  const std::vector<double> after(body->GetVolumeValues(), body->GetVolumeValues() + body->GetVoxelCount());
  EXPECT_NE(before, after) << "the regions are offset into the body";
  EXPECT_EQ(CutOffsetTuning::Get(), (CutOffsetTuning::Values{7, 6, 5, 4, 3, 2}));
  EXPECT_EQ(afterGeneration, (CutOffsetTuning::Values{40, 40, 10, 10, 10, 100}))
      << "the generation's own values, not the region cut's";
}

TEST_F(GuideGeneration, BadInputIsRefusedWithoutChangingTheDocument) {
  // Neither this ball nor the empty volume joins the document, so the expected count stays at one.
  auto locked = MakeBall(runtime.document->NextObjectId());
  locked->SetLocked(true);
  auto empty = std::make_shared<xVolumeLabel>(QStringLiteral("Undercut"), 25, runtime.document->NextObjectId());
  auto degenerate = vtkSmartPointer<vtkPoints>::New();
  // Heights 6, 6.01 and 6.02 pass the count of three points, but share one nearest mesh point and
  // so fail the later check.
  for (int i = 0; i < 3; ++i) degenerate->InsertNextPoint(kShift, 0, 6 + 0.01 * i);  // one mesh point
  // One row per refusal. A false document flag empties the global slot for that call, and a null
  // message means that nothing may be reported.
  const struct {
    const char* what;
    xVolumeLabel* target;
    vtkSmartPointer<vtkPoints> points;
    bool document;
    const char* message;
  } cases[] = {
      {"two points", target.get(), Ring(2), true, "At least 3 contour points have to be defined!"},
      {"no points", target.get(), nullptr, true, "At least 3 contour points have to be defined!"},
      {"no target", nullptr, Ring(4), true, "Undercut has to be selected!"},
      {"an empty volume", empty.get(), Ring(4), true, "Undercut has to be selected!"},
      {"locked", locked.get(), Ring(4), true, "The undercut is locked!"},
      {"one mesh point", target.get(), degenerate, true,
       "Surgical Guide could not be created: the contour needs at least 3 points on the model."},
      {"no document", target.get(), Ring(4), false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.Clear();
    if (!c.document) *GetDocumentSlot() = nullptr;
    // An expectation rather than an assertion: an assertion would leave the test before the
    // document slot is put back.
    EXPECT_FALSE(xDrawSurgicalGuideWidget::GenerateGuideFrom(c.target, c.points, &params, 27, false));
    *GetDocumentSlot() = runtime.document.get();
    EXPECT_EQ(runtime.document->GetObjects().size(), 1u);
    EXPECT_TRUE(runtime.document->GetSelection().empty());
    EXPECT_EQ(params.OcclusionThickness.GetValue(), 3.0f);
    if (c.message) {
      ASSERT_EQ(messages.Messages().size(), 1u);
      EXPECT_EQ(messages.Messages().back().text, c.message);
    } else {
      EXPECT_TRUE(messages.Messages().empty());
    }
  }
}

TEST_F(GuideGeneration, TheToolGeneratesNothingWithoutItsContour) {
  xDrawSurgicalGuideWidget tool;
  EXPECT_FALSE(tool.GenerateGuide(false));
  EXPECT_EQ(runtime.document->GetObjects().size(), 1u);
}

}  // namespace
