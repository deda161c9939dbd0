// Kind 16's merged bar judged by admesh and CGAL: the bar object over three abutments, united with
// their displayed posts and opened along the middle screw channel, is one closed shell whose
// volume is CGAL's own union and difference of the same meshes; a channel protected by its
// abutment's tube thickness (the grown tube laid onto the bar) leaves the bar's shape as it was,
// one closed part with nothing of the tube standing out, and the points along the channel are
// marked.  On four sites whose minimal-thickness bodies cut the bar through, the merged bar keeps
// every segment, one closed part, and names the sites it left uncut; pieces that stay apart are
// kept and told.

#include "../BarAbutmentSites.h"
#include "AdmeshReport.h"
#include "MessageSink.h"
#include "xCgalJudges.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkMassProperties.h>

#include <algorithm>
#include <iostream>

using barsites::Sites;
using vltest::CgalMesh;

namespace {

CgalMesh Oriented(vtkPolyData* mesh) {
  CgalMesh out = cgaljudge::ToMesh(mesh);
  cgaljudge::OrientToBoundAVolume(out);
  return out;
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

// The merged bar's object, with its mesh in world coordinates put into `mesh`; null without one.
xMeshLabel* MergedBar(Sites& f, vtkPolyData* mesh) {
  xMeshLabel* merged = f.Find(f.record.GetBarMergedId());
  if (merged) merged->GetWorldMesh(mesh);
  return merged;
}

// The merged bar is `parts` closed pieces, as admesh counts them and CGAL sees it; admesh's report
// goes to `report` where given.
void ExpectClosedInParts(vtkPolyData* mesh, int parts, vltest::AdmeshReport* report = nullptr) {
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
  if (report) *report = admesh;
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_EQ(admesh.parts, parts) << admesh.text;
  EXPECT_TRUE(cgaljudge::IsClosed(mesh));
}

}  // namespace

TEST(BarCustomAbutmentPeer, TheMergedBarIsOneClosedShellWithTheVolumeOfCgalsBooleans) {
  vltest::App();
  Sites f;
  xBarCustomAbutmentReconstruction& r = f.record;
  xPillar& pillar = f.AddMiddlePillar();
  r.EnsureBar(true);
  ASSERT_TRUE(r.CreateBarMesh());

  // CGAL on the same meshes: the bar object, the three posts, the middle channel.
  vtkNew<vtkPolyData> barWorld, channel;
  f.Find(r.GetBar()->BarId)->GetWorldMesh(barWorld);
  pillar.GetMesh(channel);
  CgalMesh peer = Oriented(barWorld);
  for (const auto& entry : r.Abutments) {
    vtkNew<vtkPolyData> post;
    entry.second->GetAbutmentMesh()->GetWorldMesh(post);
    CgalMesh b = Oriented(post), united;
    ASSERT_TRUE(cgaljudge::Union(peer, b, united));
    peer = united;
  }
  const double peerUnion = cgaljudge::Volume(peer);
  CgalMesh c = Oriented(channel), cut;
  ASSERT_TRUE(cgaljudge::Difference(peer, c, cut));
  const double expected = cgaljudge::Volume(cut);
  ASSERT_GT(peerUnion, Volume(barWorld) + 10.0) << "the posts add to the bar";
  ASSERT_LT(expected, peerUnion - 1.0) << "the channel cuts into the middle post";

  ASSERT_TRUE(r.MergeBar());
  vtkNew<vtkPolyData> mesh;
  ASSERT_NE(MergedBar(f, mesh), nullptr);
  EXPECT_NEAR(Volume(mesh), expected, 1e-4 * expected);
  vltest::AdmeshReport admesh;
  ASSERT_NO_FATAL_FAILURE(ExpectClosedInParts(mesh, 1, &admesh));
  EXPECT_NEAR(admesh.volume, expected, 1e-3 * expected);
  EXPECT_EQ(pillar.GetAppliedOffset(), 0.f) << "the pillar is left at its own size";
}

TEST(BarCustomAbutmentPeer, AThickTubeKeepsOnePartAndMarksTheChannel) {
  vltest::App();
  Sites f;
  xBarCustomAbutmentReconstruction& r = f.record;
  xPillar& pillar = f.AddMiddlePillar();
  xAbutmentParametric* middle = r.Abutments.at(barsites::kTeeth[1]).get();
  r.EnsureBar(true);
  ASSERT_TRUE(r.CreateBarMesh());
  const auto Top = [](xMeshLabel* label) {
    vtkNew<vtkPolyData> world;
    label->GetWorldMesh(world);
    return world->GetBounds()[5];
  };
  double top = Top(f.Find(r.GetBar()->BarId));
  for (const auto& entry : r.Abutments) top = std::max(top, Top(entry.second->GetAbutmentMesh()));
  // The same bar without the tube, for its volume.
  middle->SetTubeThickness(0.f);
  ASSERT_TRUE(r.MergeBar());
  vtkNew<vtkPolyData> bare;
  f.Find(r.GetBarMergedId())->GetWorldMesh(bare);
  r.DeleteMergedBar();

  middle->SetTubeThickness(0.5f);
  ASSERT_TRUE(r.MergeBar());
  vtkNew<vtkPolyData> mesh;
  xMeshLabel* merged = MergedBar(f, mesh);
  ASSERT_NE(merged, nullptr);
  ASSERT_NO_FATAL_FAILURE(ExpectClosedInParts(mesh, 1));
  EXPECT_NEAR(Volume(mesh), Volume(bare), 1e-4 * Volume(bare));
  EXPECT_LE(mesh->GetBounds()[5], top + 1e-4) << "nothing of the tube stands out of the bar";
  EXPECT_GT(mesh->GetNumberOfPolys(), bare->GetNumberOfPolys()) << "the bar is split where the tube meets it";
  EXPECT_EQ(pillar.GetAppliedOffset(), 0.f);
  const auto& mask = merged->GetProtectionMask();
  ASSERT_EQ(mask.size(), size_t(mesh->GetNumberOfPoints()));
  const auto marked = std::count_if(mask.begin(), mask.end(), [](std::uint8_t m) { return m != 0; });
  EXPECT_GT(marked, 0) << "the channel's wall is protected";
  EXPECT_LT(marked, static_cast<long>(mask.size()) / 2) << "and not the whole bar";
}

TEST(BarCustomAbutmentPeer, AChannelThatWouldCutTheBarApartLeavesItWholeAndIsTold) {
  vltest::App();
  vltest::MessageRecorder told;
  // No abutment shows a mesh, so none is joined to the bar and nothing carries it round the
  // middle channel, which is wider than the bar.  The teeth 36, 35 and 34 are the record's Ids 0
  // to 2: the line names the tooth, not its Id.
  Sites f(false, {barsites::kX.begin(), barsites::kX.end()}, {"36", "35", "34"});
  xBarCustomAbutmentReconstruction& r = f.record;
  xPillar& pillar = f.AddMiddlePillar();
  r.EnsureBar(true);
  r.GetBar()->SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.f));  // narrower than the channel
  ASSERT_TRUE(r.CreateBarMesh());
  vtkNew<vtkPolyData> barWorld, channel;
  f.Find(r.GetBar()->BarId)->GetWorldMesh(barWorld);
  pillar.GetMesh(channel);
  CgalMesh peer = Oriented(barWorld), c = Oriented(channel), cut;
  ASSERT_TRUE(cgaljudge::Difference(peer, c, cut));
  ASSERT_GE(cgaljudge::ComponentCount(cut), 2u)
      << "the channel cuts this bar in two";

  EXPECT_FALSE(r.MergeBar()) << "the merge tells what it left out";
  EXPECT_EQ(told.Messages().size(), 1u);
  for (const vl::MessageRequest& box : told.Messages())
    EXPECT_TRUE(box.text.contains(QStringLiteral("Screw Access: the channel of tooth 35 would cut the bar apart")))
        << box.text.toStdString();
  vtkNew<vtkPolyData> mesh;
  ASSERT_NE(MergedBar(f, mesh), nullptr);
  vltest::AdmeshReport admesh;
  ASSERT_NO_FATAL_FAILURE(ExpectClosedInParts(mesh, 1, &admesh));
  const double whole = cgaljudge::Volume(peer);
  EXPECT_NEAR(admesh.volume, whole, 1e-3 * whole) << "the whole bar, end to end";
  EXPECT_NEAR(mesh->GetBounds()[0], barWorld->GetBounds()[0], 1e-4);
  EXPECT_NEAR(mesh->GetBounds()[1], barWorld->GetBounds()[1], 1e-4);
}

