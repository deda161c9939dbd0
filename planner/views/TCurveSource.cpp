#include "TCurveSource.h"

#include "CXml.h"
#include "RotationFunctions.h"
#include "TSimpleLogger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Vec3 = TCurveSource::Vec3;

double Dot3(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const Vec3& v) { return std::sqrt(Dot3(v, v)); }

// Divides v by its length when that exceeds the limit; a shorter vector stays as it is (the
// callers check for it and fall back to a fixed direction).
void NormalizeAbove(Vec3& v, double limit) {
  const double len = Length(v);
  if (len > limit) {
    for (double& c : v) c /= len;
  }
}

// a x b, normalised when longer than 1e-5.
Vec3 CrossNormalizedAbove(const Vec3& a, const Vec3& b) {
  Vec3 c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  NormalizeAbove(c, 1e-5);
  return c;
}

// The unit vector perpendicular to the unit vector t that is nearest to preferred; when
// preferred is (nearly) parallel to t, the coordinate axis least aligned with t is used.
Vec3 Perpendicular(const Vec3& t, const Vec3& preferred) {
  auto project = [&t](const Vec3& v) {
    const double d = Dot3(v, t);
    return Vec3{v[0] - d * t[0], v[1] - d * t[1], v[2] - d * t[2]};
  };
  Vec3 v = project(preferred);
  if (Length(v) < 1e-6) {
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
      if (std::fabs(t[k]) < std::fabs(t[axis])) axis = k;
    }
    Vec3 e = {0, 0, 0};
    e[axis] = 1;
    v = project(e);
  }
  NormalizeAbove(v, 1e-12);
  return v;
}

constexpr Vec3 kUp = {0, 0, 1};
constexpr Vec3 kTangentFallback = {0, 1, 0};

}  // namespace

TCurveSource::~TCurveSource() = default;

void TCurveSource::SetInputPoints(int /*n*/, const double* /*points*/,
                                  const double* /*directions*/) {}

void TCurveSource::AllocateSamples(int n) {
  sampleCount = std::max(0, n);
  const auto size = static_cast<std::size_t>(sampleCount);
  for (auto* array : {&samples, &tangents, &normals, &binormals}) {
    array->assign(size, Vec3{0, 0, 0});
  }
}

void TCurveSource::ComputeSample(int /*i*/, Vec3& /*out*/) {}

bool TCurveSource::GetSampleFrame(double point[3], double normal[3], double minusBinormal[3],
                                  double tangent[3], int i) const {
  if (i < 0 || i >= sampleCount) return false;
  const auto at = static_cast<std::size_t>(i);
  auto copy = [](const Vec3& v, double* out) {
    if (out) std::copy(v.begin(), v.end(), out);
  };
  copy(samples[at], point);
  copy(tangents[at], tangent);
  copy(normals[at], normal);
  if (minusBinormal) {
    for (int k = 0; k < 3; ++k) minusBinormal[k] = -binormals[at][k];
  }
  return true;
}

bool TCurveSource::TangentAt(int i, Vec3& out, int n, const Vec3* pts) {
  out = {0, 0, 0};
  if (!pts || i < 0 || i >= n) return false;
  // Widen the pair until it spans a real difference, so coincident neighbours are skipped.
  for (int k = 1; k < n; ++k) {
    const int a = std::max(0, i - k);
    const int b = std::min(n - 1, i + k);
    Vec3 d = {pts[a][0] - pts[b][0], pts[a][1] - pts[b][1], pts[a][2] - pts[b][2]};
    const double len = Length(d);
    if (len >= 1e-6) {
      for (double& c : d) c /= len;
      out = d;
      return true;
    }
    if (a == 0 && b == n - 1) break;
  }
  return false;
}

TCurveSource::Vec3 TCurveSource::MeanDirection(const Vec3* v, int n) {
  if (!v || n <= 0) return {0, 0, 0};
  Vec3 sum = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) sum[k] += v[i][k];
  }
  if (Length(sum) < 1e-6) return v[0];
  NormalizeAbove(sum, 0);
  return sum;
}

