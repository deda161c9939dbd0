#include "TPolyObjectVTK.h"

#include "ErrorReporting.h"
#include "TImageType.h"
#include "TMeshBoolean.h"
#include "TPresenter2D.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCellLocator.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkCollisionDetectionFilter.h>
#include <vtkCutter.h>
#include <vtkFeatureEdges.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkImplicitSelectionLoop.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolygon.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkStripper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

constexpr double kTolerance = 1e-6;
// The tolerance of a sculpting ray against the scan surface.
constexpr double kSegmentTolerance = 0.001;

TPolyObjectVTK::RenderRequestHandler& RenderRequest() {
  static TPolyObjectVTK::RenderRequestHandler handler;
  return handler;
}

// Painting into one overlay image from several worker threads at once would race on its pixels.
std::mutex& OverlayPaintMutex() {
  static std::mutex mutex;
  return mutex;
}

bool NormalizeVector(double v[3]) {
  const double length = vtkMath::Norm(v);
  if (!(length > 0) || !std::isfinite(length)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= length;
  return true;
}

bool SamePlane(const double originA[3], const double normalA[3], const double originB[3],
               const double normalB[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(normalA[i] - normalB[i]) >= kTolerance) return false;
  bool sameOrigin = true;
  for (int i = 0; i < 3; ++i) sameOrigin = sameOrigin && std::fabs(originA[i] - originB[i]) < kTolerance;
  if (sameOrigin) return true;
  const double d[3] = {originA[0] - originB[0], originA[1] - originB[1], originA[2] - originB[2]};
  return std::fabs(vtkMath::Dot(d, normalB)) < kTolerance;
}

void MatrixToArray(vtkMatrix4x4* matrix, std::array<double, 16>& out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[static_cast<size_t>(4 * r + c)] = matrix->GetElement(r, c);
}

// The cut of the placed mesh with the world plane, as world-coordinate polylines; null when the
// plane misses the mesh.  Works on private pipeline objects and a shallow copy of the worker
// mesh, so cuts of different objects can run on different threads.
vtkSmartPointer<vtkPolyData> CutPlacedMesh(vtkPolyData* mesh, const std::array<double, 16>& m,
                                           const double origin[3], const double normal[3]) {
  if (!mesh || mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfCells() == 0) return nullptr;
  // World plane n . (x - o) = 0 with x = A p + t becomes (A^T n) . p = n . (o - t) in object space.
  double inverse[16];
  vtkMatrix4x4::Invert(m.data(), inverse);
  const double o4[4] = {origin[0], origin[1], origin[2], 1.0};
  double objectOrigin[4];
  vtkMatrix4x4::MultiplyPoint(inverse, o4, objectOrigin);
  if (std::fabs(objectOrigin[3]) < 1e-300) return nullptr;
  for (int i = 0; i < 3; ++i) objectOrigin[i] /= objectOrigin[3];
  double objectNormal[3];
  for (int c = 0; c < 3; ++c)
    objectNormal[c] = m[static_cast<size_t>(c)] * normal[0] + m[static_cast<size_t>(4 + c)] * normal[1] +
                      m[static_cast<size_t>(8 + c)] * normal[2];
  if (!NormalizeVector(objectNormal)) return nullptr;

  vtkNew<vtkPolyData> input;
  input->ShallowCopy(mesh);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(objectOrigin);
  plane->SetNormal(objectNormal);
  vtkNew<vtkCutter> cutter;
  cutter->SetCutFunction(plane);
  cutter->SetInputData(input);
  cutter->GenerateCutScalarsOff();
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  stripper->SetMaximumLength(100000);
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  vtkPolyData* lines = stripper->GetOutput();
  if (!lines || lines->GetNumberOfLines() == 0) return nullptr;

  vtkNew<vtkPoints> world;
  world->SetDataTypeToDouble();
  const vtkIdType count = lines->GetNumberOfPoints();
  world->SetNumberOfPoints(count);
  for (vtkIdType i = 0; i < count; ++i) {
    double p[4] = {0, 0, 0, 1};
    lines->GetPoint(i, p);
    double q[4];
    vtkMatrix4x4::MultiplyPoint(m.data(), p, q);
    world->SetPoint(i, q[0], q[1], q[2]);
  }
  auto result = vtkSmartPointer<vtkPolyData>::New();
  result->SetPoints(world);
  vtkNew<vtkCellArray> cells;
  cells->DeepCopy(lines->GetLines());
  result->SetLines(cells);
  return result;
}

}  // namespace

