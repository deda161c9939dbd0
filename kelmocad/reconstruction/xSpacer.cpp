#include "xSpacer.h"

#include "xPillar.h"
#include "xPrimitiveMeshes.h"
#include "xToothInfo.h"

#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>

namespace {

const int kResolution = 48;

}  // namespace

xSpacer::xSpacer(const xToothInfo* tooth) {
  if (tooth) PlaceOnToothAxis(placement, tooth->GetPosition(0), tooth->GetDirection(0));
  GetMesh(meshData);
}

xSpacer::~xSpacer() = default;

void xSpacer::SetParams(const xSpacerParameters& value) {
  params = value;
  GetMesh(meshData);
}

void xSpacer::AfterRead(xLoadProject*) { GetMesh(meshData); }

void xSpacer::GetMesh(vtkPolyData* out) const {
  // Rounded at the top only: a cap twice as tall, centred on the bottom plane, cut there.
  // out may be the kept mesh: it is written only at the end.
  const float height = std::max(params.Height, 0.1f);
  const float radius = std::max(params.TopRadii, 0.1f);
  const float centre[3] = {0, 0, params.BottomOffset};
  vtkNew<vtkPolyData> full;
  MakeRoundedCylinderMesh(full, centre, radius, 2 * height, std::min(params.TopRoundness / radius, 0.5f), 4, kResolution);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0, 0, params.BottomOffset);
  plane->SetNormal(0, 0, 1);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(full);
  clip->SetClipFunction(plane);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(clip->GetOutputPort());
  clean->Update();
  out->DeepCopy(clean->GetOutput());
}

void xSpacer::GetExtrudedMesh(vtkPolyData* out) const {
  const float height = std::max(params.Height, 0.1f) + 5.0f;
  const float centre[3] = {0, 0, params.BottomOffset - 5.0f + height / 2};
  const float radius = std::max(params.TopRadii, 0.1f);
  MakeRoundedCylinderMesh(out, centre, radius, height, std::min(params.TopRoundness / radius, 0.5f), 4, kResolution);
}

QDomElement xSpacer::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("Spacer"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("Height"), &params.Height, 1);
  WriteArray32(doc, element, QStringLiteral("TopRadii"), &params.TopRadii, 1);
  WriteArray32(doc, element, QStringLiteral("TopRoundness"), &params.TopRoundness, 1);
  WriteArray32(doc, element, QStringLiteral("BottomOffset"), &params.BottomOffset, 1);
  WriteArray32(doc, element, QStringLiteral("BottomExtRadii"), &params.BottomExtRadii, 1);
  WriteArray32(doc, element, QStringLiteral("BottomIntRadii"), &params.BottomIntRadii, 1);
  WriteArray32(doc, element, QStringLiteral("BottomExtRoundness"), &params.BottomExtRoundness, 1);
  WriteArray32(doc, element, QStringLiteral("BottomIntRoundness"), &params.BottomIntRoundness, 1);
  WriteArray32(doc, element, QStringLiteral("BottomExtension"), &params.BottomExtension, 1);
  return element;
}

bool xSpacer::ReadData(const QDomElement& element, xLoadProject*) {
  const QString tag = element.tagName();
  float* target = tag == QLatin1String("Height")           ? &params.Height
                  : tag == QLatin1String("TopRadii")       ? &params.TopRadii
                  : tag == QLatin1String("TopRoundness")   ? &params.TopRoundness
                  : tag == QLatin1String("BottomOffset")   ? &params.BottomOffset
                  : tag == QLatin1String("BottomExtRadii") ? &params.BottomExtRadii
                  : tag == QLatin1String("BottomIntRadii") ? &params.BottomIntRadii
                  : tag == QLatin1String("BottomExtRoundness") ? &params.BottomExtRoundness
                  : tag == QLatin1String("BottomIntRoundness") ? &params.BottomIntRoundness
                  : tag == QLatin1String("BottomExtension") ? &params.BottomExtension
                                                           : nullptr;
  return !target || ReadValues(element, target, 1, 4);
}
