/*
 * Turns up to three stored model points into VTK spheres, lines and text labels in a renderer it
 * does not own. SetPoint and SetMode change the stored state and then call Rebuild, which clears
 * the old actors, makes new ones and ends in UpdateView for the parts that depend on the camera.
 * The points, their set flags and the mode are the lasting state; the VTK objects are derived from
 * them and can be dropped at will. The destructor still removes actors from the renderer, so a
 * renderer that was passed in has to outlive this object.
 */
#include "T3DMeasurementActors.h"

#include "PlannerGlobals.h"
#include "TPlannerServices.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "VectorFunctions.h"

#include <QChar>

#include <vtkActor.h>
#include <vtkLineSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <cmath>

namespace {

constexpr double kSphereColours[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
constexpr double kDistanceColour[3] = {1, 0, 0};
constexpr double kAngleColour[3] = {0, 0, 1};
constexpr int kLineResolution = 100;
constexpr double kSpecularPower = 200;  // VTK keeps it within 0..128
constexpr int kLabelFontSize = 18;
const QChar kDegreeSign(0x00B0);

// Has to be checked before an index is cast to size_t, where -1 would wrap to a huge number.
bool ValidIndex(int index) { return index >= 0 && index < 3; }

// The unit vector from `from` towards `to`; false (out untouched) for coincident points, which
// have no direction (the angle is then 0 rather than a warning box in the middle of picking).
bool UnitDirection(const double* from, const double* to, double out[3]) {
  const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Written as a negated comparison so that a NaN length is rejected too, before the division
  // below.
  if (!(length > 1e-12)) return false;
  for (int i = 0; i < 3; ++i) out[i] = d[i] / length;
  return true;
}

}  // namespace

T3DMeasurementActors::T3DMeasurementActors(vtkRenderer* renderer) : renderer(renderer) {}

// The renderer holds its own reference to each added prop, so dropping the smart pointers alone
// would leave the actors on view.
T3DMeasurementActors::~T3DMeasurementActors() { Clear(); }

bool T3DMeasurementActors::IsPointSet(int index) const {
  return ValidIndex(index) && pointSet[static_cast<size_t>(index)] != 0;
}

// A point never set reads as (0, 0, 0), not null, so only IsPointSet tells it from a real one. The
// pointer leads into the member array and sees later SetPoint changes.
const double* T3DMeasurementActors::GetPoint(int index) const {
  return ValidIndex(index) ? points[static_cast<size_t>(index)].data() : nullptr;
}

// The pointer is borrowed: the next Rebuild replaces the actor, so fetch it again after SetPoint
// or SetMode.
vtkActor* T3DMeasurementActors::GetSphereActor(int index) const {
  return ValidIndex(index) ? spheres[static_cast<size_t>(index)].actor.Get() : nullptr;
}

vtkSphereSource* T3DMeasurementActors::GetSphereSource(int index) const {
  return ValidIndex(index) ? spheres[static_cast<size_t>(index)].source.Get() : nullptr;
}

vtkActor* T3DMeasurementActors::GetDistanceLineActor() const { return distanceLine.actor; }

vtkTextActor* T3DMeasurementActors::GetLengthLabel() const { return lengthLabel; }

vtkTextActor* T3DMeasurementActors::GetAngleLabel() const { return angleLabel; }

vtkActor* T3DMeasurementActors::GetAngleLineActor(int index) const {
  return index == 0 || index == 1 ? angleLines[static_cast<size_t>(index)].actor.Get() : nullptr;
}

void T3DMeasurementActors::SetPoint(const double point[3], int index) {
  // A null point or an index outside 0..2 leaves the stored points alone, but the rebuild below
  // still runs.
  if (point && ValidIndex(index)) {
    const auto i = static_cast<size_t>(index);
    points[i] = {point[0], point[1], point[2]};
    pointSet[i] = 1;
  }
  Rebuild();
}

void T3DMeasurementActors::SetMode(int value) {
  // Stored unchecked; Rebuild and GetNextPoint treat every value other than kAngleMode as distance
  // mode.
  mode = value;
  Rebuild();
}

// The result is the missing index plus one, which leaves 0 free for "complete"; subtract one
// before passing it to SetPoint.
int T3DMeasurementActors::GetNextPoint() const {
  if (!pointSet[0]) return 1;
  if (!pointSet[1]) return 2;
  if (mode == kAngleMode && !pointSet[2]) return 3;
  return 0;
}

int T3DMeasurementActors::FindPointActor(vtkProp* prop) const {
  if (!prop) return -1;
  for (int i = 0; i < 3; ++i) {
    const vtkActor* actor = spheres[static_cast<size_t>(i)].actor;
    // Compared by identity. Slots without a sphere are skipped, so point 2 is never found in
    // distance mode.
    if (actor && actor == prop) return i;
  }
  return -1;
}

// ---- building ------------------------------------------------------------------------------

void T3DMeasurementActors::StyleLabel(vtkTextActor* label) {
  if (!label) return;
  vtkTextProperty* text = label->GetTextProperty();
  text->SetFontFamilyAsString("Arial");
  text->BoldOn();
  text->ShadowOn();
  text->SetShadowOffset(1, 1);
  text->SetLineSpacing(1.0);
  text->SetFontSize(kLabelFontSize);
  text->SetColor(1, 1, 1);
}

void T3DMeasurementActors::AddToRenderer(vtkProp* prop) {
  if (renderer && prop) renderer->AddViewProp(prop);
}

void T3DMeasurementActors::RemoveFromRenderer(vtkProp* prop) {
  // Accepting null lets Clear run over slots that were never filled, and run twice without harm.
  if (renderer && prop) renderer->RemoveViewProp(prop);
}

// The line is already in the renderer when it is returned; the caller must keep it in a member
// that Clear visits, or it could not be taken out again.
T3DMeasurementActors::Line T3DMeasurementActors::MakeLine(const double* a, const double* b,
                                                          const double colour[3]) {
  Line line;
  line.source = vtkSmartPointer<vtkLineSource>::New();
  line.source->SetPoint1(a[0], a[1], a[2]);
  line.source->SetPoint2(b[0], b[1], b[2]);
  line.source->SetResolution(kLineResolution);
  line.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  line.mapper->SetInputConnection(line.source->GetOutputPort());
  line.actor = vtkSmartPointer<vtkActor>::New();
  line.actor->SetMapper(line.mapper);
  vtkProperty* property = line.actor->GetProperty();
  property->SetColor(colour[0], colour[1], colour[2]);
  // Full ambient gives the line its colour even where no light reaches it; the spheres use 0, so
  // that shading shows their roundness.
  property->SetAmbient(1);
  property->SetDiffuse(1);
  property->SetSpecular(1);
  property->SetSpecularPower(kSpecularPower);
  AddToRenderer(line.actor);
  return line;
}

vtkSmartPointer<vtkTextActor> T3DMeasurementActors::MakeLabel(const QString& text) {
  auto label = vtkSmartPointer<vtkTextActor>::New();
  // VTK reads the input as UTF-8, which the degree sign needs. The temporary bytes last until the
  // end of this statement, enough because the actor copies them.
  label->SetInput(text.toUtf8().constData());
  StyleLabel(label);
  AddToRenderer(label);
  return label;
}

// Drops the VTK objects only: points, flags, mode and the two texts stay, which is what lets
// Rebuild start from here.
void T3DMeasurementActors::Clear() {
  for (Sphere& sphere : spheres) {
    // Removal comes before the reset, since afterwards the pointer needed to find the prop in the
    // renderer is gone.
    RemoveFromRenderer(sphere.actor);
    sphere = Sphere();
  }
  RemoveFromRenderer(distanceLine.actor);
  distanceLine = Line();
  for (Line& line : angleLines) {
    RemoveFromRenderer(line.actor);
    line = Line();
  }
  RemoveFromRenderer(lengthLabel);
  lengthLabel = nullptr;
  RemoveFromRenderer(angleLabel);
  angleLabel = nullptr;
}

void T3DMeasurementActors::Rebuild() {
  Clear();

  // In distance mode a stored point 2 is passed over, not erased, so it reappears when the mode
  // goes back to angle.
  const int shown = mode == kAngleMode ? 3 : 2;
  for (int i = 0; i < shown; ++i) {
    const auto at = static_cast<size_t>(i);
    if (!pointSet[at]) continue;
    Sphere& sphere = spheres[at];
    sphere.source = vtkSmartPointer<vtkSphereSource>::New();
    sphere.source->SetCenter(points[at].data());
    sphere.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    // Connecting the port rather than the data keeps the pipeline live: a radius set later by
    // UpdateView reaches the mapper at the next render.
    sphere.mapper->SetInputConnection(sphere.source->GetOutputPort());
    sphere.actor = vtkSmartPointer<vtkActor>::New();
    sphere.actor->SetMapper(sphere.mapper);
    vtkProperty* property = sphere.actor->GetProperty();
    property->SetColor(kSphereColours[i][0], kSphereColours[i][1], kSphereColours[i][2]);
    property->SetAmbient(0);
    property->SetDiffuse(1);
    property->SetSpecular(1);
    property->SetSpecularPower(kSpecularPower);
    AddToRenderer(sphere.actor);
  }

  // Not tied to the mode: an angle measurement shows the distance line and its label as well.
  if (pointSet[0] && pointSet[1]) {
    distanceLine = MakeLine(points[0].data(), points[1].data(), kDistanceColour);
    if (xRawDataGlobal) {
      // Model units are isotropic: one unit is the smallest spacing in millimetres.
      const double scale = xRawDataGlobal->ModelToMm(1.0);
      // With a scale of 0.5, points (0, 0, 0) and (3, 4, 0) differ by 1.5 and 2 mm; the sum is
      // 6.25, its root 2.5, and the label reads "2.5mm".
      double sum = 0;
      for (size_t c = 0; c < 3; ++c) {
        const double d = points[0][c] * scale - points[1][c] * scale;
        sum += d * d;
      }
      lengthText = QString::number(std::sqrt(sum), 'f', 1) + "mm";
      lengthLabel = MakeLabel(lengthText);
    }
  }

  if (mode == kAngleMode && pointSet[0] && pointSet[1] && pointSet[2]) {
    angleLines[0] = MakeLine(points[0].data(), points[2].data(), kAngleColour);
    angleLines[1] = MakeLine(points[1].data(), points[2].data(), kAngleColour);
    double towardsFirst[3];
    double towardsSecond[3];
    double degrees = 0;
    // Both directions start at point 2, the vertex. With it at the origin and the others at (1, 0,
    // 0) and (0, 2, 0), the unit vectors are perpendicular and the label reads 90.0 degrees.
    if (UnitDirection(points[2].data(), points[0].data(), towardsFirst) &&
        UnitDirection(points[2].data(), points[1].data(), towardsSecond)) {
      degrees = RadToDeg(VectorAngle(towardsFirst, towardsSecond));
    }
    angleText = QString::number(degrees, 'f', 1) + kDegreeSign;
    angleLabel = MakeLabel(angleText);
  }

  // Needed last: the new spheres still have VTK's default radius and the new labels no position.
  UpdateView();
}

// ---- camera-dependent parts ----------------------------------------------------------------

bool T3DMeasurementActors::WorldToDisplay(const double world[3], double display[2]) const {
  // The conversion needs the window's size; a renderer without a window has no display yet.
  if (!renderer || !renderer->GetRenderWindow()) return false;
  // The three calls work on coordinates kept in the renderer, each reading what the one before
  // left, so their order is fixed. The renderer's world, view and display points are overwritten
  // even though this method is const.
  renderer->SetWorldPoint(world[0], world[1], world[2], 1.0);
  renderer->WorldToView();
  renderer->ViewToDisplay();
  // Points into the renderer's own storage, so the values are copied out before another conversion
  // replaces them.
  const double* d = renderer->GetDisplayPoint();
  display[0] = d[0];
  display[1] = d[1];
  return true;
}

void T3DMeasurementActors::UpdateView() {
  if (TRenderWindow* window = PlannerServices().GetRenderWindow()) {
    // One radius serves all spheres, whatever their depth. It comes from the main render window,
    // while the labels below use this object's renderer, so either part can work without the
    // other.
    const double radius = window->DisplayToWorldLength(kSpherePixels);
    for (Sphere& sphere : spheres) {
      if (sphere.source) sphere.source->SetRadius(radius);
    }
  }

  double display[2];
  if (lengthLabel) {
    // Averaged in model space and then projected; under perspective this differs from the middle
    // of the two projected ends.
    const double middle[3] = {(points[0][0] + points[1][0]) / 2, (points[0][1] + points[1][1]) / 2,
                              (points[0][2] + points[1][2]) / 2};
    if (WorldToDisplay(middle, display)) {
      // A projected x of 218.7 becomes 200.7 after the shift and is cut to 200.
      lengthLabel->SetDisplayPosition(static_cast<int>(display[0] - kLengthLabelShift),
                                      static_cast<int>(display[1]));
    }
  }
  // The label is tested first and the projection second, so display is read only after it has been
  // filled.
  if (angleLabel && WorldToDisplay(points[2].data(), display)) {
    angleLabel->SetDisplayPosition(static_cast<int>(display[0]), static_cast<int>(display[1]));
  }
}
