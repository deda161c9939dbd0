// A waxup abutment on a bottom that is a tall post (a stump or a scanned abutment higher than the
// core): the core, shrunk inside the rim and lower than the post, passes through the post's
// walls, which no trim along the insertion direction takes off, and the join crosses itself.
// Taken as what of the core stands outside the post, on the post, the body must not cross itself
// (CGAL judges), and the user hears that most of the top was lost.  The abutment's object (made
// as the bar on custom abutments makes it when its construction is left) then keeps the bottom's
// minimal thickness; a layer that misses it leaves the body outside the post, and the abutment
// shown from it is that same sound body.
#include <gtest/gtest.h>

#include "../FlaredBottom.h"
#include "../ParametricAbutmentFixture.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xAbutmentWaxup.h"
#include "xCgalMeshes.h"
#include "xMeshCleaning.h"

#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Side_of_triangle_mesh.h>


#include <string>
#include <utility>

namespace {

bool Sound(vtkPolyData* mesh) {
  const vltest::CgalMesh body = vltest::ToCgalMesh(mesh);
  return CGAL::is_closed(body) && !CGAL::Polygon_mesh_processing::does_self_intersect(body);
}

// The post: its margin circle of radius 3 at height 0 with a flare 0.3 wide beyond it, its wall
// leaning in to radius 2.5 at height `height`, a flat top.
vtkSmartPointer<vtkPolyData> Post(double height) { return flaredbottom::Flared(0.3, 0.0, height); }

// The bottom's minimal-thickness layer: a ball of radius 0.5 about `at`.
void AddLayerBall(abutmentfixture::Fixture& f, const double at[3]) {
  const double up[3] = {0, 0, 1};
  auto layer = std::make_shared<xMeshLabel>(QString("14"), 4, f.runtime.document->NextObjectId(),
                                            vltest::SphereMesh(24, 24, 0.5, at), false);
  layer->SetUndercutDir(up);
  f.runtime.document->AddObject(layer, false);
  f.bottom.MinimalThicknessId = layer->GetId();
}

}  // namespace

TEST(AbutmentSunkCorePeer, ACoreThroughAPostsWallsJoinsAsWhatStandsOutsideThePost) {
  vltest::App();
  for (const double height : {5.0, 4.0}) {
    SCOPED_TRACE(std::to_string(height));
    abutmentfixture::Fixture f;
    f.created->SetMesh(Post(height), true);
    auto abutment = f.Make<xAbutmentWaxup>();
    vtkNew<vtkPolyData> top, joined;
    abutment->GetWorkLabel()->GetWorldMesh(top);
    ASSERT_LT(top->GetBounds()[5], height) << "the core stands lower than the post";
    ASSERT_TRUE(abutment->MergeWithBottom(top, joined));
    ASSERT_TRUE(abutment->KeepJoinOutsideBottom(top, joined));
    ASSERT_TRUE(Sound(joined));
    const vltest::CgalMesh body = vltest::ToCgalMesh(joined);
    EXPECT_GT(CGAL::to_double(CGAL::Polygon_mesh_processing::volume(body)), 0.0);
    // Nothing of the body lies inside the post: a point a little under the post's wall or top,
    // on the inside, is outside the body.
    const CGAL::Side_of_triangle_mesh<vltest::CgalMesh, vltest::CgalKernel> side(body);
    for (const double z : {0.5, 1.5, 2.5}) {
      const double r = 3.0 - 0.5 * z / height - 0.2;
      EXPECT_EQ(side(vltest::CgalKernel::Point_3(r, 0.0, z)), CGAL::ON_UNBOUNDED_SIDE) << "inside the post's wall at " << z;
    }
    // The core that was designed inside the post is mostly lost, which the user is told.
    vltest::MessageRecorder messages;
    abutment->TellIfTopMostlyCut();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains("lies mostly under its bottom")) << messages.Messages()[0].text.toStdString();
  }
}

// What the bar's step does with such a core: the abutment's object keeps the minimal thickness
// (here a body over the rim's collar, which the core still stands out of), united into the body
// outside the post, and is sound.
TEST(AbutmentSunkCorePeer, TheObjectOfACoreThroughAPostsWallsKeepsTheMinimalThickness) {
  vltest::App();
  abutmentfixture::Fixture f;
  f.created->SetMesh(Post(5.0), true);
  auto abutment = f.Make<xAbutmentWaxup>();
  const double at[3] = {3.0, 0.0, 0.2};
  AddLayerBall(f, at);
  vltest::MessageRecorder messages;
  std::shared_ptr<xMeshLabel> object = abutment->CreateAbutmentLabel();
  ASSERT_TRUE(object);
  for (const vl::MessageRequest& message : messages.Messages())
    EXPECT_FALSE(message.text.contains("minimal thickness")) << message.text.toStdString();
  vtkNew<vtkPolyData> shown;
  object->GetWorldMesh(shown);
  EXPECT_TRUE(Sound(shown));
  EXPECT_GT(shown->GetBounds()[1], 3.45) << "the layer's far side is kept";
}

