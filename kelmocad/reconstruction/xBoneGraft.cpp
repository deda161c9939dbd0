// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xBoneGraft.h"

#include "GenerateVolumeFromMeshes.h"
#include "xGraftBoneClearance.h"
#include "xGraftCrumbs.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xIsoSurface.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshMerging.h"
#include "xSaveProject.h"
#include "xVolumeLabel.h"

#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The share of the largest piece of a clipped graft under which a piece is a crumb.
constexpr double kCrumbShare = 0.02;
// The share of the outline's area times the thinner thickness under which a graft is no shell
// over the outline but slivers.
constexpr double kSliverShare = 0.1;

// The size of the area the closed polygon through the points encloses (its vector area).
double OutlineArea(vtkPoints* points) {
  const vtkIdType n = points->GetNumberOfPoints();
  if (n < 3) return 0;
  double origin[3], sum[3] = {0, 0, 0};
  points->GetPoint(0, origin);
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3], c[3];
    points->GetPoint(i, a);
    points->GetPoint((i + 1) % n, b);
    for (int k = 0; k < 3; ++k) {
      a[k] -= origin[k];
      b[k] -= origin[k];
    }
    vtkMath::Cross(a, b, c);
    for (int k = 0; k < 3; ++k) sum[k] += c[k] / 2;
  }
  return vtkMath::Norm(sum);
}

// The volume of the graft's shell: its voxels with a positive value.
double ShellVolume(xVolumeLabel& graft) {
  const double* values = graft.GetVolumeValues();
  vtkIdType inside = 0;
  for (vtkIdType i = 0; i < graft.GetVoxelCount(); ++i)
    if (values[i] > 0) ++inside;
  double spacing[3] = {0, 0, 0};
  graft.GetSpacing(spacing);
  return double(inside) * spacing[0] * spacing[1] * spacing[2];
}

// A scalar key: at most its own bytes are copied, a shorter text leaves the rest.
template <class T>
void ReadScalar(const QDomElement& element, T& value) {
  T read = value;
  const std::int64_t n = xSerialize::ReadBase64Bytes(element, &read, sizeof(T));
  if (n > 0) value = read;
}

}  // namespace

xBoneGraft::xBoneGraft() : contour(vtkSmartPointer<vtkPoints>::New()) {}

xBoneGraft::~xBoneGraft() = default;

xVolumeLabel* xBoneGraft::GetBaseObject() const {
  xDocument* document = GetDocument();
  return document ? document->FindVolumeLabelById(baseId) : nullptr;
}

xVolumeLabel* xBoneGraft::GetGraftObject() const {
  xDocument* document = GetDocument();
  return document ? document->FindVolumeLabelById(graftId) : nullptr;
}

xVolumeFromMeshParams xBoneGraft::GetGraftParameters() const {
  xVolumeFromMeshParams parameters;
  parameters.Offset = offset;
  parameters.MaxThickness = maxThickness;
  parameters.PerimeterThickness = perimeterThickness;
  parameters.Smoothness = smoothness;
  parameters.BoneType = boneType;
  return parameters;
}

