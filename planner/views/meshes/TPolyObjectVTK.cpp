// Construction, mesh and appearance of the mesh objects.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"
#include "TViewServices.h"

#include <QThread>

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkCellLocator.h>
#include <vtkCellPicker.h>
#include <vtkGenericCell.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace polyobject;

// ---- construction --------------------------------------------------------------------------------

TPolyObjectVTK::RenderRequestHandler TPolyObjectVTK::SetRenderRequestHandler(RenderRequestHandler handler) {
  // Returns the handler that was installed before, so a caller can put it back later.
  return std::exchange(RenderRequest(), std::move(handler));
}

TPolyObjectVTK::TPolyObjectVTK(vtkRenderer* renderer_) : renderer(renderer_) {
  actor = vtkSmartPointer<vtkActor>::New();
  mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  // Stands in whenever no mesh is set, so the mapper has an input from the start and GetPolyData
  // never returns null.
  emptyMesh = vtkSmartPointer<vtkPolyData>::New();
  // Otherwise scalars carried by a mesh would override the colour set through SetColor.
  mapper->ScalarVisibilityOff();
  mapper->SetInputData(emptyMesh);
  actor->SetMapper(mapper);
  actor->GetProperty()->SetInterpolationToFlat();
  // Gives the cutting code a valid source, an empty mesh with identity placement, before any mesh
  // has been set.
  auto source = std::make_shared<CutSource>();
  source->mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkMatrix4x4> identity;
  MatrixToArray(identity, source->matrix);
  cutMatrix = source->matrix;
  cutSource = std::move(source);
  AttachActor();
}

TPolyObjectVTK::~TPolyObjectVTK() {
  // The picker would otherwise keep finding cells of a mesh that is gone.
  if (pickLocator && pickLocatorPicker) pickLocatorPicker->RemoveLocator(pickLocator);
  DetachActor();
}

// The membership test makes repeated calls harmless. Without a renderer the object works but is
// not displayed.
void TPolyObjectVTK::AttachActor() {
  if (renderer && !renderer->HasViewProp(actor)) renderer->AddActor(actor);
}

void TPolyObjectVTK::DetachActor() {
  if (renderer && renderer->HasViewProp(actor)) renderer->RemoveActor(actor);
}

vtkActor* TPolyObjectVTK::GetActor() const { return actor; }
vtkPolyDataMapper* TPolyObjectVTK::GetMapper() const { return mapper; }
vtkRenderer* TPolyObjectVTK::GetRenderer() const { return renderer; }

// The owner is the thread this QObject lives in, which changes if the object is moved to another
// thread.
bool TPolyObjectVTK::OnOwnerThread() const { return QThread::currentThread() == thread(); }

// ---- mesh ----------------------------------------------------------------------------------------

void TPolyObjectVTK::SetMesh(vtkPolyData* mesh) {
  mapper->SetInputData(mesh ? mesh : emptyMesh.Get());
  MeshChanged();
}

// Unlike SetMesh, this keeps the upstream pipeline attached, so later changes to its sources are
// picked up when GetPolyData updates the producer.
void TPolyObjectVTK::SetMeshConnection(vtkAlgorithmOutput* output) {
  if (output)
    mapper->SetInputConnection(output);
  else
    mapper->SetInputData(emptyMesh);
  MeshChanged();
}

// GetPolyData never sees a null mesh, so clearing stateMesh makes its comparison fail even if the
// same mesh is set again.
void TPolyObjectVTK::MeshChanged() {
  DropDerivedState();
  stateMesh = nullptr;  // the next GetPolyData drops what was made for the old mesh
  InvalidateCutCache();
}

// Every access also checks whether the caches still fit the mesh. The producer is updated first,
// since its output and modification time may be out of date until then. Code that edits the mesh
// in place has to raise its modification time, or the old derived results stay in use.
vtkPolyData* TPolyObjectVTK::GetPolyData() {
  if (vtkAlgorithmOutput* connection = mapper->GetInputConnection(0, 0))
    if (vtkAlgorithm* producer = connection->GetProducer()) producer->Update(connection->GetIndex());
  vtkPolyData* mesh = vtkPolyData::SafeDownCast(mapper->GetInput());
  if (!mesh) mesh = emptyMesh;
  if (mesh != stateMesh || mesh->GetMTime() != stateMeshTime) {
    DropDerivedState();
    stateMesh = mesh;
    stateMeshTime = mesh->GetMTime();
    // No copy here: a brush step or a voxel-tool preview changes the mesh on every step, and only
    // a cut handed to a worker needs one (RefreshCutSource makes it then).
    workerCopyStale = true;
    {
      // All cut results go under one lock, so a thread holding cutMutex cannot find some of them
      // dropped and others still old. ClearContourCache runs with the mutex held and must not lock
      // it again, as std::mutex is not recursive.
      std::lock_guard<std::mutex> lock(cutMutex);
      cutSourceCurrent = false;
      cutCache.clear();
      lastCut = nullptr;
      ClearContourCache();
    }
    emptyCutReported = false;
  }
  return mesh;
}

