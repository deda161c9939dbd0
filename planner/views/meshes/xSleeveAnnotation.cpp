/*
 * Draws a dimensioned section of a sleeve or pin: half of the solid with its cut closed, dimension
 * lines with arrowheads, and labels that turn to the camera. The constructor works in the solid's
 * own coordinates, with the axis on z through the origin: FindCorners reduces the solid to the
 * ordered corners of its profile, the dimensions are hung on those, and DrawDimension turns each
 * into geometry and a label. Without a usable profile the section is still made, without
 * dimensions. AddToRenderer has to follow before anything shows.
 */
#include "xSleeveAnnotation.h"

#include "PlannerGlobals.h"
#include "TRawData.h"
#include "vtkTesselateBoundaryLoops.h"

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkCutter.h>
#include <vtkFollower.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProp3D.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVectorText.h>

#include <cmath>
#include <cstdio>

namespace {

using Point = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;
// Points of the profile closer than this (relative to its size) to a straight line through their
// neighbours are not corners: the cut of a triangulated wall leaves such points on its edges, and
// their neighbours' vectors are opposite only up to rounding.
constexpr double kStraightAngle = 1e-6;

double ModelToMm(double length) { return xRawDataGlobal ? xRawDataGlobal->ModelToMm(length) : length; }

Point Sub(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point Add(const Point& a, const Point& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point Scale(const Point& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// A zero vector comes back as it is, so coincident points give a zero direction instead of a
// division by zero.
Point Unit(const Point& a) {
  const double length = std::sqrt(Dot(a, a));
  return length > 0 ? Scale(a, 1 / length) : a;
}
Point Mirror(const Point& a) { return {-a[0], a[1], a[2]}; }
// Turned by the angle (radians) about the y axis, right-handed.
Point TurnY(const Point& a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {c * a[0] + s * a[2], a[1], -s * a[0] + c * a[2]};
}

// The plane passes through the origin. input takes precedence over data, so one of the two must be
// given; the deep copy makes the result independent of the local filter.
vtkSmartPointer<vtkPolyData> Cut(vtkAlgorithmOutput* input, vtkPolyData* data, const double normal[3],
                                 bool clip) {
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0, 0, 0);
  plane->SetNormal(normal[0], normal[1], normal[2]);
  vtkSmartPointer<vtkPolyDataAlgorithm> filter;
  if (clip) {
    auto clipper = vtkSmartPointer<vtkClipPolyData>::New();
    clipper->SetClipFunction(plane);  // keeps the side the normal points to
    filter = clipper;
  } else {
    auto cutter = vtkSmartPointer<vtkCutter>::New();
    cutter->SetCutFunction(plane);
    filter = cutter;
  }
  if (input) {
    filter->SetInputConnection(input);
  } else {
    filter->SetInputData(data);
  }
  filter->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(filter->GetOutput());
  return out;
}

vtkSmartPointer<vtkPolyData> Text(const char* text) {
  vtkNew<vtkVectorText> source;
  source->SetText(text);
  source->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(source->GetOutput());
  return out;
}

vtkSmartPointer<vtkPolyData> Transformed(vtkPolyData* mesh, vtkTransform* transform) {
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputData(mesh);
  filter->SetTransform(transform);
  filter->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(filter->GetOutput());
  return out;
}

void AppendInto(vtkPolyData* target, vtkPolyData* addition) {
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(target);
  append->AddInputData(addition);
  append->Update();
  target->DeepCopy(append->GetOutput());
}

// Scalars are switched off so that colour decides the look, its fourth value being the opacity.
// The mapper is handed back for the caller to keep.
vtkSmartPointer<vtkActor> MeshActor(vtkPolyData* mesh, vtkSmartPointer<vtkPolyDataMapper>& mapper,
                                    const double colour[4], vtkLinearTransform* placement) {
  mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(mesh);
  mapper->ScalarVisibilityOff();
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(colour[0], colour[1], colour[2]);
  actor->GetProperty()->SetOpacity(colour[3]);
  if (placement) actor->SetUserTransform(placement);
  return actor;
}

}  // namespace

// The lengths are in model units; the corners come from the solid itself. A negative offset marks
// a pin, and a lipHeight of 0 otherwise means a sleeve without a lip.
xSleeveAnnotation::xSleeveAnnotation(vtkPolyData* solid, vtkProp3D* placement, double lipHeight,
                                     double headDiameter, double outerDiameter, double sleeveLength,
                                     double offset, double innerDiameter, double totalLength,
                                     double size) {
  dimensionMesh = vtkSmartPointer<vtkPolyData>::New();
  halfMesh = vtkSmartPointer<vtkPolyData>::New();
  cutMesh = vtkSmartPointer<vtkPolyData>::New();
  // The placement: the actor's user transform, or its matrix when it has none.
  vtkSmartPointer<vtkLinearTransform> transform;
  // The user transform is shared, so the mesh actors follow later changes to it, while a matrix is
  // copied as it stands now.
  if (placement && placement->GetUserTransform()) {
    transform = placement->GetUserTransform();
  } else if (placement) {
    auto fromMatrix = vtkSmartPointer<vtkTransform>::New();
    fromMatrix->SetMatrix(placement->GetMatrix());
    transform = fromMatrix;
  }

  const bool haveProfile = solid && FindCorners(solid);
  if (haveProfile) {
    const double F = 2 * size, G = 0.2 * F;
    // Corners count up the bore from its lower end and on round the loop, modulo their number. On
    // a plain sleeve 2 and 3 are the outer wall's top and bottom; with a lip, 2 is the body's top,
    // 5 and 4 the lip's lower and upper outer corners.
    auto C = [&](int k) {
      const int n = static_cast<int>(corners.size());
      return corners[((k % n) + n) % n];
    };
    auto Cm = [&](int k) { return Mirror(C(k)); };
    std::vector<SleeveDimension> dims;
    // The label shows value in millimetres, not the distance between the points. The order of p1
    // and p2 matters: it decides on which side of the pair the line is drawn.
    auto add = [&](const Point& p1, const Point& p2, int kind, double value, bool diameter, bool flip,
                   bool far) {
      SleeveDimension d;
      std::copy(p1.begin(), p1.end(), d.p1);
      std::copy(p2.begin(), p2.end(), d.p2);
      d.kind = kind;
      d.value = ModelToMm(value);
      d.diameter = diameter;
      d.flipLabel = flip;
      d.farOffset = far;
      dims.push_back(d);
    };
    if (offset < 0) {
      const double o = lipHeight;  // a pin: its sleeve offset
      add(Cm(3), Cm(2), 0, sleeveLength, false, false, true);
      // The x of 0 is not where the line goes: with o positive, DrawDimension moves this end to
      // the wall's x, and the extension line runs there from the axis.
      add(Cm(2), {0, C(2)[1], C(2)[2] + o}, 0, o, false, false, true);
      add(Add(Cm(2), {0, 0, o}), Add(C(2), {0, 0, o}), 2, outerDiameter, true, true, true);
    } else if (lipHeight == 0) {
      add(Cm(2), C(2), 2, outerDiameter, true, true, true);
      add(C(0), Cm(0), 2, innerDiameter, true, false, false);
      add(Cm(3), Cm(2), 0, sleeveLength, false, false, true);
      add(Cm(2), Add(Cm(2), Scale(Unit(Sub(Cm(2), Cm(3))), offset)), 0, offset, false, false, true);
      add({0, C(3)[1], C(3)[2] + totalLength}, C(3), 0, totalLength, false, false, true);
    } else {
      add(Cm(2), C(2), 2, outerDiameter, true, true, true);
      add(C(0), Cm(0), 2, innerDiameter, true, false, false);
      add(C(5), Cm(5), 2, headDiameter, true, false, true);
      add(C(4), C(5), 0, lipHeight, false, true, true);
      add(Cm(5), Cm(2), 0, sleeveLength, false, false, true);
      // q is the body's top corner projected onto the line of the lip's outer face, so the offset
      // is measured from the body's top but drawn at the lip's radius, in line with the sleeve
      // length.
      const Point along = Sub(Cm(4), Cm(5));
      const double alongLength2 = Dot(along, along);
      const Point q = Add(Cm(5), alongLength2 > 0 ? Scale(along, Dot(Sub(Cm(2), Cm(5)), along) / alongLength2)
                                                  : Point{0, 0, 0});
      add(Cm(2), Add(q, Scale(Unit(along), offset)), 0, offset, false, false, true);
      // Placed further out by F / 2 + G, which is 1.4 for size 1, so that its line clears that of
      // the lip height on the same side.
      add({0, C(4)[1], totalLength}, {C(5)[0] + F / 2 + G, C(5)[1], C(5)[2]}, 0, totalLength, false, false, true);
    }

    vtkNew<vtkPolyData> lines, arrows;
    for (const SleeveDimension& d : dims) {
      double position[3];
      std::string text;
      auto label = DrawDimension(d, size, lines, arrows, position, &text);
      // Labels need a world position because their followers get no placement transform; the lines
      // stay in local coordinates and are moved by their actor.
      if (transform) transform->TransformPoint(position, position);
      auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
      mapper->SetInputData(label);
      mapper->ScalarVisibilityOff();
      auto follower = vtkSmartPointer<vtkFollower>::New();
      follower->SetMapper(mapper);
      follower->SetPosition(position);
      follower->GetProperty()->SetColor(labelColour[0], labelColour[1], labelColour[2]);
      labelMeshes.push_back(label);
      labelMappers.push_back(mapper);
      labelActors.push_back(follower);
      labelTexts.push_back(text);
    }
    dimensionMesh->DeepCopy(lines);
    AppendInto(dimensionMesh, arrows);
  }

  if (solid) {
    // The section: the half y > 0, its cut walls closed.
    const double across[3] = {0, 1, 0};
    // Replaces the mesh object itself, so it has to come before MeshActor hands halfMesh to its
    // mapper.
    halfMesh = Cut(nullptr, solid, across, true);
    vtkNew<vtkTesselateBoundaryLoops> caps;
    caps->SetInputData(halfMesh);
    caps->Update();
    cutMesh->DeepCopy(caps->GetOutput());
  }
  halfActor = MeshActor(halfMesh, halfMapper, dimensionColour, transform);
  cutActor = MeshActor(cutMesh, cutMapper, cutFaceColour, transform);
  dimensionActor = MeshActor(dimensionMesh, dimensionMapper, dimensionColour, transform);
}

xSleeveAnnotation::~xSleeveAnnotation() {
  if (!renderer) return;
  for (vtkActor* actor : {halfActor.Get(), cutActor.Get(), dimensionActor.Get()}) renderer->RemoveActor(actor);
  for (const auto& label : labelActors) renderer->RemoveActor(label);
}

// Can be called again: props already present are not added twice, and the labels take the
// renderer's current active camera, which they need to face the viewer. The destructor removes the
// actors from the renderer given last; a null target just clears it.
void xSleeveAnnotation::AddToRenderer(vtkRenderer* target) {
  renderer = target;
  if (!renderer) return;
  for (const auto& label : labelActors) {
    label->SetCamera(renderer->GetActiveCamera());
    if (!renderer->HasViewProp(label)) renderer->AddActor(label);
  }
  for (vtkActor* actor : {halfActor.Get(), cutActor.Get(), dimensionActor.Get()}) {
    if (!renderer->HasViewProp(actor)) renderer->AddActor(actor);
  }
}

// Fills corners with the turning points of the profile. It returns false with corners untouched
// when the cut gives too few cells or turns; on success it appends, so it expects an empty list.
bool xSleeveAnnotation::FindCorners(vtkPolyData* solid) {
  // The profile: the x > 0 half cut by the plane y = 0, as line cells.
  const double xNormal[3] = {1, 0, 0}, yNormal[3] = {0, 1, 0};
  // Clipping to x > 0 first leaves one wall to cut; a whole sleeve would give two separate loops,
  // one for each wall.
  auto half = Cut(nullptr, solid, xNormal, true);
  auto cut = Cut(nullptr, half, yNormal, false);
  struct Segment {
    std::vector<vtkIdType> ids;
    Point first, last;
  };
  std::vector<Segment> segments;
  vtkNew<vtkIdList> ids;
  vtkCellArray* cells = cut->GetLines();
  for (cells->InitTraversal(); cells->GetNextCell(ids);) {
    if (ids->GetNumberOfIds() < 2) continue;
    Segment s;
    s.ids.assign(ids->begin(), ids->end());
    cut->GetPoint(s.ids.front(), s.first.data());
    cut->GetPoint(s.ids.back(), s.last.data());
    segments.push_back(s);
  }
  if (segments.size() < 3) return false;
  // Chain the cells by nearest ends, from the first one on.
  auto distance2 = [](const Point& a, const Point& b) { return Dot(Sub(a, b), Sub(a, b)); };
  std::vector<bool> used(segments.size(), false);
  std::vector<Point> profile;
  for (vtkIdType id : segments[0].ids) {
    Point p;
    cut->GetPoint(id, p.data());
    profile.push_back(p);
  }
  used[0] = true;
  Point end = segments[0].last;
  // Ends are matched by distance, not by point id, so ends that differ by rounding still join.
  // Each pass uses up one cell, the nearest, however far away it is.
  for (size_t step = 1; step < segments.size(); ++step) {
    size_t best = 0;
    bool reversed = false;
    double bestDistance = -1;
    for (size_t i = 0; i < segments.size(); ++i) {
      if (used[i]) continue;
      const double toFirst = distance2(end, segments[i].first), toLast = distance2(end, segments[i].last);
      const double d = std::min(toFirst, toLast);
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = i;
        reversed = toLast < toFirst;
      }
    }
    used[best] = true;
    std::vector<vtkIdType> chain = segments[best].ids;
    if (reversed) std::reverse(chain.begin(), chain.end());
    // Starts at 1 because the joining end is already the profile's last point: after a cell A-B, a
    // cell C-B is reversed and adds just C.
    for (size_t k = 1; k < chain.size(); ++k) {
      Point p;
      cut->GetPoint(chain[k], p.data());
      profile.push_back(p);
    }
    end = reversed ? segments[best].first : segments[best].last;
  }
  // The corners: the points (but the last, which closes the loop) where the profile turns.
  const size_t n = profile.size();
  if (n < 4) return false;
  std::vector<Point> found;
  for (size_t i = 0; i + 1 < n; ++i) {
    const Point& previous = i == 0 ? profile[n - 1] : profile[i - 1];
    const Point toPrevious = Sub(previous, profile[i]), toNext = Sub(profile[i + 1], profile[i]);
    const Point cross = {toPrevious[1] * toNext[2] - toPrevious[2] * toNext[1],
                         toPrevious[2] * toNext[0] - toPrevious[0] * toNext[2],
                         toPrevious[0] * toNext[1] - toPrevious[1] * toNext[0]};
    // Measured between the directions back and forward, so a straight run gives pi and a
    // right-angled corner pi / 2. atan2 stays accurate near pi, where acos would lose digits.
    const double angle = std::atan2(std::sqrt(Dot(cross, cross)), Dot(toPrevious, toNext));
    if (Dot(toPrevious, toPrevious) == 0 || Dot(toNext, toNext) == 0 ||
        std::fabs(angle - kPi) > kStraightAngle) {
      found.push_back(profile[i]);
    }
  }
  // A closing point that repeats the first is no corner of its own.
  if (found.size() > 1 && distance2(found.front(), found.back()) == 0) found.pop_back();
  if (found.size() < 4) return false;
  // The lowest inner corner (the bore's end at z = 0): smallest x, then smallest z; the corners
  // then run up the bore.
  size_t anchor = 0;
  const double scale = std::sqrt(Dot(found[0], found[0])) + 1;
  for (size_t i = 1; i < found.size(); ++i) {
    const double dx = found[i][0] - found[anchor][0];
    // The two ends of the bore share one x up to rounding, so within the tolerance z decides
    // between them.
    if (dx < -1e-9 * scale || (std::fabs(dx) <= 1e-9 * scale && found[i][2] < found[anchor][2])) anchor = i;
  }
  const size_t m = found.size();
  const bool upward = found[(anchor + 1) % m][2] > found[anchor][2];
  for (size_t k = 0; k < m; ++k) {
    // Adding m before subtracting keeps the unsigned index from wrapping below zero: with m = 4
    // and anchor 1, walking backwards gives 1, 0, 3, 2.
    const size_t i = upward ? (anchor + k) % m : (anchor + m - k) % m;
    corners.push_back(found[i]);
  }
  return true;
}

// Adds one dimension to lines and arrows and returns its label mesh, centred on the origin;
// labelPosition receives the label's middle in the coordinates of p1 and p2. Reach, gap and arrow
// length scale with size: for size 1, F = 2, G = 0.4 and L = 0.7.
vtkSmartPointer<vtkPolyData> xSleeveAnnotation::DrawDimension(const SleeveDimension& d, double size,
                                                              vtkPolyData* lines, vtkPolyData* arrows,
                                                              double labelPosition[3], std::string* text) {
  const double F = 2 * size, G = 0.2 * F, L = 0.35 * F;
  Point p1 = {d.p1[0], d.p1[1], d.p1[2]}, p2 = {d.p2[0], d.p2[1], d.p2[2]};
  const Point p1Before = p1, p2Before = p2;
  // 1. Both points at one x (vertical) or one z (horizontal).
  Point h = Sub(p2, p1);
  // The end nearer the body moves out to the other's x. For (-4, 0, 0) to (-3, 0, 10) the product
  // is 10 and p2 goes to x = -4; for (-3, 0, 10) to (-4, 0, 12) it is -2 and p1 goes there, so
  // both dimensions line up.
  if (d.kind == 0 && h[0] != 0) {
    if (h[0] * h[2] >= 0) {
      p2[0] = p1[0];
    } else {
      p1[0] = p2[0];
    }
  } else if (d.kind == 2 && h[2] != 0) {
    if (h[0] * h[2] <= 0) {
      p2[2] = p1[2];
    } else {
      p1[2] = p2[2];
    }
  }
  h = Sub(p2, p1);
  const double length = std::sqrt(Dot(h, h));
  h = Unit(h);
  const bool isShort = length < 4 * L;
  const Point y = {0, 1, 0};
  // The line is shifted towards h x y: a pair running up +z is drawn towards -x, one running along
  // +x towards +z. It is taken before a short dimension reverses h, so the side does not depend on
  // the length.
  const Point n = Unit({h[1] * y[2] - h[2] * y[1], h[2] * y[0] - h[0] * y[2], h[0] * y[1] - h[1] * y[0]});
  // 3. Arrow tips; a short dimension's arrows point inwards from outside.
  const Point t1 = d.farOffset ? Add(p1, Scale(n, F)) : p1;
  const Point t2 = d.farOffset ? Add(p2, Scale(n, F)) : p2;
  if (isShort) h = Scale(h, -1);
  // 4. Arrowheads.
  const double angle = 18 * kPi / 180;
  const Point r1 = TurnY(h, angle), r2 = TurnY(h, -angle);
  // Stretches the slanted edges so that the arrowhead's base lies exactly L along h, where the
  // dimension line starts.
  const double k = L / std::cos(angle);
  vtkPoints* arrowPoints = arrows->GetPoints();
  if (!arrowPoints) {
    vtkNew<vtkPoints> fresh;
    arrows->SetPoints(fresh);
    arrows->SetPolys(vtkSmartPointer<vtkCellArray>::New());
    arrowPoints = arrows->GetPoints();
  }
  auto triangle = [&](const Point& a, const Point& b, const Point& c) {
    const vtkIdType ids[3] = {arrowPoints->InsertNextPoint(a.data()), arrowPoints->InsertNextPoint(b.data()),
                              arrowPoints->InsertNextPoint(c.data())};
    arrows->GetPolys()->InsertNextCell(3, ids);
  };
  triangle(t1, Add(t1, Scale(r1, k)), Add(t1, Scale(r2, k)));
  triangle(t2, Sub(t2, Scale(r1, k)), Sub(t2, Scale(r2, k)));
  // 5. The dimension line from the arrowheads' bases; 6. the extension lines.
  vtkPoints* linePoints = lines->GetPoints();
  if (!linePoints) {
    vtkNew<vtkPoints> fresh;
    lines->SetPoints(fresh);
    lines->SetLines(vtkSmartPointer<vtkCellArray>::New());
    linePoints = lines->GetPoints();
  }
  auto segment = [&](const Point& a, const Point& b) {
    const vtkIdType ids[2] = {linePoints->InsertNextPoint(a.data()), linePoints->InsertNextPoint(b.data())};
    lines->GetLines()->InsertNextCell(2, ids);
  };
  const Point b1 = Add(t1, Scale(h, L)), b2 = Sub(t2, Scale(h, L));
  // Each half runs from an arrowhead's base to the middle: with length 10 and L = 0.7, m is 4.3,
  // from 0.7 to 5 and from 9.3 to 5. A short dimension gets stubs of L outside its arrows instead,
  // as m could drop to zero or below.
  const double m = isShort ? L : length / 2 - L;
  segment(b1, Add(b1, Scale(h, m)));
  segment(b2, Sub(b2, Scale(h, m)));
  if (isShort) segment(t1, t2);
  if (d.farOffset) {
    segment(p1Before, t1);
    segment(p2Before, t2);
  }
  // 7. The label: "O" crossed by "/" makes the diameter sign.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%.1f", d.diameter ? "O" : "", d.value);
  if (text) *text = buffer;
  auto label = Text(buffer);
  if (d.diameter) {
    auto o = Text("O");
    auto slash = Text("/");
    double ob[6], sb[6];
    o->GetBounds(ob);
    slash->GetBounds(sb);
    vtkNew<vtkTransform> onO;
    // Read from the last call up: the slash is centred on the origin, enlarged and moved onto the
    // middle of the O that starts the label.
    onO->Translate((ob[0] + ob[1]) / 2, (ob[2] + ob[3]) / 2, (ob[4] + ob[5]) / 2);
    onO->Scale(1.3, 1.3, 1.3);
    onO->Translate(-(sb[0] + sb[1]) / 2, -(sb[2] + sb[3]) / 2, -(sb[4] + sb[5]) / 2);
    AppendInto(label, Transformed(slash, onO));
  }
  double lb[6];
  label->GetBounds(lb);
  vtkNew<vtkTransform> centred;
  centred->Scale(0.8 * size, 0.8 * size, 0.8 * size);
  centred->Translate(-(lb[0] + lb[1]) / 2, -(lb[2] + lb[3]) / 2, -(lb[4] + lb[5]) / 2);
  label = Transformed(label, centred);
  // 8. Beside the middle of the line, off by half the label and the gap.
  const double w = d.kind == 0 ? lb[1] - lb[0] : lb[3] - lb[2];
  const double away = (w * 0.4 * size + G) * (d.flipLabel ? -1 : 1);
  const Point middle = Add(Scale(Add(b1, b2), 0.5), Scale(n, away));
  std::copy(middle.begin(), middle.end(), labelPosition);
  return label;
}
