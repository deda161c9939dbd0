#pragma once
// The implant-borne provisional in the real window, up to its margin step: an upper scan and a
// waxup block, teeth 14 to 16 chosen in the Add New Reconstruction dialog, and each margin a circle of
// radius 2 on the block's underside, 8 apart.  The implant is not numbered, which leaves the teeth
// pontics; with `crowns` they are made crowns, as on implants of their own.  Returns the record
// on the provisional page, or null when the set-up did not lead there.

#include "TILProvisionalWizard.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "../AddReconstructionSteps.h"
#include "TfrmMainForm.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xILProvisionalReconstruction.h"
#include "xMeshLabel.h"

#include <QCheckBox>
#include <QComboBox>

#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <memory>

namespace vltest {

inline vtkSmartPointer<vtkPolyData> ProvisionalBlock() {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(-14, 14, -6, 6, 0, 8);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

inline xILProvisionalReconstruction* OpenProvisionalAtMargins(TLayoutManager* manager, TfrmMainForm* window,
                                                              bool crowns = false) {
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  if (!document) return nullptr;
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), ProvisionalBlock(), false),
                      false);
  const int waxup = document->NextObjectId();
  document->AddObject(std::make_shared<xMeshLabel>("planned teeth", 49, waxup, ProvisionalBlock(), false), false);
  // An implant not yet numbered: the teeth are chosen by hand and no pillar stands on it.
  document->AddObject(std::make_shared<xMeshLabel>("implant", 51, document->NextObjectId(), ProvisionalBlock(), false),
                      false);
  auto* wizard = dynamic_cast<TILProvisionalWizard*>(window->GetCADWizardWidget(_CAD_IL_PROVISIONAL));
  if (!wizard || !AddReconstructionThroughDialog(window, 1, 10, {14, 15, 16}, "planned teeth")) return nullptr;
  manager->WizardNext();
  if (manager->currentLayoutType != _CAD_IL_PROVISIONAL) return nullptr;
  xILProvisionalReconstruction* record = wizard->GetReconstruction();
  if (!record || record->GetTeeth().size() != 3) return nullptr;
  for (const auto& tooth : record->GetTeeth()) {
    if (crowns) tooth->SetType(0);
    const float x = 8.0f * float(6 - tooth->GetNumber()) - 8.0f;
    xMarginLine* line = tooth->GetMarginLine(0);
    line->SetLinePoints({});
    for (int k = 0; k < 12; ++k) {
      const float a = float(k) * 3.14159265f / 6;
      line->AddLinePoint({x + 2 * std::cos(a), 2 * std::sin(a), 0.0f});
    }
    line->SetMarginMeshPoints(line->GetLinePoints());
  }
  return record;
}

}  // namespace vltest
