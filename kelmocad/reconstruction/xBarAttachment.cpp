/*
 * Builds, places and serializes the mesh of one bar attachment. SetMesh centres a copy of the
 * geometry on the origin and wraps it in a new label, so a placement is a single rigid transform
 * on that label; PlacementTransform computes it and FromPost applies it. Saving puts two flags,
 * the axis and the label under one element, and ReadData picks them up again by tag.
 */
#include "xBarAttachment.h"

#include "xMeshLabel.h"
#include "xPrimitiveMeshes.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

const QString kName = QStringLiteral("Bar Attachment");

// Any non-zero byte counts as true; a failed read leaves flag untouched.
bool ReadFlag(const QDomElement& element, bool& flag) {
  unsigned char value = 0;
  if (!xSerialize::ReadValues(element, &value, 1, 1)) return false;
  flag = value != 0;
  return true;
}

}  // namespace

xBarAttachment::xBarAttachment() = default;
xBarAttachment::~xBarAttachment() = default;

// The label is replaced, and a transform set on the old one goes with it, so place the attachment
// after this call. A null mesh gives a label over an empty mesh.
void xBarAttachment::SetMesh(vtkPolyData* mesh) {
  vtkNew<vtkPolyData> centred;
  if (mesh) centred->DeepCopy(mesh);
  if (vtkPoints* points = centred->GetPoints(); points && points->GetNumberOfPoints() > 0) {
    double b[6];
    centred->GetBounds(b);
    // The middle of the bounding box, not the mean of the points: x from 2 to 6 gives 4, and the
    // points then run from -2 to 2.
    const double c[3] = {0.5 * (b[0] + b[1]), 0.5 * (b[2] + b[3]), 0.5 * (b[4] + b[5])};
    // A copy is moved, so the caller's mesh needs no moving back.
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double p[3];
      points->GetPoint(i, p);
      points->SetPoint(i, p[0] - c[0], p[1] - c[1], p[2] - c[2]);
    }
    // SetPoint does not mark the points as changed; without this the bounds computed above would
    // stay cached.
    points->Modified();
  }
  label = std::make_unique<xMeshLabel>(kName, kKind, -1, centred, false, xVisualObject::kRender3D);
}

void xBarAttachment::GetWorldMesh(vtkPolyData* out) const {
  out->Initialize();
  if (label) label->GetWorldMesh(out);
}

void xBarAttachment::PlacementTransform(const std::array<float, 3>& axis, const double point[3], vtkTransform* out) {
  double a[3] = {axis[0], axis[1], axis[2]};
  // The negated test also catches NaN, and an infinite component turns into NaN when normalized,
  // so both fall back to +z.
  if (!(vtkMath::Normalize(a) > 0.0) || !std::isfinite(a[0] + a[1] + a[2])) a[0] = 0, a[1] = 0, a[2] = 1;
  // The reference projected square to the axis; world y unless the axis lies along it.
  double reference[3] = {0, 1, 0};
  double u[3];
  // For axis (0,1,0) the first pass leaves u at zero length, so the second projects world x and
  // gives u = (1,0,0).
  for (int pass = 0; pass < 2; ++pass) {
    const double along = vtkMath::Dot(reference, a);
    for (int k = 0; k < 3; ++k) u[k] = reference[k] - along * a[k];
    if (vtkMath::Normalize(u) > 1e-6) break;
    reference[0] = 1, reference[1] = 0;
  }
  out->Identity();
  // Each later step acts after the earlier ones, so the final translation is not rotated.
  out->PostMultiply();
  const double z[3] = {0, 0, 1};
  double turn[3];
  vtkMath::Cross(z, a, turn);
  // Taken before turn is normalized below, since its length is the sine of the angle.
  const double angle = vtkMath::DegreesFromRadians(std::atan2(vtkMath::Norm(turn), vtkMath::Dot(z, a)));
  if (vtkMath::Normalize(turn) > 1e-12)
    out->RotateWXYZ(angle, turn);
  else if (a[2] < 0)
    out->RotateX(180.0);
  // Where +y went, then the turn about the axis that brings it onto u.
  double y[3];
  const double yIn[3] = {0, 1, 0};
  out->TransformVector(yIn, y);
  double cross[3];
  vtkMath::Cross(y, u, cross);
  // Signed about a. For axis (0,0,-1) the half turn about x sends +y to -y, and a spin of 180
  // degrees brings it back.
  const double spin = vtkMath::DegreesFromRadians(std::atan2(vtkMath::Dot(cross, a), vtkMath::Dot(y, u)));
  out->RotateWXYZ(spin, a);
  out->Translate(point);
}

std::shared_ptr<xBarAttachment> xBarAttachment::FromPost(const std::array<float, 3>& position,
                                                         const std::array<float, 3>& direction, float diameter,
                                                         float height) {
  vtkNew<vtkPolyData> post;
  const float centre[3] = {0.f, 0.f, 0.f};
  MakeRoundedCylinderMesh(post, centre, 0.5f * diameter, height, 0.5f, 4, 24);
  auto attachment = std::make_shared<xBarAttachment>();
  attachment->SetMesh(post);
  double d[3] = {direction[0], direction[1], direction[2]};
  if (!(vtkMath::Normalize(d) > 0.0)) d[0] = 0, d[1] = 0, d[2] = 1;
  // The post was made along +z about its middle, half its height above the foot.
  vtkNew<vtkTransform> place;
  const double middle[3] = {position[0] + 0.5 * height * d[0], position[1] + 0.5 * height * d[1],
                            position[2] + 0.5 * height * d[2]};
  PlacementTransform({{float(d[0]), float(d[1]), float(d[2])}}, middle, place);
  // SetMesh has to come first, as there is no label before it.
  attachment->label->SetTransform(place->GetMatrix());
  return attachment;
}

QDomElement xBarAttachment::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("BarAttachment"));
  parent.appendChild(element);
  const unsigned char align = AlignWithAxis ? 1 : 0, subtract = Subtract ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("AlignWithAxis"), &align, 1);
  WriteBytes(doc, element, QStringLiteral("Subtract"), &subtract, 1);
  WriteArray32(doc, element, QStringLiteral("Axis"), Axis.data(), 3);
  if (label) label->WriteData(doc, element, project);
  return element;
}

bool xBarAttachment::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("AlignWithAxis")) return ReadFlag(element, AlignWithAxis);
  if (tag == QLatin1String("Subtract")) return ReadFlag(element, Subtract);
  // A crafted element larger than the member fails instead of running past it.
  if (tag == QLatin1String("Axis")) {
    std::array<float, 3> axis{};
    if (!ReadValues(element, axis.data(), 3, 4)) return false;
    Axis = axis;
    return true;
  }
  if (tag == QLatin1String("MeshLabel")) {
    // Read into a new label first, so a failure keeps the present one.
    auto read = std::make_unique<xMeshLabel>();
    if (!ReadChildren(read.get(), element, project, true)) return false;
    label = std::move(read);
    return true;
  }
  return ReadChildren(this, element, project, false);
}