// ---- TCutImageFrame ------------------------------------------------------------------------------

void TCutImageFrame::WorldToImage(const double world[3], double image[2]) const {
  for (int j = 0; j < 2; ++j)
    image[j] = image0[j] + imagePerWorld[0][j] * world[0] + imagePerWorld[1][j] * world[1] +
               imagePerWorld[2][j] * world[2];
}

// ---- construction --------------------------------------------------------------------------------

TPolyObjectVTK::RenderRequestHandler TPolyObjectVTK::SetRenderRequestHandler(RenderRequestHandler handler) {
  return std::exchange(RenderRequest(), std::move(handler));
}

TPolyObjectVTK::TPolyObjectVTK(vtkRenderer* renderer_) : renderer(renderer_) {
  actor = vtkSmartPointer<vtkActor>::New();
  mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  emptyMesh = vtkSmartPointer<vtkPolyData>::New();
  mapper->ScalarVisibilityOff();
  mapper->SetInputData(emptyMesh);
  actor->SetMapper(mapper);
  actor->GetProperty()->SetInterpolationToFlat();
  auto source = std::make_shared<CutSource>();
  source->mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkMatrix4x4> identity;
  MatrixToArray(identity, source->matrix);
  cutSource = std::move(source);
  AttachActor();
}

TPolyObjectVTK::~TPolyObjectVTK() { DetachActor(); }

void TPolyObjectVTK::AttachActor() {
  if (renderer && !renderer->HasViewProp(actor)) renderer->AddActor(actor);
}

void TPolyObjectVTK::DetachActor() {
  if (renderer && renderer->HasViewProp(actor)) renderer->RemoveActor(actor);
}

vtkActor* TPolyObjectVTK::GetActor() const { return actor; }
vtkPolyDataMapper* TPolyObjectVTK::GetMapper() const { return mapper; }
vtkRenderer* TPolyObjectVTK::GetRenderer() const { return renderer; }

bool TPolyObjectVTK::OnOwnerThread() const { return QThread::currentThread() == thread(); }

// ---- mesh ----------------------------------------------------------------------------------------

void TPolyObjectVTK::SetMesh(vtkPolyData* mesh) {
  mapper->SetInputData(mesh ? mesh : emptyMesh.Get());
  MeshChanged();
}

void TPolyObjectVTK::SetMeshConnection(vtkAlgorithmOutput* output) {
  if (output)
    mapper->SetInputConnection(output);
  else
    mapper->SetInputData(emptyMesh);
  MeshChanged();
}

void TPolyObjectVTK::MeshChanged() {
  DropDerivedState();
  stateMesh = nullptr;  // forces a fresh worker copy
  RefreshCutSource();
  InvalidateCutCache();
}

vtkPolyData* TPolyObjectVTK::GetPolyData() {
  if (vtkAlgorithmOutput* connection = mapper->GetInputConnection(0, 0))
    if (vtkAlgorithm* producer = connection->GetProducer()) producer->Update(connection->GetIndex());
  vtkPolyData* mesh = vtkPolyData::SafeDownCast(mapper->GetInput());
  if (!mesh) mesh = emptyMesh;
  if (mesh != stateMesh || mesh->GetMTime() != stateMeshTime) {
    DropDerivedState();
    stateMesh = mesh;
    stateMeshTime = mesh->GetMTime();
    // The worker copy: cells and bounds are built here so that the workers only read it.
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->DeepCopy(mesh);
    copy->BuildCells();
    double bounds[6];
    copy->GetBounds(bounds);
    auto source = std::make_shared<CutSource>();
    source->mesh = copy;
    {
      std::lock_guard<std::mutex> lock(cutMutex);
      source->matrix = cutSource->matrix;
      cutSource = std::move(source);
      cutCache.clear();
      lastCut = nullptr;
    }
  }
  return mesh;
}

