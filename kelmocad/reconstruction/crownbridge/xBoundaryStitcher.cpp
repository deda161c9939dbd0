#include "xBoundaryStitcher.h"

#include "vtkStaticPointLocator2.h"
#include "xGammaInterpolation.h"
#include "xLineSelection.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshRotations.h"
#include "xPointSequences.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// How far ahead of its last match the shorter loop is searched for the next one.
constexpr vtkIdType kMatchWindow = 50;

using Point = std::array<float, 3>;

// The first polyline of a line set as a loop without its closing repeat.
void FirstLineAsLoop(vtkPolyData* lines, vtkPoints* out) {
  out->SetDataTypeToFloat();
  out->Reset();
  vtkNew<vtkIdList> ids;
  lines->GetLines()->InitTraversal();
  if (!lines->GetLines()->GetNextCell(ids)) return;
  vtkIdType count = ids->GetNumberOfIds();
  if (count > 1 && ids->GetId(0) == ids->GetId(count - 1)) --count;
  for (vtkIdType i = 0; i < count; ++i) out->InsertNextPoint(lines->GetPoint(ids->GetId(i)));
}

void CopyLoop(vtkPoints* source, vtkPoints* target) {
  target->SetDataTypeToFloat();
  target->Reset();
  for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i) target->InsertNextPoint(source->GetPoint(i));
}

// Starts the loop at its point nearest in direction to the reference seen from centre and gives it
// the wanted winding about the normal, the start kept.
void OrientLoop(vtkPoints* loop, const float centre[3], const float normal[3], const float reference[3],
                bool counterClockwise) {
  vtkIdType start = 0;
  const bool ccw = IsLoopCounterClockwiseInPlane(loop, centre, normal, reference, &start);
  RotatePointOrder(loop, start);
  if (ccw != counterClockwise) ReversePoints(loop, true);
}

