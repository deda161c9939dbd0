#include "VolumeMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <new>

namespace vl {
namespace {

constexpr size_t kLargePage = size_t{2} << 20;

// A buffer's mapping: where it starts, how long it is, and how many voxels were asked for.
struct Mapping {
  void* start = nullptr;
  size_t bytes = 0;
  size_t count = 0;
};

struct Keeper {
  std::mutex mutex;
  std::map<const int16_t*, Mapping> mappings;  // every buffer handed out or kept, by its address
  int16_t* kept = nullptr;
  size_t keptCount = 0;
};

Keeper& TheKeeper() {
  static Keeper keeper;
  return keeper;
}

// Fresh memory for `bytes`, or a null start.  A volume of at least one large page is mapped on
// large-page boundaries and asks for large pages: its first touch then takes one page fault per
// 2 MiB instead of one per 4 KiB, and the faults are most of what a read into fresh memory costs.
// Where the kernel gives no large pages the mapping is an ordinary one.
Mapping MapFresh(size_t bytes) {
  Mapping mapping;
  if (bytes < kLargePage) {
    void* start = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return mapping;
    mapping.start = start;
    mapping.bytes = bytes;
    return mapping;
  }
  if (bytes > SIZE_MAX - 2 * kLargePage) return mapping;
  const size_t length = (bytes + kLargePage - 1) & ~(kLargePage - 1);
  const size_t reserved = length + kLargePage;
  void* raw = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return mapping;
  const uintptr_t rawBegin = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t begin = (rawBegin + kLargePage - 1) & ~uintptr_t{kLargePage - 1};
  // The unaligned head and tail go back at once.
  if (begin > rawBegin) ::munmap(raw, begin - rawBegin);
  const uintptr_t end = begin + length;
  if (rawBegin + reserved > end) ::munmap(reinterpret_cast<void*>(end), rawBegin + reserved - end);
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(begin), length, MADV_HUGEPAGE);  // only advice
#endif
  mapping.start = reinterpret_cast<void*>(begin);
  mapping.bytes = length;
  return mapping;
}

// The kernel may take the pages back when it needs them; until then they stay mapped.
void MarkFree(const Mapping& mapping) {
#ifdef MADV_FREE
  if (mapping.start != nullptr && mapping.bytes > 0) ::madvise(mapping.start, mapping.bytes, MADV_FREE);
#else
  (void)mapping;
#endif
}

// Unmaps a buffer and forgets it; the caller holds the mutex.
void Unmap(Keeper& keeper, int16_t* voxels) {
  const auto found = keeper.mappings.find(voxels);
  if (found == keeper.mappings.end()) return;
  ::munmap(found->second.start, found->second.bytes);
  keeper.mappings.erase(found);
}

// Frees the kept buffer; the caller holds the mutex.
void DropKept(Keeper& keeper) {
  if (!keeper.kept) return;
  Unmap(keeper, keeper.kept);
  keeper.kept = nullptr;
  keeper.keptCount = 0;
}

}  // namespace

void VolumeMemory::Release::operator()(int16_t* voxels) const {
  if (!voxels) return;
  Keeper& keeper = TheKeeper();
  const std::lock_guard<std::mutex> lock(keeper.mutex);
  const auto found = keeper.mappings.find(voxels);
  if (found == keeper.mappings.end()) return;  // not ours
  DropKept(keeper);
  keeper.kept = voxels;
  keeper.keptCount = found->second.count;
  MarkFree(found->second);
}

VolumeMemory::Buffer VolumeMemory::Acquire(size_t count) {
  if (count == 0) return Buffer();
  if (count > SIZE_MAX / sizeof(int16_t)) return Buffer();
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
  Mapping mapping = MapFresh(count * sizeof(int16_t));
  if (mapping.start == nullptr) return Buffer();
  mapping.count = count;
  auto* voxels = static_cast<int16_t*>(mapping.start);
  try {
    keeper.mappings.emplace(voxels, mapping);
  } catch (const std::bad_alloc&) {
    ::munmap(mapping.start, mapping.bytes);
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
