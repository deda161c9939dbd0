/*
 * Sweeps an arc wall with a curled lip around a closed loop and hands back the joined triangle
 * mesh. SweepBorderProfile checks its input, then keeps tangent, up, binormal and anchor in
 * parallel arrays, one entry per distinct loop point, indexed cyclically. MakeProfile lays the
 * profile out once in a plane, TiltClear turns the up vectors away from the obstacle, smoothing
 * evens the frames, and Rings places the profile in each frame. The stages must keep this order,
 * since tilting leaves the binormals stale and the anchors are built from the smoothed frames.
 */
#include "SweepBorderProfile.h"

#include "BorderProfile.h"
#include "TSimpleLogger.h"

#include <QString>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkCleanPolyData.h>
#include <vtkDataArray.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using V3 = std::array<double, 3>;

V3 operator+(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 operator-(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 operator*(double k, const V3& a) { return {k * a[0], k * a[1], k * a[2]}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
// A zero vector stays zero.
V3 Normalized(const V3& a) {
  const double n = Norm(a);
  return n > 0 ? (1.0 / n) * a : a;
}
// Turns v by angle (radians, right-handed) about the unit axis.
V3 Turned(const V3& v, const V3& axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return c * v + s * Cross(axis, v) + ((1 - c) * Dot(axis, v)) * axis;
}
// Any unit vector perpendicular to the unit vector u.
V3 Perpendicular(const V3& u) {
  const V3 axis = std::fabs(u[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0};
  return Normalized(Cross(u, axis));
}

// A point in the profile's plane: x along the up vector, y along the binormal.
struct Local {
  double x = 0, y = 0;
};
Local TurnedClockwise(const Local& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

// The sum over the cyclic window i - half .. i + half of m values.
V3 WindowSum(const std::vector<V3>& v, int i, int half) {
  const int m = static_cast<int>(v.size());
  V3 sum{0, 0, 0};
  // The double remainder keeps a negative index in range: i 0, j -2 and m 5 give 3. A window wider
  // than the loop counts some points more than once.
  for (int j = -half; j <= half; ++j) sum = sum + v[static_cast<size_t>(((i + j) % m + m) % m)];
  return sum;
}

// One pass of the first frame smoothing: thread k of N writes indices k, k + N, ...
struct FramePass {
  const std::vector<V3>* up = nullptr;
  const std::vector<V3>* tangent = nullptr;
  std::vector<V3>* upOut = nullptr;
  std::vector<V3>* tangentOut = nullptr;
  int half = 0;
};

VTK_THREAD_RETURN_TYPE SmoothFramesThread(void* arg) {
  auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
  const auto& pass = *static_cast<const FramePass*>(info->UserData);
  const int m = static_cast<int>(pass.up->size());
  // Threads read shared inputs and write disjoint indices, so no lock is needed: with 4 threads,
  // thread 1 takes 1, 5, 9 and so on.
  for (int i = info->ThreadID; i < m; i += info->NumberOfThreads) {
    (*pass.upOut)[static_cast<size_t>(i)] = Normalized(WindowSum(*pass.up, i, pass.half));
    (*pass.tangentOut)[static_cast<size_t>(i)] = Normalized(WindowSum(*pass.tangent, i, pass.half));
  }
  return VTK_THREAD_RETURN_VALUE;
}

void SmoothFrames(std::vector<V3>& up, std::vector<V3>& tangent, int window, int passes) {
  const int m = static_cast<int>(up.size());
  vtkNew<vtkMultiThreader> threader;
  threader->SetNumberOfThreads(std::max(1, std::min(m, vtkMultiThreader::GetGlobalDefaultNumberOfThreads())));
  std::vector<V3> upOut(up.size()), tangentOut(tangent.size());
  FramePass pass{&up, &tangent, &upOut, &tangentOut, std::max(0, window) / 2};
  threader->SetSingleMethod(SmoothFramesThread, &pass);
  for (int p = 0; p < passes; ++p) {
    threader->SingleMethodExecute();
    // pass points at the vector objects, so swapping their contents makes the next pass read what
    // this one wrote; the call above returns only after its threads are done.
    up.swap(upOut);
    tangent.swap(tangentOut);
  }
}

bool Refuse(vtkPolyData* out, const QString& why) {
  out->Initialize();
  GlobalLog(QStringLiteral("SweepBorderProfile: ") + why);
  return false;
}

bool ProfileIsSound(const BorderProfile& p, vtkPolyData* out) {
  for (double v : {p.Height, p.Overshoot, p.Radius, p.LipRadius, p.LipSweep}) {
    if (!std::isfinite(v)) return Refuse(out, QStringLiteral("the profile has a length that is not finite"));
  }
  if (p.Height < 0 || p.Overshoot < 0 || p.LipRadius < 0 || !(p.Radius > 0))
    return Refuse(out, QStringLiteral("the profile has a negative length or no radius"));
  // The chord plus its overshoot must fit in the arc's circle: beyond it the arc has no angle.
  if ((p.Height + p.Overshoot) / 2 > p.Radius)
    return Refuse(out, QStringLiteral("height %1 and overshoot %2 do not fit an arc of radius %3")
                           .arg(p.Height)
                           .arg(p.Overshoot)
                           .arg(p.Radius));
  // MakeProfile divides by the sample counts less one, and TiltClear by the step count.
  if (p.ArcSamples < 2 || p.LipSamples < 2 || p.ClearanceSteps < 1)
    return Refuse(out, QStringLiteral("the profile needs 2 arc and lip samples and a clearance step"));
  return true;
}

// The profile's constants in its plane (x up, y along the binormal, origin at the anchor).
struct Profile {
  // M is half the chord and s the arc's bulge over that chord; going M along the up vector and s
  // along the binormal leads from the loop point to the anchor at the arc's crown.
  double M = 0, s = 0, theta0 = 0, arcStep = 0, lipStep = 0;
  std::vector<Local> wall, lip;
  Local reach;  // the lip's end
};

// With Height 6, Overshoot 0 and Radius 5, M is 3, s is 5 - 4 = 1, and the wall runs from (3,-1)
// over the crown (0,0) to (-3,-1). Seen from the anchor r + 3u + 1b, the last point falls on r and
// the first on r + 6u. An Overshoot of 2 stretches the ends to x = 4 and -4 without moving the
// anchor.
Profile MakeProfile(const BorderProfile& p) {
  Profile f;
  const double N = p.Radius;
  f.M = p.Height / 2;
  f.s = N - N * std::cos(std::asin(f.M / N));
  const double U = 2 * std::asin((p.Height + p.Overshoot) / 2 / N);
  f.theta0 = M_PI / 2 - U / 2;
  f.arcStep = U / (p.ArcSamples - 1);
  f.lipStep = p.LipSweep / (p.LipSamples - 1);
  for (int j = 0; j < p.ArcSamples; ++j) {
    const double theta = f.theta0 + j * f.arcStep;
    f.wall.push_back({N * std::cos(theta), N * std::sin(theta) - N});
  }
  // K, the centre of the lip's circle, lies on the radius to the wall's upper end, LipRadius
  // inward, so the lip leaves the arc without a kink. In the example above, a LipRadius of 1 gives
  // K (2.4,-1.8) and v (0.6,0.8).
  const Local K{(N - p.LipRadius) * std::cos(f.theta0), (N - p.LipRadius) * std::sin(f.theta0) - N};
  const Local v{f.wall[0].x - K.x, f.wall[0].y - K.y};
  // The first lip point is the wall's upper end itself, so that cleaning joins them.
  f.lip.push_back(f.wall[0]);
  for (int j = 1; j < p.LipSamples; ++j) {
    const Local w = TurnedClockwise(v, j * f.lipStep);
    f.lip.push_back({K.x + w.x, K.y + w.y});
  }
  const Local end = TurnedClockwise(v, p.LipSweep);
  f.reach = {K.x + end.x, K.y + end.y};
  return f;
}

bool Hits(vtkCellLocator* locator, const V3& a, const V3& b, double below) {
  double p0[3] = {a[0], a[1], a[2]}, p1[3] = {b[0], b[1], b[2]};
  double t = 0, x[3], pcoords[3];
  int subId = 0;
  return locator->IntersectWithLine(p0, p1, 0.0, t, x, pcoords, subId) != 0 && t < below;
}

// Turns u about t a degree at a time (at most 179 turns) until the segments toward the lip's
// reach point miss the obstacle.
void TiltClear(vtkCellLocator* locator, const Profile& f, const BorderProfile& p, const V3& r, const V3& t,
               const V3& b, V3& u) {
  if (!(Norm(t) > 0)) return;  // no tangent to turn about (a loop folding back on itself)
  const V3 origin = r + f.M * u + f.s * b;
  const V3 E = origin + f.reach.x * u + f.reach.y * b;
  V3 e = Normalized(E - r);
  const double D = Norm(E - r);
  const double degree = M_PI / 180;
  // The first pass tests the frame as it came. If no tilt clears the obstacle, u keeps its last
  // turn of 179 degrees and the sweep goes on.
  for (int pass = 0; pass < 180; ++pass) {
    if (pass > 0) {
      // e turns with u and D stays constant, which amounts to turning the whole profile about the
      // loop point; b itself is not updated here.
      u = Turned(u, t, degree);
      e = Turned(e, t, degree);
    }
    const V3 q = Normalized(Cross(e, t));
    bool hit = false;
    // The probes stand across the reach line and grow with their distance from r: for D 10 and 5
    // steps they start 2, 4, 6, 8 and 10 out and are equally long.
    for (int k = 1; k <= p.ClearanceSteps && !hit; ++k) {
      const double fk = static_cast<double>(k) / p.ClearanceSteps;
      const V3 A = r + (fk * D) * e;
      hit = Hits(locator, A, A + (fk * D) * q, 2.0);
    }
    // The reach line ends on the loop point, which lies on the obstacle: a hit there is no hit.
    if (!hit) hit = Hits(locator, r + D * e, r, 0.999);
    if (!hit) return;
  }
}

void JoinRings(vtkCellArray* cells, int rings, int samples, bool lip) {
  for (int i = 0; i < rings; ++i) {
    // Ring 0 joins the last ring, which closes the sweep: with 4 rings of 3 samples, j 1 pairs
    // point 1 with point 10.
    const int previous = (i + rings - 1) % rings;
    for (int j = 1; j < samples; ++j) {
      const vtkIdType a = static_cast<vtkIdType>(i) * samples + j;
      const vtkIdType c = static_cast<vtkIdType>(previous) * samples + j;
      // Wall and lip both start at the shared upper end and run away from it, so their windings
      // are mirrored to keep the faces turned the same way across the seam.
      if (lip) {
        const vtkIdType first[3] = {c - 1, a, a - 1}, second[3] = {c, a, c - 1};
        cells->InsertNextCell(3, first);
        cells->InsertNextCell(3, second);
      } else {
        const vtkIdType first[3] = {a - 1, a, c - 1}, second[3] = {c - 1, a, c};
        cells->InsertNextCell(3, first);
        cells->InsertNextCell(3, second);
      }
    }
  }
}

vtkSmartPointer<vtkPolyData> Rings(const std::vector<V3>& anchors, const std::vector<V3>& up,
                                   const std::vector<V3>& binormal, const std::vector<Local>& ring, bool lip) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(static_cast<vtkIdType>(anchors.size() * ring.size()));
  vtkIdType id = 0;
  for (size_t i = 0; i < anchors.size(); ++i) {
    // Points go in ring after ring, samples in order, because JoinRings computes its point numbers
    // from this layout.
    for (const Local& q : ring) {
      const V3 p = anchors[i] + q.x * up[i] + q.y * binormal[i];
      points->SetPoint(id++, p.data());
    }
  }
  vtkNew<vtkCellArray> cells;
  JoinRings(cells, static_cast<int>(anchors.size()), static_cast<int>(ring.size()), lip);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// The distinct loop points: a last point repeating the first is dropped.
std::vector<V3> DistinctLoop(vtkPoints* loop) {
  std::vector<V3> r;
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    V3 p;
    loop->GetPoint(i, p.data());
    r.push_back(p);
  }
  if (r.size() > 1 && r.front() == r.back()) r.pop_back();
  return r;
}

// The "Normals" array of surface (computed on a polygonal surface that has none); null without.
vtkDataArray* SurfaceNormals(vtkPointSet* surface, vtkSmartPointer<vtkPointSet>& holder) {
  holder = surface;
  vtkDataArray* normals = surface->GetPointData()->GetArray("Normals");
  if (normals && normals->GetNumberOfComponents() == 3) return normals;
  auto* poly = vtkPolyData::SafeDownCast(surface);
  if (!poly || poly->GetNumberOfPolys() == 0) return nullptr;
  vtkNew<vtkPolyDataNormals> computed;
  computed->SetInputData(poly);
  computed->SplittingOff();
  computed->ConsistencyOn();
  computed->Update();
  // holder keeps the filter's output alive after the filter is gone, and with it the array
  // returned. The caller must search this same data set, whose point numbers match the normals.
  holder = computed->GetOutput();
  return holder->GetPointData()->GetArray("Normals");
}

}  // namespace

void SweepBorderProfile(vtkPointSet* surface, vtkPolyData* obstacle, vtkPoints* loop, vtkPolyData* out,
                        BorderProfile& profile, const float* direction) {
  if (!out) return;
  out->Initialize();
  if (!loop) return void(Refuse(out, QStringLiteral("no loop")));
  const std::vector<V3> r = DistinctLoop(loop);
  const int m = static_cast<int>(r.size());
  if (m < 3) return void(Refuse(out, QStringLiteral("a loop of %1 distinct points").arg(m)));
  if (!ProfileIsSound(profile, out)) return;

  V3 fixedUp{0, 0, 0};
  if (direction) {
    fixedUp = {direction[0], direction[1], direction[2]};
    if (!std::isfinite(Dot(fixedUp, fixedUp)) || !(Norm(fixedUp) > 0))
      return void(Refuse(out, QStringLiteral("the direction is zero or not finite")));
    fixedUp = Normalized(fixedUp);
  }

  vtkSmartPointer<vtkPointSet> normalsHolder;
  vtkDataArray* normals = nullptr;
  vtkNew<vtkKdTreePointLocator> nearest;
  vtkNew<vtkCellLocator> obstacleLocator;
  // A fixed direction takes the place of the surface normals; surface and obstacle are then not
  // read and nothing is tilted.
  const bool clearance = !direction && obstacle && obstacle->GetNumberOfCells() > 0;
  if (!direction) {
    if (!surface || surface->GetNumberOfPoints() == 0)
      return void(Refuse(out, QStringLiteral("no surface to follow")));
    normals = SurfaceNormals(surface, normalsHolder);
    if (!normals) return void(Refuse(out, QStringLiteral("the surface has no \"Normals\"")));
    nearest->SetDataSet(normalsHolder);
    nearest->BuildLocator();
    if (clearance) {
      obstacleLocator->SetDataSet(obstacle);
      obstacleLocator->BuildLocator();
    }
  }

  // With 40 distinct points a window of 41 stays and 42 becomes 40. The change lands in the
  // caller's record, so it carries over to a later call with that record.
  if (profile.FramePreWindow > m + 1) profile.FramePreWindow = m;
  const Profile f = MakeProfile(profile);

  // First frames, and the clearance tilt of the up vectors.
  std::vector<V3> t(static_cast<size_t>(m)), u(static_cast<size_t>(m)), b(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) {
    const auto at = [&](int k) { return r[static_cast<size_t>((k % m + m) % m)]; };
    const size_t ii = static_cast<size_t>(i);
    // The tangent is the direction between the two neighbours, so it is zero when they coincide;
    // the binormal then comes from Perpendicular and TiltClear returns at once.
    t[ii] = Normalized(at(i + 1) - at(i - 1));
    if (direction) {
      u[ii] = fixedUp;
    } else {
      V3 n;
      normals->GetTuple(nearest->FindClosestPoint(r[ii].data()), n.data());
      u[ii] = Norm(n) > 0 ? Normalized(n) : V3{0, 0, 1};
    }
    V3 bi = Normalized(Cross(t[ii], u[ii]));
    if (!(Norm(bi) > 0)) bi = Perpendicular(u[ii]);
    b[ii] = bi;
    if (clearance) TiltClear(obstacleLocator, f, profile, r[ii], t[ii], b[ii], u[ii]);
  }

  SmoothFrames(u, t, profile.FramePreWindow, std::max(0, profile.FramePrePasses));
  // This is needed even when no smoothing pass ran: TiltClear may have turned u but left b, so b
  // has to be rebuilt from the current t and u.
  for (size_t i = 0; i < b.size(); ++i) {
    V3 bi = Normalized(Cross(t[i], u[i]));
    if (!(Norm(bi) > 0)) bi = Perpendicular(Normalized(u[i]));
    b[i] = bi;
  }

  // Anchors, smoothed as a plain mean of the window (every neighbour once, so an odd window
  // does not pull the anchors toward the origin).
  std::vector<V3> a(static_cast<size_t>(m));
  for (size_t i = 0; i < a.size(); ++i) a[i] = r[i] + f.M * u[i] + f.s * b[i];
  const int positionHalf = std::max(0, profile.PositionWindow) / 2;
  for (int pass = 0; pass < profile.PositionPasses; ++pass) {
    std::vector<V3> next(a.size());
    for (int i = 0; i < m; ++i)
      next[static_cast<size_t>(i)] = (1.0 / (2 * positionHalf + 1)) * WindowSum(a, i, positionHalf);
    a.swap(next);
  }
  // Final frames: binormals smoothed, up vectors their window's sum made perpendicular to them.
  const int frameHalf = std::max(0, profile.FrameWindow) / 2;
  for (int pass = 0; pass < profile.FramePasses; ++pass) {
    std::vector<V3> nb(b.size()), nu(u.size());
    for (int i = 0; i < m; ++i) {
      const size_t ii = static_cast<size_t>(i);
      const V3 sb = Normalized(WindowSum(b, i, frameHalf));
      const V3 su = Normalized(WindowSum(u, i, frameHalf));
      // Removing the part of su along sb leaves the two at right angles: sb (0,1,0) and su
      // (0.6,0.8,0) leave (0.6,0,0), normalized to (1,0,0). If su runs along sb nothing is left,
      // and an arbitrary perpendicular is taken.
      V3 perpendicular = Normalized(su - Dot(su, sb) * sb);
      if (!(Norm(perpendicular) > 0)) perpendicular = Perpendicular(sb);
      // Binormals that cancel out in the window give a zero sum; the previous one is then kept.
      nb[ii] = Norm(sb) > 0 ? sb : b[ii];
      nu[ii] = perpendicular;
    }
    b.swap(nb);
    u.swap(nu);
  }

  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(Rings(a, u, b, f.wall, false));
  append->AddInputData(Rings(a, u, b, f.lip, true));
  vtkNew<vtkCleanPolyData> clean;
  // Both meshes carry the shared upper end. Its coordinates come from the same local point and
  // frame, so they are identical and the cleaning merges them into one row of points.
  clean->SetInputConnection(append->GetOutputPort());
  clean->Update();
  out->DeepCopy(clean->GetOutput());
}
