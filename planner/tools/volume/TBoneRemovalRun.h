#pragma once
// One bone removal on an engine, as the tool box runs it: seed at a voxel, grow, then either
// widen the region by the dilation passes ("Remove More Regions") or first separate it from
// thinly joined structures (an in-plane erosion, keeping only the part still connected to the
// seed) and then widen it.  The volume is not written: ApplyToVolume does that.
//
// Quality index 0..3 ("Highest" .. "Performance Quality") gives the strides and passes.

class TBoneRemovalEngine;

struct BoneRemovalQuality {
  int strides[3];
  int dilationPasses;
};

// Index outside 0..3: "Normal Quality".
BoneRemovalQuality BoneRemovalQualityAt(int index);

// box: the cells a growth may enter (x min, x max, y min, y max, z min, z max), null for all.
// True when a region was found (the seed's cell is marked for removal).
bool RunBoneRemoval(TBoneRemovalEngine& engine, const int seed[3], const int* box, bool removeMore,
                    int dilationPasses);