void TCurveSource::SetSimpleSpline(int n, const double* points, const double* up) {
  GlobalLog("START SetSimpleSpline");
  Vec3 defaultBinormal = kUp;
  if (up) {
    const Vec3 given = {up[0], up[1], up[2]};
    if (Length(given) >= 1e-6) defaultBinormal = given;
  }
  NormalizeAbove(defaultBinormal, 1e-6);

  if (n <= 0 || !points) {
    AllocateSamples(0);
    GlobalLog("END SetSimpleSpline");
    return;
  }
  AllocateSamples(n);
  for (int i = 0; i < n; ++i) {
    samples[i] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
  }
  if (n == 1) {
    // No direction to follow: a fixed frame around the default binormal.
    binormals[0] = defaultBinormal;
    tangents[0] = Perpendicular(defaultBinormal, kTangentFallback);
    normals[0] = CrossNormalizedAbove(binormals[0], tangents[0]);
    GlobalLog("END SetSimpleSpline");
    return;
  }

  for (int i = 0; i < n; ++i) {
    if (!TangentAt(i, tangents[i], n, samples.data())) tangents[i] = kTangentFallback;
  }

  // Local frames: the binormal from the direction in which the tangent turns, or the default
  // binormal where the curve is straight; kept upward.
  for (int i = 0; i < n; ++i) {
    const Vec3& t = tangents[i];
    Vec3 turn;
    Vec3 b = TangentAt(i, turn, n, tangents.data()) ? CrossNormalizedAbove(t, turn)
                                                     : defaultBinormal;
    const Vec3 nrm = CrossNormalizedAbove(t, b);
    b = CrossNormalizedAbove(t, nrm);
    NormalizeAbove(b, 1e-6);
    if (Length(b) < 0.5) b = Perpendicular(t, defaultBinormal);  // turn or default along t
    if (b[2] < -0.5) {
      for (double& c : b) c = -c;
    }
    binormals[i] = b;
  }

  // The start binormal is the one perpendicular to the most tangents: for a planar arch that is
  // the plane's normal even where the local turn direction is noisy.
  int best = 0;
  int bestCount = -1;
  for (int j = 0; j < n; ++j) {
    int count = 0;
    for (int k = 0; k < n; ++k) {
      if (std::fabs(Dot3(binormals[j], tangents[k])) < 0.01) ++count;
    }
    if (count > bestCount) {
      bestCount = count;
      best = j;
    }
  }
  // Made perpendicular to the first tangent so that the first frame is orthonormal too.
  binormals[0] = Perpendicular(tangents[0], binormals[best]);

  // Carry the binormal along the curve with a small pull towards each local binormal.
  for (int j = 1; j <= n; ++j) {
    normals[j - 1] = CrossNormalizedAbove(binormals[j - 1], tangents[j - 1]);
    if (j < n) {
      Vec3 b;
      for (int k = 0; k < 3; ++k) b[k] = 0.9 * binormals[j - 1][k] + 0.1 * binormals[j][k];
      NormalizeAbove(b, 1e-6);
      binormals[j] = Perpendicular(tangents[j], Length(b) > 0.5 ? b : binormals[j - 1]);
    }
  }
  GlobalLog("END SetSimpleSpline");
}

void TCurveSource::ComputeSamplesAndFrames() {
  const int n = sampleCount;
  for (int i = 0; i < n; ++i) ComputeSample(i, samples[i]);
  for (int i = 0; i < n; ++i) {
    if (!TangentAt(i, tangents[i], n, samples.data())) tangents[i] = kTangentFallback;
  }
  for (int i = 0; i < n; ++i) {
    Vec3 turn;
    normals[i] = TangentAt(i, turn, n, tangents.data()) ? Perpendicular(tangents[i], turn)
                                                         : Perpendicular(tangents[i], kUp);
    binormals[i] = CrossNormalizedAbove(tangents[i], normals[i]);
  }
}

void TCurveSource::CopyFrom(const TCurveSource& other) {
  if (&other == this) return;
  AllocateSamples(other.sampleCount);
  samples = other.samples;
  tangents = other.tangents;
  normals = other.normals;
  binormals = other.binormals;
}

int TCurveSource::FindNearestSample(const double p[3]) const {
  if (sampleCount <= 0 || !p) return -1;
  // A full scan: a coarse scan with local refinement can settle on the wrong branch of a curve
  // that comes back near itself, and the curves here are short.
  int best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int i = 0; i < sampleCount; ++i) {
    const Vec3& s = samples[i];
    const double dx = s[0] - p[0];
    const double dy = s[1] - p[1];
    const double dz = s[2] - p[2];
    const double d = dx * dx + dy * dy + dz * dz;
    if (d < bestDistance || best < 0) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

int TCurveSource::ClampSampleIndex(int i) const {
  if (i < 0 || sampleCount <= 0) return 0;
  return std::min(i, sampleCount - 1);
}

void TCurveSource::SaveState(CXml& store, const QString& prefix) const {
  store.SetIntData(prefix + QStringLiteral("SPLINE_POINT_COUNT"), sampleCount);
  for (int i = 0; i < sampleCount; ++i) {
    const QString number = QString::number(i);
    store.SetDoubleArrayData(prefix + QStringLiteral("SPLINE_POINT") + number, samples[i].data(), 3);
    store.SetDoubleArrayData(prefix + QStringLiteral("NORMAL") + number, normals[i].data(), 3);
    store.SetDoubleArrayData(prefix + QStringLiteral("TANGENT") + number, tangents[i].data(), 3);
    store.SetDoubleArrayData(prefix + QStringLiteral("BINORMAL") + number, binormals[i].data(), 3);
  }
}

void TCurveSource::RotateBinormals(double angle) {
  for (int i = 0; i < sampleCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    double axis[3] = {tangents[at][0], tangents[at][1], tangents[at][2]};
    double matrix[3][4];
    if (AxisRotationMatrix(axis, angle, matrix)) RotateVectorByMatrix(binormals[at].data(), matrix);
  }
}
