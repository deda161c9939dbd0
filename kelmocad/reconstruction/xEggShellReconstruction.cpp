/*
 * Gives implant teeth a starting point for registering their scan bodies, and saves and loads the
 * implant parts beside the inherited record. The start point is found on the mesh in its local
 * frame and stored in world coordinates with the id of the mesh it came from. Reading offers each
 * element to the implant keys first and passes the rest to the base class.
 */
#include "xEggShellReconstruction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <vtkPolyData.h>
#include <vtkTransform.h>

void xEggShellReconstruction::InitMarkerRegistrations() {
  xDocument* document = GetDocument();
  if (!document) return;
  const auto partOf = [](const std::map<int, int>& ids, int tooth) {
    const auto found = ids.find(tooth);
    return found == ids.end() ? -1 : found->second;
  };
  for (const auto& tooth : GetTeeth()) {
    if (!tooth || tooth->IsPontic()) continue;
    xMarkerRegistration* registration = tooth->GetMarkerRegistration();
    // The id -1 means no part, which makes the fallback work: the plain scan abutment is looked up
    // when the tooth has no secondary one.
    int id = partOf(IPSecondaryScanAbutmentId, tooth->GetId());
    if (id < 0) id = partOf(IPScanAbutmentId, tooth->GetId());
    if (id < 0) continue;
    auto* label = dynamic_cast<xMeshLabel*>(document->FindObject(id));
    if (!label || label->GetMesh()->GetNumberOfPoints() == 0) continue;
    double bounds[6];
    label->GetMesh()->GetBounds(bounds);
    // VTK orders bounds as x, y and z pairs, so bounds[5] is the highest local z. A box of -2 to
    // 2, -2 to 2 and 0 to 8 gives (0, 0, 8).
    const double top[3] = {0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), bounds[5]};
    double world[3];
    label->GetTransform()->TransformPoint(top, world);
    // The box's top centre lies off a rounded or slanted top: the surface point nearest to it.
    const float worldF[3] = {float(world[0]), float(world[1]), float(world[2])};
    float local[3] = {worldF[0], worldF[1], worldF[2]};
    // The search takes a world point and answers in local coordinates, hence the second transform.
    // When it finds nothing, world keeps the top centre of the box.
    if (label->FindClosestSurfacePointF(worldF, local, 0) >= 0) {
      const double onSurface[3] = {local[0], local[1], local[2]};
      label->GetTransform()->TransformPoint(onSurface, world);
    }
    registration->AddRegistrationPoint({float(world[0]), float(world[1]), float(world[2])});
    registration->SetLabelId(label->GetId());
  }
}

QDomElement xEggShellReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xScanAbutmentWaxupReconstruction::WriteData(doc, parent, project);
  WriteImplantKeys(doc, element);
  return element;
}

bool xEggShellReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  bool ok = true;
  // A true result means the element was an implant key, and ok tells whether its value could be
  // read. Such an element may carry children, which are read here because the base class does not
  // see it.
  if (ReadImplantKey(element, ok)) {
    if (!ok) return false;
    return element.firstChildElement().isNull() || ReadChildren(this, element, project, false);
  }
  return xScanAbutmentWaxupReconstruction::ReadData(element, project);
}
