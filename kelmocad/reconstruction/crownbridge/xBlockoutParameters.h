#pragma once
// xBlockoutParameters: what one blockout is built with; copied whole into and out of the blockout
// record (xBlockoutReconstruction), which keeps the block of its last surface.

#include <cstdint>

struct xBlockoutParameters {
  float Offset = 0.1f;          // added around the model, millimetres
  float BlockoutAngle = 0.0f;   // tilt of the insertion direction about the world x axis, degrees
  bool AllowUndercuts = false;  // the surface then gets the retention -1 instead of Retention
  float Retention = 0.1f;       // retention depth allowed in undercuts
  float Smooth = 1.0f;          // smoothing diameter
  float RepairMesh = 0.0f;      // smoothing passes over the model first (a whole number)
  double UndercutDir[3] = {0.0, 0.0, 1.0};
  bool ApplyTool = true;        // mill the volume with a tool along the model
  bool FlatTool = false;
  float ToolDiameter = 1.0f;
  // The tool's corner radius over its radius.  The blockout tools hand a fraction (one minus the
  // flat percentage over 100); the record's default and values stored by earlier projects are
  // percents.  ToolCorner reads both.
  float ToolRoundness = 80.0f;
  std::int32_t FillIters = 10;  // fill passes after milling

  // The corner fraction the milling takes: a roundness above 1 is a percent, one of at most 1 the
  // fraction itself (no tool hands a percent of 1 or less: its flat percentage runs from 1 to 100).
  float ToolCorner() const;
};