vtkIdType TPolyObjectVTK::GetNumberOfCells() { return GetPolyData()->GetNumberOfCells(); }

void TPolyObjectVTK::DropDerivedState() {
  obbTree = nullptr;
  closedState = -1;
}

// ---- placement -----------------------------------------------------------------------------------

void TPolyObjectVTK::GetAxis(double primary[3], double secondary[3]) {
  vtkMatrix4x4* m = actor->GetMatrix();
  for (int r = 0; r < 3; ++r) {
    primary[r] = secondary[r] = 0;
    for (int c = 0; c < 3; ++c) {
      primary[r] += m->GetElement(r, c) * axisPrimary[c];
      secondary[r] += m->GetElement(r, c) * axisSecondary[c];
    }
  }
}

void TPolyObjectVTK::SetAxis(const double primary[3], const double secondary[3]) {
  for (int i = 0; i < 3; ++i) {
    axisPrimary[i] = primary[i];
    axisSecondary[i] = secondary[i];
  }
}

void TPolyObjectVTK::AlignAxis(const double primary[3], const double secondary[3]) {
  double position[3];
  actor->GetPosition(position);
  double p[3], s[3];
  GetAxis(p, s);
  double targetP[3] = {primary[0], primary[1], primary[2]};
  double targetS[3] = {secondary[0], secondary[1], secondary[2]};
  if (!NormalizeVector(p) || !NormalizeVector(s)) return;
  if (NormalizeVector(targetP)) {
    const double d = std::clamp(vtkMath::Dot(p, targetP), -1.0, 1.0);
    if (std::fabs(d - 1.0) > kTolerance) {
      if (std::fabs(d + 1.0) <= kTolerance) {
        RotateAboutWorldPoint(180.0, s, position);
      } else {
        double n[3];
        vtkMath::Cross(p, targetP, n);
        if (NormalizeVector(n)) RotateAboutWorldPoint(vtkMath::DegreesFromRadians(std::acos(d)), n, position);
      }
    }
  }
  GetAxis(p, s);
  if (!NormalizeVector(p) || !NormalizeVector(s)) return;
  // Only the part of the target secondary across the primary can be matched.
  const double along = vtkMath::Dot(targetS, p);
  for (int i = 0; i < 3; ++i) targetS[i] -= along * p[i];
  if (NormalizeVector(targetS)) {
    const double c = std::clamp(vtkMath::Dot(s, targetS), -1.0, 1.0);
    if (std::fabs(c - 1.0) > kTolerance) {
      double angle = vtkMath::DegreesFromRadians(std::acos(c));
      double n[3];
      vtkMath::Cross(s, targetS, n);
      if (vtkMath::Dot(n, p) < 0) angle = -angle;
      RotateAboutWorldPoint(angle, p, position);
    }
  }
  InvalidateCutCache();
}

void TPolyObjectVTK::GetPosition(double out[3]) const { actor->GetPosition(out); }

void TPolyObjectVTK::SetPosition(const double position[3]) {
  actor->SetPosition(position[0], position[1], position[2]);
  InvalidateCutCache();
}

void TPolyObjectVTK::RotateWXYZ(double angle, double x, double y, double z, const double* centre) {
  double pivot[3];
  if (centre) {
    for (int i = 0; i < 3; ++i) pivot[i] = centre[i];
  } else {
    actor->GetPosition(pivot);
  }
  const double axis[3] = {x, y, z};
  RotateAboutWorldPoint(angle, axis, pivot);
  InvalidateCutCache();
}

