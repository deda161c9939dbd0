/*
 * Keeps a surface and its control cage in two states, initial and current, and moves the surface
 * when the cage has been edited. SetUp or a load fills the data; LinkUp then creates the deformer
 * from the initial state. Deform measures how far each cage point has moved from its initial place
 * and applies those displacements to the initial shapes, so repeated calls do not add up. Without
 * a deformer, Deform does nothing.
 */
#include "xDeformedMesh.h"

#include "xLoadProject.h"
#include "xMeanValueCageDeformer.h"
#include "xProjectElements.h"
#include "xSaveProject.h"

#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QString>

#include <cstring>
#include <limits>
#include <vector>

namespace {

QDomElement WriteOffset(QDomDocument& doc, QDomElement& parent, const QString& name, std::int64_t offset) {
  return xSerialize::WriteArray64(doc, parent, name, &offset, 1);
}

// Returns null when the mesh has no such array or it does not hold floats; WriteData then leaves
// the element out.
vtkFloatArray* WeightsOf(vtkPolyData* mesh) {
  return vtkFloatArray::SafeDownCast(mesh->GetPointData()->GetArray("Weights"));
}

// Float points, so the deformer and the editor see the same coordinates.
vtkSmartPointer<vtkPoints> FloatPoints() {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  return points;
}

}  // namespace

xDeformedMesh::xDeformedMesh(std::int64_t enabledControlPoints)
    : initialPoints(FloatPoints()),
      initialControlPoints(FloatPoints()),
      mesh(vtkSmartPointer<vtkPolyData>::New()),
      controlMesh(vtkSmartPointer<vtkPolyData>::New()),
      NumOfEnabledControlPts(enabledControlPoints) {
  mesh->SetPoints(FloatPoints());
  controlMesh->SetPoints(FloatPoints());
}

xDeformedMesh::~xDeformedMesh() = default;

vtkPoints* xDeformedMesh::GetControlPoints() const { return controlMesh->GetPoints(); }

void xDeformedMesh::SetUp(vtkPolyData* surface, vtkPolyData* cage) {
  mesh->DeepCopy(surface);
  controlMesh->DeepCopy(cage);
  // The initial points are taken from the fresh copies, so a new set-up starts with zero
  // displacement and drops any earlier pose.
  initialPoints->DeepCopy(mesh->GetPoints());
  initialControlPoints->DeepCopy(controlMesh->GetPoints());
  LinkUp();
}

void xDeformedMesh::LinkUp() {
  // The old deformer goes first, so when a check below fails none is left that belongs to former
  // meshes. The initial and current point counts have to agree because points are paired by index.
  deformer.reset();
  vtkPoints* current = mesh->GetPoints();
  vtkPoints* cage = controlMesh->GetPoints();
  if (!current || !cage || initialPoints->GetNumberOfPoints() == 0 || initialControlPoints->GetNumberOfPoints() == 0 ||
      current->GetNumberOfPoints() != initialPoints->GetNumberOfPoints() ||
      cage->GetNumberOfPoints() != initialControlPoints->GetNumberOfPoints() || controlMesh->GetNumberOfPolys() == 0)
    return;
  // The weights belong to the initial state; the current state is put back afterwards.
  vtkNew<vtkPoints> keptMesh, keptCage;
  keptMesh->DeepCopy(current);
  keptCage->DeepCopy(cage);
  // Coordinates are copied into the existing point objects instead of replacing them, so the
  // meshes given to the deformer keep the same points throughout.
  current->DeepCopy(initialPoints);
  cage->DeepCopy(initialControlPoints);
  deformer = std::make_unique<MeanValueCageDeformer>(mesh, controlMesh);
  current->DeepCopy(keptMesh);
  cage->DeepCopy(keptCage);
  mesh->Modified();
}

void xDeformedMesh::Deform() {
  if (!deformer) return;
  vtkPoints* cage = controlMesh->GetPoints();
  const vtkIdType n = cage->GetNumberOfPoints();
  vtkNew<vtkFloatArray> displacements;
  displacements->SetNumberOfComponents(3);
  displacements->SetNumberOfTuples(n);
  // The displacements have to be taken before the cage is set back below, since the edit exists
  // only in its current coordinates. A cage point moved from x = 2 to x = 2.5 gives 0.5.
  for (vtkIdType j = 0; j < n; ++j) {
    double now[3], then[3];
    cage->GetPoint(j, now);
    initialControlPoints->GetPoint(j, then);
    const float d[3] = {float(now[0] - then[0]), float(now[1] - then[1]), float(now[2] - then[2])};
    displacements->SetTypedTuple(j, d);
  }
  // Cage and surface both return to the initial state, the one the displacements are measured
  // from, before Apply runs.
  cage->DeepCopy(initialControlPoints);
  mesh->GetPoints()->DeepCopy(initialPoints);
  deformer->Apply(displacements);
  cage->Modified();
  mesh->GetPoints()->Modified();
  mesh->Modified();
}

