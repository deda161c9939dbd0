#pragma once
// xCrownBottomParameters: the values the crown-bottom tool hands to every crown bottom when it
// (re)builds its surface, in millimetres unless said otherwise.  The defaults are the tool's.

struct xCrownBottomParameters {
  float TightHeight = 1.0f;        // band above the margin that fits without cement gap
  float Offset = 0.03f;            // cement gap beyond the band
  bool ApplyTool = true;           // compensate for the milling tool
  bool FlatTool = false;
  float ToolDiameter = 1.04f;
  float ToolRoundness = 0.2f;      // the part of the tool's end that is not flat
  bool AllowUndercuts = false;
  float UndercutsUpTo = 0.1f;
  float HorizontalOffset = 0.15f;  // margin border band
  float Angle = 1.0471976f;        // radians
  float AngledLength = 0.3f;
  float VerticalOffset = 0.0f;
  int Smooth = 10;
};
