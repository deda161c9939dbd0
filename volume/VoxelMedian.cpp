// VTK's SMP tools (TBB) come before any Qt header: Qt's keyword macros break TBB's headers.
#include <vtkSMPThreadLocal.h>
#include <vtkSMPTools.h>

#include "VoxelMedian.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct AxisHood {
  int before;  // the box starts this many voxels below the centre
  int size;
};

// Voxels filtered side by side through the selection network: sixteen 16-bit lanes are two SSE2
// registers, and the compiler turns each comparator's lane loop into packed min and max.
constexpr int kLanes = 16;
// Whole neighbourhoods larger than this go through the one-voxel path.
constexpr int kMaxNetworkInputs = 512;

// The comparators of an odd-even merge sorting network over a power-of-two count of wires, cut
// down to those the middle rank (or the two middle ranks of an even count) depends on.  Wires
// from `inputs` on carry the top value and need no comparator among themselves.
struct SelectionNetwork {
  int wires = 0;
  int inputs = 0;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> comparators;  // (low wire, high wire)

  explicit SelectionNetwork(int n) : inputs(n) {
    wires = 1;
    while (wires < n) wires *= 2;
    std::vector<std::pair<int, int>> all;
    for (int p = 1; p < wires; p *= 2)
      for (int k = p; k >= 1; k /= 2)
        for (int j = k % p; j + k < wires; j += 2 * k)
          for (int i = 0; i < std::min(k, wires - j - k); ++i)
            if ((i + j) / (2 * p) == (i + j + k) / (2 * p)) all.emplace_back(i + j, i + j + k);
    // Forward: a comparator whose high wire still holds the top value changes nothing.
    std::vector<bool> top(static_cast<std::size_t>(wires), false);
    for (int w = n; w < wires; ++w) top[static_cast<std::size_t>(w)] = true;
    std::vector<std::pair<int, int>> live;
    for (const auto& c : all) {
      if (top[static_cast<std::size_t>(c.second)]) continue;
      if (top[static_cast<std::size_t>(c.first)]) {
        top[static_cast<std::size_t>(c.first)] = false;
        top[static_cast<std::size_t>(c.second)] = true;
      }
      live.push_back(c);
    }
    // Backward: keep what the middle rank(s) depend on.
    std::vector<bool> needed(static_cast<std::size_t>(wires), false);
    needed[static_cast<std::size_t>(n / 2)] = true;
    if (n % 2 == 0) needed[static_cast<std::size_t>(n / 2 - 1)] = true;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> kept;
    for (auto c = live.rbegin(); c != live.rend(); ++c) {
      if (!needed[static_cast<std::size_t>(c->first)] && !needed[static_cast<std::size_t>(c->second)]) continue;
      needed[static_cast<std::size_t>(c->first)] = needed[static_cast<std::size_t>(c->second)] = true;
      kept.emplace_back(static_cast<std::uint16_t>(c->first), static_cast<std::uint16_t>(c->second));
    }
    comparators.assign(kept.rbegin(), kept.rend());
  }
};

const SelectionNetwork& NetworkFor(int inputs) {
  static std::mutex lock;
  static std::map<int, std::unique_ptr<SelectionNetwork>> networks;
  const std::lock_guard<std::mutex> guard(lock);
  auto& network = networks[inputs];
  if (!network) network = std::make_unique<SelectionNetwork>(inputs);
  return *network;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same comparators on one 256-bit register per wire, where the processor has AVX2.
__attribute__((target("avx2"))) void CompareLanesAvx2(const SelectionNetwork& network, short* lanes) {
  for (const auto& c : network.comparators) {
    auto* a = reinterpret_cast<__m256i*>(lanes + c.first * kLanes);
    auto* b = reinterpret_cast<__m256i*>(lanes + c.second * kLanes);
    const __m256i va = _mm256_loadu_si256(a), vb = _mm256_loadu_si256(b);
    _mm256_storeu_si256(a, _mm256_min_epi16(va, vb));
    _mm256_storeu_si256(b, _mm256_max_epi16(va, vb));
  }
}
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#define VL_MEDIAN_AVX2 1
#endif

// The comparators on two SSE2 registers per wire (or plain code elsewhere).
void CompareLanes(const SelectionNetwork& network, short* lanes) {
#if defined(__SSE2__)
  for (const auto& c : network.comparators) {
    auto* a = reinterpret_cast<__m128i*>(lanes + c.first * kLanes);
    auto* b = reinterpret_cast<__m128i*>(lanes + c.second * kLanes);
    const __m128i a0 = _mm_loadu_si128(a), a1 = _mm_loadu_si128(a + 1);
    const __m128i b0 = _mm_loadu_si128(b), b1 = _mm_loadu_si128(b + 1);
    _mm_storeu_si128(a, _mm_min_epi16(a0, b0));
    _mm_storeu_si128(a + 1, _mm_min_epi16(a1, b1));
    _mm_storeu_si128(b, _mm_max_epi16(a0, b0));
    _mm_storeu_si128(b + 1, _mm_max_epi16(a1, b1));
  }
#else
  for (const auto& c : network.comparators) {
    short* a = lanes + c.first * kLanes;
    short* b = lanes + c.second * kLanes;
    for (int l = 0; l < kLanes; ++l) {
      const short low = std::min(a[l], b[l]);
      b[l] = std::max(a[l], b[l]);
      a[l] = low;
    }
  }
#endif
}

// kLanes neighbouring voxels of one row at once; lanes[w * kLanes + l] is wire w of voxel l.
void FilterLanes(const SelectionNetwork& network, short* lanes, short* target) {
#if defined(VL_MEDIAN_AVX2)
  if (kHasAvx2) {
    CompareLanesAvx2(network, lanes);
  } else {
    CompareLanes(network, lanes);
  }
#else
  CompareLanes(network, lanes);
#endif
  const int n = network.inputs;
  const short* middle = lanes + (n / 2) * kLanes;
  if (n % 2 != 0) {
    for (int l = 0; l < kLanes; ++l) target[l] = middle[l];
  } else {
    const short* below = middle - kLanes;
    for (int l = 0; l < kLanes; ++l) target[l] = static_cast<short>((int(below[l]) + int(middle[l])) >> 1);
  }
}

}  // namespace

