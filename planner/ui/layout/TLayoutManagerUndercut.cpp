// The undercut display over the guide source: its arrow is the insertion direction that the
// model page's extrusion (and the region cut's insertion border) take.

#include "TLayoutManager.h"

#include "TCPRCurve.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"
#include "xUndercut.h"
#include "xVectorWidget.h"

#include <vtkActor.h>
#include <vtkLineRepresentation.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkRenderWindow.h>
#include <vtkTrivialProducer.h>

#include <algorithm>

namespace {

TPolyObjectVTK* SourceMesh(TfrmMainForm* form) {
  auto* source = form ? dynamic_cast<TImplant*>(qobject_cast<TObject3D*>(form->GetGuideSourceObject())) : nullptr;
  if (!source || source->IsDeleted()) return nullptr;
  TPolyObjectVTK* mesh = source->GetImplantMesh();
  return mesh && mesh->GetActor() && mesh->GetPolyData()->GetNumberOfPoints() > 0 ? mesh : nullptr;
}

}  // namespace

bool TLayoutManager::InitUndercutObject() {
  SetModellingToolsEnabled(false);
  GlobalLog(QStringLiteral("CreateUndercutObject->DeleteUndercutObject"));
  TPolyObjectVTK* mesh = SourceMesh(frmmainform);
  TRenderWindow* view = GetRenderWindow(true);
  if (!mesh || !view || !view->GetVTKRenderWindow()) return false;

  // The old display goes with its arrow: a second arrow would keep reacting to the mouse.
  undercutObject = vtkSmartPointer<xUndercut>::New();
  if (GetLayoutType() == _WIZARD_CREATE_MODEL) undercutObject->ShowShadow = false;
  undercutObject->SetRenderWindow(view->GetVTKRenderWindow());

  undercutObject->SetBoneType(-1);
  double reference[3] = {0.0, 0.0, 1.0};
  GlobalLog(QStringLiteral("CreateUndercutObject->GetCurrentCPR"));
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const TCPRCurve* curve = items ? items->GetCurrentCPR() : nullptr;
  if (curve && curve->GetJaw() == 1) {
    GlobalLog(QStringLiteral("CreateUndercutObject->SetBoneType"));
    undercutObject->SetBoneType(1);
    reference[2] = -1.0;
  }

  // The shading's normal test needs the insertion side front-facing: an open scan whose normals
  // point away from the arrow is shaded on flipped normals.  The scan itself keeps its own.
  GlobalLog(QStringLiteral("CreateUndercutObject->IsSurfaceClosed"));
  bool flip = false;
  if (!mesh->IsSurfaceClosed()) {
    GlobalLog(QStringLiteral("CreateUndercutObject->GetAverageNormal"));
    double average[3];
    TPolyObjectVTK::AverageCellNormal(average, mesh->GetPolyData());
    double world[3];
    vtkMatrix4x4* placement = mesh->GetActor()->GetMatrix();
    for (int r = 0; r < 3; ++r)
      world[r] = placement->GetElement(r, 0) * average[0] + placement->GetElement(r, 1) * average[1] +
                 placement->GetElement(r, 2) * average[2];
    if (world[0] * reference[0] + world[1] * reference[1] + world[2] * reference[2] < 0.0) {
      GlobalLog(QStringLiteral("Undercut GenerateNormalsForShading(1)"));
      flip = true;
    }
  }
  GlobalLog(QStringLiteral("CreateUndercutObject->IsSurfaceClosed END"));

  GlobalLog(QStringLiteral("CreateUndercutObject->SetActor"));
  undercutObject->SetActor(mesh->GetActor());
  auto producer = vtkSmartPointer<vtkTrivialProducer>::New();
  producer->SetOutput(mesh->GetPolyData());
  undercutSurface = vtkSmartPointer<vtkPolyDataNormals>::New();
  undercutSurface->SetInputConnection(producer->GetOutputPort());
  undercutSurface->SplittingOff();
  undercutSurface->ComputePointNormalsOn();
  undercutSurface->SetFlipNormals(flip ? 1 : 0);
  undercutObject->SetInput(undercutSurface);
  GlobalLog(QStringLiteral("CreateUndercutObject->Initialize"));
  // Without shading SetInput leaves Direction and Tip unread: take them from the arrow.
  undercutObject->GetDirection(undercutDirection, undercutPoint);
  return true;
}

void TLayoutManager::SetUndercutDirection(const double direction[3]) {
  if (!undercutObject) return;
  undercutObject->SetDirection(direction);
  UpdateUndercutDirection();
  if (TRenderWindow* view = GetRenderWindow(true)) view->RequestRender(1);
}

bool TLayoutManager::UpdateUndercutDirection() {
  if (!undercutObject) return false;
  undercutObject->GetDirection(undercutDirection, undercutPoint);
  return true;
}

bool TLayoutManager::IsUndercutTipArmed() const {
  if (!undercutObject) return false;
  xVectorWidget* arrow = undercutObject->GetVectorWidget();
  return arrow->GetEnabled() && arrow->GetLineRepresentation()->GetInteractionState() == vtkLineRepresentation::OnP2;
}
