#include "TCubeIndicator.h"

#include "TPresenter3D.h"
#include "VtkActivityState.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QSurface>

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCamera.h>
#include <vtkConeSource.h>
#include <vtkCylinderSource.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kImageTypeSurface = 6;
constexpr double kDiffuse = 0.7;

// The head's parts in millimetres of an adult head: the face looks towards -y, the top is +z,
// the patient's left is +x.
struct Ellipsoid {
  double centre[3];
  double radii[3];
};
constexpr Ellipsoid kSkull = {{0.0, 5.0, 10.0}, {72.0, 92.0, 95.0}};
constexpr Ellipsoid kFace = {{0.0, -30.0, -45.0}, {50.0, 55.0, 50.0}};
constexpr Ellipsoid kChin = {{0.0, -62.0, -82.0}, {26.0, 18.0, 16.0}};
constexpr Ellipsoid kEars[2] = {{{-74.0, 8.0, -5.0}, {9.0, 14.0, 24.0}},
                                {{74.0, 8.0, -5.0}, {9.0, 14.0, 24.0}}};
constexpr double kNoseCentre[3] = {0.0, -92.0, -18.0};
constexpr double kNoseHeight = 32.0;
constexpr double kNoseRadius = 13.0;
constexpr double kNeckCentre[3] = {0.0, 18.0, -110.0};
constexpr double kNeckRadius = 38.0;
constexpr double kNeckHeight = 70.0;

void AddEllipsoid(vtkAppendPolyData* parts, const Ellipsoid& shape) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(1.0);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(16);
  vtkNew<vtkTransform> placement;
  placement->Translate(shape.centre);
  placement->Scale(shape.radii[0], shape.radii[1], shape.radii[2]);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputConnection(sphere->GetOutputPort());
  placed->SetTransform(placement);
  parts->AddInputConnection(placed->GetOutputPort());
}

double Length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

vtkSmartPointer<vtkPolyData> TCubeIndicator::BuildHeadModel() {
  vtkNew<vtkAppendPolyData> parts;
  for (const Ellipsoid& shape : {kSkull, kFace, kChin, kEars[0], kEars[1]}) {
    AddEllipsoid(parts, shape);
  }
  vtkNew<vtkConeSource> nose;
  nose->SetCenter(kNoseCentre[0], kNoseCentre[1], kNoseCentre[2]);
  nose->SetDirection(0.0, -1.0, 0.0);
  nose->SetHeight(kNoseHeight);
  nose->SetRadius(kNoseRadius);
  nose->SetResolution(16);
  parts->AddInputConnection(nose->GetOutputPort());
  // The cylinder source's axis is y; turned onto z.
  vtkNew<vtkCylinderSource> neck;
  neck->SetRadius(kNeckRadius);
  neck->SetHeight(kNeckHeight);
  neck->SetResolution(24);
  vtkNew<vtkTransform> upright;
  upright->Translate(kNeckCentre);
  upright->RotateX(90.0);
  vtkNew<vtkTransformPolyDataFilter> neckPlaced;
  neckPlaced->SetInputConnection(neck->GetOutputPort());
  neckPlaced->SetTransform(upright);
  parts->AddInputConnection(neckPlaced->GetOutputPort());
  parts->Update();

  // Centred on the origin, the point the camera turns about.
  double bounds[6];
  parts->GetOutput()->GetBounds(bounds);
  vtkNew<vtkTransform> centring;
  centring->Translate(-(bounds[0] + bounds[1]) / 2.0, -(bounds[2] + bounds[3]) / 2.0,
                      -(bounds[4] + bounds[5]) / 2.0);
  vtkNew<vtkTransformPolyDataFilter> centred;
  centred->SetInputConnection(parts->GetOutputPort());
  centred->SetTransform(centring);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(centred->GetOutputPort());
  normals->SetFeatureAngle(60.0);
  normals->Update();
  vtkSmartPointer<vtkPolyData> head = vtkSmartPointer<vtkPolyData>::New();
  head->ShallowCopy(normals->GetOutput());
  return head;
}

vtkSmartPointer<vtkPolyData> TCubeIndicator::ReadHeadModel(const QString& path) {
  if (!QFileInfo(path).isFile()) return nullptr;
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(QFile::encodeName(path).constData());
  try {
    // A damaged file is a failed load (logged), not a message box: the built head stands in.
    const TVtkActivityScope loading(kVtkLoadingMesh);
    reader->Update();
  } catch (const std::runtime_error&) {
    return nullptr;
  }
  vtkPolyData* read = reader->GetOutput();
  if (!read || read->GetNumberOfPoints() == 0 || read->GetNumberOfCells() == 0) return nullptr;
  vtkSmartPointer<vtkPolyData> model = vtkSmartPointer<vtkPolyData>::New();
  model->ShallowCopy(read);
  return model;
}

