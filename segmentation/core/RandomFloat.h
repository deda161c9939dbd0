#pragma once
// The random source of the Monte Carlo walkers: one MT19937 per thread, made on the thread's first
// draw and seeded from the process's steady clock and the thread's id, so that no generator is
// shared and no lock is needed.

#include <cstdint>

// A uniform float in 0..1 (u / 2^32 in float, so the largest outputs give exactly 1).
float RandomFloat();

// The seed of a new generator: milliseconds since the process started plus the low 32 bits of
// the 64-bit FNV-1a hash of the thread id's four bytes, lowest byte first.
std::uint32_t RandomFloatSeed(std::uint32_t milliseconds, std::uint32_t threadId);

// Tests: (re)seeds the calling thread's generator, so its draws repeat.
void SeedRandomFloatForTests(std::uint32_t seed);
