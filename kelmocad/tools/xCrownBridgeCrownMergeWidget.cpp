/*
 * Previews the merge results of a reconstruction's crowns and runs the merge again on request. The
 * constructor makes one mapper and one actor per mesh, kept in parallel lists; OnViewEvent puts
 * the actors into views and the destructor takes them out again.
 */
#include "xCrownBridgeCrownMergeWidget.h"

#include "xCADRuntime.h"
#include "xColor.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

namespace {

constexpr int kCrownKind = 2;

}  // namespace

xCrownBridgeCrownMergeWidget::xCrownBridgeCrownMergeWidget(xObject* params)
    : xWidget(false),
      reconstruction(dynamic_cast<xCrownBridgeReconstruction*>(
          vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"))) {
  crownBridgeCrownMergeParams->Merge.OnInvoke = [this] { Merge(); };
  if (!reconstruction) return;
  meshes = reconstruction->GetCrownMergeMeshes();
  const xColor c = GetDefaultObjectColor(kCrownKind);
  for (vtkPolyData* mesh : meshes) {
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputData(mesh);
    // Keeps scalars stored in the mesh from overriding the actor colour set below.
    mapper->ScalarVisibilityOff();
    auto actor = vtkSmartPointer<vtkActor>::New();
    actor->SetMapper(mapper);
    SetHeadlightShader(actor);
    actor->GetProperty()->SetColor(c.r, c.g, c.b);
    actor->GetProperty()->SetOpacity(1.0);
    mappers.push_back(mapper);
    actors.push_back(actor);
  }
}

xCrownBridgeCrownMergeWidget::~xCrownBridgeCrownMergeWidget() {
  // A view holds its own reference to an actor, so releasing ours alone would leave the preview on
  // screen.
  if (xViewLayout* layout = GetViewLayout())
    for (const auto& actor : actors) layout->RemovePropFromAllViews(actor);
}

void xCrownBridgeCrownMergeWidget::Merge() {
  // No view may draw a mesh while the merge rewrites it.
  for (const auto& mapper : mappers) mapper->SetInputConnection(nullptr);
  // The index is passed as a fraction: 25 becomes 0.25.
  if (reconstruction) reconstruction->MergeCrowns(crownBridgeCrownMergeParams->PreservationIndex.GetValue() * 0.01f);
  // Reattaches the pointers fetched in the constructor, so the merge has to write into those same
  // mesh objects.
  for (size_t i = 0; i < mappers.size(); ++i) mappers[i]->SetInputData(meshes[i]);
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void xCrownBridgeCrownMergeWidget::OnViewEvent(xViewWidget* view, int code) {
  if (!view || view->GetKind() != 0 || code != kViewUpdated) return;
  for (const auto& actor : actors) view->AddProp(actor, 0);
}
