// The start values, labels, ranges and steps the tool panel reads from the provisional's pillar,
// slot, inclined and spacer objects and from the two bound volume-tool objects (handle angle,
// region brush size), read by name as the panel reads them; the switch and the action of the
// pillar objects; the handle angle carried over to the next tool through its table entry.
#include "xPropertyTable.h"

#include "xILProvisionalPillarSetupInclinedParams.h"
#include "xILProvisionalPillarSetupParams.h"
#include "xILProvisionalPillarSetupSlotParams.h"
#include "xILProvisionalSpacerSetupParams.h"
#include "xVolumeAddHandleParams.h"
#include "xVolumeOffsetRegionsParams.h"

#include <QByteArray>
#include <QMetaObject>
#include <QSignalSpy>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Row {
  const char* name;
  const char* label;
  float value, min, max, step;
};

struct ClassRows {
  std::unique_ptr<QObject> (*make)();
  std::vector<Row> rows;
};

template <class T>
std::unique_ptr<QObject> Make() {
  return std::make_unique<T>();
}

float ReadFloat(QObject* object, const QByteArray& method) {
  float value = -12345;
  EXPECT_TRUE(QMetaObject::invokeMethod(object, method.constData(), Q_RETURN_ARG(float, value))) << method.constData();
  return value;
}

class ParamDefaults : public ::testing::Test {
 protected:
  void SetUp() override { xPropertyTable::Build(); }
  void TearDown() override { xPropertyTable::Release(); }
};

TEST_F(ParamDefaults, EveryNumberStartsAtItsValueWithItsLabelRangeAndStep) {
  const ClassRows classes[] = {
      {Make<xILProvisionalPillarSetupParams>,
       {{"Offset", "Offset", 0.5f, -1.5f, 1.5f, 0.01f},
        {"Height", "Height", 4.9f, 0.5f, 10.0f, 0.1f},
        {"InnerDiameter", "Inner Diameter", 3.5f, 0.3f, 30.0f, 0.1f},
        {"OuterDiameter", "Outer Diameter", 5.9f, 0.2f, 30.0f, 0.1f},
        {"TopRoundness", "Top Roundness", 0.0f, 0.0f, 1.0f, 0.1f}}},
      {Make<xILProvisionalPillarSetupSlotParams>,
       {{"Diameter", "Diameter", 3.0f, 0.1f, 30.0f, 0.1f}, {"Height", "Height", 20.0f, 0.1f, 100.0f, 0.1f}}},
      {Make<xILProvisionalPillarSetupInclinedParams>,
       {{"TopDiameter", "Top Diameter", 2.55f, 0.1f, 30.0f, 0.1f},
        {"TopHeight", "Top Height", 15.0f, 0.1f, 100.0f, 0.1f},
        {"TransitionHeight", "Transition Height", 1.0f, 0.1f, 10.0f, 0.1f},
        {"BottomHeight", "Bottom Height", 1.75f, 0.1f, 10.0f, 0.1f},
        {"BottomDiameter", "Bottom Diameter", 3.5f, 0.1f, 30.0f, 0.1f},
        {"Rotation", "Rotation", 0.0f, -180.0f, 180.0f, 1.0f},
        {"Inclination", "Inclination", 0.0f, -60.0f, 60.0f, 1.0f}}},
      {Make<xILProvisionalSpacerSetupParams>,
       {{"Height", "Height", 6.5f, 0.5f, 10.0f, 0.1f},
        {"TopDiameter", "Top Diameter", 4.5f, 0.2f, 30.0f, 0.1f},
        {"TopRoundness", "Top Roundness", 0.5f, 0.1f, 1.5f, 0.01f},
        {"BottomOffset", "Bottom Offset", 0.3f, 0.0f, 10.0f, 0.1f},
        {"BottomIntDiameter", "Bottom Int. Diameter", 5.5f, 0.3f, 30.0f, 0.1f},
        {"BottomExtDiameter", "Bottom Ext. Diameter", 5.5f, 0.3f, 30.0f, 0.1f},
        {"BottomIntRoundness", "Bottom Int. Roundness", 0.2f, 0.01f, 0.2f, 0.01f},
        {"BottomExtRoundness", "Bottom Ext. Roundness", 0.05f, 0.01f, 0.2f, 0.01f},
        {"BottomExtension", "Bottom Extension", 0.2f, 0.01f, 0.5f, 0.01f}}},
      {Make<xVolumeAddHandleParams>, {{"HandleAngle", "Handle angle", 0.0f, -90.0f, 90.0f, 0.5f}}},
      {Make<xVolumeOffsetRegionsParams>, {{"ToolSize", "Regions offset size", 2.0f, 0.5f, 30.0f, 0.5f}}},
  };
  for (const ClassRows& c : classes) {
    const std::unique_ptr<QObject> object = c.make();
    SCOPED_TRACE(object->metaObject()->className());
    for (const Row& row : c.rows) {
      SCOPED_TRACE(row.name);
      const QByteArray x = row.name;
      EXPECT_FLOAT_EQ(ReadFloat(object.get(), "Get" + x + "Value"), row.value);
      EXPECT_FLOAT_EQ(ReadFloat(object.get(), "Get" + x + "Min"), row.min);
      EXPECT_FLOAT_EQ(ReadFloat(object.get(), "Get" + x + "Max"), row.max);
      EXPECT_FLOAT_EQ(ReadFloat(object.get(), "Get" + x + "Step"), row.step);
      QString label;
      ASSERT_TRUE(QMetaObject::invokeMethod(object.get(), ("Get" + x + "Label").constData(), Q_RETURN_ARG(QString, label)));
      EXPECT_EQ(label, row.label);
    }
  }
  xILProvisionalPillarSetupSlotParams slot;
  EXPECT_FALSE(slot.GetInclinedValue());
  EXPECT_EQ(slot.GetInclinedLabel(), "Inclined");
  xILProvisionalPillarSetupInclinedParams inclined;
  EXPECT_EQ(inclined.GetInvokeResetOriginLabel(), "Reset Origin");
}