QDomElement xDeformedMesh::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("DeformedMesh"));
  parent.appendChild(element);
  WriteArray64(doc, element, QStringLiteral("NumOfEnabledControlPts"), &NumOfEnabledControlPts, 1);
  // Point data goes into the project, and the elements hold only the offsets it returns. Without a
  // project there is nowhere to put it, so only the count is written.
  if (!project) return element;
  WritePolyDataElement(doc, element, QStringLiteral("Mesh"), mesh, project);
  WritePolyDataElement(doc, element, QStringLiteral("ControlMesh"), controlMesh, project);
  WriteOffset(doc, element, QStringLiteral("InitialPoints"), project->AppendPoints(initialPoints));
  WriteOffset(doc, element, QStringLiteral("InitialControlPoints"), project->AppendPoints(initialControlPoints));
  if (vtkFloatArray* weights = WeightsOf(mesh)) {
    // The record is raw 4-byte floats without a length, so the tuple count goes into an attribute:
    // 100 tuples make 400 bytes.
    const vtkIdType tuples = weights->GetNumberOfTuples();
    WriteOffset(doc, element, QStringLiteral("Weights"),
                project->AppendBytes(weights->GetPointer(0), int(tuples) * 4))
        .setAttribute(QStringLiteral("NumberOfTuples"), QString::number(tuples));
  }
  return element;
}

bool xDeformedMesh::ReadWeights(const QDomElement& element, xLoadProject* project) {
  bool numeric = false;
  const qlonglong tuples = element.attribute(QStringLiteral("NumberOfTuples")).toLongLong(&numeric);
  // A count the mesh does not have would weigh points that are not there.
  if (!numeric || tuples < 0 || tuples > std::numeric_limits<int>::max() / 4) return false;
  // The check works only once the mesh has points; before that any count within the limit passes.
  // Mesh therefore belongs before Weights, as WriteData orders them, also because reading Mesh
  // replaces the point data that holds the weights.
  if (mesh->GetNumberOfPoints() > 0 && tuples != mesh->GetNumberOfPoints()) return false;
  std::int64_t offset = 0;
  if (!project || !xLoadProject::ReadOffset(element, offset)) return false;
  vtkNew<vtkFloatArray> weights;
  // WeightsOf finds the array by this name when the object is saved again.
  weights->SetName("Weights");
  weights->SetNumberOfTuples(vtkIdType(tuples));
  std::vector<float> values(size_t(tuples), 0.0f);
  // A record that is not there or not of that size leaves the weights zero: no point moves.
  if (tuples > 0) project->ReadRawRecord(offset, values.data(), std::int64_t(tuples) * 4);
  if (tuples > 0) std::memcpy(weights->GetPointer(0), values.data(), size_t(tuples) * 4);
  mesh->GetPointData()->AddArray(weights);
  return true;
}

bool xDeformedMesh::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("NumOfEnabledControlPts"))
    return ReadValues(element, &NumOfEnabledControlPts, 1, 8);
  if (tag == QLatin1String("Mesh") || tag == QLatin1String("ControlMesh")) {
    vtkNew<vtkPolyData> read;
    if (!project || !project->ReadPolyDataAt(element, read)) return false;
    // The element fills only the current state of the surface or cage. The deformer is not touched
    // here, so LinkUp has to run after both meshes and both initial point sets have been read.
    vtkPolyData* target = tag == QLatin1String("Mesh") ? mesh : controlMesh;
    vtkSmartPointer<vtkPoints> points = FloatPoints();
    if (read->GetPoints()) points->DeepCopy(read->GetPoints());
    target->DeepCopy(read);
    // The points are set again after the copy, so the target holds float coordinates, and an empty
    // set instead of none when the record had no points.
    target->SetPoints(points);
    return true;
  }
  if (tag == QLatin1String("InitialPoints") || tag == QLatin1String("InitialControlPoints")) {
    vtkNew<vtkPoints> read;
    if (!project || !project->ReadPointsAt(element, read)) return false;
    (tag == QLatin1String("InitialPoints") ? initialPoints : initialControlPoints)->DeepCopy(read);
    return true;
  }
  if (tag == QLatin1String("Weights")) return ReadWeights(element, project);
  // Other names are not errors: their children are visited the same way.
  return ReadChildren(this, element, project, false);
}
