// xDenture's base: the shell over the model inside the outline, trimmed along the rim (the
// volume generation's, with the denture's settings), taken back as a folded distance, masked by
// the rows it covers, smoothed, kept clear of the model and extracted.
// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xDenture.h"
#include "xDentureMeshMove.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "GenerateVolumeFromMeshes.h"
#include "xCADDefaults.h"
#include "xCreateGingivaBaseProgress.h"
#include "xCutOffsetTuning.h"
#include "xDistanceMapAligned.h"
#include "xRunWithProgress.h"
#include "xDocument.h"
#include "xImageHelpers.h"
#include "xImageRowPasses.h"
#include "xIsoSurface.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xPointSearches.h"
#include "xPointSequences.h"
#include "xImageSmoothing.h"
#include "xVolumeLabel.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

void LogPath(const std::vector<vtkIdType>& ids) {
  xCADLog* log = GetCADLog();
  if (!log) return;
  log->Write("CreateDentureBase", true);
  log->Write("pPathIds.clear();", false);
  for (const vtkIdType id : ids) log->Write("pPathIds.push_back(" + std::to_string(id) + ");", false);
}

// Rows (j, k) whose far end x = nx - 1 lies within the base once the shape is carried along the
// rows: 1 where the smoothed row mask stays above 199 of 255, else 0.
void BuildVolumeMask(vtkImageData* volume, float level, vtkImageData* mask) {
  vtkNew<vtkImageData> carried;
  CopyImageData(volume, carried, false);
  LimitDistanceSlopeAlongRows(carried, 0.0);
  int dims[3];
  carried->GetDimensions(dims);
  mask->Initialize();
  mask->SetSpacing(carried->GetSpacing());
  mask->SetOrigin(carried->GetOrigin());
  mask->SetDimensions(1, dims[1], dims[2]);
  mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  const auto* d = static_cast<const double*>(carried->GetScalarPointer());
  auto* m = static_cast<unsigned char*>(mask->GetScalarPointer());
  const vtkIdType nx = dims[0], ny = dims[1];
  for (vtkIdType k = 0; k < dims[2]; ++k)
    for (vtkIdType j = 0; j < ny; ++j) m[k * ny + j] = d[(k * ny + j) * nx + nx - 1] <= level ? 255 : 0;
  vtkNew<vtkImageData> smoothed;
  CopyImageData(mask, smoothed, false);
  SmoothImageMaskedUChar(smoothed, 3, nullptr);
  const auto* s = static_cast<const unsigned char*>(smoothed->GetScalarPointer());
  const vtkIdType count = vtkIdType(dims[1]) * dims[2];
  for (vtkIdType i = 0; i < count; ++i) m[i] = s[i] > 199 ? 1 : 0;
  mask->Modified();
}

// The triangles of mesh whose normal leans towards the direction by at least 60 degrees' cosine
// (0.5), as a mesh of their own points.
void FacingPart(vtkPolyData* mesh, const double towards[3], vtkPolyData* facing) {
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> polys;
  std::vector<vtkIdType> renumbered(size_t(mesh->GetNumberOfPoints()), -1);
  vtkPoints* source = mesh->GetPoints();
  vtkCellArray* cells = mesh->GetPolys();
  if (source && cells) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    for (cells->InitTraversal(); cells->GetNextCell(n, ids);) {
      if (n != 3) continue;
      double a[3], b[3], c[3], u[3], v[3], normal[3];
      source->GetPoint(ids[0], a);
      source->GetPoint(ids[1], b);
      source->GetPoint(ids[2], c);
      vtkMath::Subtract(b, a, u);
      vtkMath::Subtract(c, a, v);
      vtkMath::Cross(u, v, normal);
      if (!(vtkMath::Normalize(normal) > 0) || vtkMath::Dot(normal, towards) < 0.5) continue;
      vtkIdType triangle[3];
      for (int k = 0; k < 3; ++k) {
        vtkIdType& id = renumbered[size_t(ids[k])];
        if (id < 0) id = points->InsertNextPoint(source->GetPoint(ids[k]));
        triangle[k] = id;
      }
      polys->InsertNextCell(3, triangle);
    }
  }
  facing->Initialize();
  facing->SetPoints(points);
  facing->SetPolys(polys);
}

