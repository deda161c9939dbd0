#include "xDenture.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QObject>

#include <array>

namespace {

using V3 = std::array<double, 3>;

// The outline's centre and its mean normal (Newell's, with the outline's order); false for an
// outline without area.
bool Frame(vtkPoints* outline, V3& centre, V3& normal) {
  const vtkIdType n = outline->GetNumberOfPoints();
  centre = {0, 0, 0};
  normal = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    outline->GetPoint(i, a);
    outline->GetPoint((i + 1) % n, b);
    normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
    normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
    normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
    for (int k = 0; k < 3; ++k) centre[size_t(k)] += a[k] / double(n);
  }
  return vtkMath::Normalize(normal.data()) > 1e-12;
}

// The outline lifted by `inner` and `outer` along the normal, closed by two fans about its centre
// and the wall between them; outward facing.
vtkSmartPointer<vtkPolyData> Slab(vtkPoints* outline, const V3& centre, const V3& normal, double inner, double outer) {
  const vtkIdType n = outline->GetNumberOfPoints();
  vtkNew<vtkPoints> points;
  auto lifted = [&](const double p[3], double by) {
    return points->InsertNextPoint(p[0] + by * normal[0], p[1] + by * normal[1], p[2] + by * normal[2]);
  };
  for (vtkIdType i = 0; i < n; ++i) lifted(outline->GetPoint(i), inner);
  for (vtkIdType i = 0; i < n; ++i) lifted(outline->GetPoint(i), outer);
  const vtkIdType low = lifted(centre.data(), inner), high = lifted(centre.data(), outer);
  // Newell's normal runs with the outline's order: the upper fan keeps it, the lower turns it.
  vtkNew<vtkCellArray> triangles;
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType j = (i + 1) % n;
    const vtkIdType top[3] = {high, n + i, n + j}, bottom[3] = {low, j, i};
    const vtkIdType wallA[3] = {i, j, n + j}, wallB[3] = {i, n + j, n + i};
    triangles->InsertNextCell(3, top);
    triangles->InsertNextCell(3, bottom);
    triangles->InsertNextCell(3, wallA);
    triangles->InsertNextCell(3, wallB);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  return mesh;
}

}  // namespace

xDenture::xDenture() : baseContour(vtkSmartPointer<vtkPoints>::New()) {}

xDenture::~xDenture() = default;

xMeshLabel* xDenture::GetDentureBase() const {
  if (dentureBaseId < 0) return nullptr;
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xMeshLabel*>(document->FindObject(dentureBaseId)) : nullptr;
}

std::shared_ptr<xMeshLabel> xDenture::CreateDentureBase(const xDentureParameters& values, vtkPoints* outline) {
  parameters = values;
  maxOffset = values.Offset + values.Thickness;
  baseContour = vtkSmartPointer<vtkPoints>::New();
  if (outline) baseContour->DeepCopy(outline);
  xMeshLabel* model = GetModel();
  if (!model || baseContour->GetNumberOfPoints() < 3) return nullptr;
  vtkNew<vtkPolyData> world;
  model->GetWorldMesh(world);
  double bounds[6];
  world->GetBounds(bounds);
  const V3 modelCentre = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2};
  // The slab stands on the outside of the jaw: an outline whose normal points into the model is
  // walked the other way round.
  vtkNew<vtkPoints> walked;
  V3 centre, normal, outward;
  if (!Frame(baseContour, centre, normal)) return nullptr;
  vtkMath::Subtract(centre.data(), modelCentre.data(), outward.data());
  const bool reverse = vtkMath::Dot(outward.data(), normal.data()) < 0;
  for (vtkIdType i = 0, n = baseContour->GetNumberOfPoints(); i < n; ++i)
    walked->InsertNextPoint(baseContour->GetPoint(reverse ? n - 1 - i : i));
  if (reverse)
    for (double& c : normal) c = -c;
  vtkSmartPointer<vtkPolyData> mesh = Slab(walked, centre, normal, values.Offset, maxOffset);
  xDocument* document = GetDocument();
  const int id = document ? document->NextObjectId() : -1;
  return std::make_shared<xMeshLabel>(QObject::tr("Denture Base"), kBaseKind, id, mesh, false);
}
