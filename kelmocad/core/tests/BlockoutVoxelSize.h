#pragma once
// Sets the blockout surface's voxel size for as long as it lives, then gives the program's value
// back for the other suites.  A coarser blockout keeps a test that walks the blockout step several
// times quick where its checks do not hang on the finer grid.

#include "xCADDefaults.h"

class BlockoutVoxelSize {
 public:
  explicit BlockoutVoxelSize(double size) : before(GetCADDefaults()->GetBlockoutVoxelSize()) {
    GetCADDefaults()->SetBlockoutVoxelSize(size);
  }
  ~BlockoutVoxelSize() { GetCADDefaults()->SetBlockoutVoxelSize(before); }
  BlockoutVoxelSize(const BlockoutVoxelSize&) = delete;
  BlockoutVoxelSize& operator=(const BlockoutVoxelSize&) = delete;

 private:
  const double before;
};
