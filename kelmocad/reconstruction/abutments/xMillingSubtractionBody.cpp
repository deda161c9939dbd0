// tbb before Qt: Qt's emit macro breaks tbb's headers.
#include <tbb/parallel_invoke.h>

#include "xMillingSubtractionBody.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xIsotropicRemeshing.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMillingSubtractionBands.h"
#include "xParametricSpline.h"
#include "xPointSequenceResampling.h"
#include "xSignedVolume.h"

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

using Vec = std::array<double, 3>;
using Curve = xMillingSubtractionBands::Curve;

// The steps are summed in double, and fewer than two points give a length of 0.
double PolylineLengthD(vtkPoints* points) {
  double length = 0;
  for (vtkIdType i = 1; i < points->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    points->GetPoint(i - 1, a);
    points->GetPoint(i, b);
    length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  return length;
}

// A zero vector comes back as zero, because vtkMath::Normalize does not divide when the length is
// 0.
Vec Normalised(Vec v) {
  vtkMath::Normalize(v.data());
  return v;
}

Vec Along(const Vec& p, const Vec& d, double s) { return {p[0] + s * d[0], p[1] + s * d[1], p[2] + s * d[2]}; }

// Needs n of at least 2, since the parameter step is 1 / (n - 1); the first and last samples then
// fall on 0 and 1. With n = 201 the parameters are 0, 0.005, 0.01 and so on.
Curve Sample(xParametricSpline* spline, int n) {
  Curve samples(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    double u[3] = {double(k) / double(n - 1), 0, 0}, p[3], du[9];
    spline->Evaluate(u, p, du);
    // The body's points are floats: the bands and the closing pieces meet on the same values.
    for (int c = 0; c < 3; ++c) samples[size_t(k)][size_t(c)] = double(float(p[c]));
  }
  return samples;
}

// The cutter goes in along A, so the minus sign makes a positive distance move the curve back out.
Curve Lifted(const Curve& curve, const Vec& A, double by) {
  Curve lifted(curve.size());
  for (size_t i = 0; i < curve.size(); ++i) lifted[i] = Along(curve[i], A, -by);
  return lifted;
}

// Collects loose triangles for one piece of the body. Strip and Cap insert new points for each
// quad and each fan triangle, so neighbours coincide without sharing ids until a later step merges
// them.
class MeshBuilder {
 public:
  MeshBuilder() { points->SetDataTypeToFloat(); }
  vtkIdType Point(const Vec& p) { return points->InsertNextPoint(p.data()); }
  void Triangle(vtkIdType a, vtkIdType b, vtkIdType c) {
    const vtkIdType ids[3] = {a, b, c};
    triangles->InsertNextCell(3, ids);
  }
  // Quads between two curves of the same count, each point its own.
  void Strip(const Curve& a, const Curve& b) {
    // Writing k + 1 on the left keeps an empty curve from wrapping the unsigned size. b must have
    // at least as many points as a; 200 points give 199 quads, or 398 triangles.
    for (size_t k = 0; k + 1 < a.size(); ++k) {
      const vtkIdType p = Point(a[k]), q = Point(a[k + 1]), r = Point(b[k + 1]), s = Point(b[k]);
      Triangle(p, q, r);
      Triangle(p, r, s);
    }
  }
  // A fan from the centroid over a closed loop.
  void Cap(const std::vector<Vec>& loop) {
    Vec centre{0, 0, 0};
    for (const Vec& p : loop)
      for (int c = 0; c < 3; ++c) centre[size_t(c)] += p[size_t(c)] / double(loop.size());
    const vtkIdType middle = Point(centre);
    for (size_t i = 0; i < loop.size(); ++i) Triangle(middle, Point(loop[i]), Point(loop[(i + 1) % loop.size()]));
  }
  // The mesh refers to the builder's own arrays rather than to copies, so anything added to the
  // builder afterwards would show up in it.
  vtkSmartPointer<vtkPolyData> Take() {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->SetPoints(points);
    mesh->SetPolys(triangles);
    return mesh;
  }

 private:
  vtkSmartPointer<vtkPoints> points = vtkSmartPointer<vtkPoints>::New();
  vtkSmartPointer<vtkCellArray> triangles = vtkSmartPointer<vtkCellArray>::New();
};

// Works on triangles only. The faces must agree with each other first, as the sign of the volume
// tells inside from outside only then. A negative volume means they all face inwards, and swapping
// the last two ids turns each one: (4, 7, 9) becomes (4, 9, 7).
void TurnOutwards(vtkPolyData* mesh) {
  MakeOrientationConsistent(mesh, mesh, false);
  if (SignedVolume(mesh) >= 0) return;
  vtkNew<vtkCellArray> flipped;
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    const vtkIdType t[3] = {ids[0], ids[2], ids[1]};
    flipped->InsertNextCell(3, t);
  }
  mesh->SetPolys(flipped);
}