Point At(vtkPoints* points, vtkIdType i) {
  double p[3];
  points->GetPoint(i, p);
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

float Distance2(const Point& a, const Point& b) {
  float d = 0;
  for (int c = 0; c < 3; ++c) d += (a[c] - b[c]) * (a[c] - b[c]);
  return d;
}

// The loops' sizes above which the walk through the forward window replaces the cheapest band:
// its table of choices holds one bit per pair of points.
constexpr double kMaxMatchPairs = 1.0e8;

// For each point of the longer loop p, the point of the shorter loop s at which the band steps on
// to it, found through a window moving forward along s.  Cheap, but it only follows s where s stays
// near: where s dips into a notch that p passes over, the window cannot reach the far side, the
// match stalls and then catches up through wide fans that cross the band.
std::vector<vtkIdType> WindowMatch(const std::vector<Point>& p, const std::vector<Point>& s) {
  const auto nP = static_cast<vtkIdType>(p.size());
  const auto nS = static_cast<vtkIdType>(s.size());
  std::vector<vtkIdType> match(p.size(), 0);
  vtkIdType u = 0;
  for (vtkIdType k = 1; k < nP; ++k) {
    const vtkIdType end = std::min(u + kMatchWindow, nS);
    vtkIdType best = u;
    float bestD = Distance2(p[k], s[u]);
    for (vtkIdType j = u + 1; j < end; ++j) {
      const float d = Distance2(p[k], s[j]);
      if (d < bestD) {
        bestD = d;
        best = j;
      }
    }
    match[k] = best;
    u = best;
  }
  return match;
}

// The same matching for the band whose spans (the edges across from one loop to the other) are
// shortest in sum, among all bands that walk both closed loops forward from their matched starts.
// Each step of the band adds one span, so the cost of reaching the pair (i, j) is its span plus
// the cheaper of its two predecessors.  A notch of one loop is then fanned from the points of the
// other that pass nearest over it, whatever its point count, instead of stalling the walk.
std::vector<vtkIdType> CheapestMatch(const std::vector<Point>& p, const std::vector<Point>& s) {
  const size_t nP = p.size();
  const size_t nS = s.size();
  if (static_cast<double>(nP) * static_cast<double>(nS) > kMaxMatchPairs) return WindowMatch(p, s);
  // fromBelow[i * nS + j]: the pair (i, j) is reached from (i - 1, j), a step along p.
  std::vector<bool> fromBelow(nP * nS, false);
  std::vector<double> previous(nS);
  std::vector<double> current(nS);
  const auto Span = [&](size_t i, size_t j) { return std::sqrt(static_cast<double>(Distance2(p[i], s[j]))); };
  previous[0] = Span(0, 0);
  for (size_t j = 1; j < nS; ++j) previous[j] = previous[j - 1] + Span(0, j);
  for (size_t i = 1; i < nP; ++i) {
    current[0] = previous[0] + Span(i, 0);
    fromBelow[i * nS] = true;
    for (size_t j = 1; j < nS; ++j) {
      const bool below = previous[j] <= current[j - 1];
      current[j] = (below ? previous[j] : current[j - 1]) + Span(i, j);
      fromBelow[i * nS + j] = below;
    }
    std::swap(previous, current);
  }
  // Back from the closing pair: match[i] is the point of s at which the band steps on to p[i].
  std::vector<vtkIdType> match(nP, 0);
  size_t i = nP - 1;
  size_t j = nS - 1;
  while (i > 0) {
    if (fromBelow[i * nS + j]) {
      match[i] = static_cast<vtkIdType>(j);
      --i;
    } else {
      --j;
    }
  }
  return match;
}

// Collects the band's triangles, each over three points of its own.
class BandWriter {
 public:
  BandWriter(const float direction[3], float exponent, int rows)
      : direction(direction), exponent(exponent), rows(std::max(rows, 1)) {}

  // The triangle (s, p1, p0): its edges from p1 and from p0 meet at s.
  void ToLonger(const Point& s, const Point& p1, const Point& p0) {
    if (rows == 1) return Add(s, p1, p0);
    const auto c1 = Curve(p1, s);
    const auto c0 = Curve(p0, s);
    for (int j = 0; j < rows; ++j) {
      Add(c1[j + 1], c1[j], c0[j]);
      if (j + 1 < rows) Add(c1[j + 1], c0[j], c0[j + 1]);
    }
  }

  // The fan triangle (p, sa, sb): its edges to sa and to sb leave from p.
  void Fan(const Point& p, const Point& sa, const Point& sb) {
    if (rows == 1) return Add(p, sa, sb);
    const auto ca = Curve(p, sa);
    const auto cb = Curve(p, sb);
    for (int j = 0; j < rows; ++j) {
      Add(ca[j], ca[j + 1], cb[j + 1]);
      if (j > 0) Add(ca[j], cb[j + 1], cb[j]);
    }
  }

  void Write(vtkPolyData* output) const {
    vtkNew<vtkPoints> pts;
    pts->SetDataTypeToFloat();
    pts->SetNumberOfPoints(static_cast<vtkIdType>(corners.size()));
    vtkNew<vtkCellArray> polys;
    for (size_t i = 0; i < corners.size(); ++i) pts->SetPoint(static_cast<vtkIdType>(i), corners[i].data());
    for (vtkIdType i = 0; i + 2 < static_cast<vtkIdType>(corners.size()); i += 3) {
      const vtkIdType tri[3] = {i, i + 1, i + 2};
      polys->InsertNextCell(3, tri);
    }
    output->Initialize();
    output->SetPoints(pts);
    output->SetPolys(polys);
  }

 private:
  void Add(const Point& a, const Point& b, const Point& c) {
    corners.push_back(a);
    corners.push_back(b);
    corners.push_back(c);
  }

  // rows + 1 samples of the connecting curve from a point of the longer loop to one of the shorter.
  std::vector<Point> Curve(const Point& from, const Point& to) const {
    xGammaInterpolation curve(from.data(), to.data(), direction, exponent);
    std::vector<Point> samples(static_cast<size_t>(rows) + 1);
    for (int j = 0; j <= rows; ++j) curve.Evaluate(static_cast<float>(j) / static_cast<float>(rows), samples[j].data());
    return samples;
  }

  const float* direction;
  float exponent;
  int rows;
  std::vector<Point> corners;
};

}  // namespace

xBoundaryStitcher::xBoundaryStitcher(const float dir[3], float exponent, int rows)
    : rowCount(rows), shapeExponent(exponent) {
  for (int i = 0; i < 3; ++i) direction[i] = dir[i];
  if (vtkMath::Normalize(direction) == 0.0f) direction[2] = 1.0f;
  RotateZToDirection(direction, reference);
}

void xBoundaryStitcher::LongestRim(vtkPolyData* mesh, vtkPoints* out) {
  out->SetDataTypeToFloat();
  out->Reset();
  if (!mesh || mesh->GetNumberOfCells() == 0) return;
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfLines() == 0) return;
  KeepLongestOrShortestLine(loops, false);
  FirstLineAsLoop(loops, out);
}

