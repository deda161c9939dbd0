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
#include "xDocument.h"
#include "xImageHelpers.h"
#include "xImageRowPasses.h"
#include "xIsoSurface.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xImageSmoothing.h"
#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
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

  // The shell from Offset to Offset + Thickness over the part inside the outline, trimmed by
  // the rim's two strips: "Prepare Base", "Create Base", "Cut Base (1/2)" and "(2/2)", with the
  // denture's offset-profile smoothing.  Its values come as Q - v (v the folded distance, Q half
  // the thickness once the first cut has centred it).
  xVolumeFromMeshParams shell;
  shell.Offset = values.Offset;
  shell.MaxThickness = shell.PerimeterThickness = values.Thickness;
  shell.Smoothness = 0;
  shell.ObjectKind = kBaseKind;
  shell.Title = QObject::tr("Base");
  shell.GuideCutSettings = false;
  xVolumeFromMeshResult made;
  const std::shared_ptr<xVolumeLabel> body = GenerateVolumeFromMeshes(made, model, ids, shell);
  if (!body) {
    QString why = made.Message;
    if (!why.isEmpty()) why[0] = why[0].toUpper();
    return refuse(why.isEmpty() ? QObject::tr("The base could not be built along the outline.") : why + ".");
  }
  const float level = values.Thickness / 2;
  auto distances = vtkSmartPointer<vtkImageData>::New();
  distances->DeepCopy(body->GetVolume());
  auto guard = vtkSmartPointer<vtkImageData>::New();
  guard->DeepCopy(body->GetVolumeMask());
  {
    // Back to the folded distance (the base: values up to the level), and the clearance's plain
    // distance from the mask the shell kept (its distance less Offset).
    auto* v = static_cast<double*>(distances->GetScalarPointer());
    auto* g = static_cast<double*>(guard->GetScalarPointer());
    const bool sameSize = guard->GetNumberOfPoints() == distances->GetNumberOfPoints() && g;
    const double offset = values.Offset;
    vtkSMPTools::For(0, distances->GetNumberOfPoints(), [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType k = b; k < e; ++k) {
        v[k] = double(level) - v[k];
        if (sameSize) g[k] += offset;
      }
    });
    if (!sameSize) CopyImageData(distances, guard, false);
  }
  auto frame = vtkSmartPointer<vtkTransform>::New();
  frame->SetMatrix(body->GetTransform()->GetMatrix());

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
