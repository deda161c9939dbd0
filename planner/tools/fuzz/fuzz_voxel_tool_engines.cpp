// Fuzzes the voxel engines with the positions the user gives them: a small volume of the size,
// strides and values the input chooses, then a bone removal with a clipping box and a seed
// anywhere (far past the volume included) and a path march between two points anywhere.  A
// run must stay inside the mask and the grid: the sanitizers catch any index past them.
#include "TBoneRemovalEngine.h"
#include "TBoneRemovalRun.h"
#include "TVesselSegmentator.h"
#include "TRawData.h"
#include "MessageSink.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int Next(int low, int high) {
    const uint8_t b = pos_ < size_ ? data_[pos_++] : 0;
    return low + b % (high - low + 1);
  }
  int Wide() {
    int v = 0;
    for (int i = 0; i < 2; ++i) v = (v << 8) | Next(0, 255);
    return static_cast<int16_t>(v) * 4;  // well past any test volume, both ways
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    vl::SetMessageSink([](const vl::MessageRequest&) { return 0x00000400; });
    return true;
  }();
  (void)quiet;
  Bytes in(data, size);
  const int dims[3] = {in.Next(1, 19), in.Next(1, 17), in.Next(1, 13)};
  const double spacing[3] = {1, 1, 1};
  TRawData volume(nullptr, dims, spacing, nullptr, nullptr, 0, 0);
  short* voxels = volume.AllocateOwnBuffer();
  if (!voxels) return 0;
  for (int i = 0; i < volume.GetVoxelCount(); ++i) voxels[i] = static_cast<short>(in.Next(0, 3) * 500);
  volume.SetScalarRange(0, 1500);
  volume.BuildImageData(0, nullptr);

  const int strides[3] = {in.Next(1, 2), in.Next(1, 2), in.Next(1, 2)};
  TBoneRemovalEngine engine(&volume, nullptr, 400, 1200, strides);
  int box[6];
  for (int& b : box) b = in.Wide();
  const int seed[3] = {in.Wide(), in.Wide(), in.Wide()};
  const bool removeMore = in.Next(0, 1) != 0;
  RunBoneRemoval(engine, seed, box, removeMore, in.Next(0, 4));
  engine.ApplyToVolume();
  engine.DilateInPlane();
  engine.ApplyToVolume();

  TVesselSegmentator tracker(&volume, in.Next(1, 2), in.Next(1, 2), 400, 1200);
  const double target[3] = {double(in.Wide()) / 3, double(in.Wide()) / 3, double(in.Wide()) / 3};
  tracker.SetSeed(in.Wide(), in.Wide(), in.Wide());
  tracker.SetTarget(target);
  if (tracker.ExecuteMarch(2) == 1) {
    tracker.ComputeMarchedBox();
    tracker.CalculateVesselCenterline();
  }
  return 0;
}
