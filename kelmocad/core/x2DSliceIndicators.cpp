/*
 * Builds the line, sphere and picture props in the constructor; the other methods then move,
 * recolour, show or hide them. A view stores display positions with SetLineEnd and calls
 * PlaceLine, which moves the line and derives the picture positions from its ends, while
 * PlaceSphere puts a sphere at its world point. HitTest reads the stored display positions and
 * yields a hotspot index that Highlight accepts. Throughout, j / 2 is the line that end j belongs
 * to, and the picture near end j is hotspot 4 + j.
 */
#include "x2DSliceIndicators.h"

#include "LoadPictureAsRgbaVolume.h"
#include "ResourcePaths.h"
#include "xCursorWidget.h"
#include "xViewWidget.h"

#include <QCoreApplication>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkImageData.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTexture.h>
#include <vtkTexturedActor2D.h>
#include <vtkLineSource.h>
#include <vtkMath.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <limits>

namespace {

// GetLineColor uses these values as indices into an RGB triple, so they must stay within 0 to 2.
std::array<int, 2> AxesOfKind(int kind) {
  switch (kind) {
    case 1: case 5: return {0, 2};
    case 2: return {1, 0};
    case 3: return {2, 1};
    default: return {0, 0};
  }
}

QString HotspotPicture() {
  // The resource folder needs the application object; without one there is no picture.
  return QCoreApplication::instance() ? ResourceFolder() + "hotspots/H01.png" : QString();
}

}  // namespace

// lineAxes has to be set in the initialiser list, because the body already calls GetLineColor for
// the lines, the tints and the spheres.
x2DSliceIndicators::x2DSliceIndicators(int kind) : lineAxes(AxesOfKind(kind)) {
  for (size_t i = 0; i < 2; ++i) {
    double color[3];
    GetLineColor(int(i), color);
    lineSources[i] = vtkSmartPointer<vtkLineSource>::New();
    lineMappers[i] = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    lineMappers[i]->SetInputConnection(lineSources[i]->GetOutputPort());
    lineMappers[i]->ScalarVisibilityOff();
    lineActors[i] = vtkSmartPointer<vtkActor2D>::New();
    lineActors[i]->SetMapper(lineMappers[i]);
    lineActors[i]->PickableOff();
    lineActors[i]->GetProperty()->SetColor(color);
    lineActors[i]->GetProperty()->SetLineWidth(1);
    // Nothing shows before the view has placed it.
    lineActors[i]->VisibilityOff();
  }
  sphereSource = vtkSmartPointer<vtkSphereSource>::New();
  sphereSource->SetRadius(1.0);
  sphereSource->SetThetaResolution(50);
  sphereSource->SetPhiResolution(50);

  picture = vtkSmartPointer<vtkImageData>::New();
  LoadPictureAsRgbaVolume(HotspotPicture(), picture);
  for (size_t i = 0; i < 2; ++i) {
    double color[3];
    GetLineColor(int(i), color);
    tintedPictures[i] = vtkSmartPointer<vtkImageData>::New();
    // A deep copy, because the loop below overwrites pixels in place and the untinted picture is
    // still needed for the highlight.
    tintedPictures[i]->DeepCopy(picture);
    const vtkIdType count = tintedPictures[i]->GetNumberOfPoints();
    // The loop steps four bytes per pixel, so an empty picture or one with another number of
    // components is left as it is.
    if (count > 0 && tintedPictures[i]->GetNumberOfScalarComponents() == 4) {
      auto* bytes = static_cast<unsigned char*>(tintedPictures[i]->GetScalarPointer());
      // The line colour over every pixel that shows, faint (alpha at most 64).
      for (vtkIdType p = 0; p < count; ++p) {
        unsigned char* px = bytes + 4 * p;
        if (px[3] == 0) continue;
        for (int c = 0; c < 3; ++c) px[c] = static_cast<unsigned char>(color[c] * 255);
        // With line colour (0, 0, 1) a pixel (255, 255, 255, 200) becomes (0, 0, 255, 64), while
        // an alpha of 30 stays 30.
        px[3] = std::min<unsigned char>(px[3], 64);
      }
    }
  }
  // Half the longer side serves both to centre the picture and as its grab radius. Without a
  // picture it stays 0, and the strict comparison in HitTest then finds no picture hotspot.
  if (picture->GetNumberOfPoints() > 0) {
    double b[6];
    picture->GetBounds(b);
    pictureHalfSize = std::max((b[1] - b[0]) / 2, (b[3] - b[2]) / 2);
  }

  // One square of the picture's size in display pixels, its corners on the picture's corners.
  {
    int dims[3] = {0, 0, 0};
    picture->GetDimensions(dims);
    vtkNew<vtkPoints> corners;
    const double w = dims[0], hgt = dims[1];
    // The origin is a corner of the square, not its centre, which is why PlaceLine subtracts
    // pictureHalfSize from the wanted centre.
    corners->InsertNextPoint(0, 0, 0);
    corners->InsertNextPoint(w, 0, 0);
    corners->InsertNextPoint(w, hgt, 0);
    corners->InsertNextPoint(0, hgt, 0);
    vtkNew<vtkFloatArray> uv;
    uv->SetNumberOfComponents(2);
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& t : uvs) uv->InsertNextTuple2(t[0], t[1]);
    vtkNew<vtkCellArray> quad;
    const vtkIdType ids[4] = {0, 1, 2, 3};
    quad->InsertNextCell(4, ids);
    vtkNew<vtkPolyData> square;
    square->SetPoints(corners);
    square->SetPolys(quad);
    square->GetPointData()->SetTCoords(uv);
    pictureSquare = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    pictureSquare->SetInputData(square);
  }
  const auto makeTexture = [](vtkImageData* image) {
    auto texture = vtkSmartPointer<vtkTexture>::New();
    texture->SetInputData(image);
    texture->InterpolateOff();
    texture->RepeatOff();
    texture->EdgeClampOn();
    return texture;
  };
  pictureTexture = makeTexture(picture);
  for (size_t i = 0; i < 2; ++i) tintedTextures[i] = makeTexture(tintedPictures[i]);

  for (size_t j = 0; j < 4; ++j) {
    double color[3];
    GetLineColor(int(j / 2), color);
    sphereMappers[j] = vtkSmartPointer<vtkPolyDataMapper>::New();
    sphereMappers[j]->SetInputConnection(sphereSource->GetOutputPort());
    sphereActors[j] = vtkSmartPointer<vtkActor>::New();
    sphereActors[j]->SetMapper(sphereMappers[j]);
    vtkProperty* property = sphereActors[j]->GetProperty();
    property->SetAmbient(0);
    property->SetDiffuse(1);
    property->SetSpecularPower(200);
    property->SetSpecular(1);
    property->SetOpacity(1);
    property->SetColor(color);
    sphereActors[j]->PickableOff();
    sphereActors[j]->VisibilityOff();

    auto plain = vtkSmartPointer<vtkTexturedActor2D>::New();
    // The white and tinted actors all draw this one square; texture and actor position tell them
    // apart.
    plain->SetMapper(pictureSquare);
    plain->SetTexture(pictureTexture);
    plain->PickableOff();
    pictureActors[j] = plain;
    auto tinted = vtkSmartPointer<vtkTexturedActor2D>::New();
    tinted->SetMapper(pictureSquare);
    tinted->SetTexture(tintedTextures[j / 2]);
    tinted->PickableOff();
    tintedActors[j] = tinted;
    pictureActors[j]->VisibilityOff();
    tintedActors[j]->VisibilityOff();
  }
}