void xBoundaryStitcher::Zip(vtkPoints* loopA, vtkPoints* loopB, vtkPolyData* band) const {
  vtkNew<vtkPoints> P;
  vtkNew<vtkPoints> S;
  // The longer loop leads; on equal counts b's loop does ("swapped").
  const bool swapped = loopB->GetNumberOfPoints() >= loopA->GetNumberOfPoints();
  CopyLoop(swapped ? loopB : loopA, P);
  CopyLoop(swapped ? loopA : loopB, S);

  float centreP[3];
  float centreS[3];
  ComputePointsCentroid(P, centreP);
  ComputePointsCentroid(S, centreS);
  const float centre[3] = {0.5f * (centreP[0] + centreS[0]), 0.5f * (centreP[1] + centreS[1]),
                           0.5f * (centreP[2] + centreS[2])};
  OrientLoop(P, centre, direction, reference, !swapped);
  OrientLoop(S, centre, direction, reference, !swapped);

  // The shorter loop starts where it comes nearest to the longer one's start.
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(S);
  vtkNew<vtkStaticPointLocator2> locator;
  locator->SetDataSet(cloud);
  locator->BuildLocator();
  double first[3];
  P->GetPoint(0, first);
  const vtkIdType nearest = locator->FindClosestPoint(first);
  if (nearest > 0) RotatePointOrder(S, nearest);

  ClosePointLoop(P);
  ClosePointLoop(S);
  const vtkIdType nP = P->GetNumberOfPoints();
  const vtkIdType nS = S->GetNumberOfPoints();
  std::vector<Point> p(static_cast<size_t>(nP));
  std::vector<Point> s(static_cast<size_t>(nS));
  for (vtkIdType i = 0; i < nP; ++i) p[i] = At(P, i);
  for (vtkIdType i = 0; i < nS; ++i) s[i] = At(S, i);

  const std::vector<vtkIdType> match = CheapestMatch(p, s);
  BandWriter writer(direction, shapeExponent, rowCount);
  vtkIdType u = 0;
  for (vtkIdType k = 0; k + 1 < nP; ++k) {
    const vtkIdType m = match[k + 1];
    writer.ToLonger(s[m], p[k + 1], p[k]);
    for (vtkIdType a = u; a < m; ++a) writer.Fan(p[k], s[a], s[a + 1]);
    u = m;
  }
  for (vtkIdType a = u; a + 1 < nS; ++a) writer.Fan(p[nP - 1], s[a], s[a + 1]);
  writer.Write(band);
}

bool xBoundaryStitcher::StitchLoops(vtkPoints* a, vtkPoints* b, vtkPolyData* output) const {
  if (!a || !b || !output || a->GetNumberOfPoints() < 3 || b->GetNumberOfPoints() < 3) return false;
  vtkNew<vtkPolyData> band;
  Zip(a, b, band);
  return CleanMesh(band, output, false, false, false, "Mesh Clean");
}

bool xBoundaryStitcher::Stitch(vtkPolyData* a, vtkPolyData* b, vtkPolyData* output, bool append,
                               const float* start) const {
  if (!a || !b || !output || a->GetNumberOfCells() == 0 || b->GetNumberOfCells() == 0) return false;
  vtkNew<vtkPolyData> linesA;
  vtkNew<vtkPolyData> linesB;
  ExtractBoundaryLoops(a, linesA);
  ExtractBoundaryLoops(b, linesB);
  if (linesA->GetNumberOfLines() == 0 || linesB->GetNumberOfLines() == 0) return false;
  float from[3];
  if (start) {
    std::copy(start, start + 3, from);
    KeepLineNearestPoint(linesA, from);
  } else {
    KeepLongestOrShortestLine(linesA, false);
  }
  vtkNew<vtkPoints> loopA;
  FirstLineAsLoop(linesA, loopA);
  if (loopA->GetNumberOfPoints() < 3) return false;
  if (!start) {
    double p[3];
    loopA->GetPoint(0, p);
    for (int c = 0; c < 3; ++c) from[c] = static_cast<float>(p[c]);
  }
  KeepLineNearestPoint(linesB, from);
  vtkNew<vtkPoints> loopB;
  FirstLineAsLoop(linesB, loopB);
  if (loopB->GetNumberOfPoints() < 3) return false;

  vtkNew<vtkPolyData> band;
  Zip(loopA, loopB, band);
  if (!append) return CleanMesh(band, output, false, false, false, "Mesh Clean");
  std::vector<vtkPolyData*> parts{band, a, b};
  AppendMeshes(parts, output, false, false, false);
  return true;
}
