// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xTextEngravingSettings.h"

#include "xLineSelection.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xPointSearches.h"
#include "xVolumeLabel.h"

#include <vtkCamera.h>
#include <vtkCutter.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkDataArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSplineFilter.h>
#include <vtkStripper.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>
#include <vtkVectorText.h>

#include <array>
#include <cmath>
#include <string>

namespace {

// The rotation taking a onto b (both unit), appended in post-multiplication.
void RotateOnto(const double a[3], const double b[3], vtkTransform* t) {
  // For unit vectors the length of a × b is the sine of the angle between them and a · b is its
  // cosine. With a = (0, 0, 1) and b = (1, 0, 0) the axis is (0, 1, 0) and the turn is 90 degrees.
  double axis[3];
  vtkMath::Cross(a, b, axis);
  const double sine = vtkMath::Norm(axis), cosine = vtkMath::Dot(a, b);
  if (sine < 1e-12) {
    if (cosine > 0) return;
    // Opposite: half a turn about any axis across a.
    double other[3] = {1, 0, 0};
    // Crossing a with x gives almost nothing when a itself lies along x, so y takes its place
    // there.
    if (std::abs(a[0]) > 0.9) other[0] = 0, other[1] = 1;
    vtkMath::Cross(a, other, axis);
  }
  vtkMath::Normalize(axis);
  // atan2 covers the full range from 0 to 180 degrees, which asin or acos alone would blur near
  // its ends. RotateWXYZ takes degrees, hence the factor.
  t->RotateWXYZ(std::atan2(sine, cosine) * 57.29578, axis);
}

// Works on single UTF-16 units: 'A' (65) stays, a space (32) and 'é' (233) become '?', and a
// character stored as a surrogate pair becomes two of them.
char Drawn(QChar c) {
  const ushort code = c.unicode();
  return code >= 33 && code <= 126 ? char(code) : '?';
}

}  // namespace

// Every early return leaves out empty, since it is cleared first; LayOutText takes an empty
// contour as a failure. A volume cuts its own section, while a mesh is cut here and joined into
// polylines.
void xTextEngravingSettings::ContourAt(const double point[3], const double normal[3], vtkPolyData* out) const {
  out->Initialize();
  if (auto* volume = dynamic_cast<xVolumeLabel*>(Target)) {
    volume->ExtractSection(out, point, normal);
    return;
  }
  auto* label = dynamic_cast<xMeshLabel*>(Target);
  if (!label || !label->GetMesh() || label->GetMesh()->GetNumberOfPoints() == 0) return;
  double local[3], localNormal[3];
  // The mesh's points are in the label's own frame, so the plane is brought to them rather than
  // the whole mesh to the world. The cut is taken back to world coordinates further down, before
  // it is compared with the world point.
  label->GetTransformInv()->TransformPoint(point, local);
  label->GetTransformInv()->TransformNormal(normal, localNormal);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(local);
  plane->SetNormal(localNormal);
  vtkNew<vtkCutter> cutter;
  cutter->SetInputData(label->GetMesh());
  cutter->SetCutFunction(plane);
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  // The largest int, so that a long contour is not split at the stripper's length limit. With
  // several pieces, KeepLineNearestPoint would keep just a part of the contour.
  stripper->SetMaximumLength(2147483647);
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  out->DeepCopy(stripper->GetOutput());
  if (out->GetNumberOfPoints() == 0) return;
  TransformMesh(out, label->GetTransform(), false);
  const float position[3] = {float(point[0]), float(point[1]), float(point[2])};
  KeepLineNearestPoint(out, position);
}

// The cache keeps ownership of the returned mesh, which is unscaled and one unit deep. Callers
// must copy it before they transform it, or every later use of that character would be changed
// too.
vtkPolyData* xTextEngravingSettings::Glyph(char c) {
  auto& glyph = glyphs[c];
  if (glyph) return glyph;
  vtkNew<vtkVectorText> text;
  text->SetText(std::string(1, c).c_str());
  vtkNew<vtkLinearExtrusionFilter> extrusion;
  extrusion->SetInputConnection(text->GetOutputPort());
  extrusion->SetExtrusionType(2);
  extrusion->SetVector(0, 0, 1);
  extrusion->SetScaleFactor(1);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(extrusion->GetOutputPort());
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(triangles->GetOutputPort());
  normals->Update();
  glyph = vtkSmartPointer<vtkPolyData>::New();
  glyph->DeepCopy(normals->GetOutput());
  return glyph;
}

