// The tool property table: every entry's kind, name, default, range and step; the setters'
// change rule (previous value answered, NaN a change, nothing clamped); and the table's life:
// current while built, null once destroyed, defaults again after a restart.
#include "xPropertyTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// NaN compares unequal to everything, itself included, so the tests look for it with std::isnan
// and not with EXPECT_EQ.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Gives each test a newly built table owned by the runtime and releases it afterwards, so values
// set in one test cannot reach the next.
class PropertyTable : public ::testing::Test {
 protected:
  void SetUp() override { xPropertyTable::Build(); }
  void TearDown() override { xPropertyTable::Release(); }
  // Answers null for an id that is unknown or belongs to a switch. The tests dereference the
  // result unchecked, so they may pass range ids only.
  static xRangeProperty<float>* Range(int id) { return GetPropertyTable()->FindRange(id); }
};

TEST_F(PropertyTable, EntriesHoldTheirNamesDefaultsAndRanges) {
  // The ids 6, 7 and 8 are left out here because they are switches, checked further down. Names
  // repeat, as "Tool size" does for 4 and 9, so only the id identifies an entry.
  const struct {
    int id;
    const char* name;
    float initial, min, max, step;
  } entries[] = {
      {0, "Crown thickness", 0.1f, 0.1f, 2, 0.25f},  {1, "Crown cement spacer", 0.1f, 0.1f, 1, 0.05f},
      {2, "Abutment cement spacer", 0.1f, 0.1f, 1, 0.05f}, {3, "Teeth offset", 0.2f, 0.1f, 0.5f, 0.01f},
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
    // The lookups go by kind: an id held by a range answers null as a switch, and the other way
    // round.
    ASSERT_EQ(table->FindBool(e.id), nullptr);
    const xRangeProperty<float>* p = table->FindRange(e.id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetId(), e.id);
    EXPECT_EQ(p->GetName(), e.name);
    // Exact: the entries hold the single-precision constants themselves.
    EXPECT_EQ(p->GetDefault(), e.initial);
    EXPECT_EQ(p->GetValue(), e.initial);
    EXPECT_EQ(p->GetMin(), e.min);
    EXPECT_EQ(p->GetMax(), e.max);
    EXPECT_EQ(p->GetStep(), e.step);
  }
  const struct {
    int id;
    const char* name;
  } switches[] = {{6, "Fill"}, {7, "Keep opposing arch in occlusion"}, {8, "Move opposing tooth"}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.id);
    EXPECT_EQ(table->FindRange(s.id), nullptr);
    const xBoolProperty* p = table->FindBool(s.id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetName(), s.name);
    EXPECT_FALSE(p->GetValue());
    EXPECT_FALSE(p->GetDefault());
  }
  // The ids run from 0 without a gap, and the ones just outside, -1 and 26, answer null.
  for (int id = 0; id < xPropertyTable::kPropertyCount; ++id) EXPECT_NE(table->Find(id), nullptr) << id;
  for (int id : {-1, 26}) EXPECT_EQ(table->Find(id), nullptr) << id;
}

// Each float setter answers the field it replaces; an equal argument leaves it, a NaN on either
// side replaces it.
TEST_F(PropertyTable, FloatSettersAnswerThePreviousFieldAndCountNaNAsAChange) {
  // Pairs each setter with its getter so that one sequence covers all four fields. The lambdas
  // capture nothing and so convert to plain function pointers.
  const struct {
    const char* name;
    float (*set)(xRangeProperty<float>&, float);
    float (*get)(const xRangeProperty<float>&);
  } setters[] = {
      {"value", [](xRangeProperty<float>& p, float v) { return p.SetValue(v); },
       [](const xRangeProperty<float>& p) { return p.GetValue(); }},
      {"min", [](xRangeProperty<float>& p, float v) { return p.SetMin(v); },
       [](const xRangeProperty<float>& p) { return p.GetMin(); }},
      {"max", [](xRangeProperty<float>& p, float v) { return p.SetMax(v); },
       [](const xRangeProperty<float>& p) { return p.GetMax(); }},
      {"step", [](xRangeProperty<float>& p, float v) { return p.SetStep(v); },
       [](const xRangeProperty<float>& p) { return p.GetStep(); }},
  };
  for (const auto& s : setters) {
    SCOPED_TRACE(s.name);
    // Looked up anew in each round, because the Build at the end of the loop replaces the entries
    // and a reference from before must not be used again.
    xRangeProperty<float>& p = *Range(16);
    const float start = s.get(p);
    EXPECT_EQ(s.set(p, start), start) << "equal: answered, kept";
    EXPECT_EQ(s.get(p), start);
    // The 12 differs from every starting field of entry 16 (value 0, minimum 0, maximum 30, step
    // 0.5), so this is a real change each time. For the maximum the answers run 30, 30, 12, NaN,
    // NaN.
    EXPECT_EQ(s.set(p, 12.0f), start);
    EXPECT_EQ(s.get(p), 12.0f);
    EXPECT_EQ(s.set(p, kNaN), 12.0f);
    EXPECT_TRUE(std::isnan(s.get(p)));
    EXPECT_TRUE(std::isnan(s.set(p, kNaN))) << "NaN over NaN is stored again";
    EXPECT_TRUE(std::isnan(s.get(p)));
    EXPECT_TRUE(std::isnan(s.set(p, 1.0f))) << "a NaN held counts as different";
    EXPECT_EQ(s.get(p), 1.0f);
    xPropertyTable::Build();  // the next field starts from a fresh entry
  }
}

