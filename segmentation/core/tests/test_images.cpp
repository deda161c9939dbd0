// The float images' layouts and bounds, the 3-vector operations and the random source's seed and
// draws.

#include "Images3D_F.h"
#include "RandomFloat.h"
#include "Vec3.h"

#include <gtest/gtest.h>

#include <random>

// Entry (x, y) sits at x * height + y: in the 3 x 2 image (2, 1) is 2 * 2 + 1 = 5 and (1, 0) is 2.
TEST(SegmentationImages, TwoDimensionalLayoutRunsSecondIndexFastest) {
  const Images2D_F one(1, 1, 7.f);
  ASSERT_EQ(one.data.size(), 1u);
  EXPECT_EQ(one.data[0], 7.f);

  Images2D_F image(3, 2, 0.f);
  ASSERT_EQ(image.data.size(), 6u);
  image.At(2, 1) = 5.f;
  EXPECT_EQ(image.data[5], 5.f);
  image.At(1, 0) = 3.f;
  EXPECT_EQ(image.data[2], 3.f);
}

TEST(SegmentationImages, ThreeDimensionalSlicesAndIsInside) {
  Images3D_F image(4, 3, 2, 1.5f);
  ASSERT_EQ(image.slices.size(), 2u);
  for (const auto& slice : image.slices) {
    EXPECT_EQ(slice->width, 4);
    EXPECT_EQ(slice->height, 3);
    for (float v : slice->data) EXPECT_EQ(v, 1.5f);
  }
  image.At(3, 2, 1) = 9.f;
  // The slice is chosen by z, and inside it y runs fastest with a stride of the height 3, so (3,
  // 2) is entry 11, the last of 12.
  EXPECT_EQ(image.slices[1]->data[3 * 3 + 2], 9.f);

  struct Case {
    int x, y, z;
    bool inside;
  };
  // Each failing case leaves the grid by one step on a single axis, so a missing bound cannot hide
  // behind another.
  const Case cases[] = {{0, 0, 0, true}, {3, 2, 1, true}, {-1, 0, 0, false}, {0, -1, 0, false}, {0, 0, -1, false},
                        {4, 0, 0, false}, {0, 3, 0, false}, {0, 0, 2, false}};
  for (const Case& c : cases) EXPECT_EQ(image.IsInside(c.x, c.y, c.z), c.inside) << c.x << "," << c.y << "," << c.z;
}

TEST(SegmentationImages, VectorOperations) {
  const Vec3F a{1.f, 2.f, 2.f};
  const Vec3F b{4.f, 6.f, 2.f};
  Vec3F d;
  // b - a is (3, 4, 0), whose length 5 is also the distance checked below.
  EXPECT_EQ(&Vec3Sub(b, d, a), &d);
  EXPECT_EQ(d.x, 3.f);
  EXPECT_EQ(d.y, 4.f);
  EXPECT_EQ(d.z, 0.f);
  EXPECT_FLOAT_EQ(Vec3Length(a), 3.f);
  EXPECT_FLOAT_EQ(Vec3Distance(a, b), 5.f);
  EXPECT_FLOAT_EQ(Vec3Dot(a, b), 20.f);
  Vec3Scale(a, d, 2.f);
  EXPECT_EQ(d.z, 4.f);
  // Source and destination are the same vector here, which works because the quotient is complete
  // before it is assigned: (2, 4, 4) / 4 gives y = 1.
  Vec3Div(d, d, 4.f);
  EXPECT_EQ(d.y, 1.f);
  Vec3Copy(d, b);
  EXPECT_EQ(d.x, 4.f);
}

TEST(SegmentationRandom, SeedIsClockPlusFnvHashOfTheThreadId) {
  // Reference values from the 64-bit FNV-1a over the id's bytes, lowest first, in Python.
  EXPECT_EQ(RandomFloatSeed(0, 0), 2647528437u);
  // Four different bytes make the result depend on the order in which they are hashed.
  EXPECT_EQ(RandomFloatSeed(0, 0x04030201u), 1365604445u);
  EXPECT_EQ(RandomFloatSeed(1000, 12345), 3832177012u);
  EXPECT_EQ(RandomFloatSeed(0xffffffffu, 0xffffffffu), 1042954576u);  // wraps in 32 bits
}

TEST(SegmentationRandom, DrawsAreMersenneTwisterOutputsOverTwoToThe32) {
  SeedRandomFloatForTests(5489u);
  std::mt19937 reference(5489u);
  for (int i = 0; i < 1000; ++i) {
    const float expected = float(reference()) / 4294967296.0f;
    const float drawn = RandomFloat();
    ASSERT_EQ(drawn, expected) << i;
    ASSERT_GE(drawn, 0.f);
    // The upper bound is closed because float rounds the largest outputs: 4294967295 becomes
    // 4294967296, and the quotient is exactly 1.
    ASSERT_LE(drawn, 1.f);
  }
  // The first output of the published default seed.
  SeedRandomFloatForTests(5489u);
  EXPECT_EQ(RandomFloat(), float(3499211612u) / 4294967296.0f);
}