// Falls back to (0, 0, 1) when Target is neither kind of label or the mesh has no closest point.
// The final normalising is needed because a transform with scale changes the length of a normal.
void xTextEngravingSettings::NormalAt(const double point[3], double normal[3]) const {
  normal[0] = normal[1] = 0, normal[2] = 1;
  if (auto* volume = dynamic_cast<xVolumeLabel*>(Target)) {
    volume->GetNormalAt(point, normal, true);
  } else if (auto* label = dynamic_cast<xMeshLabel*>(Target)) {
    const vtkIdType id = label->FindClosestPoint(point, true);
    if (id < 0) return;
    float local[3];
    label->GetPointNormal(id, local);
    const double n[3] = {local[0], local[1], local[2]};
    // Outward, as the volume's: a letter's face then looks at the viewer, not into the model
    // (the inward normal shows every letter mirrored from outside).
    label->GetTransform()->TransformNormal(n, normal);
  }
  vtkMath::Normalize(normal);
}

// Target and the letters are replaced before anything can fail, so after a false return the
// previous layout is gone. ContourAt and NormalAt both read Target, which is why it is set first.
// An empty text, or one of spaces alone, still returns true with out empty once a contour is
// found.
bool xTextEngravingSettings::LayOutText(const double point[3], vtkCamera* camera, xVisualObject* target,
                                        vtkPolyData* out) {
  out->Initialize();
  letters.clear();
  Target = target;
  if (!camera || !Target) return false;
  double up[3];
  camera->GetViewUp(up);
  const double normal[3] = {-up[0], -up[1], -up[2]};
  vtkNew<vtkPolyData> contour;
  ContourAt(point, normal, contour);
  if (contour->GetNumberOfPoints() == 0) return false;

  // One centred letter per character; a space is measured as '?' and drawn as nothing.
  const int count = Text.size();
  std::vector<vtkSmartPointer<vtkPolyData>> placed(static_cast<size_t>(count));
  std::vector<double> widths(static_cast<size_t>(count)), positions(static_cast<size_t>(count), 0.0);
  for (int i = 0; i < count; ++i) {
    auto letter = vtkSmartPointer<vtkPolyData>::New();
    letter->DeepCopy(Glyph(Drawn(Text[i])));
    double b[6];
    vtkNew<vtkTransform> scale;
    scale->Scale(Height, Height, Depth);
    TransformMesh(letter, scale, false);
    letter->GetBounds(b);
    vtkNew<vtkTransform> centre;
    // Across and in depth the letter is centred on its own bounds, but in height it moves by half
    // of Height whatever its shape, so all letters keep a common baseline. With Depth 0.75 the
    // letter reaches 0.375 to either side of the contour point along the normal.
    centre->Translate(-(b[0] + b[1]) / 2, -Height / 2.0, -(b[4] + b[5]) / 2);
    TransformMesh(letter, centre, false);
    widths[size_t(i)] = b[1] - b[0];
    // Distances are between letter centres: half of each neighbour plus the gap. Widths 1.0 and
    // 0.8 with Spacing 1.0 put the second letter at 0.5 + 1.0 + 0.4 = 1.9.
    if (i > 0)
      positions[size_t(i)] = positions[size_t(i - 1)] + widths[size_t(i - 1)] / 2 + Spacing + widths[size_t(i)] / 2;
    placed[size_t(i)] = letter;
  }

  vtkNew<vtkSplineFilter> spline;
  spline->SetInputData(contour);
  // Points at a roughly even distance let a length along the contour be turned into a point index
  // by division.
  spline->SetSubdivideToLength();
  spline->SetLength(CurveStep);
  spline->Update();
  vtkPoints* path = spline->GetOutput()->GetPoints();
  double nearest = 0;
  const vtkIdType n = path ? path->GetNumberOfPoints() : 0;
  vtkIdType k0 = n > 0 ? FindClosestPointIndexD(path, point, &nearest) : -1;
  if (k0 < 0) return false;
  // The letters run from the pointer to the right of the view, so the text reads left to right
  // and upright: a contour that runs the other way there is walked backwards.
  double right[3], dop[3], ahead[3], here[3];
  camera->GetDirectionOfProjection(dop);
  vtkMath::Cross(dop, up, right);
  path->GetPoint(k0, here);
  path->GetPoint((k0 + 1) % n, ahead);
  if ((ahead[0] - here[0]) * right[0] + (ahead[1] - here[1]) * right[1] + (ahead[2] - here[2]) * right[2] < 0) {
    vtkNew<vtkPoints> reversed;
    reversed->SetNumberOfPoints(n);
    for (vtkIdType i = 0; i < n; ++i) reversed->SetPoint(n - 1 - i, path->GetPoint(i));
    path->DeepCopy(reversed);
    // Point i has moved to n - 1 - i, and the start must follow it: with n = 100, index 30 becomes
    // 69.
    k0 = n - 1 - k0;
  }

  // The contour point and the surface normal of each letter first: the target's point search
  // builds its locator on first use and is not to be raced.
  std::vector<vtkIdType> anchors(static_cast<size_t>(count));
  std::vector<std::array<double, 3>> normals(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // A distance of 1.9 with CurveStep 0.1 is 19 points past the start.
    const vtkIdType q = vtkIdType(std::lround(positions[size_t(i)] / CurveStep));
    // Past the last point the count goes on from the first: start 95 plus 19 with n = 100 gives
    // 14. The second modulo keeps the index in range when a negative Spacing makes q negative.
    anchors[size_t(i)] = ((k0 + q) % n + n) % n;
    double at[3];
    path->GetPoint(anchors[size_t(i)], at);
    NormalAt(at, normals[size_t(i)].data());
  }
  // The placements are built here (VTK objects on this thread); each task then moves the points
  // and turns the normals of its own letter only.
  std::vector<std::array<double, 16>> placements(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const vtkIdType c = anchors[size_t(i)], next = (c + 1) % n;
    const double* normalAt = normals[size_t(i)].data();
    double at[3], ahead[3], tangent[3];
    path->GetPoint(c, at);
    path->GetPoint(next, ahead);
    for (int k = 0; k < 3; ++k) tangent[k] = ahead[k] - at[k];
    const double along = vtkMath::Dot(tangent, normalAt);
    // Taking away the part along the normal leaves a direction that lies in the surface's tangent
    // plane.
    for (int k = 0; k < 3; ++k) tangent[k] -= along * normalAt[k];
    vtkMath::Normalize(tangent);
    vtkNew<vtkTransform> t;
    t->PostMultiply();
    const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    RotateOnto(z, normalAt, t);
    double turnedX[3];
    t->TransformVector(x, turnedX);
    // The tangent is zero when both points coincide or the contour runs along the normal; the
    // letter then gets the first rotation only.
    if (vtkMath::Norm(tangent) > 0) RotateOnto(turnedX, tangent, t);
    // Last, because the rotations turn about the origin, where the letter was centred.
    t->Translate(at);
    vtkMatrix4x4::DeepCopy(placements[size_t(i)].data(), t->GetMatrix());
  }
  tbb::parallel_for(0, count, [&](int i) {
    const double* m = placements[size_t(i)].data();
    vtkPolyData* letter = placed[size_t(i)];
    vtkPoints* points = letter->GetPoints();
    for (vtkIdType k = 0; points && k < points->GetNumberOfPoints(); ++k) {
      double q[3], r[3];
      // This overload fills the task's own buffer; the one returning a pointer uses storage inside
      // the object.
      points->GetPoint(k, q);
      for (int row = 0; row < 3; ++row)
        r[row] = m[4 * row] * q[0] + m[4 * row + 1] * q[1] + m[4 * row + 2] * q[2] + m[4 * row + 3];
      points->SetPoint(k, r);
    }
    // A rotation and a move: the normals turn with the rotation part.
    vtkDataArray* pointNormals = letter->GetPointData()->GetNormals();
    for (vtkIdType k = 0; pointNormals && k < pointNormals->GetNumberOfTuples(); ++k) {
      double q[3], r[3];
      pointNormals->GetTuple(k, q);
      for (int row = 0; row < 3; ++row) r[row] = m[4 * row] * q[0] + m[4 * row + 1] * q[1] + m[4 * row + 2] * q[2];
      pointNormals->SetTuple(k, r);
    }
  });
  // SetPoint does not mark the points as changed, and bounds were already computed while
  // measuring; without this the old bounds would be kept.
  for (const auto& letter : placed)
    if (letter->GetPoints()) letter->GetPoints()->Modified();

  std::vector<vtkPolyData*> parts;
  for (int i = 0; i < count; ++i) {
    // Tested on Text, as the placed mesh of a space is a '?' like any other.
    if (Text[i] == QLatin1Char(' ')) continue;
    parts.push_back(placed[size_t(i)]);
    letters.push_back(placed[size_t(i)]);
  }
  if (!parts.empty()) AppendMeshes(parts, out, false, true, false);
  return true;
}
