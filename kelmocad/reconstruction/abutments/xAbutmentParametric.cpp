#include "xAbutmentParametric.h"

#include "xAbutmentNotch.h"

#include "xBottomSurface.h"
#include "xCADRuntime.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xPrimitiveMeshes.h"
#include "xProjectElements.h"
#include "xSaveProject.h"

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int kResolution = 32;
// The least body a bottom of no extent still gets, so that the object is a solid.
constexpr double kMinimalSize = 0.1;

}  // namespace

xAbutmentParametric::xAbutmentParametric() = default;

xAbutmentParametric::xAbutmentParametric(xCrownBottom* bottom, int createdId, int mergedCrownId_)
    : objectId(createdId), mergedCrownId(mergedCrownId_), crownBottom(bottom) {}

xAbutmentParametric::~xAbutmentParametric() = default;

void xAbutmentParametric::InitializeShape() {
  if (!crownBottom) return;
  const xMeshLabel* created = FindDocumentMesh(crownBottom->CreatedId);
  vtkNew<vtkPolyData> world;
  if (created) created->GetWorldMesh(world);
  if (!created || world->GetNumberOfPoints() == 0) {
    tempMesh = nullptr;
    return;
  }
  double dir[3];
  created->GetUndercutDir(dir);
  if (vtkMath::Normalize(dir) == 0.0) dir[0] = dir[1] = 0.0, dir[2] = 1.0;

  // The bottom seen along its axis: the centre the axis passes, the span along it, the mean
  // distance from it.
  const vtkIdType n = world->GetNumberOfPoints();
  double centre[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    world->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) centre[k] += p[k] / static_cast<double>(n);
  }
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  double radius = 0.0;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    world->GetPoint(i, p);
    double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    const double along = vtkMath::Dot(d, dir);
    low = std::min(low, along);
    high = std::max(high, along);
    for (int k = 0; k < 3; ++k) d[k] -= along * dir[k];
    radius += vtkMath::Norm(d) / static_cast<double>(n);
  }
  const double height = std::max(high - low, kMinimalSize);
  radius = std::max(radius * GetRadiusFactor(), kMinimalSize);

  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  const float origin[3] = {0.f, 0.f, 0.f};
  MakeCylinderMesh(mesh, origin, static_cast<float>(radius), static_cast<float>(height), kResolution, 0);
  vtkNew<vtkTransform> place;
  place->PostMultiply();
  const double z[3] = {0, 0, 1};
  RotationBetweenVectors(z, dir, place);
  const double middle = 0.5 * (low + high);
  place->Translate(centre[0] + middle * dir[0], centre[1] + middle * dir[1], centre[2] + middle * dir[2]);
  TransformMesh(mesh, place, false);
  tempMesh = mesh;
  for (int k = 0; k < 3; ++k) insertDirection[k] = static_cast<float>(dir[k]);
}

bool xAbutmentParametric::HasTempMesh() const { return tempMesh && tempMesh->GetNumberOfPoints() > 0; }

void xAbutmentParametric::GetInsertDirection(float out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = insertDirection[k];
}

std::shared_ptr<xMeshLabel> xAbutmentParametric::CreateMeshObject() const {
  xDocument* document = GetDocument();
  if (!document || !crownBottom || !HasTempMesh()) return nullptr;
  const xMeshLabel* source = FindDocumentMesh(crownBottom->CreatedId);
  const bool fromCreated = source != nullptr;
  if (!source) source = FindDocumentMesh(mergedCrownId >= 0 ? mergedCrownId : crownBottom->MergedId);
  if (!source) return nullptr;
  auto object = std::make_shared<xMeshLabel>(*source, document->NextObjectId());
  object->SetKind(GetObjectKind());
  object->ResetColor();
  object->SetMesh(tempMesh, true);
  // A merged crown's undercut is the crown's; the abutment stands on the bottom's axis.
  if (!fromCreated) object->SetUndercutDirF(insertDirection);
  return object;
}

xMeshLabel* xAbutmentParametric::GetAbutmentMesh() const { return FindDocumentMesh(objectId); }

void xAbutmentParametric::FinishMesh() {
  xMeshLabel* label = GetAbutmentMesh();
  if (!label || !HasTempMesh()) return;
  label->SetMesh(tempMesh, true);
  vtkNew<vtkPolyData> surface;
  if (crownBottom && BuildBottomSurface(*crownBottom, surface))
    label->ProtectNearMesh(surface, false, 1e-4);
  else
    label->InitProtectionMask(false);
}