// The cut's flood starts over the point of what it is given nearest that part's centroid.  Over
// a part that is not convex (an arch's, whose centroid lies between its limbs) that point lies on
// or near the rim, where the cutting strips stand, and the flood keeps the shell beside them.
// For such a part: the triangles round its point farthest from its open rim (the points on edges
// of one triangle only); empty where the point nearest the centroid stands at least half as far
// from the rim as that one, and for a part without a rim.  With points in `within`, only the
// part's points that are also points of `within` count as the centre or the point nearest the
// centroid.
void AroundPointFarthestFromRim(vtkPolyData* part, vtkPolyData* within, vtkPolyData* patch) {
  patch->Initialize();
  vtkCellArray* cells = part->GetPolys();
  if (!cells || !part->GetPoints()) return;
  vtkNew<vtkKdTreePointLocator> withinLocator;
  const bool restricted = within && within->GetNumberOfPoints() > 0;
  if (restricted) {
    withinLocator->SetDataSet(within);
    withinLocator->BuildLocator();
  }
  const auto allowed = [&](vtkIdType id) {
    if (!restricted) return true;
    double p[3], q[3];
    part->GetPoint(id, p);
    within->GetPoint(withinLocator->FindClosestPoint(p), q);
    return vtkMath::Distance2BetweenPoints(p, q) < 1e-8;
  };
  std::vector<std::pair<vtkIdType, vtkIdType>> edges;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (cells->InitTraversal(); cells->GetNextCell(n, ids);)
    for (vtkIdType k = 0; k < n; ++k) edges.emplace_back(std::minmax(ids[k], ids[(k + 1) % n]));
  std::sort(edges.begin(), edges.end());
  const size_t count = size_t(part->GetNumberOfPoints());
  std::vector<char> used(count, 0), onRim(count, 0);
  for (size_t i = 0; i < edges.size();) {
    size_t j = i;
    while (j < edges.size() && edges[j] == edges[i]) ++j;
    used[size_t(edges[i].first)] = used[size_t(edges[i].second)] = 1;
    if (j - i == 1) onRim[size_t(edges[i].first)] = onRim[size_t(edges[i].second)] = 1;
    i = j;
  }
  vtkNew<vtkPoints> rim;
  for (size_t id = 0; id < count; ++id)
    if (onRim[id]) rim->InsertNextPoint(part->GetPoint(vtkIdType(id)));
  if (rim->GetNumberOfPoints() == 0) return;
  vtkNew<vtkPolyData> rimPoints;
  rimPoints->SetPoints(rim);
  vtkNew<vtkKdTreePointLocator> locator;
  locator->SetDataSet(rimPoints);
  locator->BuildLocator();
  const auto fromRim = [&](vtkIdType id) {
    double p[3], q[3];
    part->GetPoint(id, p);
    rim->GetPoint(locator->FindClosestPoint(p), q);
    return std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
  };
  double farthest = -1.0;
  vtkIdType centre = -1;
  for (size_t id = 0; id < count; ++id) {
    if (!used[id] || onRim[id] || !allowed(vtkIdType(id))) continue;
    const double distance = fromRim(vtkIdType(id));
    if (distance > farthest) {
      farthest = distance;
      centre = vtkIdType(id);
    }
  }
  if (centre < 0) return;
  float mean[3];
  ComputePointsCentroid(part->GetPoints(), mean);
  const vtkIdType nearest = FindClosestPointIndex(part->GetPoints(), mean, nullptr);
  if (nearest >= 0 && allowed(nearest) && fromRim(nearest) >= 0.5 * farthest) return;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> polys;
  std::vector<vtkIdType> renumbered(count, -1);
  for (cells->InitTraversal(); cells->GetNextCell(n, ids);) {
    if (std::find(ids, ids + n, centre) == ids + n) continue;
    std::vector<vtkIdType> cell;
    for (vtkIdType k = 0; k < n; ++k) {
      vtkIdType& id = renumbered[size_t(ids[k])];
      if (id < 0) id = points->InsertNextPoint(part->GetPoint(ids[k]));
      cell.push_back(id);
    }
    polys->InsertNextCell(vtkIdType(cell.size()), cell.data());
  }
  patch->SetPoints(points);
  patch->SetPolys(polys);
}

