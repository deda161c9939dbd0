#pragma once
// The CAD runtime of the cavity bottom tests with the prepared tooth of CavityMeshes.h (or another
// jaw and cavity): the jaw model in the document and a tooth whose margin line runs along the
// cavity's rim.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "CavityMeshes.h"
#include "TestSupport.h"
#include "xDocument.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <memory>
#include <vector>

namespace cavitytest {

struct CavityToothFixture {
  explicit CavityToothFixture(int quadrant = 3) : CavityToothFixture(quadrant, ToothModel(), CavitySurface()) {}
  // Another jaw model and the cavity surface the margin line runs round.
  CavityToothFixture(int quadrant, vtkPolyData* jaw, vtkPolyData* cavity) : tooth(quadrant, 6, QString(), 0) {
    vltest::App();
    model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(), jaw, false);
    runtime.document->AddObject(model, false);
    xMarginLine* margin = tooth.GetMarginLine(0);
    margin->GetMarginMesh()->DeepCopy(cavity);
    margin->SetLinePoints(RimOf(margin->GetMarginMesh()));
  }
  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> model;
  xToothInfo tooth;
};

}  // namespace cavitytest
