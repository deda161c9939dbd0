#pragma once
// xDentureStages: the sub-tools the denture tool (78) and the digital waxup tool (79) show for
// one denture: the base step's outline curve or, once the base exists, its "Delete Base" panel;
// the finishing step's values; the gingival attachment curves of the teeth.
//
// The base panel's actions end by asking the owner to build its stage again; the owner must do
// so only after the action has returned, as the new stage replaces the sub-tool that owns the
// parameter object whose hook is running.
//
// @warning GUI thread only.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class vtkPoints;
class xDenture;
class xMeshLabel;
class xToothInfo;
class xWidget;
struct xDentureParameters;

namespace vl::cad {

struct DentureBaseActions {
  // Builds the base from the record and the outline (the owner's reconstruction).
  std::function<void(const xDentureParameters&, vtkPoints*)> Create;
  // Deletes the base (the owner's reconstruction).
  std::function<void()> Delete;
  // The owner builds its stage again, once the running action has returned.
  std::function<void()> Rebuild;
};

// With a base: a panel titled `title` showing only "Delete Base".  Else the outline curve on the
// denture's model (display scale 5, no end snapping, the stored outline), its panel loaded from
// the denture's first five values; without a model to draw on, a warning and null.
std::shared_ptr<xWidget> MakeDentureBaseStage(xDenture& denture, bool hasBase, const QString& title,
                                              DentureBaseActions actions);

// The finishing values of the denture (minimal thickness, teeth offset, coping), each change
// written straight into its record; below its minimum a thickness is raised to it.
std::shared_ptr<xWidget> MakeDentureFinalizeStage(xDenture& denture, const QString& title);

// One curve per tooth that has a mesh (by `toothMesh`) and a first margin line, in the given
// order, over the tooth meshes; null when no tooth has both.
std::shared_ptr<xWidget> MakeGingivalAttachmentStage(const std::vector<xToothInfo*>& teeth,
                                                     const std::function<xMeshLabel*(const xToothInfo&)>& toothMesh);

}  // namespace vl::cad