void TPolyObjectVTK::RotateAboutWorldPoint(double angle, const double axis[3], const double centre[3]) {
  double unit[3] = {axis[0], axis[1], axis[2]};
  if (!NormalizeVector(unit) || !std::isfinite(angle)) return;
  // The actor turns about the world point position + origin; move its position so that the turn
  // is about the centre instead: pos' = c - o + R (pos + o - c).
  double origin[3], position[3];
  actor->GetOrigin(origin);
  actor->GetPosition(position);
  vtkNew<vtkTransform> rotation;
  rotation->RotateWXYZ(angle, unit);
  const double arm[3] = {position[0] + origin[0] - centre[0], position[1] + origin[1] - centre[1],
                         position[2] + origin[2] - centre[2]};
  double turned[3];
  rotation->TransformVector(arm, turned);
  actor->RotateWXYZ(angle, unit[0], unit[1], unit[2]);
  actor->SetPosition(centre[0] - origin[0] + turned[0], centre[1] - origin[1] + turned[1],
                     centre[2] - origin[2] + turned[2]);
}

// ---- appearance ----------------------------------------------------------------------------------

void TPolyObjectVTK::SetColor(double r, double g, double b) { actor->GetProperty()->SetColor(r, g, b); }

void TPolyObjectVTK::SetColor(const QColor& colour) {
  SetColor(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0);
}

QColor TPolyObjectVTK::GetColor() const {
  double c[3];
  actor->GetProperty()->GetColor(c);
  auto channel = [](double v) { return std::clamp(static_cast<int>(v * 255.0), 0, 255); };
  return QColor(channel(c[0]), channel(c[1]), channel(c[2]), 255);
}

int TPolyObjectVTK::IsVisible() const { return actor->GetVisibility() ? 1 : 0; }

void TPolyObjectVTK::SetVisible(int visible) { actor->SetVisibility(visible ? 1 : 0); }

int TPolyObjectVTK::GetOpacityPercent() const {
  return static_cast<int>(actor->GetProperty()->GetOpacity() * 100.0);
}

void TPolyObjectVTK::SetOpacityPercent(int percent) { actor->GetProperty()->SetOpacity(percent / 100.0); }

void TPolyObjectVTK::SetMaterial(double ambient, double diffuse, double specular, double specularPower) {
  vtkProperty* property = actor->GetProperty();
  property->SetAmbient(ambient);
  property->SetDiffuse(diffuse);
  property->SetSpecularPower(specularPower);
  property->SetSpecular(specular);
}

// ---- search structures ---------------------------------------------------------------------------

vtkOBBTree* TPolyObjectVTK::GetOBBTree() {
  vtkPolyData* mesh = GetPolyData();
  if (!obbTree) {
    obbTree = vtkSmartPointer<vtkOBBTree>::New();
    obbTree->SetDataSet(mesh);
    obbTree->AutomaticOn();
    if (mesh->GetNumberOfCells() > 0) obbTree->BuildLocator();
    obbTree->SetTolerance(0);
  }
  return obbTree;
}

void TPolyObjectVTK::ReleaseOBBTree() { obbTree = nullptr; }

int TPolyObjectVTK::IsClosed() {
  vtkPolyData* mesh = GetPolyData();
  if (closedState < 0) {
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(mesh);
    edges->FeatureEdgesOff();
    edges->BoundaryEdgesOn();
    edges->NonManifoldEdgesOn();
    edges->ManifoldEdgesOff();
    edges->Update();
    closedState = edges->GetOutput()->GetNumberOfCells() == 0 ? 1 : 0;
  }
  return closedState;
}

