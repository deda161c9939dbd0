/*
 * Derives one coordinate frame for a whole arch from the tooth labels its two id lists name, and
 * stores that frame with the ids. UpdateFrame asks ChainNormal for each jaw's direction, sums the
 * two into up, and then works out origin, radius and transform in that order, because each step
 * uses the earlier ones. Labels are looked up by id on every use and no pointer to them is kept,
 * so a deleted tooth simply stops resolving. Reading restores the stored values as they are.
 */
#include "xTeethChain.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xProjectElements.h"
#include "xUndoManager.h"

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A zero vector stays zero instead of becoming NaN; callers rely on this when directions cancel
// out or no tooth contributes.
void Normalize(double v[3]) {
  const double n = vtkMath::Norm(v);
  if (n > 0)
    for (int k = 0; k < 3; ++k) v[k] /= n;
}

void Normalize(float v[3]) {
  const float n = vtkMath::Norm(v);
  if (n > 0)
    for (int k = 0; k < 3; ++k) v[k] /= n;
}

double Angle(const double a[3], const double b[3]) {
  const double na = vtkMath::Norm(a), nb = vtkMath::Norm(b);
  if (na == 0 || nb == 0) return 0;
  // Rounding can push the cosine of parallel vectors slightly past 1, for which acos would give
  // NaN, hence the clamp.
  return std::acos(std::clamp(vtkMath::Dot(a, b) / (na * nb), -1.0, 1.0));
}

}  // namespace

