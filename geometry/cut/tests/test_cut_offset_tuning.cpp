// The process-wide cut-and-offset tuning: the sweep's settings carry the six values, and a scope
// puts back what it found, also when it ends early.
#include "xCutOffsetTuning.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(CutOffsetTuning, SettingsCarryTheSixValuesAndAScopeRestoresThem) {
  const CutOffsetTuning::Values start = CutOffsetTuning::Get();
  const CutOffsetTuning::Values mine{0, 2, 4, 10, 4, 100};
  CutOffsetTuning::Set(mine);
  const xCutOffsetSettings s = CutOffsetTuning::Settings();
  EXPECT_EQ((CutOffsetTuning::Values{s.FrameSmoothPasses, s.FrameSmoothWindow, s.BaseSmoothWindow,
                                     s.BaseSmoothPasses, s.VectorSmoothWindow, s.VectorSmoothPasses}),
            mine);
  EXPECT_EQ(s.ArcSamples, xCutOffsetSettings().ArcSamples) << "the sampling stays the sweep's own";
  {
    const CutOffsetTuning::Scope scope(CutOffsetTuning::Values{40, 40, 10, 10, 10, 10});
    EXPECT_EQ(CutOffsetTuning::Get()[0], 40);
  }
  EXPECT_EQ(CutOffsetTuning::Get(), mine);
  try {
    const CutOffsetTuning::Scope scope(CutOffsetTuning::Values{1, 1, 1, 1, 1, 1});
    throw std::runtime_error("early end");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(CutOffsetTuning::Get(), mine);
  CutOffsetTuning::Set(start);
}
