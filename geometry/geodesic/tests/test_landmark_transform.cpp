// The weighted landmark fit: the small cases whose matrices follow by hand, VTK's landmark
// transform and Eigen's umeyama as peers for unit weights, integer weights against repeated pairs,
// and the inputs that define no fit.

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <vtkCommand.h>
#include <vtkFloatArray.h>
#include <vtkLandmarkTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "xLandmarkTransform.h"

namespace {

using Triple = std::array<double, 3>;

// Inserting into float storage rounds the coordinates to single precision, so a fit built from
// these points never sees the exact doubles of the list.
vtkSmartPointer<vtkPoints> LandmarkPoints(const std::vector<Triple>& list) {
  auto p = vtkSmartPointer<vtkPoints>::New();
  p->SetDataTypeToFloat();
  for (const auto& t : list) p->InsertNextPoint(t.data());
  return p;
}

// The position in the list is the pair index: weight i belongs to source point i and target point
// i.
vtkSmartPointer<vtkFloatArray> LandmarkWeights(const std::vector<float>& list) {
  auto w = vtkSmartPointer<vtkFloatArray>::New();
  for (float v : list) w->InsertNextValue(v);
  return w;
}

// Counts the errors a transform reports.
struct LandmarkErrors : vtkCommand {
  // vtkNew creates its object through a static New, so the command needs one although it has no
  // other setup.
  static LandmarkErrors* New() { return new LandmarkErrors; }
  // The event is not looked at here; the test below registers the command for ErrorEvent alone,
  // which is what makes the count a count of errors.
  void Execute(vtkObject*, unsigned long, void*) override { ++count; }
  int count = 0;
};

// Compares the top three rows within the tolerance and the bottom row exactly, since an affine
// matrix must end in 0 0 0 1 without rounding. The array reference fixes the shape at 3 by 4 at
// compile time.
void ExpectMatrix(vtkMatrix4x4* m, const double (&e)[3][4], double tol) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m->GetElement(i, j), e[i][j], tol) << i << "," << j;
  for (int j = 0; j < 4; ++j) EXPECT_EQ(m->GetElement(3, j), j == 3 ? 1.0 : 0.0);
}

TEST(LandmarkTransform, SmallFitsByHand) {
  // The first three points lie in the plane z = 0 and the fourth leaves it. The rigid and
  // similarity cases get by with those three; the affine case takes all four, because a flat set
  // does not determine the third column.
  const std::vector<Triple> corner = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const std::vector<Triple> moved = {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {5, 0, 1}};
  const double shift[3][4] = {{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  // The source step (1,0,0) goes to (0,2,0), which is a quarter turn about z with scale 2. Two
  // points leave the spin about their own line open, so this matrix also pins down which turn the
  // fit picks: z stays z, scaled by 2.
  const double quarter2[3][4] = {{0, -2, 0, 0}, {2, 0, 0, 0}, {0, 0, 2, 0}};
  // Both pairs of points are centred on the origin and two units long, so the quarter turn comes
  // without shift or scale.
  const double quarter[3][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}};
  // One pair yields a pure translation, even in affine mode: (4,0,4) - (1,2,3) = (3,-2,1).
  const double single[3][4] = {{1, 0, 0, 3}, {0, 1, 0, -2}, {0, 0, 1, 1}};
  struct Case {
    const char* name;
    std::vector<Triple> source, target;
    int mode;
    // A pointer to the whole array lets several cases share one expected matrix and keeps its
    // dimensions for ExpectMatrix.
    const double (*expected)[3][4];
  };
  const Case cases[] = {
      {"rigid shift", {corner.begin(), corner.begin() + 3}, {moved.begin(), moved.begin() + 3},
       xLandmarkTransform::RigidBody, &shift},
      {"similar shift", {corner.begin(), corner.begin() + 3}, {moved.begin(), moved.begin() + 3},
       xLandmarkTransform::Similarity, &shift},
      {"affine shift", corner, moved, xLandmarkTransform::Affine, &shift},
      {"two points similar", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 2, 0}},
       xLandmarkTransform::Similarity, &quarter2},
      {"two points rigid", {{-1, 0, 0}, {1, 0, 0}}, {{0, -1, 0}, {0, 1, 0}},
       xLandmarkTransform::RigidBody, &quarter},
      {"one pair", {{1, 2, 3}}, {{4, 0, 4}}, xLandmarkTransform::Affine, &single},
      {"unknown mode fits a similarity", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 2, 0}}, 5,
       &quarter2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new transform per case keeps the mode and landmarks of one case out of the next.
    vtkNew<xLandmarkTransform> fit;
    fit->SetSourceLandmarks(LandmarkPoints(c.source));
    fit->SetTargetLandmarks(LandmarkPoints(c.target));
    fit->SetMode(c.mode);
    fit->Update();
    ExpectMatrix(fit->GetMatrix(), *c.expected, 1e-5);
  }
  // Mode 5 is accepted by the setter and fitted as a similarity in the last case above; printing
  // must still show that the value is not a known mode. No landmarks are needed for that.
  vtkNew<xLandmarkTransform> odd;
  odd->SetMode(5);
  std::ostringstream printed;
  odd->Print(printed);
  EXPECT_NE(printed.str().find("Mode: Unrecognized"), std::string::npos);
}