void MedianFilterVoxels(const short* in, short* out, const int dims[3], const int kernel[3]) {
  const int nx = dims[0], ny = dims[1], nz = dims[2];
  if (nx <= 0 || ny <= 0 || nz <= 0) return;
  AxisHood hood[3];
  std::size_t most = 1;
  for (int a = 0; a < 3; ++a) {
    hood[a].size = std::max(1, kernel[a]);
    hood[a].before = hood[a].size / 2;
    most *= static_cast<std::size_t>(std::min(hood[a].size, dims[a]));
  }
  const long slice = static_cast<long>(nx) * ny;
  vtkSMPThreadLocal<std::vector<short>> buffers;
  vtkSMPThreadLocal<std::vector<short>> laneBuffers;
  const int inputs = hood[0].size * hood[1].size * hood[2].size;
  const SelectionNetwork* network =
      (inputs > 1 && inputs <= kMaxNetworkInputs && nx >= kLanes) ? &NetworkFor(inputs) : nullptr;
  // Rows (one y of one z) run in parallel: a single slice (the preview) spreads over every core.
  vtkSMPTools::For(0, static_cast<vtkIdType>(nz) * ny, [&](vtkIdType rowBegin, vtkIdType rowEnd) {
    std::vector<short>& values = buffers.Local();
    if (values.size() < most) values.resize(most);
    short* v = values.data();
    std::vector<short>& wires = laneBuffers.Local();
    if (network && wires.size() < static_cast<std::size_t>(network->wires) * kLanes)
      wires.resize(static_cast<std::size_t>(network->wires) * kLanes);
    short* lanes = wires.data();
    for (vtkIdType r = rowBegin; r < rowEnd; ++r) {
      const int z = static_cast<int>(r / ny);
      const int y = static_cast<int>(r % ny);
      const int z0 = std::max(0, z - hood[2].before);
      const int z1 = std::min(nz - 1, z - hood[2].before + hood[2].size - 1);
      {
        const int y0 = std::max(0, y - hood[1].before);
        const int y1 = std::min(ny - 1, y - hood[1].before + hood[1].size - 1);
        short* target = out + static_cast<long>(z) * slice + static_cast<long>(y) * nx;
        // Rows whose neighbourhoods lie whole in the image take their inner voxels kLanes at a
        // time through the network; the rest (and the ends of the row) one by one.
        int fastBegin = nx, fastEnd = nx;
        if (network && y1 - y0 + 1 == hood[1].size && z1 - z0 + 1 == hood[2].size) {
          fastBegin = hood[0].before;
          fastEnd = nx - hood[0].size + hood[0].before + 1;  // one past the last whole hood
          if (fastEnd - fastBegin < kLanes) fastBegin = fastEnd = nx;
        }
        int x = 0;
        for (; x < nx; ++x) {
          if (x == fastBegin) {
            for (; x + kLanes <= fastEnd; x += kLanes) {
              const short* start = in + static_cast<long>(z0) * slice + static_cast<long>(y0) * nx + (x - hood[0].before);
              int w = 0;
              for (int c = 0; c < hood[2].size; ++c)
                for (int b = 0; b < hood[1].size; ++b) {
                  const short* row = start + c * slice + static_cast<long>(b) * nx;
                  for (int a = 0; a < hood[0].size; ++a, ++w) std::copy(row + a, row + a + kLanes, lanes + w * kLanes);
                }
              std::fill(lanes + w * kLanes, lanes + network->wires * kLanes, std::numeric_limits<short>::max());
              FilterLanes(*network, lanes, target + x);
            }
            if (x >= nx) break;
          }
          const int x0 = std::max(0, x - hood[0].before);
          const int x1 = std::min(nx - 1, x - hood[0].before + hood[0].size - 1);
          const int w = x1 - x0 + 1;
          int n = 0;
          for (int c = z0; c <= z1; ++c) {
            for (int b = y0; b <= y1; ++b) {
              const short* row = in + c * slice + static_cast<long>(b) * nx + x0;
              for (int i = 0; i < w; ++i) v[n++] = row[i];
            }
          }
          short* middle = v + n / 2;
          std::nth_element(v, middle, v + n);
          if (n % 2 != 0) {
            target[x] = *middle;
          } else {
            // The mean of the two middle values, rounded down (an arithmetic shift floors).
            const int lower = *std::max_element(v, middle);
            target[x] = static_cast<short>((lower + static_cast<int>(*middle)) >> 1);
          }
        }
      }
    }
  });
}
