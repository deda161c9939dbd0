#include "xMarkerRegistration.h"

#include "SmpForLaunch.h"
#include "vtkCellLocator2.h"
#include "xCADRuntime.h"
#include "xAdaptiveSubdivisionFilter.h"
#include "xDocument.h"
#include "xImplantLibraryEntry.h"
#include "xLoadProject.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshRegions.h"
#include "xPolyData.h"
#include "xRigidSurfaceFit.h"
#include "xRunWithProgress.h"
#include "xSaveProject.h"
#include "xThreadSlotPool.h"
#include "xVectorEntry.h"

#include <QCoreApplication>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTopPartWeight = 10.0;
constexpr double kOtherPartWeight = 1.0;
constexpr double kPartEdgeLength = 0.2;
constexpr std::int64_t kRefinementSamples = 100;
// A scan is a surface: its triangles fill few of the locator's leaves, so its leaves are made
// smaller than the locator's default; near a dense fan of slivers (a pole of a generated
// sphere, a scanner's stitching seam) the default leaves hold hundreds.
constexpr int kScanCellsPerLeaf = 3;

QString Tr(const char* text) { return QCoreApplication::translate("xMarkerRegistration", text); }

// The marker's connected parts, each refined to short edges and cleaned, with its weight: the
// part reaching highest along the implant axis (the marker's head, which the scan shows best)
// weighs most.
xRigidSurfaceFit::WeightedMeshes WeightedParts(vtkPolyData* marker) {
  std::vector<vtkSmartPointer<xPolyData>> regions;
  SplitRegionsShared(marker, regions);
  std::vector<std::pair<vtkSmartPointer<vtkPolyData>, double>> parts;  // (part, upper Z bound)
  for (const auto& region : regions) {
    vtkNew<xAdaptiveSubdivisionFilter> subdivide;
    subdivide->SetInputData(region);
    subdivide->SetMaximumEdgeLength(kPartEdgeLength);
    subdivide->Update();
    auto part = vtkSmartPointer<vtkPolyData>::New();
    CleanMesh(subdivide->GetOutput(), part, false, false, false, "Mesh Clean");
    if (part->GetNumberOfPoints() == 0) continue;
    parts.emplace_back(part, part->GetBounds()[5]);
  }
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  xRigidSurfaceFit::WeightedMeshes weighted;
  for (size_t i = 0; i < parts.size(); ++i)
    weighted.emplace_back(parts[i].first, float(i == 0 ? kTopPartWeight : kOtherPartWeight));
  return weighted;
}

// Start pose i of n: (upper jaw) half a turn about X, i / n of a turn about Z, then the shift
// that lays the library's click centre k onto the clicked point p.
void StartPose(int i, int n, bool maxilla, const double k[3], const double p[3], vtkTransform* out) {
  out->PostMultiply();
  out->Identity();
  if (maxilla) out->RotateX(180.0);
  out->RotateZ(double(i) / double(n) * 360.0);
  double rk[3];
  out->TransformPoint(k, rk);
  out->Translate(p[0] - rk[0], p[1] - rk[1], p[2] - rk[2]);
}

}  // namespace

xMarkerRegistration::xMarkerRegistration(bool isMaxilla)
    : maxilla(isMaxilla),
      markerMesh(vtkSmartPointer<vtkPolyData>::New()),
      transform(vtkSmartPointer<vtkTransform>::New()) {
  transform->PostMultiply();
}

xMarkerRegistration::~xMarkerRegistration() = default;

void xMarkerRegistration::SetLibraryEntry(const xImplantLibraryEntry* entry) {
  libraryEntry = entry ? std::make_unique<xImplantLibraryEntry>(*entry) : nullptr;
}

bool xMarkerRegistration::IsRegistered() const { return markerMesh->GetNumberOfPoints() > 0 || placedByHand; }

void xMarkerRegistration::GetMarkerPosition(double point[3]) const {
  if (markerMesh->GetNumberOfPoints() > 0) {
    const double top[3] = {0.0, 0.0, 1.0};
    transform->TransformPoint(top, point);
  } else if (placedByHand) {
    for (int k = 0; k < 3; ++k) point[k] = position[size_t(k)];
  }
}

