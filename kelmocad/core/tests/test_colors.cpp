// Scene colours: byte conversions, the HSV sectors and their edges, random colours, the kind
// table and the label palette.
#include "xColor.h"
#include "xLabelPalette.h"

#include <gtest/gtest.h>

// Colour components are floats while the byte getters scale to 0..255, so both directions are
// checked, and the Qt conversions as well.
TEST(Colors, BytesAndConversions) {
  struct Case {
    float component;
    int byte;
  };
  // Bytes are clamped and then cut, not rounded: 0.999 * 255 = 254.7 gives 254 and 0.5 * 255 =
  // 127.5 gives 127, while 1.5 ends at 255 and -0.2 at 0.
  for (const Case c : {Case{1.0f, 255}, Case{0.999f, 254}, Case{1.5f, 255}, Case{-0.2f, 0}, Case{0.5f, 127}}) {
    SCOPED_TRACE(c.component);
    EXPECT_EQ(xColor(c.component, 0, 0, 1).RedByte(), c.byte);
    EXPECT_EQ(xColor(0, 0, c.component, 1).BlueByte(), c.byte);
  }
  const xColor from = xColor::FromRgb8(255, 128, 0, 0.5f);
  EXPECT_EQ(from, xColor(1.0f, 128.0f / 255.0f, 0.0f, 0.5f));
  std::uint8_t bytes[3] = {};
  // 128 has to survive the division by 255 and the cut on the way back; a quotient slightly too
  // small would come out as 127.
  from.ToRgb8(bytes);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 128);
  EXPECT_EQ(bytes[2], 0);
  const xColor qt = xColor::FromQColor(QColor(255, 0, 51, 255));
  EXPECT_FLOAT_EQ(qt.b, 0.2f);
  EXPECT_FLOAT_EQ(qt.GetComponent(3), 1.0f);
  EXPECT_EQ(xColor::FromQColor(from.ToQColor()).RedByte(), 255);
}

TEST(Colors, HsvEdges) {
  EXPECT_EQ(HsvToRgb(0.5f, 1, 1, 0.25f), xColor(0, 1, 1, 0.25f));
  EXPECT_EQ(HsvToRgb(1.0f, 1, 1, 1), xColor(1, 0, 0, 1)) << "hue 1 is red again";
  // The hue is not wrapped: 1.2 gives black rather than the colour of 0.2, and the alpha is still
  // passed through.
  EXPECT_EQ(HsvToRgb(1.2f, 1, 1, 1), xColor(0, 0, 0, 1)) << "past the last sector";
  EXPECT_EQ(HsvToRgb(-0.1f, 1, 1, 0.5f), xColor(0, 0, 0, 0.5f));
}

TEST(Colors, RandomColorsAreFullySaturatedAndSpread) {
  float lowest = 1, highest = 0;
  for (int i = 0; i < 200; ++i) {
    const xColor c = MakeRandomColor();
    const float top = std::max({c.r, c.g, c.b}), bottom = std::min({c.r, c.g, c.b});
    ASSERT_FLOAT_EQ(top, 1.0f);
    ASSERT_FLOAT_EQ(bottom, 0.0f);
    ASSERT_EQ(c.a, 1.0f);
    // Green alone shows the spread, since at full saturation it runs through the whole range 0..1
    // around the hue circle.
    lowest = std::min(lowest, c.g);
    highest = std::max(highest, c.g);
  }
  EXPECT_LT(lowest, 0.2f) << "hues spread over the circle";
  EXPECT_GT(highest, 0.8f);
  // The colours come from a generator of their own, not from rand().
  std::srand(7);
  // The same seed must give the same first number; a rand() call inside MakeRandomColor would
  // shift the sequence.
  const int first = std::rand();
  std::srand(7);
  MakeRandomColor();
  EXPECT_EQ(std::rand(), first);
}

TEST(Colors, DefaultColorOfKinds) {
  struct Case {
    int kind;
    int r, g, b;
  };
  // Kinds 30, 88, 1000 and -1 share one colour, the fallback for kinds without an entry.
  for (const Case c : {Case{0, 218, 218, 218}, Case{22, 0, 255, 0}, Case{23, 245, 183, 39}, Case{24, 124, 111, 77},
                       Case{73, 22, 42, 120}, Case{87, 236, 180, 9}, Case{30, 173, 169, 255},
                       Case{88, 173, 169, 255}, Case{1000, 173, 169, 255}, Case{-1, 173, 169, 255}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(GetDefaultObjectColor(c.kind), xColor::FromRgb8(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 1));
  }
}

TEST(Colors, LabelPaletteInterpolates) {
  xLabelPalette palette;
  palette.Build();
  EXPECT_EQ(palette.GetCount(), 9);
  // Nine colours lie 1/8 apart, so 0.0625 falls halfway between the first two and each component
  // is their mean: red is (250 + 189) / 2 = 219.5 before scaling.
  const double* c = palette.GetColor(0.0625);
  EXPECT_NEAR(c[0], (250 + 189) / 2.0 / 255, 1e-6);
  EXPECT_NEAR(c[1], (128 + 252) / 2.0 / 255, 1e-6);
  EXPECT_NEAR(c[2], (114 + 201) / 2.0 / 255, 1e-6);
  c = palette.GetColor(1.0);
  EXPECT_NEAR(c[0], 245 / 255.0, 1e-6);
  palette.Release();
  // A lookup after Release still returns a readable colour, with zero red.
  EXPECT_EQ(palette.GetColor(0.5)[0], 0.0);
}
