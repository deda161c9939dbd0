/*
 * Gives each thread its own generator in thread-local storage, so draws need no lock. Generator
 * builds it on the first draw, seeded from elapsed time and thread id, unless
 * SeedRandomFloatForTests has already put one in place on that thread.
 */
#include "RandomFloat.h"

#include <chrono>
#include <memory>
#include <random>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

std::uint32_t ThreadId() { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

std::uint32_t MillisecondsSinceStart() {
  const auto elapsed = std::chrono::steady_clock::now() - processStart;
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

thread_local std::unique_ptr<std::mt19937> generator;

std::mt19937& Generator() {
  if (!generator) generator = std::make_unique<std::mt19937>(RandomFloatSeed(MillisecondsSinceStart(), ThreadId()));
  return *generator;
}

}  // namespace

std::uint32_t RandomFloatSeed(std::uint32_t milliseconds, std::uint32_t threadId) {
  std::uint64_t hash = 14695981039346656037ull;
  for (int byte = 0; byte < 4; ++byte) {
    hash ^= (threadId >> (8 * byte)) & 0xffu;
    hash *= 1099511628211ull;
  }
  // Threads whose first draws fall in the same millisecond differ only through the id's hash; the
  // unsigned sum wraps modulo 2^32.
  return milliseconds + static_cast<std::uint32_t>(hash);
}

float RandomFloat() { return static_cast<float>(Generator()()) / 4294967296.0f; }

void SeedRandomFloatForTests(std::uint32_t seed) { generator = std::make_unique<std::mt19937>(seed); }