void xMarkerRegistration::GetMarkerAxis(double out[3]) const {
  if (placedByHand && markerMesh->GetNumberOfPoints() == 0) {
    for (int k = 0; k < 3; ++k) out[k] = direction[size_t(k)];
    return;
  }
  const double z[3] = {0.0, 0.0, 1.0};
  transform->TransformNormal(z, out);
  if (vtkMath::Normalize(out) == 0.0) out[0] = 0.0, out[1] = 0.0, out[2] = 1.0;
}

Vec3f xMarkerRegistration::GetPosition() const {
  double p[3] = {0.0, 0.0, 0.0};
  GetMarkerPosition(p);
  return {float(p[0]), float(p[1]), float(p[2])};
}

Vec3f xMarkerRegistration::GetDirection() const {
  double d[3];
  GetMarkerAxis(d);
  return {float(d[0]), float(d[1]), float(d[2])};
}

void xMarkerRegistration::SetRegistered(const Vec3f& markerPosition, const Vec3f& markerDirection) {
  position = markerPosition;
  direction = markerDirection;
  placedByHand = true;
  markerMesh->Initialize();
  transform->Identity();
}

bool xMarkerRegistration::Register() { return Register(GetDocument()); }

bool xMarkerRegistration::Register(xDocument* document) {
  if (!document || labelId < 0 || !libraryEntry) return false;
  if (static_cast<long long>(registrationPoints.size()) != requiredPointCount || registrationPoints.empty())
    return false;
  xMeshLabel* label = document->FindMeshLabelById(labelId);
  if (!label || !label->GetMesh() || label->GetMesh()->GetNumberOfCells() == 0) return false;

  // The marker loads into a mesh of its own: a missing or empty STL changes nothing.
  auto marker = vtkSmartPointer<vtkPolyData>::New();
  if (!libraryEntry->LoadMarkerMesh(marker) || marker->GetNumberOfPoints() == 0 || marker->GetNumberOfCells() == 0)
    return false;

  auto scan = vtkSmartPointer<xPolyData>::New();
  label->GetWorldMesh(scan);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(scan);
  locator->SetNumberOfCellsPerNode(kScanCellsPerLeaf);
  // The scan's locator and the marker's parts share nothing: they are built side by side.
  xRigidSurfaceFit::WeightedMeshes parts;
  SmpForLaunch(0, 2, 1, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t task = begin; task < end; ++task) {
      if (task == 0) locator->BuildLocator();
      else parts = WeightedParts(marker);
    }
  });
  if (parts.empty()) return false;
  double bounds[6];
  marker->GetBounds(bounds);
  const double centre[3] = {0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5])};
  const Vec3f& clicked = registrationPoints.front();
  const double p[3] = {clicked[0], clicked[1], clicked[2]};
  const std::array<float, 3>& click = libraryEntry->GetRegistrationClickCenter();
  const double k[3] = {click[0], click[1], click[2]};

  std::vector<std::unique_ptr<xRigidSurfaceFit>> candidates;
  for (int i = 0; i < startPoseCount; ++i) {
    vtkNew<vtkTransform> start;
    StartPose(i, startPoseCount, maxilla, k, p, start);
    candidates.push_back(std::make_unique<xRigidSurfaceFit>(parts, centre, scan, locator));
    candidates.back()->SetInitialTransform(start);
  }

  // Every chunk of the loop holds one pool slot, which indexes the locator's per-thread buffers.
  // One start per chunk: the fits' lengths differ several times over, and pairs of them would
  // leave workers idle behind the longest pair.
  RunTaskWithProgressDialog(
      [&candidates] {
        xThreadSlotPool pool;
        const std::int64_t n = std::int64_t(candidates.size());
        SmpForLaunch(0, n, 1, [&](std::int64_t begin, std::int64_t end) {
          const std::int32_t slot = pool.Acquire();
          for (std::int64_t i = begin; i < end; ++i) candidates[size_t(i)]->Run(slot);
          pool.Release(slot);
        });
      },
      Tr("Marker Register"));

  size_t best = 0;
  for (size_t i = 1; i < candidates.size(); ++i)
    if (candidates[i]->GetCost() < candidates[best]->GetCost()) best = i;
  vtkNew<vtkTransform> pose;
  candidates[best]->GetTransform(pose);

  xRigidSurfaceFit refinement(parts, centre, scan, locator);
  refinement.SetInitialTransform(pose);
  refinement.SetSamplesPerMesh(kRefinementSamples);
  // The one refinement runs alone: its many queries per step share the workers.
  refinement.SetParallelQueries(true);
  RunTaskWithProgressDialog([&refinement] { refinement.Run(0); }, Tr("Marker Registration Refinement"));
  vtkNew<vtkTransform> refined;
  refinement.GetTransform(refined);

  markerMesh->DeepCopy(marker);
  transform->Identity();
  transform->SetMatrix(refined->GetMatrix());
  placedByHand = false;
  return true;
}