void CleanAndSmooth(vtkPolyData* band, int passes) {
  CleanMesh(band, band, false, false, true, QObject::tr("Mesh Clean").toStdString());
  SmoothBoundaryOpenMesh(band, static_cast<std::uint64_t>(passes), band);
}

// Each point becomes one statement with six significant digits, so 12.3456789 is logged as
// 12.3457. Without a log nothing happens.
void LogControlPoints(vtkPoints* points) {
  xCADLog* log = GetCADLog();
  if (!log) return;
  log->Write("-----Control Points Start-----", false);
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    std::ostringstream line;
    line.precision(6);
    line << "mpPoints->InsertNextPoint(" << p[0] << ", " << p[1] << ", " << p[2] << ");";
    log->Write(line.str(), false);
  }
  log->Write("-----Control Points End-----", false);
}

}  // namespace

xMillingSubtractionBody::xMillingSubtractionBody()
    : outputMesh(vtkSmartPointer<vtkPolyData>::New()),
      pathSpline(vtkSmartPointer<xParametricSpline>::New()),
      changeCommand(vtkSmartPointer<vtkCallbackCommand>::New()),
      depthSpline(vtkSmartPointer<xParametricSpline>::New()),
      toolSpline(vtkSmartPointer<xParametricSpline>::New()),
      controlPoints(vtkSmartPointer<vtkPoints>::New()),
      depthPoints(vtkSmartPointer<vtkPoints>::New()),
      toolPoints(vtkSmartPointer<vtkPoints>::New()),
      controlPointMesh(vtkSmartPointer<vtkPolyData>::New()),
      outerCurve(vtkSmartPointer<vtkPoints>::New()) {
  ClearMesh(outputMesh);
  controlPointMesh->SetPoints(controlPoints);
  const std::pair<xParametricSpline*, vtkPoints*> curves[] = {
      {pathSpline, controlPoints}, {depthSpline, depthPoints}, {toolSpline, toolPoints}};
  // Each spline keeps a reference to its point array for good. Update refills those arrays in
  // place and never replaces them, so they need to be set only here. The curves stay open because
  // the body has a start and an end.
  for (const auto& curve : curves) {
    curve.second->SetDataTypeToFloat();
    curve.first->SetSplineType(1);
    curve.first->ClosedOff();
    curve.first->SetPoints(curve.second);
  }
  changeCommand->SetClientData(this);
  changeCommand->SetCallback(&xMillingSubtractionBody::OnPathChanged);
  pathSpline->AddObserver(vtkCommand::ModifiedEvent, changeCommand);
}

// The command holds a plain pointer to this object, while the spline is reference counted and may
// outlive it. Without the removal, a later change of the spline would call into a destroyed body.
xMillingSubtractionBody::~xMillingSubtractionBody() { pathSpline->RemoveObserver(changeCommand); }

void xMillingSubtractionBody::OnPathChanged(vtkObject*, unsigned long, void* client, void*) {
  static_cast<xMillingSubtractionBody*>(client)->Update();
}

// The finiteness tests must come before Normalize, because a NaN length would pass the "<= 0"
// test. (0, 0, -2) is stored as (0, 0, -1). While the direction is unset, Update yields an empty
// mesh.
void xMillingSubtractionBody::SetDirection(const double value[3]) {
  Vec d{value[0], value[1], value[2]};
  if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2]) || vtkMath::Normalize(d.data()) <= 0) {
    direction.reset();
    return;
  }
  // The direction is used as floats.
  for (double& c : d) c = double(float(c));
  direction = d;
}

// Switching on only changes how later builds are done. Switching off rebuilds at once, so that the
// rough mesh of a drag is replaced by the cleaned and smoothed one.
void xMillingSubtractionBody::SetInteractive(bool on) {
  interactive = on;
  if (!on) Update();
}

void xMillingSubtractionBody::SetParameters(const xMillingSubtractionParameters& values) {
  parameters = values;
  Update();
}

// Measures the straight lines between control points, not the spline. A length of 15 gives 200
// samples; six points over a length of 0.3 would give 4, so K raises it to 6. With K at least 2,
// Sample never divides by zero.
int xMillingSubtractionBody::SampleCount() const {
  const vtkIdType K = controlPoints->GetNumberOfPoints();
  if (K < 2) return 0;
  const auto bySpacing = static_cast<vtkIdType>(std::lround(PolylineLengthD(controlPoints) / kSampleSpacing));
  return static_cast<int>(std::max(K, bySpacing));
}

