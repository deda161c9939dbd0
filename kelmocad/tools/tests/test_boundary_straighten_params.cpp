/*
 * Checks the parameter object behind the boundary straightening panel, both through Qt's invokable
 * methods by name and through direct calls. A setter that changes a value stores it, emits a
 * notify signal and runs the matching hook with the new value and then the old one; an equal value
 * does none of this. Press, release and apply have hooks of their own. The last test shows that
 * two tools each hold a separate parameter object as soon as they are constructed.
 */
#include <gtest/gtest.h>

#include "xBoundaryEdgesStraightenParams.h"
#include "xBoundaryEdgesStraightenWidget.h"
#include "xMeshCutBySplineWidget.h"

#include <QMetaObject>
#include <QMetaType>
#include <QSignalSpy>
#include <QString>

#include <vector>

namespace {

// Calls an invokable by name, as a generated tool panel does.
template <typename T>
T Read(QObject* object, const char* name) {
  // Value-initialised, so a failed call returns zero, false or an empty string instead of an
  // indeterminate value.
  T value{};
  // invokeMethod compares the return type by name, so the name comes from the meta type of T; T
  // must be the type the method declares.
  const char* type = QMetaType::typeName(qMetaTypeId<T>());
  // A direct connection runs the method before invokeMethod returns; a queued call could not
  // deliver a return value. A misspelt or non-invokable name fails here and is reported by name.
  EXPECT_TRUE(QMetaObject::invokeMethod(object, name, Qt::DirectConnection, QReturnArgument<T>(type, value)))
      << name;
  return value;
}

}  // namespace

TEST(BoundaryEdgesStraightenParams, PanelReadsRangesLabelsAndFlagsByName) {
  xBoundaryEdgesStraightenParams params;
  EXPECT_EQ(Read<int>(&params, "GetNumberOfIterationsValue"), 10);
  EXPECT_EQ(Read<int>(&params, "GetNumberOfIterationsMin"), 1);
  EXPECT_EQ(Read<int>(&params, "GetNumberOfIterationsMax"), 30);
  EXPECT_EQ(Read<int>(&params, "GetNumberOfIterationsStep"), 1);
  EXPECT_EQ(Read<QString>(&params, "GetNumberOfIterationsLabel"), "Smooth Strength");
  EXPECT_FLOAT_EQ(Read<float>(&params, "GetSmoothDistanceValue"), 1.0f);
  EXPECT_FLOAT_EQ(Read<float>(&params, "GetSmoothDistanceMin"), 0.0f);
  EXPECT_FLOAT_EQ(Read<float>(&params, "GetSmoothDistanceMax"), 3.0f);
  EXPECT_FLOAT_EQ(Read<float>(&params, "GetSmoothDistanceStep"), 0.05f);
  EXPECT_EQ(Read<QString>(&params, "GetSmoothDistanceLabel"), "Smooth Distance");
  EXPECT_EQ(Read<QString>(&params, "GetInvokeApplyLabel"), "Apply");
  // Both values and the apply button start visible and enabled; a panel built by name needs these
  // flags as well as the ranges.
  for (const char* flag : {"GetNumberOfIterationsVisible", "GetNumberOfIterationsEnable", "GetSmoothDistanceVisible",
                           "GetSmoothDistanceEnable", "GetApplyVisible", "GetApplyEnable"}) {
    EXPECT_TRUE(Read<bool>(&params, flag)) << flag;
  }
  EXPECT_FALSE(Read<bool>(&params, "GetApplyState"));
  EXPECT_FALSE(params.IsNumberOfIterationsPressed());
}