x2DSliceIndicators::~x2DSliceIndicators() {
  // The cursor widget outlives the views of a layout switch and would highlight these again.
  xCursorWidget::ForgetIndicatorsEverywhere(this);
}

void x2DSliceIndicators::GetLineColor(int i, double rgb[3]) const {
  rgb[0] = rgb[1] = rgb[2] = 0.0;
  rgb[lineAxes[size_t(i)]] = 1.0;
}

// The tinted picture follows the white one so that it is drawn on top; Highlight relies on this
// when it hides the tinted one.
std::vector<vtkProp*> x2DSliceIndicators::GetProps() const {
  std::vector<vtkProp*> props{lineActors[0], lineActors[1]};
  for (size_t j = 0; j < 4; ++j) {
    props.push_back(sphereActors[j]);
    props.push_back(pictureActors[j]);
    props.push_back(tintedActors[j]);
  }
  return props;
}

bool x2DSliceIndicators::HitTest(double x, double y, int& hotspot) const {
  hotspot = -1;
  double best = std::numeric_limits<double>::max();
  const double scale = CADDevicePixelRatio();
  const auto consider = [&](int index, const std::array<double, 3>& at, double threshold) {
    const double d2 = (at[0] - x) * (at[0] - x) + (at[1] - y) * (at[1] - y) + at[2] * at[2];
    // A candidate must be within its own range before it can become the best, so a nearer one out
    // of range does not block a farther one with a larger range.
    if (d2 < best && d2 < threshold) {
      hotspot = index;
      best = d2;
    }
  };
  // sphereSize acts as a diameter: 0.25 * 20 * 20 = 100 is the square of a 10 pixel radius, and a
  // device pixel ratio of 2 makes it 400, a radius of 20.
  for (int j = 0; j < 4; ++j) consider(j, lineEnds[size_t(j)], 0.25 * sphereSize * sphereSize * scale * scale);
  if (picturesEnabled)
    for (int j = 0; j < 4; ++j) consider(4 + j, picturePositions[size_t(j)], pictureHalfSize * pictureHalfSize);
  return hotspot >= 0;
}

