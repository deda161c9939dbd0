#pragma once
// xBlockoutReconstruction: the blockout record a reconstruction mixes in (as a virtual base) when
// its work needs a blocked-out copy of the model: the blockout surface, a voxel volume
// (xVolumeLabel, kind 58) in which every undercut of the model seen along the insertion
// direction is filled, and the blockout model (xMeshLabel, kind 57) extracted from it.  Both are
// document objects kept by id (-1 when not made); the record keeps the parameter block of the
// last surface, with its tilted direction.
//
// The host gives the four operations (the model, the surface, adding and removing the surface);
// their default bodies call the matching callback and do nothing, or answer null, without one.
//
// Record: fourteen keys ("BlockoutSurfaceId", "BlockoutModelId", "Offset", "BlockoutAngle",
// "AllowUndercuts", "Retention", "Smooth", "RepairMesh", "UndercutDir", "FlatTool",
// "ToolDiameter", "ApplyTool", "ToolRoundness", "FillIters"), written into the host's element, or
// into an element "BlockoutReconstruction" of their own when OwnElement is set.  The keys of
// older projects ("BlockoutOffset", "BlockoutApplyTool") are still read.  A key whose data is
// shorter than its value fails the record; longer data is cut to the value.
//
// @warning GUI thread only (the milling runs as a progress job behind its modal dialog).

#include "xBlockoutParameters.h"

#include <QDomDocument>
#include <QDomElement>

#include <cstdint>
#include <functional>
#include <memory>

class vtkPolyData;
class xMeshLabel;
class xVolumeLabel;

class xBlockoutReconstruction {
 public:
  explicit xBlockoutReconstruction(bool ownElement = false) : OwnElement(ownElement) {}
  virtual ~xBlockoutReconstruction() = default;

  virtual xMeshLabel* GetModel();
  virtual xVolumeLabel* GetBlockoutSurface();
  virtual void AddBlockoutSurface(const xBlockoutParameters& params);
  virtual void RemoveBlockoutSurface();

  xBlockoutParameters GetParameters() const { return parameters; }
  void SetBlockoutSurfaceId(std::int32_t id) { BlockoutSurfaceId = id; }
  void SetBlockoutModelId(std::int32_t id) { BlockoutModelId = id; }

  // Builds the blockout surface of GetModel (see the log lines in the source): the direction
  // tilted by BlockoutAngle about the world x axis (towards +y on a lower jaw), the undercut
  // volume of the model (offset, retention, smoothing, repair passes), closed at the grid's
  // border, the milling tool along millingPath (null: the model's own surface) when ApplyTool is
  // set.  The new surface's id is stored; the caller adds it to the document.  Null, after the
  // first log line, when there is no model or no document, or the model has no triangles.  Null
  // too when the user cancelled the volume's progress: then "Undercut Cancelled" is logged, the
  // parameters of the surface before are kept and WasSurfaceCancelled answers true (until the
  // next call), so that the host keeps the surface it had.
  std::shared_ptr<xVolumeLabel> CreateBlockoutSurface(const xBlockoutParameters& params, vtkPolyData* millingPath,
                                                      vtkPolyData* extra);
  bool WasSurfaceCancelled() const { return surfaceCancelled; }
  // The blockout model from the current surface, halved by decimation, as a copy of source's
  // label (kind 57) under a new id, which is stored; the caller adds it.  Null without a surface.
  std::shared_ptr<xMeshLabel> CreateBlockoutModel(xMeshLabel* source);

  // The element written into (the parent unless OwnElement).
  QDomElement WriteBlockoutData(QDomDocument& doc, QDomElement& parent) const;
  // True when the element is one of the keys (ok false for data shorter than its value).
  bool ReadBlockoutKey(const QDomElement& element, bool& ok);

  std::function<xMeshLabel*()> ModelCallback;
  std::function<xVolumeLabel*()> SurfaceCallback;
  std::function<void(const xBlockoutParameters&)> AddSurfaceCallback;
  std::function<void()> RemoveSurfaceCallback;

  std::int32_t BlockoutSurfaceId = -1;
  std::int32_t BlockoutModelId = -1;
  bool OwnElement = false;

 protected:
  xBlockoutParameters parameters;

 private:
  bool surfaceCancelled = false;
};
