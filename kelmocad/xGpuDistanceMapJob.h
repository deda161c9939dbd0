#pragma once
// The CAD module's way into the GPU distance map job: the geometry library's distance maps ask
// through xGpuDistanceMapRunner, and this runner takes the work while the CAD document's
// GPU-support flag is set (FirstByte(GetGpuSupport())), running xGPUDistanceMap with the
// caller's voxel function, behind the progress dialog (no Cancel: the job cannot stop) when a
// title is given on the GUI thread, else directly.  With the flag clear it declines and the
// processor filter runs.

struct xGpuDistanceMapRun;

// The runner itself: true when the job computed the distances.
bool RunGpuDistanceMapJob(const xGpuDistanceMapRun& run, double& farDistance);

void InstallGpuDistanceMapRunner();