int TPolyObjectVTK::Collides(TPolyObjectVTK* other) {
  vtkPolyData* mesh = GetPolyData();
  if (!mesh->GetPoints() || mesh->GetNumberOfPoints() == 0) {
    CatchException("Invalid: GetPolyData()->GetPoints()->GetNumberOfPoints()");
    return 0;
  }
  vtkPolyData* target = other ? other->GetPolyData() : nullptr;
  if (!target) {
    CatchException("Invalid: target->GetPolyData()");
    return 0;
  }
  if (!target->GetPoints() || target->GetNumberOfPoints() == 0) {
    CatchException("Invalid: target->GetPolyData()->GetPoints()->GetNumberOfPoints()");
    return 0;
  }
  vtkNew<vtkMatrix4x4> matrix0, matrix1;
  matrix0->DeepCopy(actor->GetMatrix());
  matrix1->DeepCopy(other->actor->GetMatrix());
  vtkNew<vtkCollisionDetectionFilter> collision;
  collision->SetCollisionModeToFirstContact();
  collision->SetInputData(0, mesh);
  collision->SetInputData(1, target);
  collision->SetMatrix(0, matrix0);
  collision->SetMatrix(1, matrix1);
  collision->Update();
  vtkPolyData* contacts = collision->GetContactsOutput();
  return contacts && contacts->GetNumberOfPoints() > 0 ? 1 : 0;
}

bool TPolyObjectVTK::IsSurfaceClosed() {
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips() == 0) return false;
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->FeatureEdgesOff();
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells() == 0;
}

// ---- segment search for worker threads ----------------------------------------------------------

bool TPolyObjectVTK::BuildSculptLocators(int threadCount) {
  ReleaseSculptLocators();
  if (threadCount < 1 || threadCount > kMaxSculptThreads) return false;
  vtkPolyData* mesh = GetPolyData();
  if (!mesh->GetPoints() || mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips() == 0) return false;
  // Only the faces stop a ray: stray vertices and lines of a scan would catch it within the
  // tolerance.
  vtkNew<vtkPolyData> faces;
  faces->SetPoints(mesh->GetPoints());
  faces->SetPolys(mesh->GetPolys());
  faces->SetStrips(mesh->GetStrips());
  vtkNew<vtkTransform> placement;
  placement->SetMatrix(actor->GetMatrix());
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(faces);
  place->SetTransform(placement);
  place->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
  place->Update();
  auto placed = vtkSmartPointer<vtkPolyData>::New();
  placed->DeepCopy(place->GetOutput());
  // Cells, links and bounds are made here so that the workers' searches only read the copy.
  placed->BuildCells();
  double bounds[6];
  placed->GetBounds(bounds);
  std::vector<SculptLocator> locators(static_cast<size_t>(threadCount));
  for (SculptLocator& entry : locators) {
    entry.locator = vtkSmartPointer<vtkCellLocator>::New();
    entry.locator->SetDataSet(placed);
    entry.locator->CacheCellBoundsOn();
    entry.locator->AutomaticOn();
    entry.locator->BuildLocator();
    entry.cell = vtkSmartPointer<vtkGenericCell>::New();
  }
  sculptMesh = placed;
  sculptLocators = std::move(locators);
  locatorsReported = false;
  return true;
}

void TPolyObjectVTK::ReleaseSculptLocators() {
  sculptLocators.clear();
  sculptMesh = nullptr;
  locatorsReported = false;
}

void TPolyObjectVTK::ReportMissingLocators() const {
  if (locatorsReported.exchange(true)) return;
  static const QString text = QStringLiteral("Locators not nitialised");
  if (OnOwnerThread()) {
    CatchException(text);
  } else {
    // A message box can only be shown on the GUI thread; the object as context drops the report
    // when the object goes first.
    QMetaObject::invokeMethod(const_cast<TPolyObjectVTK*>(this), [] { CatchException(text); },
                              Qt::QueuedConnection);
  }
}

int TPolyObjectVTK::IntersectSegment(const double a[3], const double b[3], double* t, int thread) const {
  if (t) *t = 0;
  if (thread < 0 || static_cast<size_t>(thread) >= sculptLocators.size()) {
    ReportMissingLocators();
    return 0;
  }
  if (!a || !b) return 0;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(a[i]) || !std::isfinite(b[i])) return 0;
  if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) return 0;
  const SculptLocator& entry = sculptLocators[static_cast<size_t>(thread)];
  double hitT = 0, x[3], pcoords[3];
  int subId = 0;
  vtkIdType cellId = -1;
  if (!entry.locator->IntersectWithLine(a, b, kSegmentTolerance, hitT, x, pcoords, subId, cellId,
                                        entry.cell)) {
    return 0;
  }
  if (t) *t = hitT;
  return 1;
}

