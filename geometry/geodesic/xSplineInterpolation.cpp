/*
 * Evaluates a curve through a point set with one 1D spline per coordinate, all three sharing the
 * same parameter. Setters only mark the object modified; each evaluation calls Initialize, which
 * refills the splines when the object or its points are newer than the last build. Initialize also
 * sets the length that scales the caller's 0 to 1 parameter to the splines' range, so it must
 * succeed before length or the splines are used.
 */
#include "xSplineInterpolation.h"

#include "xSplineKinds.h"

#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkSpline.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(xSplineInterpolation);

xSplineInterpolation::xSplineInterpolation() {
  SetMinimumU(0);
  SetMaximumU(1);
  JoinUOff();
  for (auto& s : splines) s = MakeSplineOfKind(1);
}

xSplineInterpolation::~xSplineInterpolation() = default;

void xSplineInterpolation::SetPoints(vtkPoints* value) {
  // Setting the same object again changes nothing here; edits inside it are noticed through its
  // own modification time in CurrentTime.
  if (points == value) return;
  points = value;
  Modified();
}

void xSplineInterpolation::SetSplineType(int kind) {
  // Kind 3 is the cubic spline elsewhere; these curves take Kochanek splines for it.
  for (auto& s : splines) s = MakeSplineOfKind(kind == 3 ? 2 : kind);
  // The new splines hold no nodes yet; the raised modification time makes the next Initialize fill
  // them.
  Modified();
}

vtkMTimeType xSplineInterpolation::CurrentTime() const {
  // VTK's GetMTime is not const, hence the cast.
  const vtkMTimeType own = const_cast<xSplineInterpolation*>(this)->GetMTime();
  return points ? std::max(own, points->GetMTime()) : own;
}

bool xSplineInterpolation::Initialize() {
  if (!splines[0] || !splines[1] || !splines[2]) {
    vtkErrorMacro("Please specify splines");
    return false;
  }
  if (!points) {
    vtkErrorMacro("Please specify points");
    return false;
  }
  // A time of 0 means the splines were never filled. Otherwise they are reused until this object
  // or its points report a later time.
  if (initializeTime != 0 && initializeTime >= CurrentTime()) return true;
  for (auto& s : splines) {
    s->SetClosed(Closed);
    s->SetLeftConstraint(LeftConstraint);
    s->SetRightConstraint(RightConstraint);
    s->SetLeftValue(LeftValue);
    s->SetRightValue(RightValue);
  }
  const vtkIdType n = points->GetNumberOfPoints();
  if (n < 1) {
    vtkErrorMacro("Please specify at least one point.");
    return false;
  }
  // One point, or points that all coincide: the curve is that point (see Evaluate).  Nothing is
  // recorded, so the next evaluation looks again.
  if (n == 1) {
    length = closedLength = 0;
    return true;
  }
  double first[3], previous[3];
  points->GetPoint(0, first);
  std::copy(first, first + 3, previous);
  if (ParameterizeByLength) {
    length = 0;
    for (vtkIdType i = 1; i < n; ++i) {
      double p[3];
      points->GetPoint(i, p);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(previous, p));
      std::copy(p, p + 3, previous);
    }
    if (length <= 0) {
      closedLength = 0;
      return true;
    }
    // After the loop previous holds the last point, so this adds the closing stretch. The four
    // corners of a unit square give a length of 3 and a closedLength of 4.
    if (Closed) closedLength = length + std::sqrt(vtkMath::Distance2BetweenPoints(previous, first));
  } else {
    length = double(n - 1);
    if (Closed) closedLength = double(n);
  }
  const double range = Closed ? closedLength : length;
  for (auto& s : splines) {
    s->RemoveAllPoints();
    // A closed VTK spline returns to its first node at the end of this range, so the range must
    // include the closing stretch although no node is added for it.
    s->SetParametricRange(0, range);
  }
  double t = 0;
  // The length pass left previous at the last point, so it must go back to the first before the
  // distances are summed again.
  std::copy(first, first + 3, previous);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    if (i > 0)
      t += ParameterizeByLength ? std::sqrt(vtkMath::Distance2BetweenPoints(previous, p)) : 1.0;
    for (int c = 0; c < 3; ++c) splines[c]->AddPoint(t, p[c]);
    std::copy(p, p + 3, previous);
  }
  // Recorded only after every node is in, so a build that returned early is not taken for a
  // finished one.
  initializeTime = CurrentTime();
  return true;
}

// If Initialize fails, point keeps whatever the caller had in it. On a closed curve t = 1 covers
// the closing stretch and arrives back at the first point.
void xSplineInterpolation::Evaluate(double uvw[3], double point[3], double*) {
  if (!Initialize()) return;
  const double t = std::clamp(uvw[0], 0.0, 1.0);
  if (length == 0) {
    points->GetPoint(0, point);
    return;
  }
  const double s = t * (Closed ? closedLength : length);
  for (int c = 0; c < 3; ++c) point[c] = splines[c]->Evaluate(s);
}

void xSplineInterpolation::Evaluate(float u, float point[3]) {
  if (!Initialize()) return;
  // The splines hold no nodes for a curve of zero length (or nodes of an earlier point set).
  if (length == 0) {
    double p[3];
    points->GetPoint(0, p);
    for (int c = 0; c < 3; ++c) point[c] = float(p[c]);
    return;
  }
  // Unlike the double version, this one does not clamp u, and it rounds the curve position to
  // single precision before evaluating, so the two can differ slightly.
  const float s = float(u * (Closed ? closedLength : length));
  for (int c = 0; c < 3; ++c) point[c] = float(splines[c]->Evaluate(double(s)));
}

// The scalar is the curve parameter itself, unclamped, or 0 when the curve cannot be built.
double xSplineInterpolation::EvaluateScalar(double uvw[3], double*, double*) {
  return Initialize() ? uvw[0] : 0.0;
}

void xSplineInterpolation::PrintSelf(ostream& os, vtkIndent indent) {
  vtkParametricFunction::PrintSelf(os, indent);
  // Prints the object's address rather than its contents, and copes with a null pointer.
  auto object = [&](const char* name, vtkObject* o) {
    os << indent << name;
    if (o)
      os << o << "\n";
    else
      os << "(none)\n";
  };
  object("Points: ", points);
  object("X Spline: ", splines[0]);
  object("Y Spline: ", splines[1]);
  object("Z Spline: ", splines[2]);
  os << indent << "Closed: " << (Closed ? "On" : "Off") << "\n";
  os << indent << "Left Constraint: " << LeftConstraint << "\n";
  os << indent << "Right Constraint: " << RightConstraint << "\n";
  os << indent << "Left Value: " << LeftValue << "\n";
  os << indent << "Right Value: " << RightValue << "\n";
  os << indent << "Parameterize by length: " << (ParameterizeByLength ? "On" : "Off") << "\n";
}