// The white picture's visibility can stand for "line placed" because Highlight hides just the
// tinted one and leaves the white one alone.
void x2DSliceIndicators::ResetHighlight() {
  for (size_t i = 0; i < 2; ++i) {
    double color[3];
    GetLineColor(int(i), color);
    lineActors[i]->GetProperty()->SetColor(color);
  }
  for (size_t j = 0; j < 4; ++j) {
    double color[3];
    GetLineColor(int(j / 2), color);
    sphereActors[j]->GetProperty()->SetColor(color);
    // Only the pictures of placed lines show.
    if (picturesEnabled && pictureActors[j]->GetVisibility()) tintedActors[j]->VisibilityOn();
  }
}

// Does not clear an earlier highlight, so ResetHighlight has to run first when the hotspot
// changes. An index outside 0 to 7, such as the -1 from HitTest, has no effect.
void x2DSliceIndicators::Highlight(int hotspot) {
  if (hotspot >= 0 && hotspot <= 3) {
    sphereActors[size_t(hotspot)]->GetProperty()->SetColor(highlightColor);
  } else if (hotspot >= 4 && hotspot <= 7 && picturesEnabled) {
    // The white picture under it shows.
    tintedActors[size_t(hotspot - 4)]->VisibilityOff();
  }
}

// HitTest sees the new position at once, but the drawn line and its pictures follow only with
// PlaceLine(j / 2), so set both ends before that call.
void x2DSliceIndicators::SetLineEnd(int j, const double display[3]) {
  if (j >= 0 && j < 4) lineEnds[size_t(j)] = {display[0], display[1], 0.0};
}

void x2DSliceIndicators::PlaceLine(int i) {
  if (i < 0 || i > 1) return;
  const auto& end0 = lineEnds[size_t(2 * i)];
  const auto& end1 = lineEnds[size_t(2 * i + 1)];
  lineSources[size_t(i)]->SetPoint1(end0.data());
  lineSources[size_t(i)]->SetPoint2(end1.data());
  lineActors[size_t(i)]->VisibilityOn();
  // The unit vectors a and b point from each end's opposite towards it: for ends (100, 200) and
  // (500, 200), b is (1, 0) and a is (-1, 0), which puts the pictures at (150, 200) and (450,
  // 200). If both ends coincide, the vectors stay zero and the pictures sit on the ends.
  double a[3] = {end0[0] - end1[0], end0[1] - end1[1], end0[2] - end1[2]};
  double b[3] = {end1[0] - end0[0], end1[1] - end0[1], end1[2] - end0[2]};
  vtkMath::Normalize(a);
  vtkMath::Normalize(b);
  auto& p0 = picturePositions[size_t(2 * i)];
  auto& p1 = picturePositions[size_t(2 * i + 1)];
  for (int c = 0; c < 2; ++c) {
    p0[size_t(c)] = end0[size_t(c)] + b[c] * pictureInset;
    p1[size_t(c)] = end1[size_t(c)] + a[c] * pictureInset;
  }
  p0[2] = p1[2] = 0.0;
  for (int k : {2 * i, 2 * i + 1}) {
    const auto& p = picturePositions[size_t(k)];
    pictureActors[size_t(k)]->SetPosition(p[0] - pictureHalfSize, p[1] - pictureHalfSize);
    tintedActors[size_t(k)]->SetPosition(p[0] - pictureHalfSize, p[1] - pictureHalfSize);
    pictureActors[size_t(k)]->SetVisibility(picturesEnabled);
    tintedActors[size_t(k)]->SetVisibility(picturesEnabled);
  }
}

// Lasts as long as the object, since no method sets the flag back. HitTest then skips hotspots 4
// to 7, and a later PlaceLine shows the line without pictures.
void x2DSliceIndicators::DisablePictures() {
  picturesEnabled = false;
  for (size_t j = 0; j < 4; ++j) {
    pictureActors[j]->VisibilityOff();
    tintedActors[j]->VisibilityOff();
  }
}

// The sphere lives in world coordinates, but HitTest measures from lineEnds[j] in display pixels,
// so a view has to update both for the same end. With the unit source, a scale of 2.5 gives a
// radius of 2.5 world units.
void x2DSliceIndicators::PlaceSphere(int j, const double world[3], double scale) {
  if (j < 0 || j > 3) return;
  sphereActors[size_t(j)]->SetPosition(world[0], world[1], world[2]);
  sphereActors[size_t(j)]->SetScale(scale);
  sphereActors[size_t(j)]->VisibilityOn();
}
