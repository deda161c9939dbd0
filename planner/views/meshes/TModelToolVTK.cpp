/*
 * Builds a set of cylinders and flattened discs and shows them as one wireframe mesh. The
 * constructor does all the work: the part mode and the lengths decide which sources exist, those
 * that need it are shifted along y, and the results are appended, turned and connected to the base
 * class's mapper. Sources that were not made stay null, and the later steps test for that instead
 * of repeating the mode logic. Dimensions arrive in model units; only the tolerance setting is
 * converted from millimetres.
 */
#include "TModelToolVTK.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "xCutCylinderSource.h"
#include "xImplantSource.h"

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

namespace {

// Without raw data there is no scale to apply, so the millimetre value is used unchanged.
double MmToModel(double mm) { return xRawDataGlobal ? xRawDataGlobal->MmToModel(mm) : mm; }

// A closed 128-sided cylinder of the radius and height along y, centred on the origin.
vtkSmartPointer<xImplantSource> Cylinder(double radius, double height) {
  auto source = vtkSmartPointer<xImplantSource>::New();
  source->SetTopRadius(radius);
  source->SetBottomRadius(radius);
  source->SetHeight(height);
  source->SetResolution(128);
  return source;
}

// A disc of the radius along y with one flat (cut size not negative) or two.
vtkSmartPointer<xCutCylinderSource> FlattenedDisc(double radius, double height, double cutSize,
                                                 double offset) {
  auto source = vtkSmartPointer<xCutCylinderSource>::New();
  source->SetRadius(0);
  source->SetCutRadius(radius);
  source->SetHeight(height);
  source->SetCutType(cutSize < 0 ? 3 : 2);
  source->SetCutOffset(offset);
  return source;
}

// Moves a source along y in its own frame, before the common turn. The transform is also handed
// back through the reference so that the caller can keep it in a member.
vtkSmartPointer<vtkTransformPolyDataFilter> Shifted(vtkAlgorithm* input, double dy,
                                                    vtkSmartPointer<vtkTransform>& transform) {
  transform = vtkSmartPointer<vtkTransform>::New();
  transform->Translate(0, dy, 0);
  auto filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  filter->SetTransform(transform);
  filter->SetInputConnection(input->GetOutputPort());
  return filter;
}

}  // namespace

TModelToolVTK::TModelToolVTK(vtkRenderer* renderer, int pinFlag, double Rs, double Lt, double r1,
                             double r2, double l1, double l2, double Rb, double Lb, double C,
                             int m)
    : TPolyObjectVTK(renderer) {
  // Halved because it is added to radii: a setting of 0.2 mm widens a radius by 0.1 mm and so the
  // diameter by the full 0.2 mm.
  const double t = MmToModel(ReadSettingDouble("ModelTools", "Tolerance", 0.2)) / 2;
  ClearPipeline();
  // A flat this far out lies beyond the radius of a real part and cuts nothing off. The value is
  // positive, so FlattenedDisc takes its one-flat type.
  if (std::fabs(C) <= 1e-6) C = 1e7;  // no flat
  if ((m == 0 || m == 2) && Lt > 0) topSource = Cylinder(Rs, Lt);
  if (m == 0 || m == 1) {
    if (l1 > 0) {
      firstSectionSource = FlattenedDisc(r1, l1, C, std::fabs(C));
      // The top extrusion is centred on the origin, so the connection plane is at y = Lt / 2. With
      // Lt = 4 and l1 = 2 the centre is 3 and the section spans 2 to 4, starting exactly at that
      // plane.
      firstSectionSource->SetCenter(0, (Lt + l1) / 2, 0);
      if (r1 != r2 && l2 > 0) {
        // Above a narrower second section the first is a plain circle.
        firstSectionSource->SetRadius(r1);
        firstSectionSource->SetCutType(0);
      }
    }
    if (l2 > 0) {
      secondSectionSource = FlattenedDisc(r2, l2, C, std::fabs(C));
      // Continues where the first section ends: with Lt = 4, l1 = 2 and l2 = 6 the centre is 4 + 3
      // = 7, a span of 4 to 10.
      secondSectionSource->SetCenter(0, (l1 + l2) / 2 + (Lt + l1) / 2, 0);
    }
  }
  if (m == 0 || m == 3) bottomSource = Cylinder(pinFlag ? Rb + t : Rb, Lb);
  const bool channels = (m == 0 || m == 4) && Lt + l2 + l1 > 0;
  // The flat moves out by t as well as the radius, which keeps the same clearance at the flat as
  // around the circle.
  if (channels) channelSource = FlattenedDisc(r2 + t, Lt + l2 + l1, C, std::fabs(C) + t);
  if (channels && std::fabs(r1 - r2) > 1e-6) headChannelSource = Cylinder(r1 + t, Lt + l1);
  if (headChannelSource) headChannelFilter = Shifted(headChannelSource, l1 / 2, headChannelTransform);
  // The channel covers the top extrusion and both sections. With Lt = 4, l1 = 2 and l2 = 6 it is
  // 12 high and shifted by 4, so it spans -2 to 10.
  if (channelSource) channelFilter = Shifted(channelSource, (l1 + l2) / 2, channelTransform);
  if (bottomSource) bottomFilter = Shifted(bottomSource, (Lt + Lb) / 2, bottomTransform);

  vtkNew<vtkAppendPolyData> append;
  int parts = 0;
  for (vtkAlgorithm* part : {static_cast<vtkAlgorithm*>(topSource), static_cast<vtkAlgorithm*>(firstSectionSource),
                             static_cast<vtkAlgorithm*>(secondSectionSource),
                             static_cast<vtkAlgorithm*>(headChannelFilter), static_cast<vtkAlgorithm*>(channelFilter),
                             static_cast<vtkAlgorithm*>(bottomFilter)}) {
    if (!part) continue;
    append->AddInputConnection(part->GetOutputPort());
    ++parts;
  }
  finalTransform = vtkSmartPointer<vtkTransform>::New();
  finalTransform->Identity();
  finalTransform->RotateX(-90);
  // Without the top extrusion the solids keep their distances from the connection point, which
  // the implant then places GetTopLength() / 2 = 0 away.
  if (m == 1 || m == 3 || m == 4) finalTransform->Translate(0, -Lt / 2, 0);
  GetActor()->GetProperty()->SetRepresentationToWireframe();
  if (parts == 0) {
    CatchException(QString("Model Tool Error on part %1").arg(m));
    SetMesh(nullptr);  // nothing to append or turn
    return;
  }
  append->Update();
  finalFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  finalFilter->SetTransform(finalTransform);
  finalFilter->SetInputConnection(append->GetOutputPort());
  finalFilter->Update();
  SetMeshConnection(finalFilter->GetOutputPort());
}

TModelToolVTK::~TModelToolVTK() { ClearPipeline(); }

double TModelToolVTK::GetTopLength() const { return topSource ? topSource->GetHeight() : 0.0; }

// Drops only the references held here; a filter the mapper is connected to stays alive through
// that connection.
void TModelToolVTK::ClearPipeline() {
  topSource = nullptr;
  firstSectionSource = secondSectionSource = nullptr;
  bottomSource = headChannelSource = nullptr;
  channelSource = nullptr;
  headChannelFilter = channelFilter = bottomFilter = nullptr;
  headChannelTransform = channelTransform = bottomTransform = nullptr;
  finalFilter = nullptr;
  finalTransform = nullptr;
}
