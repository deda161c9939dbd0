/*
 * Maps modelation ids to a sub-tool and to its action through two switches that accept the same
 * ids, so an id with a tool also has an action.
 */
#include "xModelationSubTool.h"

#include "xMeshGlobalReshapeWidget.h"
#include "xMeshLocalReshapeWidget.h"
#include "xModelationParams.h"

std::shared_ptr<xWidget> MakeModelationSubTool(int id, xObject* bag) {
  switch (id) {
    case 8: case 10: case 11: case 12:
      // The brush reads its mode when it is made (8 Smooth is mode 0, 10-12 modes 2-4).
      xMeshLocalReshapeWidget::reshapeMode = id - 8;
      return std::make_shared<xMeshLocalReshapeWidget>(bag, false);
    case 13: return std::make_shared<xMeshGlobalReshapeWidget>(bag, false);
    // Id 9, which would be brush mode 1, is not offered and gives null like any unknown id.
    default: return nullptr;
  }
}

xActionParam* ModelationAction(xModelationParams& params, int id) {
  switch (id) {
    case 8: return &params.Smooth;
    case 10: return &params.Fill;
    case 11: return &params.AddMaterial;
    case 12: return &params.RemoveMaterial;
    case 13: return &params.LocalGeometryTransform;
    default: return nullptr;
  }
}