namespace {

QString UncutLine(const char* fdi) {
  return QStringLiteral("Minimal Thickness: the minimal thickness of tooth %1 was not cut out of the bar, as its abutment "
                        "could not be joined in its place.")
      .arg(QLatin1String(fdi));
}

}  // namespace

// Four posts along the arch, 35, 33, 43 and 45 (tooth Ids 0 to 3), under a bar 4.5 mm wide whose
// every minimal-thickness body is wider than the bar and so cuts it through.  At 35 and 43 the
// body is narrower than the post, which fills the site again: the cut stands, and takes off what
// of the bar rises above the post.  At 33 and 45 it reaches 4 mm round the post, past it: cut, the
// bar would fall apart there, so those sites stay uncut and are named.  A screw channel runs
// through every post.
TEST(BarCustomAbutmentPeer, MinimalThicknessWiderThanTheBarKeepsEverySegmentAndNamesTheSitesLeftUncut) {
  vltest::App();
  vltest::MessageRecorder told;
  Sites f(true, {-14.0, -5.0, 5.0, 14.0}, {"35", "33", "43", "45"});
  xBarCustomAbutmentReconstruction& r = f.record;
  ASSERT_EQ(f.keys, (std::vector<int>{0, 1, 2, 3}));
  const double radius[4] = {2.4, 4.0, 2.4, 4.0};
  constexpr double kTop = 7.0;
  for (size_t i = 0; i < 4; ++i) {
    f.AddMinimalThickness(i, radius[i], kTop);
    f.AddPillar(i);
  }
  r.EnsureBar(true);
  xBar<xAbutmentParametric>* bar = r.GetBar();
  for (auto& point : bar->ControlPoints) point[2] = 4.5f;  // the bar's top at 6, above the posts' tops
  bar->SetCrossSectionForAll(xParametricCrossSection::FromRoundedRectangle(4.5f, 3.0f, 0.5f, false));
  ASSERT_TRUE(r.CreateBarMesh());
  vtkNew<vtkPolyData> barWorld;
  f.Find(bar->BarId)->GetWorldMesh(barWorld);
  ASSERT_NEAR(barWorld->GetBounds()[3] - barWorld->GetBounds()[2], 4.5, 0.05) << "the bar's width";
  ASSERT_LT(barWorld->GetBounds()[5], kTop) << "every body reaches over the bar";

  // CGAL site by site: the narrow sites cut and filled, the wide ones only filled; then the channels.
  CgalMesh peer = Oriented(barWorld), uncut = peer;
  for (size_t i = 0; i < 4; ++i) {
    vtkNew<vtkPolyData> post;
    r.Abutments.at(f.keys[i])->GetAbutmentMesh()->GetWorldMesh(post);
    CgalMesh a = Oriented(post), united, joined;
    if (radius[i] < 2.5) {
      CgalMesh e = Oriented(barsites::MinimalThicknessSolid(f.xs[i], radius[i], kTop)), cut;
      ASSERT_TRUE(cgaljudge::Difference(peer, e, cut));
      peer = cut;
    }
    ASSERT_TRUE(cgaljudge::Union(peer, a, united));
    peer = united;
    CgalMesh b = Oriented(post);
    ASSERT_TRUE(cgaljudge::Union(uncut, b, joined));
    uncut = joined;
  }
  for (size_t i = 0; i < 4; ++i) {
    vtkNew<vtkPolyData> channel;
    r.Pillars.at(f.keys[i])->GetMesh(channel);
    CgalMesh c = Oriented(channel), c2 = Oriented(channel), cut, cut2;
    ASSERT_TRUE(cgaljudge::Difference(peer, c, cut));
    ASSERT_TRUE(cgaljudge::Difference(uncut, c2, cut2));
    peer = cut;
    uncut = cut2;
  }
  const double expected = cgaljudge::Volume(peer);
  const double withoutCuts = cgaljudge::Volume(uncut);
  ASSERT_GT(withoutCuts - expected, 1.0) << "the narrow sites' cuts take off what rises above their posts";

  EXPECT_FALSE(r.MergeBar()) << "the merge tells what it left out";
  vtkNew<vtkPolyData> mesh;
  ASSERT_NE(MergedBar(f, mesh), nullptr);
  const double bare = Volume(barWorld), kept = Volume(mesh);
  std::cout << "bar " << bare << " mm3, merged " << kept << " mm3, CGAL " << expected << " mm3\n";
  EXPECT_NEAR(kept, expected, 1e-3 * expected) << "every segment of the bar is kept";
  ASSERT_NO_FATAL_FAILURE(ExpectClosedInParts(mesh, 1));
  EXPECT_FALSE(cgaljudge::DoesSelfIntersect(mesh));
  EXPECT_NEAR(mesh->GetBounds()[0], barWorld->GetBounds()[0], 1e-3) << "from one end of the bar";
  EXPECT_NEAR(mesh->GetBounds()[1], barWorld->GetBounds()[1], 1e-3) << "to the other";

  ASSERT_EQ(told.Messages().size(), 1u) << "one box for the merge";
  const QString& text = told.Messages().front().text;
  EXPECT_TRUE(text.contains(UncutLine("33"))) << text.toStdString();
  EXPECT_TRUE(text.contains(UncutLine("45"))) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("Minimal Thickness:")), 2) << "the filled sites 35 and 43 are not named";
  EXPECT_FALSE(text.contains(QStringLiteral("Screw Access"))) << text.toStdString();
}

