// The tool property table's entries: names, defaults, ranges and steps, the two switches, and
// SetValue answering the previous value with a NaN counted as a change.
#include "xPropertyTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class PropertyTable : public ::testing::Test {
 protected:
  void SetUp() override { xPropertyTable::Build(); }
  void TearDown() override { xPropertyTable::Release(); }
};

TEST_F(PropertyTable, EntriesHoldTheirNamesDefaultsAndRanges) {
  const struct {
    int id;
    const char* name;
    float initial, min, max, step;
  } entries[] = {
      {4, "Tool size", 5, 0.5f, 30, 0.1f},          {5, "Tool strength", 60, 1, 100, 1},
      {9, "Tool size", 2, 0.5f, 30, 0.5f},          {10, "Tool strength", 40, 1, 100, 1},
      {11, "Size", 5, 0.5f, 30, 0.5f},              {12, "Height", 20, 1, 50, 1},
      {13, "Angle", 0, 0, 90, 0.5f},                {14, "Handle angle", 0, -90, 90, 0.5f},
      {15, "Blockout offset", 0.1f, 0, 1, 0.01f},   {16, "Blockout angle", 0, 0, 30, 0.5f},
      {17, "Undercuts up to", 0.1f, 0, 3, 0.01f},   {18, "Smooth diameter", 1, 0, 6, 0.01f},
      {19, "Repair mesh filter", 0, 0, 10, 1},      {20, "Main offset", 2, 0, 5, 0.01f},
      {21, "Perimeter thickness", 2, 1, 8, 0.01f},  {22, "Occlusion thickness", 3, 1, 8, 0.01f},
      {23, "Regions offset size", 2, 0.5f, 30, 0.5f}, {24, "Bone Threshold", 400, 100, 500, 1},
      {25, "Background", 200, 100, 300, 1},
  };
  xPropertyTable* table = GetPropertyTable();
  for (const auto& e : entries) {
    SCOPED_TRACE(e.id);
    ASSERT_EQ(table->FindBool(e.id), nullptr);
    const xRangeProperty<float>* p = table->FindRange(e.id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetId(), e.id);
    EXPECT_EQ(p->GetName(), e.name);
    EXPECT_FLOAT_EQ(p->GetDefault(), e.initial);
    EXPECT_FLOAT_EQ(p->GetValue(), e.initial);
    EXPECT_FLOAT_EQ(p->GetMin(), e.min);
    EXPECT_FLOAT_EQ(p->GetMax(), e.max);
    EXPECT_FLOAT_EQ(p->GetStep(), e.step);
  }
  for (int id : {7, 8}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(table->FindRange(id), nullptr);
    const xBoolProperty* p = table->FindBool(id);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->GetValue());
    EXPECT_FALSE(p->GetDefault());
  }
  EXPECT_EQ(table->FindBool(7)->GetName(), "Keep opposing arch in occlusion");
  EXPECT_EQ(table->FindBool(8)->GetName(), "Move opposing tooth");
  for (int id = 0; id < xPropertyTable::kPropertyCount; ++id) EXPECT_NE(table->Find(id), nullptr) << id;
  for (int id : {-1, 26}) EXPECT_EQ(table->Find(id), nullptr);
}

TEST_F(PropertyTable, SetValueAnswersThePreviousValue) {
  xRangeProperty<float>* p = GetPropertyTable()->FindRange(16);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FLOAT_EQ(p->SetValue(12.0f, true), 0.0f);
  EXPECT_FLOAT_EQ(p->SetValue(12.0f), 12.0f);
  EXPECT_FLOAT_EQ(p->GetValue(), 12.0f);
  EXPECT_FLOAT_EQ(p->SetValue(nan), 12.0f);
  EXPECT_TRUE(std::isnan(p->GetValue()));
  EXPECT_TRUE(std::isnan(p->SetValue(1.0f))) << "a NaN held counts as different";
  EXPECT_FLOAT_EQ(p->GetValue(), 1.0f);
  EXPECT_FLOAT_EQ(p->GetDefault(), 0.0f) << "the default stays";
  xBoolProperty* b = GetPropertyTable()->FindBool(8);
  b->SetValue(true);
  EXPECT_TRUE(b->GetValue());
  // A new table starts from the defaults again.
  xPropertyTable::Build();
  EXPECT_FLOAT_EQ(GetPropertyTable()->FindRange(16)->GetValue(), 0.0f);
  EXPECT_FALSE(GetPropertyTable()->FindBool(8)->GetValue());
}

}  // namespace
