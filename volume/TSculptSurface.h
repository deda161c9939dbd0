#pragma once
// TSculptSurface: a surface that limits the rays of a sculpting cut (a scanned surface the user
// sculpts against).  The volume knows it only through this interface: the scene implements it
// on a mesh object and hands it to TRawData::SetSculptObject for the time of a cut.
//
// A ray that meets the surface is walked only on the far side of it as seen from the camera
// (TRawData::PrepareSculptRay); a ray that misses it is walked whole.
//
// Threads: PrepareThreads runs on the GUI thread before the cut's workers start; IntersectSegment
// and GetCameraPosition are then called from the workers at the same time, each worker passing
// its own thread index, and must not change shared state (one search structure per thread).
//
// @sa TRawData::MarkSculptRay

class TSculptSurface {
 public:
  virtual ~TSculptSurface() = default;

  // Builds one search structure per worker thread (indices 0 .. threadCount - 1) and takes the
  // camera position GetCameraPosition reports.  False when that is not possible; the rays are
  // then walked whole.
  virtual bool PrepareThreads(int threadCount) = 0;

  // Intersects the segment from `from` to `to` (model coordinates) with the surface through the
  // search structure of threadIndex (tolerance 0.001).  True on a hit, with t its parameter along
  // the segment (0 at `from`, 1 at `to`); false for a miss and for an index that was not
  // prepared.
  virtual bool IntersectSegment(const double from[3], const double to[3], double& t,
                                int threadIndex) const = 0;

  // The camera position of the main window's 3D view (model coordinates), as taken by
  // PrepareThreads.
  virtual void GetCameraPosition(double out[3]) const = 0;
};
