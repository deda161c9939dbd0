#pragma once
// IxPerToothTool: the step-panel protocol of the per-tooth tools (margin lines, abutments,
// bottom margins, pillars and spacers, notches).  A panel lists the reconstruction's teeth and
// hands the selected one to SelectTooth; a tooth the tool has nothing for leaves nothing current.
//
// @warning GUI thread only.

class xToothInfo;

class IxPerToothTool {
 public:
  virtual ~IxPerToothTool() = default;
  // Null clears the current tooth.
  virtual void SelectTooth(xToothInfo* tooth) = 0;
};