xTeethChain::~xTeethChain() {
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

void xTeethChain::AddId(int id, int chain) {
  // Any chain value other than 1 lands in the lower jaw's list, matching GetIds.
  std::deque<std::int32_t>& ids = chains[chain == 1 ? 1 : 0];
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

xMeshLabel* xTeethChain::GetMeshLabelById(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindMeshLabelById(id) : nullptr;
}

xMeshLabel* xTeethChain::GetTooth(int chain, int position) const {
  if (!GetDocument() || chain < 0 || chain > 1 || position < 0) return nullptr;
  const std::deque<std::int32_t>& ids = chains[chain];
  if (position >= static_cast<int>(ids.size())) return nullptr;
  return GetMeshLabelById(ids[static_cast<size_t>(position)]);
}

void xTeethChain::SetTransformMatrix(vtkMatrix4x4* matrix) {
  // Starting from identity makes the result equal to the given matrix, whichever multiply order
  // the transform is in.
  transform->Identity();
  transform->Concatenate(matrix);
}

// With three or more ids the normal comes from the arch's shape, by crossing the arms to mirrored
// teeth; with one or two there is no such shape, so the teeth's own z axes are summed. The result
// has unit length unless the sum is zero. chain indexes the array unchecked and must be 0 or 1.
bool xTeethChain::ChainNormal(int chain, double normal[3]) const {
  const std::deque<std::int32_t>& ids = chains[chain];
  const size_t n = ids.size();
  normal[0] = normal[1] = normal[2] = 0;
  if (n == 0) return false;
  std::vector<std::array<double, 3>> points(n, {0, 0, 0});
  double up[3] = {0, 0, 0};
  std::vector<xMeshLabel*> teeth;
  for (size_t k = 0; k < n; ++k) {
    xMeshLabel* tooth = GetMeshLabelById(ids[k]);
    if (!tooth) continue;
    teeth.push_back(tooth);
    double b[6];
    tooth->GetMesh()->GetBounds(b);
    // The middle of the top face of the tooth's local bounding box, taken before the transform so
    // that it follows the tooth's own axes.
    const double top[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, b[5]};
    tooth->GetTransform()->TransformPoint(top, points[k].data());
    double u[3];
    tooth->GetUndercutDir(u);
    for (int i = 0; i < 3; ++i) up[i] += u[i];
  }
  Normalize(up);
  if (n > 2) {
    double c[3] = {0, 0, 0};
    for (const auto& p : points)
      for (int i = 0; i < 3; ++i) c[i] += p[i] / double(n);
    // The centre is moved off the arch's own points, so that no cross product below degenerates.
    const double corner[3] = {5, 5, 0}, zero[3] = {0, 0, 0};
    double q[3];
    // Dropping the part along up keeps the shift in the arch's plane: with up along z the centre
    // moves by (5, 5, 0).
    ProjectPointToPlane(corner, zero, up, q);
    for (int i = 0; i < 3; ++i) c[i] += q[i];
    for (size_t k = 0; k < n; ++k) {
      // Pairs teeth from the two ends inwards: for five ids 0 goes with 4 and 1 with 3, while 2 is
      // its own mirror and is skipped.
      const size_t mirror = n - 1 - k;
      if (k == mirror) continue;
      double a[3], b[3], cross[3];
      for (int i = 0; i < 3; ++i) {
        a[i] = points[mirror][i] - c[i];
        b[i] = points[k][i] - c[i];
      }
      vtkMath::Cross(a, b, cross);
      // Each pair is visited twice with its arms swapped, which reverses the cross product.
      // Flipping whatever lies more than 90 degrees from up makes both visits agree instead of
      // cancelling; the upper chain is then reversed as a whole.
      const double sign = (Angle(cross, up) > 1.5707963267948966 ? -1.0 : 1.0) * (chain == 1 ? -1.0 : 1.0);
      for (int i = 0; i < 3; ++i) cross[i] *= sign;
      Normalize(cross);
      for (int i = 0; i < 3; ++i) normal[i] += cross[i];
    }
  } else {
    for (xMeshLabel* tooth : teeth) {
      double z[3] = {0, 0, 1};
      tooth->GetTransform()->TransformVector(z, z);
      for (int i = 0; i < 3; ++i) normal[i] += z[i];
    }
  }
  Normalize(normal);
  return true;
}

void xTeethChain::UpdateFrame() {
  transform->Identity();
  origin = {0.f, 0.f, 0.f};
  double upD[3] = {0, 0, 0};
  for (int c = 0; c < 2; ++c) {
    double d[3];
    if (ChainNormal(c, d))
      for (int i = 0; i < 3; ++i) upD[i] += d[i];
  }
  Normalize(upD);
  float up[3] = {float(upD[0]), float(upD[1]), float(upD[2])};

  std::vector<xMeshLabel*> teeth;
  for (const auto& ids : chains)
    for (std::int32_t id : ids)
      if (xMeshLabel* tooth = GetMeshLabelById(id)) teeth.push_back(tooth);
  float forward[3] = {0, 0, 0};
  double weighted[3] = {0, 0, 0}, total = 0;
  for (xMeshLabel* tooth : teeth) {
    double x[3] = {1, 0, 0};
    tooth->GetTransform()->TransformVector(x, x);
    for (int i = 0; i < 3; ++i) forward[i] += float(x[i]);
    double w[3];
    tooth->GetWorldCenterD(w);
    const double cells = double(tooth->GetMesh()->GetNumberOfCells());
    // Squaring lets finely meshed teeth dominate: cell counts of 1000 and 2000 weigh 1 to 4, which
    // puts the origin four fifths of the way to the larger one.
    const double weight = cells * cells;
    total += weight;
    for (int i = 0; i < 3; ++i) weighted[i] += w[i] * weight;
  }
  // Without teeth or cells the origin stays at zero and the division is avoided.
  if (!teeth.empty() && total > 0) {
    for (int i = 0; i < 3; ++i) origin[static_cast<size_t>(i)] = float(weighted[i] / total);
    Normalize(up);
    Normalize(forward);
  }

  boundingRadius = 0.f;
  for (xMeshLabel* tooth : teeth) {
    float w[3], on[3];
    tooth->GetWorldCenter(w);
    // Distance is measured within the plane through the origin, so a tooth's height along up does
    // not enlarge the radius.
    ProjectPointOnPlaneF(w, origin.data(), up, on);
    const float d = std::sqrt(vtkMath::Distance2BetweenPoints(on, origin.data()));
    double b[6];
    tooth->GetMesh()->GetBounds(b);
    double half = 0;
    for (int axis = 0; axis < 3; ++axis) {
      double extent[3] = {0, 0, 0};
      extent[axis] = b[2 * axis + 1] - b[2 * axis];
      tooth->GetTransform()->TransformVector(extent, extent);
      half = std::max(half, vtkMath::Norm(extent) / 2);
    }
    // half is half the longest transformed box edge. A tooth 20 from the origin whose longest edge
    // is 10 asks for 20 + 0.75 * 5 = 23.75.
    boundingRadius = std::max(boundingRadius, d + 0.75f * float(half));
  }

  // In post-multiply mode each new step acts after those already there: z onto up, then the turn
  // about up, then the translation. Translating last keeps the origin from being rotated away.
  transform->PostMultiply();
  const float z[3] = {0, 0, 1};
  RotationBetweenVectorsF(z, up, transform);
  float xAxis[3] = {1, 0, 0};
  transform->TransformVector(xAxis, xAxis);
  const float zero[3] = {0, 0, 0};
  float target[3];
  // Only the part of forward that lies in the plane can be reached by turning about up, and such a
  // turn leaves the z axis where the first rotation put it.
  ProjectPointOnPlaneF(forward, zero, up, target);
  Normalize(target);
  RotationBetweenVectorsAboutAxis(xAxis, target, up, transform);
  transform->Translate(origin[0], origin[1], origin[2]);
  // Back to VTK's default order, which later users of this shared transform would expect.
  transform->PreMultiply();
}

// Handles one element and then passes its children through the same method, so "TeethChain" and
// "Ids" need no branch of their own: they match no tag and only lead on to what they contain.
bool xTeethChain::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("id")) {
    std::int32_t id = 0;
    if (!ReadValues(element, &id, 1, 4)) return false;
    // Only the two chains exist; any other index in a file is damage, not a third jaw.
    bool ok = true;
    const QString upper = element.attribute(QStringLiteral("Upper"));
    // An id without the attribute belongs to the lower chain.
    const int chain = upper.isEmpty() ? 0 : upper.toInt(&ok);
    if (!ok || chain < 0 || chain > 1) {
      if (xCADLog* log = GetCADLog())
        log->Write(("TeethChain: id with \"Upper\" " + upper + " names no chain").toStdString());
      return false;
    }
    chains[chain].push_back(id);
  } else if (tag == QLatin1String("Transform")) {
    if (!ReadTransformElement(element, transform)) return false;
  } else if (tag == QLatin1String("BoundingRadii")) {
    if (!ReadValues(element, &boundingRadius, 1, 4)) return false;
  } else if (tag == QLatin1String("Origin")) {
    if (!ReadValues(element, origin.data(), 3, 4)) return false;
  }
  return ReadChildren(this, element, project, false);
}

QDomElement xTeethChain::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("TeethChain"));
  parent.appendChild(element);
  if (!chains[0].empty() || !chains[1].empty()) {
    QDomElement ids = doc.createElement(QStringLiteral("Ids"));
    element.appendChild(ids);
    // Ids are written in list order, which reading keeps by appending; ChainNormal pairs teeth by
    // position, so the order matters.
    for (int c = 0; c < 2; ++c)
      for (std::int32_t id : chains[c])
        WriteArray32(doc, ids, QStringLiteral("id"), &id, 1).setAttribute(QStringLiteral("Upper"), QString::number(c));
  }
  WriteTransformElement(doc, element, QStringLiteral("Transform"), transform);
  WriteArray32(doc, element, QStringLiteral("BoundingRadii"), &boundingRadius, 1);
  WriteArray32(doc, element, QStringLiteral("Origin"), origin.data(), 3);
  return element;
}
