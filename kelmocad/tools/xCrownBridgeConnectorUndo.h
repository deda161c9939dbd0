#pragma once
// xCrownBridgeConnectorUndo: one handle drag of a connector editor.  It keeps the connection
// points and the cross-section from before the drag; undo and redo swap them with the
// connector's current ones and rebuild the connector ("Update Connector").
//
// @warning GUI thread only.

#include "xUndoData.h"

#include "xProjectElements.h"

#include <vector>

class xCrownBridgeConnectorWidget;

class xCrownBridgeConnectorUndo : public xUndoData {
 public:
  // The editor owns the record (its undo owner), so it outlives it.
  xCrownBridgeConnectorUndo(xCrownBridgeConnectorWidget* editor, std::vector<Vec3f> points, float majorAxis,
                            float minorAxis);

  void Undo() override { Swap(); }
  void Redo() override { Swap(); }

 private:
  void Swap();

  xCrownBridgeConnectorWidget* editor;
  std::vector<Vec3f> points;
  float majorAxis;
  float minorAxis;
};