// While it lives, the voxels on the volume's six faces stand above the level (outside the base);
// the values they had come back when it goes.  The base's walls are carried along the rows to
// the volume's far face, where its iso-surface would stop open: with the faces raised it closes
// there along the face, so the base is a closed body, which the finish's booleans need.
class FacesRaisedAbove {
 public:
  FacesRaisedAbove(vtkImageData* image, double level) {
    scalars = image->GetPointData()->GetScalars();
    if (!scalars || scalars->GetNumberOfComponents() != 1) return;
    int dims[3];
    image->GetDimensions(dims);
    const double outside = level + 1.0;
    for (int k = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j) {
        const bool side = k == 0 || j == 0 || k == dims[2] - 1 || j == dims[1] - 1;
        for (int i = 0; i < dims[0]; i += side ? 1 : std::max(1, dims[0] - 1)) {
          const vtkIdType id = (vtkIdType(k) * dims[1] + j) * dims[0] + i;
          const double value = scalars->GetTuple1(id);
          if (value >= outside) continue;
          kept.emplace_back(id, value);
          scalars->SetTuple1(id, outside);
        }
      }
    if (!kept.empty()) scalars->Modified();
  }
  ~FacesRaisedAbove() {
    if (kept.empty()) return;
    for (const auto& [id, value] : kept) scalars->SetTuple1(id, value);
    scalars->Modified();
  }
  FacesRaisedAbove(const FacesRaisedAbove&) = delete;
  FacesRaisedAbove& operator=(const FacesRaisedAbove&) = delete;

 private:
  vtkDataArray* scalars = nullptr;
  std::vector<std::pair<vtkIdType, double>> kept;
};

}  // namespace

void xDenture::ApplyProtection(vtkImageData* vol) const {
  if (!vol || !protection || vol->GetNumberOfPoints() != protection->GetNumberOfPoints() ||
      vol->GetScalarType() != VTK_DOUBLE || protection->GetScalarType() != VTK_DOUBLE || vol->GetNumberOfPoints() == 0)
    return;
  const double offset = parameters.Offset, level = maxOffset;
  const double band = 2 * GetMaxSpacing(vol) + offset;
  auto* values = static_cast<double*>(vol->GetScalarPointer());
  const auto* guard = static_cast<const double*>(protection->GetScalarPointer());
  vtkSMPTools::For(0, vol->GetNumberOfPoints(), [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i)
      if (guard[i] < band) values[i] = std::max(values[i], level - (guard[i] - offset));
  });
  vol->Modified();
}

bool xDenture::ExtractBaseMesh(vtkImageData* vol, vtkPolyData* result) const {
  vtkNew<vtkPolyData> surface;
  if (!vol || !result) return false;
  {
    const FacesRaisedAbove closed(vol, maxOffset);
    if (!ExtractIsoSurface(vol, maxOffset, surface)) return false;
  }
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");
  FlipTriangles(surface);
  DecimateMesh(surface, surface, kBaseSimplification, nullptr, true, "Simplify Base", 5.0f);
  if (surface->GetNumberOfPolys() == 0) return false;
  MoveDentureMesh(surface, volumeTransform);
  result->DeepCopy(surface);
  return true;
}