// A post that stands off the bar joins nothing: the merged bar is in two pieces, both kept, and
// the user is told instead of the smaller one vanishing behind the channel's clean-up.
TEST(BarCustomAbutmentPeer, PiecesThatStayApartAreKeptAndTold) {
  vltest::App();
  vltest::MessageRecorder told;
  Sites f;
  xBarCustomAbutmentReconstruction& r = f.record;
  f.AddMiddlePillar();
  r.EnsureBar(true);
  ASSERT_TRUE(r.CreateBarMesh());
  xMeshLabel* apart = r.Abutments.at(barsites::kTeeth[2])->GetAbutmentMesh();
  apart->SetMesh(barsites::Post(barsites::kX[2] + 12.0), false);  // well past the bar's end
  vtkNew<vtkPolyData> barWorld, post;
  f.Find(r.GetBar()->BarId)->GetWorldMesh(barWorld);
  apart->GetWorldMesh(post);
  ASSERT_GT(post->GetBounds()[0], barWorld->GetBounds()[1] + 1.0);

  EXPECT_FALSE(r.MergeBar());
  vtkNew<vtkPolyData> mesh;
  ASSERT_NE(MergedBar(f, mesh), nullptr);
  ASSERT_NO_FATAL_FAILURE(ExpectClosedInParts(mesh, 2));
  EXPECT_NEAR(mesh->GetBounds()[1], post->GetBounds()[1], 1e-3) << "the post apart is kept";
  ASSERT_EQ(told.Messages().size(), 1u);
  const QString& text = told.Messages().front().text;
  EXPECT_TRUE(text.contains(QStringLiteral("The merged bar is in 2 separate pieces"))) << text.toStdString();
}