TEST(BoundaryEdgesStraightenParams, SettersNotifyOnlyOnChangeAndHooksSeeNewAndOld) {
  xBoundaryEdgesStraightenParams params;
  // Each entry is a pair of new value and old value, in the order the hooks receive them.
  std::vector<std::pair<int, int>> iterations;
  std::vector<std::pair<float, float>> distances;
  int applied = 0, pressed = 0, released = 0;
  params.numberOfIterationsChanged = [&](int v, int o) { iterations.emplace_back(v, o); };
  params.smoothDistanceChanged = [&](float v, float o) { distances.emplace_back(v, o); };
  params.smoothDistancePressed = [&] { ++pressed; };
  params.smoothDistanceReleased = [&] { ++released; };
  params.applyInvoked = [&] { ++applied; };
  // The spies count only what is emitted after they are attached, so they must exist before the
  // first setter runs.
  QSignalSpy iterationSignals(&params, &xBoundaryEdgesStraightenParams::NotifyNumberOfIterationsChanged);
  QSignalSpy visibleSignals(&params, &xBoundaryEdgesStraightenParams::NotifySmoothDistanceVisibleChanged);

  // Through the panel's path: the invokable setter by name.
  ASSERT_TRUE(QMetaObject::invokeMethod(&params, "SetNumberOfIterations", Q_ARG(int, 20)));
  params.SetNumberOfIterations(20);  // unchanged: silent
  // 1.0 is the starting distance, so even the first call to this setter can be silent.
  params.SetSmoothDistance(1.0f);    // unchanged: silent
  params.SetSmoothDistance(2.5f);
  // Two calls with 20 leave one entry, (20, 10). The size is asserted first because the next line
  // indexes the vector.
  ASSERT_EQ(iterations.size(), 1u);
  EXPECT_EQ(iterations[0], std::make_pair(20, 10));
  ASSERT_EQ(iterationSignals.count(), 1);
  // Argument 1 of the signal is the old value, matching the order of the hook's arguments.
  EXPECT_EQ(iterationSignals.at(0).at(1).toInt(), 10);
  ASSERT_EQ(distances.size(), 1u);
  EXPECT_EQ(distances[0], std::make_pair(2.5f, 1.0f));

  // Pressing and releasing each flip the pressed state and run their own hook once; neither adds
  // to the recorded distances.
  params.SetSmoothDistancePressed();
  EXPECT_TRUE(params.IsSmoothDistancePressed());
  params.SetSmoothDistanceReleased();
  EXPECT_FALSE(params.IsSmoothDistancePressed());
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(released, 1);

  params.SetSmoothDistanceVisible(true);  // already visible
  params.SetSmoothDistanceVisible(false);
  // Only the step from true to false signals; setting true on a visible control changed nothing.
  EXPECT_EQ(visibleSignals.count(), 1);
  ASSERT_TRUE(QMetaObject::invokeMethod(&params, "InvokeApply"));
  EXPECT_EQ(applied, 1);

  // Without hooks the setters still store and signal.
  xBoundaryEdgesStraightenParams bare;
  // No hook is assigned on this object, so both calls must get past an unset one.
  bare.SetNumberOfIterations(3);
  bare.InvokeApply();
  EXPECT_EQ(bare.GetNumberOfIterationsValue(), 3);
}

TEST(BoundaryEdgesStraightenParams, BothToolsOwnTheirParametersFromTheStart) {
  // Both tools are built with a null first argument, so their parameters cannot depend on options
  // passed in there.
  xBoundaryEdgesStraightenWidget straighten(nullptr);
  xMeshCutBySplineWidget spline(nullptr, true);
  ASSERT_NE(straighten.GetStraightenParams(), nullptr);
  ASSERT_NE(spline.GetStraightenParams(), nullptr);
  // Separate objects, so a strength set in one tool does not appear in the other.
  EXPECT_NE(straighten.GetStraightenParams(), spline.GetStraightenParams());
  EXPECT_EQ(spline.GetStraightenParams()->GetNumberOfIterationsValue(), 10);
  // The tool framework lists them under the tool's title.
  const auto listed = spline.GetParameters();
  // Asserted before indexing; the single entry pairs the tool's title with the same pointer
  // GetStraightenParams returns, not a copy.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].first, spline.GetTitle());
  EXPECT_EQ(listed[0].second, spline.GetStraightenParams());
}