// Setting a value equal to the current one runs no hook and emits nothing; an inner diameter as
// large as the outer one is the object's to hold (the pillar keeps its own wall).
TEST_F(ParamDefaults, EqualValuesChangeNothingAndEqualDiametersAreHeld) {
  xILProvisionalPillarSetupParams pillar;
  int calls = 0;
  pillar.InnerDiameter.OnChanged = [&](float, float) { ++calls; };
  QSignalSpy spy(&pillar, &xILProvisionalPillarSetupParams::NotifyInnerDiameterChanged);
  pillar.SetInnerDiameter(3.5f);
  EXPECT_EQ(calls, 0);
  pillar.SetInnerDiameter(5.9f);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(pillar.GetInnerDiameterValue(), 5.9f);
  EXPECT_FLOAT_EQ(pillar.GetOuterDiameterValue(), 5.9f);
  EXPECT_EQ(spy.count(), 0) << "panel calls are not echoed back";
}

// The handle angle lives in entry 14: a new object starts from the angle the last one set, both
// ends of the range are taken, and the panel's range and step are the entry's.
TEST_F(ParamDefaults, TheHandleAngleCarriesOverThroughItsEntry) {
  {
    xVolumeAddHandleParams first;
    first.SetHandleAngle(30.0f);
  }
  xVolumeAddHandleParams next;
  EXPECT_FLOAT_EQ(next.GetHandleAngleValue(), 30.0f);
  EXPECT_TRUE(next.GetHandleAngleVisible());
  EXPECT_TRUE(next.GetHandleAngleEnable());
  for (const float angle : {-90.0f, 90.0f}) {
    next.SetHandleAngle(angle);
    EXPECT_FLOAT_EQ(next.GetHandleAngleValue(), angle);
    EXPECT_FLOAT_EQ(xVolumeAddHandleParams().GetHandleAngleValue(), angle);
  }
  const xRangeProperty<float>* entry = GetPropertyTable()->FindRange(14);
  ASSERT_NE(entry, nullptr);
  EXPECT_FLOAT_EQ(entry->GetValue(), 90.0f);
  EXPECT_FLOAT_EQ(next.GetHandleAngleMin(), entry->GetMin());
  EXPECT_FLOAT_EQ(next.GetHandleAngleMax(), entry->GetMax());
  EXPECT_FLOAT_EQ(next.GetHandleAngleStep(), entry->GetStep());
}

}  // namespace