void xMillingSubtractionBody::Update() {
  // A call that arrives during a build, for example from an observer of the output mesh, returns
  // here. Each way out below has to reset the flag, or no later build would run.
  if (updating) return;
  updating = true;
  // Cleared before the input is checked, so an empty body also reports zero triangles and no outer
  // curve.
  counts = PieceCounts();
  outerCurve->SetNumberOfPoints(0);
  const vtkIdType K = controlPoints->GetNumberOfPoints();
  const xMillingSubtractionParameters& p = parameters;
  const bool usable = std::isfinite(p.Depth) && std::isfinite(p.Diameter) && std::isfinite(p.Angle) &&
                      std::isfinite(p.FlatPercentage) && std::isfinite(p.OuterOffset) && p.Depth > 0 &&
                      p.Diameter > 0;
  // Control points all in one place draw no path: there is nothing to sweep.
  if (K < 2 || !direction || !usable || !(PolylineLengthD(controlPoints) > 1e-6)) {
    ClearMesh(outputMesh);
    outputMesh->Modified();
    updating = false;
    return;
  }
  const Vec A = *direction;
  // With the default parameters r = 0.5, f = 0.5 and D = 2.5. For A = (0, 0, -1), T = (1, 0, 0)
  // and P at the origin, Q is (0, 0, -2.5) and R is (0, -0.5, -3): the corner ends at the full
  // depth, one radius to the side.
  const double r = 0.5 * double(p.Diameter);
  double f = (1.0 - std::clamp(double(p.FlatPercentage), 0.0, 100.0) / 100.0) * r;
  double D = double(p.Depth) - f;
  // A corner taller than the depth would put Q above the path: the corner starts at the path.
  if (D < 0) {
    // With Depth 0.3 and f = 0.5, D would be -0.2; f becomes 0.3 instead, so f + D still equals
    // the depth.
    f = double(p.Depth);
    D = 0;
  }
  const double slant = D * std::tan(vtkMath::RadiansFromDegrees(double(p.Angle)));

  // Reading the path spline must not count as a change of the path.
  pathSpline->RemoveObserver(changeCommand);
  depthPoints->SetNumberOfPoints(K);
  toolPoints->SetNumberOfPoints(K);
  for (vtkIdType i = 0; i < K; ++i) {
    float t[3] = {0, 0, 0};
    SplineDirectionAtControlPoint(pathSpline, i, t, 1000);
    const Vec T{t[0], t[1], t[2]};
    Vec S;
    vtkMath::Cross(A.data(), T.data(), S.data());
    vtkMath::Normalize(S.data());
    Vec P;
    controlPoints->GetPoint(i, P.data());
    const Vec Q = Along(Along(P, A, D), S, slant);
    const Vec U = Normalised(Along(A, T, -vtkMath::Dot(A.data(), T.data())));
    Vec W;
    vtkMath::Cross(U.data(), T.data(), W.data());
    W = Normalised(W);
    const Vec R = Along(Along(Q, U, f), W, r);
    depthPoints->SetPoint(i, Q.data());
    toolPoints->SetPoint(i, R.data());
  }
  // vtkPoints::SetPoint does not mark the array as changed, so the arrays and the splines that
  // read them are marked by hand before sampling.
  depthPoints->Modified();
  toolPoints->Modified();
  depthSpline->Modified();
  toolSpline->Modified();

  const int n = SampleCount();
  Curve C, Qs, Rs;
  // Each task touches one spline and one result only, and the call returns after all three are
  // done.
  tbb::parallel_invoke([&] { C = Sample(pathSpline, n); }, [&] { Qs = Sample(depthSpline, n); },
                       [&] { Rs = Sample(toolSpline, n); });
  pathSpline->AddObserver(vtkCommand::ModifiedEvent, changeCommand);

  LogControlPoints(controlPoints);

  Curve O = xMillingSubtractionBands::BuildOuterCurve(Rs, A.data(), double(p.OuterOffset), 10000.0, kSampleSpacing);
  // Where the outer side is the inside of a bend tighter than the offset, the rows to the offset's
  // outline would cross and fold the body over itself, or (such a bend at an end) the outline
  // has no arc beside the curve: the rows then go straight across, each ending short of the
  // others.
  const bool shortened = O.size() <= 1 || xMillingSubtractionBands::FlatRowsCross(O, Rs, A.data());
  if (shortened)
    O = xMillingSubtractionBands::BuildShortenedOuterCurve(Rs, Qs, C, A.data(), double(p.OuterOffset),
                                                         2 * kSampleSpacing);
  vtkSmartPointer<vtkPolyData> toolBand = xMillingSubtractionBands::BuildToolBand(Rs, Qs, kRows, A.data());
  // Counted before cleaning, which may change the number of triangles.
  counts.tool = toolBand->GetNumberOfPolys();
  if (!interactive) CleanAndSmooth(toolBand, kToolSmoothing);
  vtkSmartPointer<vtkPolyData> outerBand;
  // The second attempt can also come back without a usable curve. The body is then closed from the
  // tool curve Rs instead.
  const bool withOuter = O.size() > 1;
  if (withOuter) {
    for (const Vec& q : O) outerCurve->InsertNextPoint(q.data());
    outerBand = shortened ? xMillingSubtractionBands::BuildRowBand(O, Rs, kRows)
                          : xMillingSubtractionBands::BuildFlatBand(O, Rs, kRows, A.data());
    counts.outer = outerBand->GetNumberOfPolys();
    // Straight rows need no smoothing; smoothing their fan would fold its narrow triangles.
    if (!interactive) CleanAndSmooth(outerBand, shortened ? 0 : kOuterSmoothing);
  }

  MeshBuilder path;
  for (int k = 0; k < n; ++k) {
    path.Point(C[size_t(k)]);
    path.Point(Qs[size_t(k)]);
  }
  // Sample k of the path has id 2k and its depth point 2k + 1, so each pair of samples spans two
  // triangles with shared points.
  for (vtkIdType k = 0; k + 1 < n; ++k) {
    const vtkIdType a = 2 * k;
    path.Triangle(a + 3, a + 2, a);
    path.Triangle(a + 1, a + 3, a);
  }
  vtkSmartPointer<vtkPolyData> pathBand = path.Take();
  counts.path = pathBand->GetNumberOfPolys();

  // The lid above the path, the wall up from the outermost curve and the end caps close the
  // sheet; their points along the bands' rims are the bands' own.
  const Curve& outermost = withOuter ? O : Rs;
  const Curve top = Lifted(C, A, kLift);
  // The extra Depth brings the rim up level with the top curve: in the default case R at z = -3
  // rises by 4 to z = 1, where the lifted path also lies.
  const Curve rim = Lifted(outermost, A, double(p.Depth) + kLift);
  MeshBuilder closing;
  closing.Strip(C, top);
  closing.Strip(outermost, rim);
  vtkSmartPointer<vtkPolyData> lid = withOuter && shortened ? xMillingSubtractionBands::BuildRowBand(rim, top, 1)
                                                             : xMillingSubtractionBands::BuildFlatBand(rim, top, 1, A.data());
  using xMillingSubtractionBands::Connection;
  for (const bool atStart : {true, false}) {
    const size_t e = atStart ? 0 : size_t(n) - 1;
    const size_t o = atStart ? 0 : outermost.size() - 1;
    std::vector<Vec> loop{C[e]};
    // Both row loops stop at 19/20, because the end of one stretch is pushed as the start of the
    // next or as outermost[o]. The loop has 44 points with an outer band and 24 without.
    for (int i = 0; i < kRows; ++i)
      loop.push_back(xMillingSubtractionBands::ConnectionPoint(Qs[e], Rs[e], double(i) / kRows, A.data(),
                                                                Connection::MillingTool));
    if (withOuter)
      for (int i = 0; i < kRows; ++i)
        loop.push_back(xMillingSubtractionBands::ConnectionPoint(Rs[e], O[o], double(i) / kRows, A.data(),
                                                                  Connection::Flat));
    loop.push_back(outermost[o]);
    loop.push_back(rim[o]);
    loop.push_back(top[e]);
    closing.Cap(loop);
  }
  vtkSmartPointer<vtkPolyData> closingMesh = closing.Take();
  std::vector<vtkPolyData*> closingPieces{closingMesh, lid};
  AppendMeshes(closingPieces, closingMesh, false, true, false);
  counts.closing = closingMesh->GetNumberOfPolys();

  std::vector<vtkPolyData*> pieces{toolBand, pathBand, closingMesh};
  // Without an outer curve outerBand is still null and must stay out of the list.
  if (withOuter) pieces.push_back(outerBand);
  AppendMeshes(pieces, outputMesh, false, true, false);
  if (!interactive) {
    // The pieces have to be joined before they are turned, since until then they only touch along
    // their rims and share no edges over which one orientation could spread.
    CleanMesh(outputMesh, outputMesh, false, false, false, std::string());
    TurnOutwards(outputMesh);
  }
  outputMesh->Modified();
  updating = false;
}

vtkIdType xMillingSubtractionBody::GetOuterCurvePointCount() const { return outerCurve->GetNumberOfPoints(); }

xParametricSpline* xMillingSubtractionBody::GetPathSpline() const { return pathSpline; }
xParametricSpline* xMillingSubtractionBody::GetDepthSpline() const { return depthSpline; }
xParametricSpline* xMillingSubtractionBody::GetToolSpline() const { return toolSpline; }
