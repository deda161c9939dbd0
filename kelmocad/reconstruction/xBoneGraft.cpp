// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xBoneGraft.h"

#include "GenerateVolumeFromMeshes.h"
#include "xGraftBoneClearance.h"
#include "xGraftCrumbs.h"
#include "xGraftGridCrop.h"
#include "xCADRuntime.h"
#include "xGeodesicDistances.h"
#include "xDocument.h"
#include "xIsoSurface.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshMerging.h"
#include "xSaveProject.h"
#include "xVolumeLabel.h"

#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The share of the largest piece of a clipped graft under which a piece is a crumb.
constexpr double kCrumbShare = 0.02;
// Far voxels kept round the graft's values when its grid is trimmed: the surface, the Sobel
// normals and the trilinear samples at the graft's outermost voxels then read far voxels as on
// the full grid.
constexpr int kGridBorder = 3;
// The share of the outline's area times the thinner thickness under which a graft is no shell
// over the outline but slivers.
constexpr double kSliverShare = 0.1;
// The share of the square of its half perimeter under which what an outline encloses is no area:
// a strip less than about a fiftieth of its length wide.
constexpr double kFlatShare = 0.02;
// The length of the mean outward normal at an outline's points from which its region faces one
// way; and its part against the side the jaw setting puts the shell on from which the region faces
// against that side (for a region facing one way only, 120 degrees off it: where the insertion
// direction read off the outline is turned round to the jaw's side, so that the shell is sought on
// the bone's other side).
constexpr double kFacesOneWay = 0.5;
constexpr double kAgainstJaw = 0.5;
// How much longer over the bone than straight an edge of the outline may run before it counts as
// a long way round: both the share and the millimetres.  Round a post, between clicks a third of
// the way round, the edge is 1.2 times as long (1.57 half way round, where it could as well run
// the other way: refused too); between two crowns, round the gap to where the teeth join and
// back, 1.7 to 1.8 times.
constexpr double kDetourShare = 1.5;
constexpr double kDetourLength = 3.0;

// An edge of the outline, between the clicks `from` and `to` (counted from 1), that takes a long
// way round: its length over the bone and straight.
struct OutlineDetour {
  int from = 0, to = 0;
  double overBone = 0, straight = 0;
};

double PathLength(vtkPoints* path) {
  double length = 0;
  for (vtkIdType i = 1; i < path->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    path->GetPoint(i - 1, a);
    path->GetPoint(i, b);
    length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  return length;
}

// The first edge of the closed outline (its vertices `ids`, the first repeated at the end) whose
// path over the surface, as the cut follows it, takes a long way round.  Between clicks on
// two crowns the surface goes up to where the teeth join: the region then leaves out the crowns
// between, and the paths to and from each click run beside each other down to it, so the graft
// grows a thin fang down the tooth.  None (from 0) when every edge keeps near its straight line.
OutlineDetour FindOutlineDetour(vtkPolyData* surface, const std::vector<vtkIdType>& ids) {
  OutlineDetour detour;
  if (ids.size() < 3) return detour;
  vtkNew<vtkIdList> list;
  for (const vtkIdType id : ids) list->InsertNextId(id);
  std::vector<vtkPoints*> segments;
  ComputeGeodesicSegments(surface, list, segments, 1, 10);
  const int clicks = int(ids.size()) - 1;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    vtkPoints* path = segments[k];
    double a[3], b[3];
    surface->GetPoint(ids[k], a);
    surface->GetPoint(ids[k + 1], b);
    const double straight = std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    const double overBone = path ? PathLength(path) : 0.0;
    if (detour.from == 0 && overBone > kDetourShare * straight && overBone - straight > kDetourLength)
      detour = {int(k) + 1, int(k + 1) % clicks + 1, overBone, straight};
    if (path) path->Delete();
  }
  return detour;
}

// The vector area of the closed polygon through the points: its length the area, its direction
// the polygon's normal.
void VectorArea(vtkPoints* points, double sum[3]) {
  sum[0] = sum[1] = sum[2] = 0;
  const vtkIdType n = points->GetNumberOfPoints();
  if (n < 3) return;
  double origin[3];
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
}

// The size of the area the closed polygon through the points encloses.
double OutlineArea(vtkPoints* points) {
  double sum[3];
  VectorArea(points, sum);
  return vtkMath::Norm(sum);
}

