// How far a crown has to move along its support's axis to cover the support's top: the least
// lift, after which the cover test passes and a little less short of which it fails; nothing to
// lift when it covers already (or floats over it); no lift at all for a crown beside it.  The
// support is an open tube (radius 1.6 at its top, z 1.5), the crown a hemisphere of radius 5 on
// z 0 or a closed ball.
#include "SupportSiteArch.h"
#include "xMeshLabel.h"
#include "xSupportCover.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkTransform.h>

#include <optional>

namespace {

// The label moved by `distance` along `axis` (world).
void MoveAlong(xMeshLabel& label, const double axis[3], double distance) {
  vtkNew<vtkTransform> moved;
  moved->PostMultiply();
  moved->SetMatrix(label.GetTransform()->GetMatrix());
  moved->Translate(distance * axis[0], distance * axis[1], distance * axis[2]);
  label.SetTransform(moved->GetMatrix());
}

}  // namespace

TEST(SupportCover, TheLiftIsTheLeastMoveAlongTheSupportAxisThatCoversItsTop) {
  constexpr double kClearance = 0.3;
  struct Case {
    const char* name;
    double dx, dz;      // how the crown is moved
    bool ball;          // a closed ball (radius 3 about z `ballZ`) instead of the hemisphere
    double ballZ;
    double tilt;        // the support (and the crown with it) turned about x, degrees
    bool liftable;
    bool lifted;
  };
  const Case cases[] = {
      {"the crown over its support", 0, 0, false, 0, 0, true, false},
      {"the crown sunk below the support's top", 0, -4.0, false, 0, 0, true, true},
      {"the crown's surface 0.14 mm over the support's rim", 0, -3.1, false, 0, 0, true, true},
      {"the crown beside the support", 8.0, 0, false, 0, 0, false, false},
      {"a closed crown floating 2.5 mm over the support", 0, 0, true, 7.0, 0, true, false},
      {"a closed crown whose top is under the support's", 0, 0, true, -2.0, 0, true, true},
      {"the sunk crown on a support tilted 25 degrees", 0, -4.0, false, 0, 25, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xMeshLabel support("support", 65, 1, supportsites::OpenTube(2.0, 1.6, 1.5), false);
    xMeshLabel crown("11", 2, 2, c.ball ? shrinkfixture::Ball(0, c.ballZ, 3.0) : shrinkfixture::Dome(0, 5.0), false);
    vtkNew<vtkTransform> pose;
    pose->RotateX(c.tilt);
    support.SetTransform(pose->GetMatrix());
    pose->Translate(c.dx, 0, c.dz);
    crown.SetTransform(pose->GetMatrix());

    const std::optional<double> lift = SupportCoverLift(crown, support, kClearance);
    ASSERT_EQ(lift.has_value(), c.liftable);
    if (!lift) {
      EXPECT_FALSE(CrownCoversSupportTop(crown, support, kClearance));
      continue;
    }
    EXPECT_EQ(*lift > 0.0, c.lifted) << *lift;
    EXPECT_EQ(CrownCoversSupportTop(crown, support, kClearance), !c.lifted);
    if (!c.lifted) continue;
    double axis[3];
    SupportAxisInWorld(support, axis);
    MoveAlong(crown, axis, *lift - 0.02);
    EXPECT_FALSE(CrownCoversSupportTop(crown, support, kClearance)) << "0.02 mm short of the lift";
    MoveAlong(crown, axis, 0.02);
    EXPECT_TRUE(CrownCoversSupportTop(crown, support, kClearance)) << "the lift " << *lift;
  }
}
