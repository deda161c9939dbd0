/*
 * Trades the record's points and axes for the connector's, so whatever is replaced stays in the
 * record for the opposite step.
 */
#include "xCrownBridgeConnectorUndo.h"

#include "xCrownBridgeConnectorWidget.h"
#include "xCrownConnector.h"

#include <utility>

xCrownBridgeConnectorUndo::xCrownBridgeConnectorUndo(xCrownBridgeConnectorWidget* editor, std::vector<Vec3f> points,
                                                     float majorAxis, float minorAxis)
    : editor(editor), points(std::move(points)), majorAxis(majorAxis), minorAxis(minorAxis) {}

void xCrownBridgeConnectorUndo::Swap() {
  xCrownConnector* connector = editor->GetConnector();
  std::swap(connector->ConnectionPoints, points);
  std::swap(connector->MajorAxis, majorAxis);
  std::swap(connector->MinorAxis, minorAxis);
  editor->ReloadHandles();
  // Runs after the swap, so the connector's axes are the restored ones and not the tool's present
  // parameters.
  editor->Rebuild(connector->MajorAxis, connector->MinorAxis, true);
}