// ---- mesh editing --------------------------------------------------------------------------------

bool TPolyObjectVTK::BooleanWith(TPolyObjectVTK* other) {
  GlobalLog("BinaryOperation START");
  QString problem;
  vtkSmartPointer<vtkPolyData> result;
  try {
    if (!other) {
      problem = "no second object";
    } else {
      // The other mesh in this object's space: its placement, then the inverse of ours.
      vtkNew<vtkMatrix4x4> toObject;
      toObject->DeepCopy(actor->GetMatrix());
      if (std::fabs(toObject->Determinant()) < 1e-300) {
        problem = "the object's placement cannot be inverted";
      } else {
        toObject->Invert();
        vtkNew<vtkTransform> transform;
        transform->PostMultiply();
        transform->SetMatrix(other->actor->GetMatrix());
        transform->Concatenate(toObject);
        vtkNew<vtkPolyData> tool;
        tool->ShallowCopy(other->GetPolyData());
        vtkNew<vtkTransformPolyDataFilter> place;
        place->SetInputData(tool);
        place->SetTransform(transform);
        place->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
        place->Update();
        const TMeshBoolean::Result boolean =
            TMeshBoolean::Compute(GetPolyData(), place->GetOutput(), TMeshBoolean::kDifference);
        if (!boolean.ok) {
          problem = QString::fromStdString(boolean.message);
        } else {
          // Points closer than the tolerance merge; a face that collapses goes (it does not
          // turn into a line, which would open the surface).
          vtkNew<vtkCleanPolyData> clean;
          clean->SetInputData(boolean.mesh);
          clean->PointMergingOn();
          clean->SetTolerance(1e-10);
          clean->ConvertPolysToLinesOff();
          clean->ConvertLinesToPointsOff();
          clean->ConvertStripsToPolysOff();
          vtkNew<vtkPolyDataNormals> normals;
          normals->SetInputConnection(clean->GetOutputPort());
          normals->SplittingOff();
          normals->ComputePointNormalsOn();
          normals->ComputeCellNormalsOn();
          normals->Update();
          result = vtkSmartPointer<vtkPolyData>::New();
          result->DeepCopy(normals->GetOutput());
        }
      }
    }
  } catch (const std::exception& error) {
    problem = QString::fromUtf8(error.what());
    result = nullptr;
  }
  if (!result) {
    GlobalLog("BinaryOperation failed: " + problem);
    if (!booleanFailed) {
      booleanFailed = true;
      CatchException("Some guide extrusions were not created.");
    }
    return false;
  }
  mapper->ScalarVisibilityOff();
  SetMesh(result);
  GlobalLog("BinaryOperation END");
  return true;
}

bool TPolyObjectVTK::CutWithPolygon(int keepWholeCells, vtkPoints* polygon) {
  if (!polygon || polygon->GetNumberOfPoints() < 3) return false;
  double normal[3] = {0, 0, 0};
  vtkPolygon::ComputeNormal(polygon, normal);
  if (!(vtkMath::Norm(normal) > 0.5)) return false;  // a unit normal, or zero without area
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips() == 0) return false;

  vtkNew<vtkPolyData> input;
  input->ShallowCopy(mesh);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(input);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(triangles->GetOutputPort());
  normals->SplittingOff();
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOn();
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOn();
  // Negative inside the prism of the loop, positive outside.
  vtkNew<vtkImplicitSelectionLoop> loop;
  loop->SetLoop(polygon);
  loop->AutomaticNormalGenerationOn();
  auto result = vtkSmartPointer<vtkPolyData>::New();
  if (keepWholeCells) {
    // The cells whose corners all lie outside, copied whole with their point and cell data.
    normals->Update();
    vtkPolyData* source = normals->GetOutput();
    std::vector<char> outside(static_cast<size_t>(source->GetNumberOfPoints()));
    for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i)
      outside[static_cast<size_t>(i)] = loop->FunctionValue(source->GetPoint(i)) > 0 ? 1 : 0;
    vtkNew<vtkIdList> keep, ids;
    for (vtkIdType c = 0; c < source->GetNumberOfCells(); ++c) {
      source->GetCellPoints(c, ids);
      bool whole = ids->GetNumberOfIds() > 0;
      for (vtkIdType k = 0; whole && k < ids->GetNumberOfIds(); ++k)
        whole = outside[static_cast<size_t>(ids->GetId(k))] != 0;
      if (whole) keep->InsertNextId(c);
    }
    vtkNew<vtkPoints> points;
    points->SetDataType(source->GetPoints()->GetDataType());
    result->SetPoints(points);
    result->AllocateExact(keep->GetNumberOfIds(), 3 * keep->GetNumberOfIds());
    result->GetPointData()->CopyAllocate(source->GetPointData());
    result->GetCellData()->CopyAllocate(source->GetCellData());
    result->CopyCells(source, keep);
    result->Squeeze();
  } else {
    vtkNew<vtkClipPolyData> clip;
    clip->SetInputConnection(normals->GetOutputPort());
    clip->SetClipFunction(loop);
    clip->SetValue(0);
    clip->InsideOutOff();
    clip->Update();
    result->DeepCopy(clip->GetOutput());
  }
  SetMesh(result);
  return true;
}

