// The plane's silent setters: values copied unchanged, modification only when asked.

#include "xPlane.h"

#include <gtest/gtest.h>

#include <vtkNew.h>

TEST(xPlaneTest, SilentSettersLeaveTheModificationTime) {
  vtkNew<xPlane> plane;
  EXPECT_STREQ(plane->GetClassName(), "xPlane");
  EXPECT_TRUE(plane->IsA("vtkPlane"));
  EXPECT_TRUE(plane->IsA("vtkImplicitFunction"));
  // NewInstance hands over one reference; Take adopts it without adding another, so the object is
  // freed when the smart pointer goes.
  vtkSmartPointer<vtkPlane> other = vtkSmartPointer<vtkPlane>::Take(plane->NewInstance());
  EXPECT_STREQ(other->GetClassName(), "xPlane");

  const vtkMTimeType t0 = plane->GetMTime();
  SetPlaneNormal(plane, 0, 0, 0, false);  // a zero normal is stored as it is
  SetPlaneOrigin(plane, 1, 2, 3, false);
  EXPECT_EQ(plane->GetMTime(), t0);
  const double* n = plane->GetNormal();
  EXPECT_EQ(n[0], 0.0);
  EXPECT_EQ(n[2], 0.0);
  EXPECT_EQ(plane->GetOrigin()[1], 2.0);

  SetPlaneNormal(plane, 0, 3, 0, true);  // not normalised
  EXPECT_GT(plane->GetMTime(), t0);
  EXPECT_EQ(plane->GetNormal()[1], 3.0);

  const vtkMTimeType t1 = plane->GetMTime();
  const double origin[3] = {4, 5, 6}, normal[3] = {0, 0, 2};
  SetPlaneOriginAndNormal(plane, origin, normal, false);
  EXPECT_EQ(plane->GetMTime(), t1);
  EXPECT_EQ(plane->GetOrigin()[2], 6.0);
  EXPECT_EQ(plane->GetNormal()[2], 2.0);
  // These values are already stored, yet the time must still advance: the flag decides, not a
  // comparison with the old values.
  SetPlaneOriginAndNormal(plane, origin, normal, true);
  EXPECT_GT(plane->GetMTime(), t1);
  // A null plane must be accepted, even with the flag set: this step passes simply by returning.
  SetPlaneOrigin(nullptr, 1, 1, 1, true);
}