std::shared_ptr<xVisualObject> xBoneGraft::CreateGraft(const xVolumeFromMeshParams& given, QString* message) {
  offset = given.Offset;
  maxThickness = given.MaxThickness;
  perimeterThickness = given.PerimeterThickness;
  smoothness = given.Smoothness;
  boneType = given.BoneType;
  xVolumeFromMeshParams parameters = given;
  parameters.ObjectKind = 87;
  parameters.Title = QObject::tr("Bone Graft");
  parameters.Tray = false;
  parameters.Option = true;
  parameters.TwoSidedCut = false;
  parameters.GuideCutSettings = false;
  parameters.Reorient = true;
  if (message) message->clear();

  const xVolumeLabel* base = GetBaseObject();
  if (!base || !base->GetMesh()) return nullptr;
  // The base's surface, lighter, in the world: the re-orientation moves the temporary label's
  // points, never the base's.
  auto surface = vtkSmartPointer<vtkPolyData>::New();
  CleanMeshStatic(base->GetMesh(), surface, false, false, false, "Mesh Clean");
  if (surface->GetNumberOfPolys() > 0) DecimateMesh(surface, surface, 0.5f, nullptr, true, "Mesh Simplify", 5.0f);
  TransformMesh(surface, base->GetTransform(), false);
  xMeshLabel bone(base->GetName(), base->GetKind(), -1, surface, true);
  bone.SetMaxilla(boneType == 1);

  // The contour's nearest surface points, closed.  The points are read into each task's own
  // buffer: vtkPoints::GetPoint(id) answers in one buffer of the array, which parallel readers
  // overwrite for each other (a wrong id sends the outline across the bone).
  std::vector<vtkIdType> ids(std::size_t(contour->GetNumberOfPoints()), 0);
  if (!ids.empty() && surface->GetNumberOfPoints() > 0) {
    auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
    locator->SetDataSet(surface);
    locator->BuildLocator();
    vtkSMPTools::For(0, vtkIdType(ids.size()), [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) {
        double point[3];
        contour->GetPoint(i, point);
        ids[std::size_t(i)] = locator->FindClosestPoint(point);
      }
    });
    ids.push_back(ids.front());
  } else {
    ids.clear();
  }

  xVolumeFromMeshResult result;
  std::shared_ptr<xVolumeLabel> graft = GenerateVolumeFromMeshes(result, &bone, ids, parameters);
  if (!graft) {
    if (message) *message = result.Message;
    return graft;
  }
  // The shell is grown from the outlined part alone: where the same bone comes near it elsewhere
  // (the opposing teeth when the segmented bone joins both jaws) it keeps the offset off that
  // bone too.  Over the outlined part it stands the offset off already, and stays as it was
  // (within a hundredth of a millimetre: the part was taken from the lighter surface).
  bool cleared = KeepGraftOutOfBone(*graft, *base, double(parameters.Offset)) > 0;
  // The other bones of the segmentation are as solid as the base: a lower-jaw graft over the
  // crowns meets the upper jaw's teeth, an upper-jaw graft a sinus wall.  The shell keeps the same
  // offset off each of them.
  if (xDocument* document = GetDocument())
    for (const xVolumeLabel* other : document->GetVolumeLabelsOfKind(base->GetKind()))
      if (other != base && KeepGraftOutOfBone(*graft, *other, double(parameters.Offset)) > 0) cleared = true;
  if (cleared) graft->ApplyVolumeMask();
  // Grid values on the surface's level leave needle triangles of coinciding points in the
  // exported shell; a thousandth of a voxel keeps them off it without moving the surface.
  double spacing[3] = {0, 0, 0};
  graft->GetSpacing(spacing);
  const double gap = 1e-3 * std::min({spacing[0], spacing[1], spacing[2]});
  const bool offLevel = KeepValuesOffLevel(graft->GetVolumeValues(), graft->GetVoxelCount(), 0.0, gap) > 0;
  // Where the clip cut the shell against bone that comes near it at a slant, the thin rest breaks
  // into loose crumbs of a voxel or so beside the graft: a graft is one body, so pieces under a
  // fiftieth of the largest go (a piece of real size, which a clip could part off, stays).
  if (cleared) DropGraftCrumbs(*graft, kCrumbShare);
  if (offLevel || cleared) graft->UpdatePipeline();
  // Bone close over the whole outline leaves nothing of the shell: no object without a surface.
  if (cleared && graft->GetMesh()->GetNumberOfPolys() == 0) {
    if (message) *message = QObject::tr("the bone leaves no room for a shell over the contour");
    return nullptr;
  }
  // A shell over the outline holds about the outlined area times its thickness.  What stays of a
  // shell grown over another part of the bone, once the clip has cut it back to the outline, is a
  // few slivers along it: no graft, though it has a surface.
  const double wanted = OutlineArea(contour) * double(std::min(parameters.MaxThickness, parameters.PerimeterThickness));
  if (ShellVolume(*graft) < kSliverShare * wanted) {
    if (message) *message = QObject::tr("the bone leaves room only for slivers of a shell over the contour");
    return nullptr;
  }
  return graft;
}

bool xBoneGraft::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("BaseId")) ReadScalar(element, baseId);
  else if (tag == QLatin1String("GraftId")) ReadScalar(element, graftId);
  else if (tag == QLatin1String("Offset")) ReadScalar(element, offset);
  else if (tag == QLatin1String("MaxThickness")) ReadScalar(element, maxThickness);
  else if (tag == QLatin1String("PerimeterThickness")) ReadScalar(element, perimeterThickness);
  else if (tag == QLatin1String("Smoothness")) ReadScalar(element, smoothness);
  else if (tag == QLatin1String("BoneType")) ReadScalar(element, boneType);
  else if (tag == QLatin1String("Contour")) {
    if (project) project->ReadPointsAt(element, contour);
  } else {
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      if (!ReadData(child, project)) return false;
  }
  return true;
}

QDomElement xBoneGraft::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  QDomElement element = document.createElement(QStringLiteral("BoneGraft"));
  parent.appendChild(element);
  WriteArray32(document, element, QStringLiteral("BaseId"), &baseId, 1);
  WriteArray32(document, element, QStringLiteral("GraftId"), &graftId, 1);
  WriteArray32(document, element, QStringLiteral("Offset"), &offset, 1);
  WriteArray32(document, element, QStringLiteral("MaxThickness"), &maxThickness, 1);
  WriteArray32(document, element, QStringLiteral("PerimeterThickness"), &perimeterThickness, 1);
  WriteArray32(document, element, QStringLiteral("Smoothness"), &smoothness, 1);
  WriteArray32(document, element, QStringLiteral("BoneType"), &boneType, 1);
  if (project) {
    const std::int64_t at = project->AppendPoints(contour);
    WriteArray64(document, element, QStringLiteral("Contour"), &at, 1);
  }
  return element;
}