// ---- 2D sections ---------------------------------------------------------------------------------

void TPolyObjectVTK::ClearCutCache(bool requestRender) {
  {
    std::lock_guard<std::mutex> lock(cutMutex);
    cutCache.clear();
    lastCut = nullptr;
  }
  if (requestRender && OnOwnerThread() && RenderRequest()) RenderRequest()();
}

void TPolyObjectVTK::InvalidateCutCache() {
  if (OnOwnerThread()) RefreshCutSource();
  ClearCutCache(true);
}

void TPolyObjectVTK::ResetCutCache() { InvalidateCutCache(); }

void TPolyObjectVTK::DropSliceCache() { ClearCutCache(false); }

void TPolyObjectVTK::PrepareSliceCut() { RefreshCutSource(); }

void TPolyObjectVTK::RefreshCutSource() {
  GetPolyData();  // refreshes the worker mesh when the mesh changed
  std::array<double, 16> matrix;
  MatrixToArray(actor->GetMatrix(), matrix);
  std::lock_guard<std::mutex> lock(cutMutex);
  if (cutSource->matrix == matrix) return;
  auto source = std::make_shared<CutSource>();
  source->mesh = cutSource->mesh;
  source->matrix = matrix;
  cutSource = std::move(source);
  cutCache.clear();
  lastCut = nullptr;
}

vtkSmartPointer<vtkPolyData> TPolyObjectVTK::FindOrComputeCut(const double origin[3], const double normal[3]) {
  double n[3] = {normal[0], normal[1], normal[2]};
  if (!NormalizeVector(n)) return nullptr;
  std::shared_ptr<const CutSource> source;
  {
    std::lock_guard<std::mutex> lock(cutMutex);
    for (const CutEntry& entry : cutCache)
      if (SamePlane(origin, n, entry.origin, entry.normal)) return entry.cut;
    source = cutSource;
  }
  vtkSmartPointer<vtkPolyData> cut;
  try {
    cut = CutPlacedMesh(source->mesh, source->matrix, origin, n);
  } catch (const std::exception&) {
    cut = nullptr;
  }
  std::lock_guard<std::mutex> lock(cutMutex);
  // A cut of a mesh or placement that changed meanwhile is not cached.
  if (source == cutSource) {
    if (cutCache.size() >= kCutCacheSize) cutCache.erase(cutCache.begin());
    CutEntry entry;
    for (int i = 0; i < 3; ++i) {
      entry.origin[i] = origin[i];
      entry.normal[i] = n[i];
    }
    entry.cut = cut;
    cutCache.push_back(entry);
  }
  return cut;
}