TEST(LandmarkTransform, UnitWeightsMatchVtkAndUmeyama) {
  // The fixed seed gives the same sequence of random numbers on each run, so a failure can be
  // repeated.
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0, 0.05);
  std::uniform_real_distribution<double> u(-10, 10);
  // AngleAxisd expects a unit axis, hence the normalized call.
  const Eigen::Matrix3d rotation =
      Eigen::AngleAxisd(0.7, Eigen::Vector3d(1, 2, -1).normalized()).toRotationMatrix();
  std::vector<Triple> s, t;
  Eigen::Matrix3Xd es(3, 50), et(3, 50);
  for (int i = 0; i < 50; ++i) {
    const Eigen::Vector3d p(u(rng), u(rng), u(rng));
    // The noise rules out an exact fit, so the three implementations agree only if they minimise
    // the same squared error. Naming the type Vector3d instead of auto evaluates the Eigen
    // expression here, while its temporaries still exist.
    const Eigen::Vector3d q = 1.3 * rotation * p + Eigen::Vector3d(2, -3, 4) +
                              Eigen::Vector3d(noise(rng), noise(rng), noise(rng));
    // The fit reads single precision, so the peers get the same rounded coordinates.
    es.col(i) = p.cast<float>().cast<double>();
    et.col(i) = q.cast<float>().cast<double>();
    // These doubles already hold single precision values, so the rounding in LandmarkPoints
    // changes nothing more and all peers see identical input.
    s.push_back({es(0, i), es(1, i), es(2, i)});
    t.push_back({et(0, i), et(1, i), et(2, i)});
  }
  const std::pair<int, int> modes[] = {{xLandmarkTransform::RigidBody, VTK_LANDMARK_RIGIDBODY},
                                       {xLandmarkTransform::Similarity, VTK_LANDMARK_SIMILARITY},
                                       {xLandmarkTransform::Affine, VTK_LANDMARK_AFFINE}};
  for (const auto& [ours, theirs] : modes) {
    SCOPED_TRACE(ours);
    vtkNew<xLandmarkTransform> fit;
    fit->SetSourceLandmarks(LandmarkPoints(s));
    fit->SetTargetLandmarks(LandmarkPoints(t));
    fit->SetMode(ours);
    fit->Update();
    vtkNew<vtkLandmarkTransform> peer;
    peer->SetSourceLandmarks(LandmarkPoints(s));
    peer->SetTargetLandmarks(LandmarkPoints(t));
    peer->SetMode(theirs);
    peer->Update();
    Eigen::Matrix4d umeyama = Eigen::Matrix4d::Identity();
    // Umeyama's method solves for a rotation, a translation and, if its last argument is true, one
    // uniform scale. It has no general affine form, so in that mode the identity stays unused and
    // VTK is the one peer.
    if (ours != xLandmarkTransform::Affine)
      umeyama = Eigen::umeyama(es, et, ours == xLandmarkTransform::Similarity);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) {
        // The translation column gets a looser bound. It follows from the centroids and the linear
        // part, so a small error in the rotation or scale is multiplied by the size of the
        // centroid's coordinates.
        const double tol = j == 3 ? 2e-3 : 1e-4;
        EXPECT_NEAR(fit->GetMatrix()->GetElement(i, j), peer->GetMatrix()->GetElement(i, j), tol);
        if (ours != xLandmarkTransform::Affine) {
          EXPECT_NEAR(fit->GetMatrix()->GetElement(i, j), umeyama(i, j), tol);
        }
      }
  }
}

TEST(LandmarkTransform, IntegerWeightsEqualRepeatedPairsAndZeroWeightsDropPairs) {
  // The first four sources are not coplanar, so the affine fit stays defined after the last pair
  // drops out with its weight of zero.
  const std::vector<Triple> s = {{0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 1, 1}};
  // The targets are roughly a quarter turn plus a shift, with deviations that no rigid or similar
  // fit can meet, so there the weights decide the result. The affine fit meets the first four
  // pairs exactly and would send (1,1,1) to about (0, 1.07, 1.25), not to the listed (0, 1.5, 1),
  // so counting the fifth pair would show.
  const std::vector<Triple> t = {{1, 0, 0}, {1, 3.2, 0}, {-1, 0, 0.3}, {1, 0, 1.1}, {0, 1.5, 1}};
  const std::vector<float> w = {1, 3, 2, 1, 0};
  std::vector<Triple> rs, rt;
  // Weights 1, 3, 2, 1, 0 turn into seven pairs: the second pair three times, the third twice and
  // the fifth not at all. The cast to int is exact because the weights are whole numbers.
  for (std::size_t i = 0; i < s.size(); ++i)
    for (int k = 0; k < int(w[i]); ++k) {
      rs.push_back(s[i]);
      rt.push_back(t[i]);
    }
  for (const int mode : {int(xLandmarkTransform::RigidBody), int(xLandmarkTransform::Similarity),
                         int(xLandmarkTransform::Affine)}) {
    SCOPED_TRACE(mode);
    vtkNew<xLandmarkTransform> weighted, repeated;
    weighted->SetMode(mode);
    weighted->SetSourceLandmarks(LandmarkPoints(s));
    weighted->SetTargetLandmarks(LandmarkPoints(t));
    // Set after the source landmarks, because a source with a different point count replaces the
    // weights by ones, as the next test shows.
    weighted->SetWeights(LandmarkWeights(w));
    weighted->Update();
    repeated->SetMode(mode);
    repeated->SetSourceLandmarks(LandmarkPoints(rs));
    repeated->SetTargetLandmarks(LandmarkPoints(rt));
    repeated->Update();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(weighted->GetMatrix()->GetElement(i, j),
                    repeated->GetMatrix()->GetElement(i, j), 1e-4);
  }
}