QString TCubeIndicator::HeadModelPath() {
  return QCoreApplication::applicationDirPath() + "/../Resources/head_model.stl";
}

TCubeIndicator::TCubeIndicator(QWidget* parent, Qt::WindowFlags flags)
    : TWidget3D(parent, flags, kImageTypeSurface),
      mapper(vtkSmartPointer<vtkPolyDataMapper>::New()),
      actor(vtkSmartPointer<vtkActor>::New()) {
  resize(kSize, kSize);
  vtkSmartPointer<vtkPolyData> model = ReadHeadModel(HeadModelPath());
  modelFromFile = model != nullptr;
  if (!model) model = BuildHeadModel();
  mapper->SetInputData(model);
  actor->SetMapper(mapper);
  vtkProperty* surface = actor->GetProperty();
  surface->SetAmbient(0.0);
  surface->SetDiffuse(kDiffuse);
  surface->SetSpecular(0.0);

  if (TPresenter3D* presenter = GetPresenter()) {
    vtkRenderer* renderer = presenter->GetRenderer();
    renderer->AddActor(actor);
    renderer->ResetCamera();
    vtkCamera* camera = renderer->GetActiveCamera();
    cameraDistance = camera->GetDistance();
    camera->Zoom(kZoom);
  }
  setStyleSheet("QToolTip { color: black; }");
}

TCubeIndicator::~TCubeIndicator() {
  if (TPresenter3D* presenter = GetPresenter()) presenter->GetRenderer()->RemoveActor(actor);
}

void TCubeIndicator::GetCameraDirection(double dop[3], double up[3]) const {
  for (int i = 0; i < 3; ++i) {
    dop[i] = direction[i];
    up[i] = viewUp[i];
  }
}

void TCubeIndicator::SetCameraDirection(const double dop[3], const double up[3]) {
  for (int i = 0; i < 3; ++i) {
    direction[i] = dop[i];
    viewUp[i] = up[i];
  }
  TPresenter3D* presenter = GetPresenter();
  const double length = Length(dop);
  // A zero or broken direction says nothing about where to look.
  if (!presenter || cameraDistance < 0.0 || !(length > 0.0) || !std::isfinite(length)) return;
  vtkRenderer* renderer = presenter->GetRenderer();
  vtkCamera* camera = renderer->GetActiveCamera();
  double focal[3], position[3], currentPosition[3], currentUp[3];
  camera->GetFocalPoint(focal);
  camera->GetPosition(currentPosition);
  camera->GetViewUp(currentUp);
  // The camera turns about its focal point (the model's centre); its distance never changes.
  for (int i = 0; i < 3; ++i) position[i] = focal[i] - cameraDistance * dop[i] / length;
  // VTK keeps the view-up normalised, (0, 1, 0) for a zero vector.
  double wantedUp[3] = {0.0, 1.0, 0.0};
  const double upLength = Length(up);
  if (upLength > 0.0) {
    for (int i = 0; i < 3; ++i) wantedUp[i] = up[i] / upLength;
  }
  bool same = true;
  for (int i = 0; i < 3; ++i) {
    same = same && std::fabs(position[i] - currentPosition[i]) <= kSameTolerance &&
           std::fabs(wantedUp[i] - currentUp[i]) <= kSameTolerance;
  }
  if (same) return;
  camera->SetPosition(position);
  camera->SetViewUp(wantedUp);
  renderer->ResetCameraClippingRange();
  // Before its OpenGL surface exists (not shown yet) VTK would draw with whatever context is
  // current, that is into the main view: the first paint renders the turned camera instead.
  if (!isValid() || !isVisible()) {
    update();
    return;
  }
  // The main view hands the direction over in the middle of its own work (after its render,
  // before picks that read its depth buffer): its OpenGL context is current again afterwards.
  QOpenGLContext* previous = QOpenGLContext::currentContext();
  QSurface* previousSurface = previous ? previous->surface() : nullptr;
  presenter->Render();
  if (previous && previousSurface && QOpenGLContext::currentContext() != previous) {
    previous->makeCurrent(previousSurface);
  }
}

void TCubeIndicator::OnCameraChange(void* camera) {
  if (!camera) return;
  auto* followed = static_cast<vtkCamera*>(camera);
  double dop[3], up[3];
  followed->GetDirectionOfProjection(dop);
  followed->GetViewUp(up);
  SetCameraDirection(dop, up);
}
