#pragma once
// The parameter objects of the CAD module's guide and tray tools: the block-out (undercut) tool's
// xVolumeUndercutParams and the outline-drawing tool's xDrawSurgicalGuideParams.
//
// Each parameter is a float with a range (minimum, maximum, value, step).  A setter stores the
// value only when it differs from the stored float (a NaN never equals it), then notifies: the
// change signal carries the new and the old value.  The tools' commands (block out, insertion
// direction from the view) are signals the tool answers.
//
// @warning GUI thread only.

#include <QObject>
#include <QString>

#include <utility>
#include <vector>

struct xFloatRange {
  float minimum = 0.0f;
  float maximum = 1.0f;
  float value = 0.0f;
  float step = 0.01f;
};

class xToolParams : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
};

class xVolumeUndercutParams : public xToolParams {
  Q_OBJECT

 public:
  using xToolParams::xToolParams;

  xFloatRange blockoutOffset{0.0f, 0.4f, 0.1f, 0.01f};
  xFloatRange blockoutAngle{0.0f, 2.0f, 0.0f, 0.02f};
  xFloatRange retention{0.0f, 0.4f, 0.1f, 0.01f};
  xFloatRange smoothDiameter{0.0f, 2.0f, 1.1f, 0.02f};
  xFloatRange repairMeshFilter{0.0f, 10.0f, 0.0f, 1.0f};

  float GetBlockoutOffset() const { return blockoutOffset.value; }
  float GetBlockoutAngle() const { return blockoutAngle.value; }
  float GetRetention() const { return retention.value; }
  float GetSmoothDiameter() const { return smoothDiameter.value; }
  float GetRepairMeshFilter() const { return repairMeshFilter.value; }
  void SetBlockoutOffset(float value);
  void SetBlockoutAngle(float value);
  void SetRetention(float value);
  void SetSmoothDiameter(float value);
  void SetRepairMeshFilter(float value);

  // The tool's commands.
  void InvokeUndercut() { emit UndercutRequested(); }
  void InvokeSetInsertDirectionFromView() { emit InsertDirectionFromViewRequested(); }

 signals:
  void NotifyBlockoutOffsetChanged(float value, float old);
  void NotifyBlockoutAngleChanged(float value, float old);
  void NotifyRetentionChanged(float value, float old);
  void NotifySmoothDiameterChanged(float value, float old);
  void NotifyRepairMeshFilterChanged(float value, float old);
  void UndercutRequested();
  void InsertDirectionFromViewRequested();
};

class xDrawSurgicalGuideParams : public xToolParams {
  Q_OBJECT

 public:
  using xToolParams::xToolParams;

  xFloatRange mainOffset{0.0f, 1.0f, 0.1f, 0.01f};
  xFloatRange perimeterThickness{2.0f, 5.0f, 2.0f, 0.1f};
  xFloatRange occlusionThickness{2.0f, 5.0f, 3.0f, 0.1f};

  float GetMainOffset() const { return mainOffset.value; }
  float GetPerimeterThickness() const { return perimeterThickness.value; }
  float GetOcclusionThickness() const { return occlusionThickness.value; }
  void SetMainOffset(float value);
  void SetPerimeterThickness(float value);
  void SetOcclusionThickness(float value);

 signals:
  void NotifyMainOffsetChanged(float value, float old);
  void NotifyPerimeterThicknessChanged(float value, float old);
  void NotifyOcclusionThicknessChanged(float value, float old);
};

// The active tool's parameter objects with their titles (not owned).
using xToolParameterList = std::vector<std::pair<QString, xToolParams*>>;
