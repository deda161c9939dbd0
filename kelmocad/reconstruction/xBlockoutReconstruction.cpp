/*
 * Builds the blockout surface from the model's world mesh and keeps the blockout settings in XML
 * elements. Creating a surface records its parameters and new id in the fields that the key writer
 * saves and the key reader restores. The surface itself goes to the caller; only its id stays
 * here.
 */
#include "xBlockoutReconstruction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xSerialize.h"

#include <vtkFeatureEdges.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

std::shared_ptr<xVisualObject> xBlockoutReconstruction::CreateBlockoutSurface(const xBlockoutParams& params,
                                                                              vtkPolyData*, vtkPolyData* millingPath) {
  xDocument* document = GetDocument();
  xMeshLabel* model = GetBlockoutModel();
  // Checked before any field changes, so a call that fails here leaves the earlier parameters and
  // surface id as they were.
  if (!document || !model) return nullptr;
  BlockoutParams = params;
  LastMillingPointCount = millingPath ? millingPath->GetNumberOfPoints() : 0;
  double d[3];
  model->GetUndercutDir(d);
  // Normalize returns the length before scaling, 0 for a zero vector; +z then stands in, since a
  // zero direction would sweep nothing.
  if (vtkMath::Normalize(d) == 0) d[0] = 0, d[1] = 0, d[2] = 1;
  vtkNew<vtkPolyData> world;
  model->GetWorldMesh(world);
  // An open model's rim is swept away from the restoration, filling what lies below it; a
  // closed one already bounds what it blocks out.
  vtkNew<vtkFeatureEdges> rims;
  // With only boundary edges on, a single output cell means the mesh is open; an empty mesh gives
  // none and is copied as it is.
  rims->SetInputData(world);
  rims->BoundaryEdgesOn();
  rims->FeatureEdgesOff();
  rims->NonManifoldEdgesOff();
  rims->ManifoldEdgesOff();
  rims->Update();
  vtkNew<vtkPolyData> swept;
  if (rims->GetOutput()->GetNumberOfCells() > 0) {
    vtkNew<vtkLinearExtrusionFilter> extrude;
    extrude->SetInputData(world);
    extrude->SetExtrusionTypeToVectorExtrusion();
    extrude->SetVector(d);
    // d has unit length, so the factor is the distance: Extrusion 10 and Offset 0.5 move the far
    // copy 10.5 along -d.
    extrude->SetScaleFactor(-(params.Extrusion + params.Offset));
    extrude->CappingOn();
    vtkNew<vtkTriangleFilter> triangles;
    // The extrusion's side walls come out as triangle strips; this splits them into separate
    // triangles.
    triangles->SetInputConnection(extrude->GetOutputPort());
    triangles->Update();
    swept->DeepCopy(triangles->GetOutput());
  } else {
    swept->DeepCopy(world);
  }
  auto surface = std::make_shared<xMeshLabel>(QStringLiteral("Blockout Surface"), 58, document->NextObjectId(),
                                              swept, false);
  surface->SetMaxilla(model->IsMaxilla());
  BlockoutSurfaceId = surface->GetId();
  return surface;
}

void xBlockoutReconstruction::WriteBlockoutKeys(QDomDocument& doc, QDomElement& element) const {
  xSerialize::WriteArray32(doc, element, QStringLiteral("BlockoutModelId"), &BlockoutModelId, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("BlockoutSurfaceId"), &BlockoutSurfaceId, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("BlockoutOffset"), &BlockoutParams.Offset, 1);
  const unsigned char tool = BlockoutParams.ApplyTool ? 1 : 0;
  xSerialize::WriteBytes(doc, element, QStringLiteral("BlockoutApplyTool"), &tool, 1);
}

bool xBlockoutReconstruction::ReadBlockoutKey(const QDomElement& element, bool& ok) {
  // An unknown tag returns false with ok still true, so a foreign element does not count as
  // damage.
  ok = true;
  const QString tag = element.tagName();
  if (tag == QLatin1String("BlockoutModelId")) return (ok = xSerialize::ReadValues(element, &BlockoutModelId, 1, 4)), true;
  if (tag == QLatin1String("BlockoutSurfaceId")) return (ok = xSerialize::ReadValues(element, &BlockoutSurfaceId, 1, 4)), true;
  if (tag == QLatin1String("BlockoutOffset")) return (ok = xSerialize::ReadValues(element, &BlockoutParams.Offset, 1, 4)), true;
  if (tag == QLatin1String("BlockoutApplyTool")) {
    unsigned char value = 0;
    ok = xSerialize::ReadValues(element, &value, 1, 1);
    BlockoutParams.ApplyTool = value != 0;
    return true;
  }
  return false;
}
