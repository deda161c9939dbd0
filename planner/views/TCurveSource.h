#pragma once
// TCurveSource: a sampled 3D curve.  Each sample has a point and a frame of three unit vectors:
// a tangent, a normal and a binormal (model coordinates).  The panoramic curve builds its input
// curve with SetSimpleSpline (one sample per control point, a smooth and consistently oriented
// frame); subclasses such as TKochanekSpline fill the samples from their own interpolation
// (SetInputPoints, ComputeSample) and ComputeSamplesAndFrames derives the frames.
//
// Frame conventions: a tangent points from the later towards the earlier neighbour, i.e. towards
// the start of the curve.  In SetSimpleSpline the binormal is carried along the curve from the
// first sample (mostly upward, z >= -0.5 at the start) and normal = binormal x tangent.
//
// Degenerate input never produces NaN: vectors shorter than 1e-6 are not normalised and the
// documented fallback directions take their place.  The sample arrays always hold exactly
// GetSampleCount() samples.
//
// @sa TKochanekSpline

#include <array>
#include <vector>

#include <QString>

class CXml;

class TCurveSource {
 public:
  using Vec3 = std::array<double, 3>;

  TCurveSource() = default;
  virtual ~TCurveSource();
  TCurveSource(const TCurveSource&) = delete;
  TCurveSource& operator=(const TCurveSource&) = delete;

  // ---- input (subclasses) -------------------------------------------------------------------
  // Takes n control points (3 * n doubles) and resamples; the base ignores them.  The direction
  // array (3 * n doubles or null) is for subclasses that use per-point directions.
  virtual void SetInputPoints(int n, const double* points, const double* directions);

  // ---- samples ------------------------------------------------------------------------------
  int GetSampleCount() const { return sampleCount; }
  // The sample arrays, GetSampleCount() entries each (empty curve: no entries).
  const Vec3* GetSamplePoints() const { return samples.data(); }
  const Vec3* GetTangents() const { return tangents.data(); }
  const Vec3* GetNormals() const { return normals.data(); }
  const Vec3* GetBinormals() const { return binormals.data(); }
  // Copies sample i, its normal, its negated binormal and its tangent, in that argument order
  // (any output may be null).  Returns false, touching nothing, for an index outside the curve.
  bool GetSampleFrame(double point[3], double normal[3], double minusBinormal[3], double tangent[3],
                      int i) const;

  // Sets the curve from n points (3 * n doubles) with one sample per point.  up is the default
  // binormal used where the curve has no curvature (null: +z).  n <= 0 gives an empty curve;
  // one point gives one sample with an orthonormal frame whose binormal is up.
  void SetSimpleSpline(int n, const double* points, const double* up);

  // Evaluates every sample (ComputeSample) and then the tangents, normals and binormals: tangent
  // = TangentAt over the samples (fallback +y), normal = the direction in which the tangent
  // turns, made orthogonal to the tangent (fallback: the most upward perpendicular), binormal =
  // tangent x normal.
  void ComputeSamplesAndFrames();

  // Count and the four arrays of another curve.
  void CopyFrom(const TCurveSource& other);
  // Turns every sample's binormal about the sample's tangent by angle (radians); the panoramic
  // curve tilts its frames this way.
  void RotateBinormals(double angle);

  // Index of the sample nearest to p by squared distance (the first one on ties); -1 without
  // samples.
  int FindNearestSample(const double p[3]) const;

  // 0 for negative i, GetSampleCount() - 1 above the end, i otherwise (0 on an empty curve).
  int ClampSampleIndex(int i) const;

  // Writes "SPLINE_POINT_COUNT" and per sample i "SPLINE_POINT<i>", "NORMAL<i>", "TANGENT<i>"
  // and "BINORMAL<i>" (three doubles each) under the prefix.
  void SaveState(CXml& store, const QString& prefix) const;

  // out = pts[i - k] - pts[i + k] (indices clamped to [0, n - 1]) for k = 1, 2, ... until the
  // difference is at least 1e-6 long; returns true with out normalised, false (out zero) when no
  // such pair exists or i is outside [0, n).
  static bool TangentAt(int i, Vec3& out, int n, const Vec3* pts);
  // Normalised sum of n vectors; v[0] as it is when the sum is shorter than 1e-6 (zero for n 0).
  static Vec3 MeanDirection(const Vec3* v, int n);

 protected:
  // Sets the count and resizes the four arrays (new entries zero).
  virtual void AllocateSamples(int n);
  // Writes sample i into samples[i]; the base keeps what is there.
  virtual void ComputeSample(int i, Vec3& out);

  int sampleCount = 0;
  std::vector<Vec3> samples;
  std::vector<Vec3> tangents;
  std::vector<Vec3> normals;
  std::vector<Vec3> binormals;
};