// The designed core widened by `factor` about the post's axis.
void Widen(xAbutmentBase& abutment, double factor) {
  vtkNew<vtkPolyData> core;
  abutment.GetWorkLabel()->GetWorldMesh(core);
  for (vtkIdType i = 0; i < core->GetNumberOfPoints(); ++i) {
    double p[3];
    core->GetPoint(i, p);
    const double widened[3] = {factor * p[0], factor * p[1], p[2]};
    core->GetPoints()->SetPoint(i, widened);
  }
  abutment.GetWorkLabel()->SetMesh(core, true);
}

// A core wider than the post's walls but lower than its top (here the designed core widened by a
// third) pokes out through the walls: its join with the post crosses itself and is partly inside
// out, enclosing less than what of it stands outside.  A minimal-thickness layer that misses it
// (a ball clear of the post) cannot close it; the object is then the body outside the post all the
// same, and the abutment shown from it when the bar's construction is left is that sound body, not
// the core joined through the post's walls again, which the bar's union refuses, leaving the tooth
// without its abutment.
TEST(AbutmentSunkCorePeer, ACoreThroughAPostsWallsThatItsLayerMissesIsShownSound) {
  vltest::App();
  abutmentfixture::Fixture f;
  f.created->SetMesh(Post(4.0), true);
  auto abutment = f.Make<xAbutmentWaxup>();
  Widen(*abutment, 1.3);
  ASSERT_LT(abutment->GetWorkMesh()->GetBounds()[5], 4.0) << "the core stands lower than the post";
  const double at[3] = {12.0, 0.0, 0.2};
  AddLayerBall(f, at);
  vltest::MessageRecorder messages;
  std::shared_ptr<xMeshLabel> object = abutment->CreateAbutmentLabel();
  ASSERT_TRUE(object);
  vtkNew<vtkPolyData> made;
  object->GetWorldMesh(made);
  EXPECT_LT(made->GetBounds()[1], 6.0) << "the layer is not part of it";
  f.runtime.document->AddObject(object, false);
  abutment->SetShrinkedId(object->GetId());
  abutment->UpdateFromShrinked();
  vtkNew<vtkPolyData> shown;
  abutment->GetAbutmentMesh()->GetWorldMesh(shown);
  ASSERT_TRUE(Sound(shown));
  const vltest::CgalMesh body = vltest::ToCgalMesh(shown);
  EXPECT_GT(CGAL::to_double(CGAL::Polygon_mesh_processing::volume(body)), 10.0) << "facing outward, the whole body outside the post";
}

// Without a layer the object stays the open core, and every join of it with the post that shows
// the abutment (at once, or built with its channel's tube and notch) must be the sound body outside
// the post, not the core joined through the post's walls, partly inside out.
TEST(AbutmentSunkCorePeer, EveryJoinShowingACoreThroughAPostsWallsIsSound) {
  vltest::App();
  const std::pair<const char*, void (*)(xAbutmentBase&)> paths[] = {
      {"shown from the shrunk core", [](xAbutmentBase& a) { a.UpdateFromShrinked(); }},
      {"built, merged with the bottom", [](xAbutmentBase& a) { a.BuildAbutmentMesh(nullptr, true); }},
  };
  for (const auto& [what, show] : paths) {
    SCOPED_TRACE(what);
    abutmentfixture::Fixture f;
    f.created->SetMesh(Post(4.0), true);
    auto abutment = f.Make<xAbutmentWaxup>();
    Widen(*abutment, 1.3);
    std::shared_ptr<xMeshLabel> object = abutment->CreateAbutmentLabel();
    ASSERT_TRUE(object);
    ASSERT_TRUE(HasBoundaryEdges(abutment->GetShrinkedMesh())) << "no layer: the core as designed";
    f.runtime.document->AddObject(object, false);
    abutment->SetShrinkedId(object->GetId());
    show(*abutment);
    vtkNew<vtkPolyData> shown;
    abutment->GetAbutmentMesh()->GetWorldMesh(shown);
    EXPECT_TRUE(Sound(shown));
    const vltest::CgalMesh body = vltest::ToCgalMesh(shown);
    EXPECT_GT(CGAL::to_double(CGAL::Polygon_mesh_processing::volume(body)), 10.0);
  }
}
