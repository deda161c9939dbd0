/*
 * Maps a quality index to strides and passes and drives an engine through one removal; the engine
 * must be new or just reset, since cells visited earlier are not grown again.
 */
#include "TBoneRemovalRun.h"

#include "TBoneRemovalEngine.h"

BoneRemovalQuality BoneRemovalQualityAt(int index) {
  // Passes count cells, so four at stride 1 and two at stride 2 both widen by 4 voxels in the
  // plane.
  static constexpr BoneRemovalQuality kQualities[4] = {
      {{1, 1, 1}, 4}, {{1, 1, 2}, 4}, {{2, 2, 1}, 2}, {{2, 2, 2}, 2}};
  return kQualities[(index >= 0 && index < 4) ? index : 2];
}

bool RunBoneRemoval(TBoneRemovalEngine& engine, const int seed[3], const int* box, bool removeMore,
                    int dilationPasses) {
  engine.AddSeed(seed[0], seed[1], seed[2]);
  if (box) engine.SetBox(box);
  engine.Grow();
  if (!removeMore) {
    // Only what stays connected to the seed after the erosion is taken.
    engine.ErodeInPlane();
    // If the erosion cleared the seed's cell, this blocks it: the second growth finds nothing and
    // the result is false.
    engine.InvertMask();
    engine.AddSeed(seed[0], seed[1], seed[2]);
    engine.Grow();
  }
  for (int pass = 0; pass < dilationPasses; ++pass) engine.DilateInPlane();
  return engine.IsVoxelMarked(seed[0], seed[1], seed[2]);
}
