#include "VolumeMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <new>

namespace vl {
namespace {

struct Keeper {
  std::mutex mutex;
  std::map<const int16_t*, size_t> sizes;  // every buffer handed out or kept, by its address
  int16_t* kept = nullptr;
  size_t keptCount = 0;
};

Keeper& TheKeeper() {
  static Keeper keeper;
  return keeper;
}

// The kernel may take the pages back when it needs them; until then they stay mapped.
void MarkFree(int16_t* voxels, size_t count) {
#ifdef MADV_FREE
  constexpr uintptr_t kPage = 4096;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(voxels) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(voxels + count)) & ~(kPage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_FREE);
#else
  (void)voxels;
  (void)count;
#endif
}

// Frees the kept buffer; the caller holds the mutex.
void DropKept(Keeper& keeper) {
  if (!keeper.kept) return;
  keeper.sizes.erase(keeper.kept);
  delete[] keeper.kept;
  keeper.kept = nullptr;
  keeper.keptCount = 0;
}

}  // namespace

void VolumeMemory::Release::operator()(int16_t* voxels) const {
  if (!voxels) return;
  Keeper& keeper = TheKeeper();
  const std::lock_guard<std::mutex> lock(keeper.mutex);
  const auto found = keeper.sizes.find(voxels);
  const size_t count = found != keeper.sizes.end() ? found->second : 0;
  DropKept(keeper);
  keeper.kept = voxels;
  keeper.keptCount = count;
  MarkFree(voxels, count);
}

VolumeMemory::Buffer VolumeMemory::Acquire(size_t count) {
  if (count == 0) return Buffer();
  Keeper& keeper = TheKeeper();
  const std::lock_guard<std::mutex> lock(keeper.mutex);
  if (keeper.kept && keeper.keptCount >= count) {
    int16_t* voxels = keeper.kept;
    keeper.kept = nullptr;
    keeper.keptCount = 0;
    return Buffer(voxels);
  }
  // Too small, or none: the new volume gets fresh memory, without the old buffer beside it.
  DropKept(keeper);
  // No array may be larger than the address difference type holds; asked anyway, the nothrow
  // form still throws, and a sanitizer's allocator stops the process.
  if (count > static_cast<size_t>(PTRDIFF_MAX) / sizeof(int16_t)) return Buffer();
  int16_t* voxels = nullptr;
  try {
    voxels = new (std::nothrow) int16_t[count];
  } catch (const std::bad_alloc&) {
    return Buffer();
  }
  if (!voxels) return Buffer();
  try {
    keeper.sizes[voxels] = count;
  } catch (const std::bad_alloc&) {
    delete[] voxels;
    return Buffer();
  }
  return Buffer(voxels);
}

void VolumeMemory::Trim() {
  Keeper& keeper = TheKeeper();
  const std::lock_guard<std::mutex> lock(keeper.mutex);
  DropKept(keeper);
}

size_t VolumeMemory::KeptCount() {
  Keeper& keeper = TheKeeper();
  const std::lock_guard<std::mutex> lock(keeper.mutex);
  return keeper.keptCount;
}

}  // namespace vl
