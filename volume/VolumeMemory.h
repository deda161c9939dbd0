#pragma once
// The memory of volumes read from files.  Fresh memory is dear the first time it is touched: the
// kernel (and on a virtual machine its host as well) must find, zero and map every page, which
// costs more than reading a whole series into memory that was touched before.  So the buffer of
// the volume read last is not given back to the system when its volume goes: it is kept and
// handed out again to the next volume that fits into it.
//
// At most one buffer is kept; a request larger than it frees it first.  The kept buffer is marked
// as free for the kernel to take back under memory pressure (its pages then come back fresh), so
// keeping it never takes memory the system needs elsewhere.  Thread-safe.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vl {

class VolumeMemory {
 public:
  // Gives the buffer back to be kept (or freed when one is kept already).
  struct Release {
    void operator()(int16_t* voxels) const;
  };
  using Buffer = std::unique_ptr<int16_t[], Release>;

  // A buffer of at least `count` voxels with unspecified contents, or null when the memory is not
  // there (or count is 0).
  static Buffer Acquire(size_t count);
  // Frees the kept buffer.
  static void Trim();
  // The size of the kept buffer in voxels (0 when none is kept).
  static size_t KeptCount();
};

}  // namespace vl