// Null for a mesh given through SetMesh: the mapper wraps plain data in a trivial producer, which
// is not a vtkPolyDataAlgorithm.
vtkPolyDataAlgorithm* TPolyObjectVTK::GetPolyDataAlgorithm() {
  vtkAlgorithmOutput* connection = mapper->GetInputConnection(0, 0);
  auto* producer = connection ? vtkPolyDataAlgorithm::SafeDownCast(connection->GetProducer()) : nullptr;
  if (producer) producer->Update(connection->GetIndex());
  return producer;
}

// Not a plain read: going through GetPolyData can run the pipeline and drop caches.
vtkIdType TPolyObjectVTK::GetNumberOfCells() { return GetPolyData()->GetNumberOfCells(); }

// Needed both when the mesh is replaced and when GetPolyData notices a change in place.
void TPolyObjectVTK::DropDerivedState() {
  obbTree = nullptr;
  closedState = -1;
}

// ---- appearance ----------------------------------------------------------------------------------

void TPolyObjectVTK::SetColor(double r, double g, double b) { actor->GetProperty()->SetColor(r, g, b); }

void TPolyObjectVTK::SetColor(const QColor& colour) {
  SetColor(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0);
}

QColor TPolyObjectVTK::GetColor() const {
  double c[3];
  actor->GetProperty()->GetColor(c);
  // Truncates rather than rounds, so 0.5 becomes 127; the clamp keeps out-of-range values
  // acceptable to QColor. Opacity is not reflected in the result, whose alpha is fixed at 255.
  auto channel = [](double v) { return std::clamp(static_cast<int>(v * 255.0), 0, 255); };
  return QColor(channel(c[0]), channel(c[1]), channel(c[2]), 255);
}

void TPolyObjectVTK::GetColor(double& r, double& g, double& b) const {
  actor->GetProperty()->GetColor(r, g, b);
}

int TPolyObjectVTK::IsVisible() const { return actor->GetVisibility() ? 1 : 0; }

namespace {

// One set of callbacks shared by all mesh objects, created on first use and empty until
// SetDisplaySync fills it.
TPolyObjectVTK::DisplaySync& InstalledDisplaySync() {
  static TPolyObjectVTK::DisplaySync sync;
  return sync;
}

}  // namespace

TPolyObjectVTK::DisplaySync TPolyObjectVTK::SetDisplaySync(DisplaySync sync) {
  return std::exchange(InstalledDisplaySync(), std::move(sync));
}

// The actor changes first, so the callback already finds the new state. Before the CAD module
// exists the change still applies, but nobody is notified. The sender is passed through untouched.
void TPolyObjectVTK::SetVisible(int visible, QObject* sender) {
  actor->SetVisibility(visible ? 1 : 0);
  if (!ViewServices().IsCadModuleCreated()) return;
  // A copy: the sync may install another one while it runs.
  const auto notify = InstalledDisplaySync().visibility;
  if (notify) notify(this, visible, sender);
}

// The fraction is truncated, not rounded: an opacity of 0.555 reads as 55.
int TPolyObjectVTK::GetOpacityPercent() const {
  return static_cast<int>(actor->GetProperty()->GetOpacity() * 100.0);
}

void TPolyObjectVTK::SetOpacityPercent(int percent, QObject* sender) {
  const double opacity = percent / 100.0;
  actor->GetProperty()->SetOpacity(opacity);
  if (!ViewServices().IsCadModuleCreated()) return;
  // The callback receives the fraction, not the percentage: 40 arrives as 0.4. It is copied before
  // the call for the same reason as in SetVisible.
  const auto notify = InstalledDisplaySync().opacity;
  if (notify) notify(this, opacity, sender);
}

// Changes only the lighting coefficients; colour and opacity keep their values.
void TPolyObjectVTK::SetMaterial(double ambient, double diffuse, double specular, double specularPower) {
  vtkProperty* property = actor->GetProperty();
  property->SetAmbient(ambient);
  property->SetDiffuse(diffuse);
  property->SetSpecularPower(specularPower);
  property->SetSpecular(specular);
}