void TPolyObjectVTK::ComputeSliceCut(const double origin[3], const double normal[3]) {
  if (OnOwnerThread()) RefreshCutSource();
  vtkSmartPointer<vtkPolyData> cut = FindOrComputeCut(origin, normal);
  std::lock_guard<std::mutex> lock(cutMutex);
  lastCut = cut;
}

vtkPolyData* TPolyObjectVTK::GetSliceCut() const {
  std::lock_guard<std::mutex> lock(cutMutex);
  return lastCut;
}

void TPolyObjectVTK::DrawCut(TWidget2D* widget, const QColor& colour, int penWidth) {
  if (!widget || !widget->HasImage() || widget->GetImageType() == CPR) return;
  RefreshCutSource();
  double origin[3], normal[3];
  widget->GetOrigin(origin);
  widget->GetNormal(normal);
  vtkSmartPointer<vtkPolyData> cut = FindOrComputeCut(origin, normal);
  if (!cut) return;
  vtkCellArray* lines = cut->GetLines();
  vtkNew<vtkIdList> ids;
  lines->InitTraversal();
  while (lines->GetNextCell(ids)) {
    for (vtkIdType i = 0; i + 1 < ids->GetNumberOfIds(); ++i) {
      double a[3], b[3];
      cut->GetPoint(ids->GetId(i), a);
      cut->GetPoint(ids->GetId(i + 1), b);
      widget->DrawLine(a, b, colour, penWidth);
    }
  }
}

TCutImageFrame TPolyObjectVTK::GetCutImageFrame(TWidget2D* widget) {
  TCutImageFrame frame;
  if (!widget || !widget->HasImage() || widget->GetImageType() == CPR) return frame;
  const TPresenter2D* presenter = widget->GetPresenter();
  if (!presenter) return frame;
  widget->GetOrigin(frame.planeOrigin);
  widget->GetNormal(frame.planeNormal);
  const double zero[3] = {0, 0, 0};
  presenter->WorldToImage(zero, frame.image0);
  for (int k = 0; k < 3; ++k) {
    double unit[3] = {0, 0, 0};
    unit[k] = 1;
    double image[2];
    presenter->WorldToImage(unit, image);
    for (int j = 0; j < 2; ++j) frame.imagePerWorld[k][j] = image[j] - frame.image0[j];
  }
  frame.valid = true;
  return frame;
}

void TPolyObjectVTK::FillCut(TWidget2D* widget, QImage* overlay, const QColor& colour) {
  FillCut(GetCutImageFrame(widget), overlay, colour);
}

void TPolyObjectVTK::FillCut(const TCutImageFrame& frame, QImage* overlay, const QColor& colour) {
  if (!frame.valid || !overlay || overlay->isNull()) return;
  if (OnOwnerThread()) RefreshCutSource();
  vtkSmartPointer<vtkPolyData> cut = FindOrComputeCut(frame.planeOrigin, frame.planeNormal);
  if (!cut) return;
  // Overlay pixel (u, v) covers image positions [u - 0.5, u + 0.5), so painter coordinates are
  // image coordinates plus one half.
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  vtkCellArray* lines = cut->GetLines();
  vtkNew<vtkIdList> ids;
  lines->InitTraversal();
  while (lines->GetNextCell(ids)) {
    const vtkIdType n = ids->GetNumberOfIds();
    if (n < 4) continue;  // a closed loop has at least three distinct points
    double first[3], last[3];
    cut->GetPoint(ids->GetId(0), first);
    cut->GetPoint(ids->GetId(n - 1), last);
    const bool closed = ids->GetId(0) == ids->GetId(n - 1) ||
                        vtkMath::Distance2BetweenPoints(first, last) < kTolerance * kTolerance;
    if (!closed) continue;
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(n));
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3], image[2];
      cut->GetPoint(ids->GetId(i), p);
      frame.WorldToImage(p, image);
      polygon << QPointF(image[0] + 0.5, image[1] + 0.5);
    }
    path.addPolygon(polygon);
    path.closeSubpath();
  }
  if (path.isEmpty()) return;
  std::lock_guard<std::mutex> lock(OverlayPaintMutex());
  QPainter painter(overlay);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(path);
}
