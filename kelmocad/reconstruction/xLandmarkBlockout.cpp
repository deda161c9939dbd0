/*
 * Connects a blockout record to the active document through callbacks, and turns its surface into
 * a model object that can be found and deleted again by id. Lookups go through the stored ids,
 * where -1 stands for no object, so a removal has to reset the id as well.
 */
#include "xLandmarkBlockout.h"

#include "xBlockoutReconstruction.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xReconstruction.h"
#include "xVolumeLabel.h"

#include <QCoreApplication>

#include <utility>

void BindBlockoutToDocument(xBlockoutReconstruction& blockout, std::function<xMeshLabel*()> model) {
  // The callbacks keep this plain pointer, so the record must stay at the same address for as long
  // as they can be called.
  xBlockoutReconstruction* held = &blockout;
  blockout.ModelCallback = std::move(model);
  // By id at each call: the surface may have left the document meanwhile.
  blockout.SurfaceCallback = [held]() -> xVolumeLabel* {
    xDocument* document = GetDocument();
    return document && held->BlockoutSurfaceId >= 0 ? document->FindVolumeLabelById(held->BlockoutSurfaceId) : nullptr;
  };
  blockout.AddSurfaceCallback = [held](const xBlockoutParameters& params) {
    // A null surface adds nothing to the document. No id is set here, and SurfaceCallback finds a
    // surface only through BlockoutSurfaceId.
    if (std::shared_ptr<xVolumeLabel> surface = held->CreateBlockoutSurface(params, nullptr, nullptr))
      xReconstruction::AddObjectAndSelect(surface);
  };
  blockout.RemoveSurfaceCallback = [held] {
    xReconstruction::DeleteObject(held->BlockoutSurfaceId);
    held->BlockoutSurfaceId = -1;
  };
}

bool AddBlockoutModel(xBlockoutReconstruction& blockout) {
  xMeshLabel* model = blockout.GetModel();
  if (!model) return false;
  const std::shared_ptr<xMeshLabel> made = blockout.CreateBlockoutModel(model);
  if (!made) return false;
  xReconstruction::AddObjectAndSelect(made);
  return true;
}

void DeleteBlockoutModel(xBlockoutReconstruction& blockout) {
  xReconstruction::DeleteObject(blockout.BlockoutModelId);
  // Resetting the id makes FindBlockoutModel return null without searching the document.
  blockout.BlockoutModelId = -1;
}

xMeshLabel* FindBlockoutModel(const xBlockoutReconstruction& blockout) {
  xDocument* document = GetDocument();
  return document && blockout.BlockoutModelId >= 0 ? document->FindMeshLabelById(blockout.BlockoutModelId) : nullptr;
}

QString MissingBlockoutSurfaceMessage() {
  // Context and text together are the lookup key; translate returns the English text when no
  // translation matches.
  return QCoreApplication::translate("xCrownBridgeMockupReconstruction", "Blockout surface has to be created first.");
}

QString MissingBlockoutSurfacesMessage() {
  return QCoreApplication::translate("xDentureReconstruction", "Blockout surfaces have to be created first.");
}
