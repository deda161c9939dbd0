// Reading a catalogue size name: the forms the libraries use, and names that say no size.

#include "TImplant.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
  const char* text;
  int found;
  double diameter;
  double length;
};

TEST(ImplantSizeName, ReadsTheCatalogueFormsAndRefusesTheRest) {
  const SizeCase cases[] = {
      {"4.1x10mm", 1, 4.1, 10},     {"4,1x8mm", 1, 4.1, 8},      {"3.5 x 11.5 mm", 1, 3.5, 11.5},
      {"4X10", 1, 4, 10},           {"RP 4.3x10mm", 1, 4.3, 10}, {"4.1 - 10,5 mm", 1, 4.1, 10.5},
      {"4x10x2", 0, 0, 0},          {"Custom", 0, 0, 0},         {"", 0, 0, 0},
      {"10 mm", 0, 0, 0},
  };
  for (const SizeCase& c : cases) {
    double diameter = -1;
    double length = -1;
    EXPECT_EQ(TImplant::ParseSizeName(c.text, diameter, length), c.found) << c.text;
    EXPECT_DOUBLE_EQ(diameter, c.diameter) << c.text;
    EXPECT_DOUBLE_EQ(length, c.length) << c.text;
  }
}

}  // namespace
