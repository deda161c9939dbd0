#pragma once
// The signed distance volume of a closed triangle mesh on a regular isotropic grid, with the
// nearest triangle of every voxel: exact distances in a band of `band` voxels around every
// triangle, then eight sweeps (the direction signs (+,+,+), (-,-,-), (+,+,-), (-,-,+), (+,-,+),
// (-,+,-), (+,-,-), (-,+,+)) of seven neighbour passes that carry nearest triangles outwards, then
// the sign from the parity of the surface crossings along x (negative inside).  Voxels no
// triangle reaches keep the far distance (nx + ny + nz) * spacing, signed.
//
// DistanceMap runs on the CUDA device (VL_WITH_CUDA); DistanceMapCpu does the same work on the
// processor (TBB).  Both report progress 13 times (1/13 ... 1) and write their lines through
// CUDA::LogCallback: "DistanceMap::..." and "DistanceMapCpu::Part1::<seconds>",
// "DistanceMapCpu::Part2::<seconds>".
//
// triangles: three point ids per triangle (the mesh's flat connectivity), each below
// pointCount; points: x, y, z floats; output: nx * ny * nz doubles in image order (x fastest);
// nearest: nx * ny * nz ints in device order (z fastest: x * ny * nz + y * nz + z), -1 where no
// triangle was found.
//
// Both answer false, output and nearest unspecified, when the work could not be done: no device
// or no runtime ("CUDA::cudaGetDeviceCount::Error"), any CUDA or allocation failure (logged), a
// grid of 2^31 voxels or more, no triangles, or null arrays.  The caller must then not read them.
//
// @warning Blocks the calling thread until the work is done; any thread.

#include <vtkType.h>

#include <cstdint>
#include <functional>

using DistanceMapProgress = std::function<void(double fraction)>;

bool DistanceMap(const vtkIdType* triangles, std::int64_t triangleCount, const float* points,
                 std::int64_t pointCount, const double origin[3], float spacing, int nx, int ny, int nz,
                 double* output, int band, const DistanceMapProgress& progress, std::int32_t* nearest);

bool DistanceMapCpu(const vtkIdType* triangles, std::int64_t triangleCount, const float* points,
                    std::int64_t pointCount, const double origin[3], float spacing, int nx, int ny, int nz,
                    double* output, int band, const DistanceMapProgress& progress, std::int32_t* nearest);

// The sweep directions, in order, as (dx, dy, dz).
extern const int kDistanceMapSweeps[8][3];

// Whether the arguments describe work both routines can do (see above).
bool DistanceMapArgumentsValid(const vtkIdType* triangles, std::int64_t triangleCount, const float* points,
                               std::int64_t pointCount, const double origin[3], float spacing, int nx, int ny,
                               int nz, const double* output, const std::int32_t* nearest);