TEST_F(PropertyTable, NothingIsClampedAndTheDefaultMovesOnlyWithSetDefault) {
  xRangeProperty<float>& tool = *Range(4);
  EXPECT_EQ(tool.SetMin(40.0f), 0.5f);
  EXPECT_EQ(tool.GetMin(), 40.0f) << "a minimum above the maximum is kept";
  // Raising the minimum to 40 moves neither the maximum of 30 nor the value of 5. Code that needs
  // an ordered range or a value within it has to see to that itself.
  EXPECT_EQ(tool.GetMax(), 30.0f);
  EXPECT_EQ(tool.GetValue(), 5.0f);
  EXPECT_EQ(tool.SetValue(-7.0f), 5.0f);
  EXPECT_EQ(tool.GetValue(), -7.0f) << "a value outside the range is kept";
  EXPECT_EQ(tool.GetDefault(), 5.0f) << "setting the value leaves the default";

  xRangeProperty<float>& offset = *Range(20);
  // Unlike SetValue, this moves both fields: the default and the current value go from 2 to 3.
  offset.SetDefault(3.0f);
  EXPECT_EQ(offset.GetDefault(), 3.0f);
  EXPECT_EQ(offset.GetValue(), 3.0f);

  xBoolProperty& fill = *GetPropertyTable()->FindBool(6);
  fill.SetValue(true);
  EXPECT_TRUE(fill.GetValue());
  // Switches follow the same rule as ranges: a new value leaves the default alone.
  EXPECT_FALSE(fill.GetDefault());
}

// Uses no fixture, since it has to start with no table current. That rests on every other test
// releasing its own.
TEST(PropertyTableLife, CurrentWhileBuiltNullOnceDestroyedDefaultsAfterARestart) {
  EXPECT_EQ(GetPropertyTable(), nullptr);
  {
    xPropertyTable table;
    EXPECT_EQ(table.Find(9), nullptr) << "an unbuilt table is empty";
    // Building into a table the caller owns fills it, makes it the current one and answers its
    // address.
    EXPECT_EQ(xPropertyTable::Build(table), &table);
    EXPECT_EQ(GetPropertyTable(), &table);
    table.FindRange(9)->SetValue(17.0f);
    // An id put again holds the new entry only.
    table.Put(9, std::make_unique<xBoolProperty>(9, "switch", true));
    // The new entry is a switch, so the range lookup for the same id now answers null; the 17 set
    // before went with the old entry.
    EXPECT_EQ(table.FindRange(9), nullptr);
    ASSERT_NE(table.FindBool(9), nullptr);
    // Destroy empties the table and clears the current pointer, but the object itself lives on to
    // the end of the block, so Find may still be called on it.
    xPropertyTable::Destroy(table);
    EXPECT_EQ(GetPropertyTable(), nullptr);
    EXPECT_EQ(table.Find(9), nullptr) << "entries deleted";
  }
  // The runtime's owned table: a value set during one run is gone in the next.
  xPropertyTable::Build();
  // Both values differ from their defaults, 2 and off, so the checks after the rebuild can tell a
  // fresh table from a kept one.
  GetPropertyTable()->FindRange(9)->SetValue(11.0f);
  GetPropertyTable()->FindBool(7)->SetValue(true);
  xPropertyTable::Release();
  EXPECT_EQ(GetPropertyTable(), nullptr);
  xPropertyTable::Release();  // nothing owned: nothing happens
  xPropertyTable::Build();
  EXPECT_EQ(GetPropertyTable()->FindRange(9)->GetValue(), 2.0f);
  EXPECT_FALSE(GetPropertyTable()->FindBool(7)->GetValue());
  // Leaves no table current, which the first check of this test needs if the tests are repeated in
  // one process.
  xPropertyTable::Release();
}

}  // namespace