QDomElement xMarkerRegistration::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("MarkerRegistration"));
  parent.appendChild(element);
  const std::int32_t label = labelId;
  WriteArray32(doc, element, QStringLiteral("LabelId"), &label, 1);
  const std::uint8_t upper = maxilla ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("Maxilla"), &upper, 1);
  // The meshes and points are records of the data file, written only with one.
  if (project && markerMesh->GetNumberOfPoints() > 0)
    WritePolyDataElement(doc, element, QStringLiteral("MarkerMesh"), markerMesh, project);
  if (project && !registrationPoints.empty()) {
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    for (const Vec3f& point : registrationPoints) points->InsertNextPoint(point.data());
    const std::int64_t offset = project->AppendPoints(points);
    WriteArray64(doc, element, QStringLiteral("RegistrationPoints"), &offset, 1);
  }
  WriteTransformElement(doc, element, QStringLiteral("Transform"), transform);
  if (placedByHand) {
    const std::int32_t done = 1;
    WriteArray32(doc, element, QStringLiteral("Registered"), &done, 1);
    WriteVec3Element(doc, element, QStringLiteral("Position"), position);
    WriteVec3Element(doc, element, QStringLiteral("Direction"), direction);
  }
  if (libraryEntry) libraryEntry->WriteData(doc, element, project);
  return parent;
}

bool xMarkerRegistration::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("LabelId")) return ReadValues(element, &labelId, 1, 4);
  if (tag == QLatin1String("Maxilla")) {
    std::uint8_t value = 0;
    if (!ReadValues(element, &value, 1, 1)) return false;
    maxilla = value != 0;
    return true;
  }
  if (tag == QLatin1String("MarkerMesh")) {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    if (!project || !project->ReadPolyDataAt(element, mesh)) return false;
    markerMesh = mesh;
    return true;
  }
  if (tag == QLatin1String("RegistrationPoints")) {
    vtkNew<vtkPoints> points;
    if (!project || !project->ReadPointsAt(element, points)) return false;
    registrationPoints.clear();
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double point[3];
      points->GetPoint(i, point);
      registrationPoints.push_back({float(point[0]), float(point[1]), float(point[2])});
    }
    return true;
  }
  if (tag == QLatin1String("Transform")) return ReadTransformElement(element, transform);
  if (tag == QLatin1String("ImplantLibraryEntry")) {
    auto entry = std::make_unique<xImplantLibraryEntry>();
    if (!ReadChildren(entry.get(), element, project, false)) return false;
    libraryEntry = std::move(entry);
    return true;
  }
  // Older records: the jaw and the placement as int32 flags.
  if (tag == QLatin1String("UpperJaw") || tag == QLatin1String("Registered")) {
    std::int32_t value = 0;
    if (!ReadValues(element, &value, 1, 4)) return false;
    (tag == QLatin1String("UpperJaw") ? maxilla : placedByHand) = value != 0;
    return true;
  }
  float* target = tag == QLatin1String("Position") ? position.data()
                  : tag == QLatin1String("Direction") ? direction.data() : nullptr;
  if (!target) return ReadChildren(this, element, project, false);
  xVectorEntry entry(target);
  return ReadChildren(&entry, element, nullptr, false);
}