// The mean of the bone's outward unit normals (its negated gradient) at the outline's points, in
// the world: the side the outlined region faces, whichever way the points were clicked round.
// Its length (0 without normals) says how much the region faces one way: a ring round a crown's
// flanks faces every way and has about none.
void OutlineFacing(const xVolumeLabel& base, vtkPoints* points, double mean[3]) {
  mean[0] = mean[1] = mean[2] = 0;
  vtkIdType count = 0;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3], normal[3];
    points->GetPoint(i, p);
    if (!(base.GetNormalAt(p, normal, true) > 0)) continue;
    for (int k = 0; k < 3; ++k) mean[k] += normal[k];
    ++count;
  }
  if (count > 0)
    for (int k = 0; k < 3; ++k) mean[k] /= double(count);
}

// Whether the closed polygon through the points encloses no area seen from outside: its area,
// seen along the side the region faces (where it faces one way clearly, else across the polygon's
// own plane), under kFlatShare of the square of its half perimeter seen that way.  Clicks along a
// line, on a flat or a curved face, out and back along it, are such.  Points all at one place are
// left to the generation's own reason.
bool EnclosesNoArea(vtkPoints* points, const double mean[3]) {
  const vtkIdType n = points->GetNumberOfPoints();
  if (n < 3) return false;
  double sum[3];
  VectorArea(points, sum);
  double along[3] = {sum[0], sum[1], sum[2]};
  if (vtkMath::Norm(mean) >= kFacesOneWay) std::copy(mean, mean + 3, along);
  if (!(vtkMath::Normalize(along) > 0)) along[0] = along[1] = along[2] = 0;  // every way: no area
  const double area = std::abs(vtkMath::Dot(sum, along));
  double perimeter = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    points->GetPoint(i, a);
    points->GetPoint((i + 1) % n, b);
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double depth = vtkMath::Dot(d, along);
    for (int k = 0; k < 3; ++k) d[k] -= depth * along[k];
    perimeter += vtkMath::Norm(d);
  }
  return perimeter > 0 && area < kFlatShare * (perimeter / 2) * (perimeter / 2);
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
  // Clicks along a line part off no region; the generation would look for a shell on either
  // side of them and refuse with a reason that sends the user elsewhere.
  double facing[3];
  OutlineFacing(*base, contour, facing);
  if (EnclosesNoArea(contour, facing)) {
    if (message)
      *message = QObject::tr(
          "the contour encloses no area; click round the region the graft is to cover, not along a line");
    return nullptr;
  }
  // The generation turns the insertion direction it reads off the outline round to the jaw's side
  // (down for the upper jaw, up for the lower) when it points more than 120 degrees away from it,
  // and looks for the shell on that side: over a region facing the other way (an upper jaw's
  // occlusal face or palate with Maxilla unticked) it finds no room, or takes the bone's other side
  // for the outlined one.  The box is what is wrong then, not the outline.
  if (-facing[2] * (boneType == 1 ? -1.0 : 1.0) > kAgainstJaw) {
    if (message)
      *message = boneType == 1 ? QObject::tr("the outlined region faces up, and an upper jaw's graft is built "
                                             "downwards. If the graft is on the lower jaw, untick Maxilla")
                               : QObject::tr("the outlined region faces down, and a lower jaw's graft is built "
                                             "upwards. If the graft is on the upper jaw, tick Maxilla");
    return nullptr;
  }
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

  const OutlineDetour detour = FindOutlineDetour(surface, ids);
  if (detour.from > 0) {
    if (message)
      *message = QObject::tr("between its points %1 and %2 the outline has to run %3 mm over the bone for %4 mm "
                             "straight (round a gap between teeth, or round the far side), and the graft would not "
                             "follow the line drawn; place the points on bone that runs on from one to the next")
                     .arg(detour.from)
                     .arg(detour.to)
                     .arg(detour.overBone, 0, 'f', 1)
                     .arg(detour.straight, 0, 'f', 1);
    return nullptr;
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
  // The generation's grid is mostly far voxels round the outline (a quarter of it holds the
  // graft): the graft keeps the part that holds it, which is what its project stores.
  const bool cropped = CropGraftGrid(*graft, kGridBorder) > 0;
  if (offLevel || cleared || cropped) graft->UpdatePipeline();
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