void xAbutmentParametric::Regenerate() {
  InitializeShape();
  if (xMeshLabel* label = GetAbutmentMesh(); label && HasTempMesh()) label->SetMesh(tempMesh, true);
}

void xAbutmentParametric::SetNotch(std::unique_ptr<xAbutmentNotch> value) { notch = std::move(value); }

void xAbutmentParametric::RemoveNotch() { notch.reset(); }

bool xAbutmentParametric::GetMeshCenter(double out[3]) const {
  const xMeshLabel* label = GetAbutmentMesh();
  if (!label) return false;
  vtkNew<vtkPolyData> world;
  label->GetWorldMesh(world);
  if (world->GetNumberOfPoints() == 0) return false;
  double bounds[6];
  world->GetBounds(bounds);
  for (int k = 0; k < 3; ++k) out[k] = 0.5 * (bounds[2 * k] + bounds[2 * k + 1]);
  return true;
}

QDomElement xAbutmentParametric::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(GetElementName());
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("ObjectId"), &objectId, 1);
  if (project && HasTempMesh()) {
    WriteArray32(doc, element, QStringLiteral("MergedCrownId"), &mergedCrownId, 1);
    WriteArray32(doc, element, QStringLiteral("InsertDirection"), insertDirection, 3);
    WritePolyDataElement(doc, element, QStringLiteral("TempMesh"), tempMesh, project);
  }
  WriteArray32(doc, element, QStringLiteral("TubeThickness"), &tubeThickness, 1);
  if (notch) {
    // The notch: Thickness, Width, Height, Roundness, then Subtract, then its placement.
    QDomElement notchElement = doc.createElement(QStringLiteral("Notch"));
    element.appendChild(notchElement);
    const xAbutmentNotchParameters values = notch->GetParameters();
    const float sizes[4] = {values.Thickness, values.Width, values.Height, values.Roundness};
    const std::int32_t subtract = values.Subtract;
    WriteArray32(doc, notchElement, QStringLiteral("Sizes"), sizes, 4);
    WriteArray32(doc, notchElement, QStringLiteral("Subtract"), &subtract, 1);
    WriteArray64(doc, notchElement, QStringLiteral("Transform"), notch->GetTransform()->GetMatrix()->GetData(), 16);
  }
  return element;
}

bool xAbutmentParametric::ReadNotch(const QDomElement& element) {
  float sizes[4] = {1.f, 3.f, 4.f, 0.5f};
  std::int32_t subtract = 1;
  double matrix[16];
  vtkMatrix4x4::Identity(matrix);
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    const QString tag = child.tagName();
    const bool ok = tag == QLatin1String("Sizes")       ? ReadValues(child, sizes, 4, 4)
                    : tag == QLatin1String("Subtract")  ? ReadValues(child, &subtract, 1, 4)
                    : tag == QLatin1String("Transform") ? ReadValues(child, matrix, 16, 8)
                                                        : true;
    if (!ok) return false;
  }
  auto read = std::make_unique<xAbutmentNotch>();
  xAbutmentNotchParameters values;
  values.Thickness = sizes[0];
  values.Width = sizes[1];
  values.Height = sizes[2];
  values.Roundness = sizes[3];
  values.Subtract = subtract ? 1 : 0;
  read->SetParameters(values);
  vtkNew<vtkMatrix4x4> placement;
  placement->DeepCopy(matrix);
  // A placement that is not finite is not taken: the notch stays at the abutment's origin.
  read->SetTransformMatrix(placement);
  notch = std::move(read);
  return true;
}

bool xAbutmentParametric::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ObjectId")) return ReadValues(element, &objectId, 1, 4);
  if (tag == QLatin1String("MergedCrownId")) return ReadValues(element, &mergedCrownId, 1, 4);
  if (tag == QLatin1String("InsertDirection")) return ReadValues(element, insertDirection, 3, 4);
  if (tag == QLatin1String("TubeThickness")) return ReadValues(element, &tubeThickness, 1, 4);
  if (tag == QLatin1String("Notch")) return ReadNotch(element);
  if (tag == QLatin1String("TempMesh")) {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    if (!project || !project->ReadPolyDataAt(element, mesh)) return false;
    tempMesh = mesh;
  }
  return true;
}