std::shared_ptr<xMeshLabel> xDenture::CreateDentureBase(const xDentureParameters& values, vtkPoints* outline) {
  const auto refuse = [this](const QString& message) {
    lastMessage = message;
    return std::shared_ptr<xMeshLabel>();
  };
  lastMessage.clear();
  lastCancelled = false;
  parameters = values;
  baseContour = vtkSmartPointer<vtkPoints>::New();
  if (outline) baseContour->DeepCopy(outline);
  xMeshLabel* model = GetModel();
  xDocument* document = GetDocument();
  if (!model || !model->GetMesh() || !document) return refuse(QObject::tr("There is no jaw model to build the base on."));
  if (!(values.Thickness > 0) || !std::isfinite(values.Thickness) || !std::isfinite(values.Offset))
    return refuse(QObject::tr("The base thickness must be greater than 0."));

  std::vector<vtkIdType> ids;
  std::set<vtkIdType> distinct;
  for (vtkIdType i = 0; i < baseContour->GetNumberOfPoints(); ++i) {
    double p[3];
    baseContour->GetPoint(i, p);
    const vtkIdType id = model->FindClosestPoint(p, true);
    ids.push_back(id);
    if (id >= 0) distinct.insert(id);
  }
  if (!ids.empty()) ids.push_back(ids.front());
  LogPath(ids);
  if (distinct.size() < 3) return refuse(QObject::tr("The outline needs at least 3 points on the model."));

  // Prepare Base: the part of the model inside the outline and the two strips standing along
  // its rim, the first at a flat angle along the model, in the model's mesh frame.
  const float outerLevel = values.Offset + values.Thickness;
  CutOffsetTuning::Set(CutOffsetTuning::Values{0, 2, 4, 10, 4, 100});
  auto firstStrip = vtkSmartPointer<vtkPolyData>::New();
  auto secondStrip = vtkSmartPointer<vtkPolyData>::New();
  auto inside = vtkSmartPointer<vtkPolyData>::New();
  // The part the outline encloses, before the band beyond the rim joins it.
  auto enclosed = vtkSmartPointer<vtkPolyData>::New();
  {
    auto preparation = std::make_unique<xCreateGingivaBaseProgress>(
        model, double(outerLevel), double(GetCADDefaults()->GetVolumeFromMeshesC()), &ids, firstStrip, secondStrip,
        inside, false);
    preparation->SetStripAngle(kStripAngle);
    preparation->SetStripPointSpacing(kStripPointSpacing);
    preparation->SetEnclosedPart(enclosed);
    std::unique_ptr<xProgress> job = std::move(preparation);
    RunWithProgressDialog(job, QObject::tr("Prepare Base"), false, false);
  }
  if (inside->GetNumberOfPolys() == 0) return refuse(QObject::tr("The outline encloses no part of the model."));
  for (vtkPolyData* mesh : {firstStrip.GetPointer(), secondStrip.GetPointer(), inside.GetPointer(), enclosed.GetPointer()})
    MoveDentureMesh(mesh, model->GetTransform());

  // Base Offset: the distance from the inside part in the frame whose rows run against the
  // insertion direction (it points along -X), blocked out along them by the retention, so that
  // the base slides on along the direction and keeps only the retention's hold in undercuts.
  double direction[3];
  model->GetUndercutDir(direction);
  if (!(vtkMath::Norm(direction) > 0)) direction[0] = direction[1] = 0, direction[2] = model->IsMaxilla() ? -1 : 1;
  auto distances = vtkSmartPointer<vtkImageData>::New();
  auto frame = vtkSmartPointer<vtkTransform>::New();
  const float margins[6] = {12.0f, outerLevel, 10.0f, 10.0f, 10.0f, 10.0f};
  const DistanceMapLimits limits =
      ComputeDistanceMapAligned(inside, distances, frame, direction, std::max(5.0f, outerLevel), margins,
                                GetCADDefaults()->GetDentureBaseSamples(), false, QObject::tr("Base Offset"));
  if (IsCancelledDistanceMap(limits)) {
    // The user stopped it: no base, and nothing to complain about.
    if (xCADLog* log = GetCADLog()) log->Write("Denture Base Cancelled");
    lastCancelled = true;
    return refuse(QString());
  }
  if (distances->GetNumberOfPoints() == 0 || distances->GetScalarType() != VTK_DOUBLE)
    return refuse(QObject::tr("The distance volume of the outlined part could not be computed."));
  const float retention = RetentionProvider ? RetentionProvider() : kDefaultRetention;
  LimitDistanceSlopeAlongRows(distances, double(retention));
  auto guard = vtkSmartPointer<vtkImageData>::New();
  CopyImageData(distances, guard, false);

  // Cut Base (1/2), (2/2): the strips trim the shell from Offset to Offset + Thickness along the
  // rim; the first, centred, folds the distances about the shell's middle, so that the base is
  // the values up to Thickness / 2.
  // The inside part goes along: the floods start over it, on the side the direction points to.
  for (vtkPolyData* mesh : {firstStrip.GetPointer(), secondStrip.GetPointer(), inside.GetPointer(), enclosed.GetPointer()})
    MoveDentureMesh(mesh, frame->GetLinearInverse());
  float inner = values.Offset, outer = outerLevel;
  const double towards[3] = {-1, 0, 0};
  // The floods start over the part the outline encloses, which faces the direction: the band
  // the inside part gained beyond the rim may run down the model's sides (a steep or
  // right-angled rim), and a flood started beside them would keep the sides' shell and drop
  // the base.
  vtkNew<vtkPolyData> facing;
  FacingPart(inside, towards, facing);
  vtkPolyData* seedSurface = facing->GetNumberOfPolys() > 0 ? facing.GetPointer() : inside.GetPointer();
  vtkNew<vtkPolyData> middle;
  // The band may cover the ground up to the model's edges (an outline whose ends run near the
  // model's side): its points farthest from any rim then lie outside the outline, between the
  // limbs, so the middle is looked for over the enclosed part only.
  AroundPointFarthestFromRim(seedSurface, enclosed, middle);
  if (middle->GetNumberOfPolys() > 0) seedSurface = middle;
  // Where the first strip trims the shell off all along the rim (a sharp rim), the second, which
  // stands outside it, finds nothing left to trim.
  const QString cutFailure = CutShellAlongContour(seedSurface, firstStrip, secondStrip, distances, inner, outer,
                                                  towards, QObject::tr("Cut Base"), true);
  if (!cutFailure.isEmpty()) {
    QString why = cutFailure;
    why[0] = why[0].toUpper();
    return refuse(why + ".");
  }
  inside->Initialize();
  firstStrip->Initialize();
  secondStrip->Initialize();

  // Only now does the record take the new volumes: a failed run leaves the last base's intact.
  const float previousLevel = maxOffset;
  maxOffset = outer;
  auto rows = vtkSmartPointer<vtkImageData>::New();
  BuildVolumeMask(distances, maxOffset, rows);
  SmoothImageMasked(distances, 3, nullptr);
  std::swap(protection, guard);
  ApplyProtection(distances);
  vtkNew<vtkPolyData> surface;
  std::swap(volumeTransform, frame);
  if (!ExtractBaseMesh(distances, surface)) {
    std::swap(protection, guard);
    std::swap(volumeTransform, frame);
    maxOffset = previousLevel;
    return refuse(QObject::tr("The outline and offsets leave no base."));
  }
  volume = distances;
  volumeMask = rows;

  auto label = std::make_shared<xMeshLabel>(*model, document->NextObjectId());
  label->SetName(QObject::tr("Denture Base"));
  label->SetKind(kBaseKind);
  label->ResetColor();
  label->SetMesh(surface, true);
  return label;
}