TEST(LandmarkTransform, WeightsFollowTheSourceCountAndInverseFitsBack) {
  const std::vector<Triple> four = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  vtkNew<xLandmarkTransform> fit;
  fit->SetSourceLandmarks(LandmarkPoints(four));
  // Kept in a variable so that the array's address can be compared after the source is set again.
  auto mine = LandmarkWeights({1, 2, 3, 4});
  fit->SetWeights(mine);
  // A different points object with the same count of four: the caller's weight array must survive,
  // as the very same object.
  fit->SetSourceLandmarks(LandmarkPoints(four));
  EXPECT_EQ(fit->GetWeights(), mine.Get());
  // Five points no longer match four weights, so the transform must hold five weights of 1
  // instead.
  fit->SetSourceLandmarks(LandmarkPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}));
  ASSERT_EQ(fit->GetWeights()->GetNumberOfValues(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fit->GetWeights()->GetValue(i), 1.0f);

  // No mode is set, so the default fit has to carry the scale of 2 for the inverse below to come
  // out.
  vtkNew<xLandmarkTransform> forward;
  forward->SetSourceLandmarks(LandmarkPoints({{0, 0, 0}, {1, 0, 0}}));
  forward->SetTargetLandmarks(LandmarkPoints({{0, 0, 0}, {0, 2, 0}}));
  forward->Update();
  forward->Inverse();
  forward->Update();
  // Inverse of the quarter turn with scale 2: turn back and halve. The point (0,2,0) gives x = 0.5
  // * 2 = 1 and y = 0, which is the source point (1,0,0).
  const double back[3][4] = {{0, 0.5, 0, 0}, {-0.5, 0, 0, 0}, {0, 0, 0.5, 0}};
  ExpectMatrix(forward->GetMatrix(), back, 1e-6);
}

TEST(LandmarkTransform, InputsWithoutAFitAreReported) {
  const std::vector<Triple> s = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<Triple> t = {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
  const double shift[3][4] = {{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const double identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  struct Case {
    const char* name;
    std::vector<Triple> source, target;
    std::vector<float> weights;
    int mode;
    // True if the matrix of the earlier good fit must remain, false if the failed fit must leave
    // the identity.
    bool keepsMatrix;
  };
  // Input whose counts do not match keeps the old matrix: three sources against four targets, or
  // two weights for three pairs. Input that matches but defines no fit resets it: weights summing
  // to 1 - 1 + 0 = 0, sources without any spread, or an affine fit to points in one plane.
  const Case cases[] = {
      {"count mismatch", s, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {1, 1, 1}}, {}, 7, true},
      {"short weights", s, t, {1, 1}, 7, true},
      {"zero weight sum", s, t, {1, -1, 0}, 7, false},
      {"coincident sources", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, t, {}, 7, false},
      {"coincident sources rigid", {{2, 2, 2}, {2, 2, 2}}, {{0, 0, 0}, {1, 0, 0}}, {}, 6, false},
      {"flat affine", s, t, {}, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<xLandmarkTransform> fit;
    vtkNew<LandmarkErrors> errors;
    fit->AddObserver(vtkCommand::ErrorEvent, errors);
    // A valid fit comes first and leaves a shift by 5 in x. Without it the matrix would still be
    // the initial identity, and a kept matrix could not be told from a reset one.
    fit->SetSourceLandmarks(LandmarkPoints(s));
    fit->SetTargetLandmarks(LandmarkPoints(t));
    fit->Update();
    // The count must be zero here, or the single error expected below could stem from the good
    // fit.
    ASSERT_EQ(errors->count, 0);
    fit->SetMode(c.mode);
    fit->SetSourceLandmarks(LandmarkPoints(c.source));
    fit->SetTargetLandmarks(LandmarkPoints(c.target));
    // An empty list means the case leaves the weights to the transform. Given weights go in after
    // the source, which could otherwise replace them.
    if (!c.weights.empty()) fit->SetWeights(LandmarkWeights(c.weights));
    fit->Update();
    // Covers the setters and the update together: a bad input is reported once, not once per step.
    EXPECT_EQ(errors->count, 1);
    ExpectMatrix(fit->GetMatrix(), c.keepsMatrix ? shift : identity, 1e-6);
  }
}

}  // namespace
