// xDenture's base: the model cut inside the outline, its distance volume aligned with the
// insertion direction, blocked out, folded into a shell and trimmed along the rim, masked,
// protected and extracted.
// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xDenture.h"

#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCreateGingivaBaseProgress.h"
#include "xCutOffsetProgress.h"
#include "xCutOffsetTuning.h"
#include "xDistanceMapAligned.h"
#include "xDocument.h"
#include "xImageHelpers.h"
#include "xImageRowPasses.h"
#include "xImageSmoothing.h"
#include "xIsoSurface.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xPointSequences.h"
#include "xRunWithProgress.h"

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// The rim's first strip leans by pi / 20 from the model.
constexpr float kStripAngle = 0.15707964f;
// The loop cut value of the base preparation (the CAD default its other caller uses too).
constexpr double kLoopCutValue = 10.0;

void MoveMesh(vtkPolyData* mesh, vtkLinearTransform* transform) {
  if (!mesh->GetPoints() || mesh->GetNumberOfPoints() == 0) return;
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(mesh);
  move->SetTransform(transform);
  move->Update();
  mesh->DeepCopy(move->GetOutput());
}

void LogPath(const std::vector<vtkIdType>& ids) {
  xCADLog* log = GetCADLog();
  if (!log) return;
  log->Write("CreateDentureBase", true);
  log->Write("pPathIds.clear();", false);
  for (const vtkIdType id : ids) log->Write("pPathIds.push_back(" + std::to_string(id) + ");", false);
}

xCutOffsetProgress::Status RunCut(vtkPolyData* strip, vtkImageData* volume, float& inner, float& outer,
                                  bool centred, xCutOffsetSeed& seed, const double* keepSide, const QString& title) {
  auto status = xCutOffsetProgress::Status::NotRun;
  RunTaskWithProgressDialog(
      [&] {
        xCutOffsetProgress job(strip, volume, &inner, &outer, 2, centred, &seed);
        if (keepSide) job.SetKeepSide(keepSide);
        status = job.Execute();
      },
      title);
  return status;
}

// Whether the segment from a to b crosses the mesh an odd number of times.
bool CrossesOddly(vtkPolyData* mesh, const double a[3], const double b[3]) {
  if (mesh->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(mesh);
  tree->BuildLocator();
  vtkNew<vtkPoints> crossings;
  tree->IntersectWithLine(a, b, crossings, nullptr);
  return crossings->GetNumberOfPoints() % 2 == 1;
}

QString CutFailure(xCutOffsetProgress::Status status) {
  if (xCADLog* log = GetCADLog()) log->Write(xCutOffsetProgress::StatusText(status), true);
  if (status == xCutOffsetProgress::Status::Outside)
    return QObject::tr("A cutting strip along the outline misses the base; draw the outline on the model.");
  return QObject::tr("The base could not be cut along the outline.");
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
  if (!vol || !result || !ExtractIsoSurface(vol, maxOffset, surface)) return false;
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");
  FlipTriangles(surface);
  DecimateMesh(surface, surface, kBaseSimplification, nullptr, true, "Simplify Base", 5.0f);
  if (surface->GetNumberOfPolys() == 0) return false;
  MoveMesh(surface, volumeTransform);
  result->DeepCopy(surface);
  return true;
}

std::shared_ptr<xMeshLabel> xDenture::CreateDentureBase(const xDentureParameters& values, vtkPoints* outline) {
  const auto refuse = [this](const QString& message) {
    lastMessage = message;
    return std::shared_ptr<xMeshLabel>();
  };
  lastMessage.clear();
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

  maxOffset = values.Offset + values.Thickness;
  CutOffsetTuning::Set({0, 2, 4, 10, 4, 100});
  auto firstStrip = vtkSmartPointer<vtkPolyData>::New();
  auto secondStrip = vtkSmartPointer<vtkPolyData>::New();
  auto inside = vtkSmartPointer<vtkPolyData>::New();
  {
    auto job = std::make_unique<xCreateGingivaBaseProgress>(model, double(maxOffset), kLoopCutValue, &ids, firstStrip,
                                                            secondStrip, inside, false);
    job->SetStripAngle(kStripAngle);
    std::unique_ptr<xProgress> owned = std::move(job);
    RunWithProgressDialog(owned, QObject::tr("Prepare Base"), false, false);
  }
  if (inside->GetNumberOfPolys() == 0) return refuse(QObject::tr("The outline encloses no part of the model."));
  for (vtkPolyData* mesh : {firstStrip.Get(), secondStrip.Get(), inside.Get()}) MoveMesh(mesh, model->GetTransform());

  // "Base Offset": the rows of the volume run along the insertion direction.
  auto distances = vtkSmartPointer<vtkImageData>::New();
  auto frame = vtkSmartPointer<vtkTransform>::New();
  double direction[3];
  model->GetUndercutDir(direction);
  const float margins[6] = {12.0f, maxOffset, 10.0f, 10.0f, 10.0f, 10.0f};
  ComputeDistanceMapAligned(inside, distances, frame, direction, std::max(5.0f, maxOffset), margins,
                            GetCADDefaults()->GetDentureBaseSamples(), false, QObject::tr("Base Offset"));
  if (distances->GetNumberOfPoints() == 0 || distances->GetScalarType() != VTK_DOUBLE)
    return refuse(QObject::tr("The distance volume of the base could not be computed."));

  // Block out the undercuts, then keep the clearance's distances before the rim cuts.
  const float retention = RetentionProvider ? RetentionProvider() : 0.1f;
  LimitDistanceSlopeAlongRows(distances, double(retention));
  auto guard = vtkSmartPointer<vtkImageData>::New();
  CopyImageData(distances, guard, false);

  vtkNew<vtkTransform> toVolume;
  toVolume->DeepCopy(frame);
  toVolume->Inverse();
  MoveMesh(firstStrip, toVolume);
  MoveMesh(secondStrip, toVolume);
  MoveMesh(inside, toVolume);

  // The cuts keep the side over the inside part towards the insertion direction (-x here).
  float inner = values.Offset, outer = maxOffset;
  xCutOffsetSeed seed, overInside;
  const double towards[3] = {-1, 0, 0};
  const bool seeded = xCutOffsetProgress::SeedOverSurface(inside, distances, (double(inner) + outer) / 2, overInside, towards);
  if (seeded) seed = overInside;
  const auto first = RunCut(firstStrip, distances, inner, outer, true, seed, nullptr, QObject::tr("Cut Base (1/2)"));
  if (first != xCutOffsetProgress::Status::Done) return refuse(CutFailure(first));
  const float level = outer;
  float mean[3];
  const bool hasMiddle = ComputePointsCentroid(secondStrip->GetPoints(), mean) > 0;
  const double middle[3] = {mean[0], mean[1], mean[2]};
  // The first seed serves again while it lies within the second strip; else the cut searches
  // its own on the strip's inner side.
  seed = seeded && hasMiddle && !CrossesOddly(secondStrip, overInside.Position, middle) ? overInside : xCutOffsetSeed();
  const auto second = RunCut(secondStrip, distances, inner, outer, false, seed, hasMiddle ? middle : nullptr,
                             QObject::tr("Cut Base (2/2)"));
  if (second != xCutOffsetProgress::Status::Done) return refuse(CutFailure(second));

  // Only now does the record take the new volumes: a failed run leaves the last base's intact.
  const float previousLevel = maxOffset;
  maxOffset = level;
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
