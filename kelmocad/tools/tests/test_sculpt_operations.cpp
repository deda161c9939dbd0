// The sculpting tool's choice of operation per stroke step, by mode, modifier code and step
// number: the table of smoothing and sculpting rows, the periodic re-meshing and Ctrl keeping the
// brush from it.
#include "xMeshLocalReshapeWidget.h"

#include <gtest/gtest.h>

namespace {

using Step = xMeshLocalReshapeWidget::Step;

}  // namespace

TEST(SculptOperations, TableByModeModifierAndStep) {
  struct Row {
    int mode, modifiers;
    long long n;
    Step::Kind kind;
    int iterations;
    bool fill, simplify, resample;
    double displacement;  // in units of h
  };
  const float S = 60;
  const Row rows[] = {
      // Ctrl+Shift smooths plainly in every mode.
      {3, 4, 1, Step::Smooth, 15, false, false, false, 0},
      {2, 4, 3, Step::Smooth, 15, false, false, true, 0},
      // Add Material with Shift removes.
      {3, 1, 1, Step::Sculpt, 0, false, false, false, -15},
      // Smooth and Remove Material with Shift: robust, double iterations.
      {0, 1, 2, Step::Smooth, 30, false, true, false, 0},
      {4, 1, 0, Step::Smooth, 30, false, true, true, 0},
      {2, 1, 1, Step::Smooth, 30, true, true, false, 0},
      // Alt and the other codes do nothing.
      {0, 5, 1, Step::None, 0, false, false, false, 0},
      {3, 8, 1, Step::None, 0, false, false, false, 0},
      {1, 1, 1, Step::None, 0, false, false, false, 0},
      // Plain rows: every third step re-meshes, Ctrl alone keeps it from doing so.
      {0, 0, 0, Step::Smooth, 15, false, false, true, 0},
      {0, 3, 0, Step::Smooth, 15, false, false, false, 0},
      {1, 0, 4, Step::Smooth, 15, false, true, false, 0},
      {2, 0, 7, Step::Smooth, 15, true, true, false, 0},
      {2, 0, 4, Step::Smooth, 15, true, false, false, 0},
      {3, 0, 1, Step::Sculpt, 0, false, false, false, 15},
      {3, 0, 3, Step::Sculpt, 0, false, false, true, 15},
      {4, 3, 6, Step::Sculpt, 0, false, false, false, -15},
  };
  for (const Row& r : rows) {
    const Step s = xMeshLocalReshapeWidget::Operation(r.mode, r.modifiers, S, r.n);
    const std::string at = "mode " + std::to_string(r.mode) + " code " + std::to_string(r.modifiers) + " n " + std::to_string(r.n);
    EXPECT_EQ(s.kind, r.kind) << at;
    if (s.kind == Step::None) continue;
    EXPECT_EQ(s.resample, r.resample) << at;
    if (s.kind == Step::Smooth) {
      EXPECT_EQ(s.iterations, r.iterations) << at;
      EXPECT_EQ(s.fill, r.fill) << at;
      EXPECT_EQ(s.simplify, r.simplify) << at;
    } else {
      EXPECT_DOUBLE_EQ(s.displacement, r.displacement) << at;
    }
  }
  // trunc: strength 7 gives one iteration, twice that three.
  EXPECT_EQ(xMeshLocalReshapeWidget::Operation(0, 0, 7, 1).iterations, 1);
  EXPECT_EQ(xMeshLocalReshapeWidget::Operation(0, 1, 7, 1).iterations, 3);
}

TEST(SculptOperations, SettingsGroupsByMode) {
  const char* groups[] = {"Mesh_Smooth", "Mesh_RobustSmooth", "Mesh_Fill", "Mesh_AddMaterial", "Mesh_RemoveMaterial"};
  for (int mode = 0; mode < 5; ++mode) EXPECT_EQ(xMeshLocalReshapeWidget::SettingsGroup(mode), groups[mode]);
}
