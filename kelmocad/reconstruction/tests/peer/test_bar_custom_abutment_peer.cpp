// Kind 16's merged bar judged by admesh and CGAL: the bar object over three abutments, united with
// their displayed posts and opened along the middle screw channel, is one closed shell whose
// volume is CGAL's own union and difference of the same meshes; a channel protected by its
// abutment's tube thickness (the grown tube laid onto the bar) leaves the bar's shape as it was,
// one closed part with nothing of the tube standing out, and the points along the channel are
// marked.

#include "../BarAbutmentSites.h"
#include "AdmeshReport.h"
#include "MessageSink.h"
#include "xCgalMeshes.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>

#include <QMessageBox>

#include <vtkMassProperties.h>

#include <algorithm>

using barsites::Sites;
using vltest::CgalMesh;

namespace {

CgalMesh Oriented(vtkPolyData* mesh) {
  CgalMesh out = vltest::ToCgalMesh(mesh);
  CGAL::Polygon_mesh_processing::orient_to_bound_a_volume(out);
  return out;
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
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
    ASSERT_TRUE(CGAL::Polygon_mesh_processing::corefine_and_compute_union(peer, b, united));
    peer = united;
  }
  const double peerUnion = CGAL::to_double(CGAL::Polygon_mesh_processing::volume(peer));
  CgalMesh c = Oriented(channel), cut;
  ASSERT_TRUE(CGAL::Polygon_mesh_processing::corefine_and_compute_difference(peer, c, cut));
  const double expected = CGAL::to_double(CGAL::Polygon_mesh_processing::volume(cut));
  ASSERT_GT(peerUnion, Volume(barWorld) + 10.0) << "the posts add to the bar";
  ASSERT_LT(expected, peerUnion - 1.0) << "the channel cuts into the middle post";

  ASSERT_TRUE(r.MergeBar());
  xMeshLabel* merged = f.Find(r.GetBarMergedId());
  ASSERT_NE(merged, nullptr);
  vtkNew<vtkPolyData> mesh;
  merged->GetWorldMesh(mesh);
  EXPECT_NEAR(Volume(mesh), expected, 1e-4 * expected);
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_EQ(admesh.parts, 1) << admesh.text;
  EXPECT_NEAR(admesh.volume, expected, 1e-3 * expected);
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(mesh)));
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
  xMeshLabel* merged = f.Find(r.GetBarMergedId());
  ASSERT_NE(merged, nullptr);
  vtkNew<vtkPolyData> mesh;
  merged->GetWorldMesh(mesh);
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_EQ(admesh.parts, 1) << admesh.text;
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(mesh)));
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
  std::vector<QString> told;
  const vl::MessageSink previous = vl::SetMessageSink([&told](const vl::MessageRequest& m) {
    told.push_back(m.text);
    return int(QMessageBox::Ok);
  });
  // No abutment shows a mesh, so none is joined to the bar and nothing carries it round the
  // middle channel, which is wider than the bar.
  Sites f(false);
  xBarCustomAbutmentReconstruction& r = f.record;
  xPillar& pillar = f.AddMiddlePillar();
  r.EnsureBar(true);
  r.GetBar()->SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.f));  // narrower than the channel
  ASSERT_TRUE(r.CreateBarMesh());
  vtkNew<vtkPolyData> barWorld, channel;
  f.Find(r.GetBar()->BarId)->GetWorldMesh(barWorld);
  pillar.GetMesh(channel);
  CgalMesh peer = Oriented(barWorld), c = Oriented(channel), cut;
  ASSERT_TRUE(CGAL::Polygon_mesh_processing::corefine_and_compute_difference(peer, c, cut));
  auto component = cut.add_property_map<CgalMesh::Face_index, std::size_t>("f:component", 0).first;
  ASSERT_GE(CGAL::Polygon_mesh_processing::connected_components(cut, component), 2u)
      << "the channel cuts this bar in two";

  EXPECT_FALSE(r.MergeBar()) << "the merge tells what it left out";
  vl::SetMessageSink(previous);
  EXPECT_EQ(told.size(), 1u);
  for (const QString& text : told)
    EXPECT_TRUE(text.contains(QStringLiteral("Screw Access: the channel of tooth 35 would cut the bar apart")))
        << text.toStdString();
  xMeshLabel* merged = f.Find(r.GetBarMergedId());
  ASSERT_NE(merged, nullptr);
  vtkNew<vtkPolyData> mesh;
  merged->GetWorldMesh(mesh);
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_EQ(admesh.parts, 1) << admesh.text;
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(mesh)));
  const double whole = CGAL::to_double(CGAL::Polygon_mesh_processing::volume(peer));
  EXPECT_NEAR(admesh.volume, whole, 1e-3 * whole) << "the whole bar, end to end";
  EXPECT_NEAR(mesh->GetBounds()[0], barWorld->GetBounds()[0], 1e-4);
  EXPECT_NEAR(mesh->GetBounds()[1], barWorld->GetBounds()[1], 1e-4);
}
