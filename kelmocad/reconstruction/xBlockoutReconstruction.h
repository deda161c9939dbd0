#pragma once
// xBlockoutReconstruction: the blockout part of a reconstruction kind: the blocked-out model
// (everything the restoration must not enter fused onto the model scan) and the blockout
// surface computed from it along the insertion direction.  Both are document objects kept by id.
// The kind gives the four hooks; CreateBlockoutSurface is the shared computation.
//
// Record (written into the kind's own element): "BlockoutModelId", "BlockoutSurfaceId" (int32),
// "BlockoutOffset" (float32), "BlockoutApplyTool" (byte).
//
// @warning GUI thread only.

#include <QDomDocument>
#include <QDomElement>

#include <cstdint>
#include <memory>

class vtkPolyData;
class xMeshLabel;
class xVisualObject;

struct xBlockoutParams {
  float Offset = 0.0f;
  float BlockoutAngle = 0.0f;
  bool AllowUndercuts = false;
  bool ApplyTool = false;
  float ToolDiameter = 1.0f;
  // How far the surface reaches along the insertion direction, millimetres.
  float Extrusion = 10.0f;
};

class xBlockoutReconstruction {
 public:
  virtual ~xBlockoutReconstruction() = default;

  virtual xMeshLabel* GetBlockoutModel() = 0;
  virtual xVisualObject* GetBlockoutSurface() = 0;
  virtual void ApplyBlockout(const xBlockoutParams& params) = 0;
  virtual void DeleteBlockoutSurface() = 0;

  // The blockout model's world mesh, an open one with its rim swept Extrusion + Offset against
  // its undercut (insertion) direction: a "Blockout Surface" mesh label (kind 58) under a new id, stored
  // in BlockoutSurfaceId.  The milling path's point count is kept (the milling tool runs where
  // the milling engine does).  Null without a blockout model or document.
  std::shared_ptr<xVisualObject> CreateBlockoutSurface(const xBlockoutParams& params, vtkPolyData* model,
                                                       vtkPolyData* millingPath);

  void WriteBlockoutKeys(QDomDocument& doc, QDomElement& element) const;
  // True when the element is one of this mixin's; ok false for a damaged value.
  bool ReadBlockoutKey(const QDomElement& element, bool& ok);

  std::int32_t BlockoutModelId = -1;
  std::int32_t BlockoutSurfaceId = -1;
  xBlockoutParams BlockoutParams;
  // The points the last milling path held (0 without one).
  long long LastMillingPointCount = 0;
};
