#pragma once
// xTeethChain: the arch of a reconstruction's teeth seen as one rigid group: the ids of the tooth
// labels of the lower (chain 0) and upper jaw (chain 1), and the chain frame: z the occlusal up
// direction of the arch, x the mean forward direction of the teeth, origin their centre weighted
// by the square of their cell counts, and the radius in the plane normal to up that holds every
// tooth.  The teeth-chain tools move the arch by changing the transform (xTeethChainTransformUndo
// for undo).  Ids that do not resolve to a mesh label of the document are skipped.
//
// Element "TeethChain": "Ids" (one "id" per tooth, its "Upper" attribute the chain index),
// "Transform", "BoundingRadii" and "Origin".  The frame is not recomputed after loading.
//
// @warning GUI thread only.

#include "xSerialize.h"
#include "xUndo.h"

#include <vtkNew.h>
#include <vtkTransform.h>

#include <array>
#include <cstdint>
#include <deque>

class vtkMatrix4x4;
class xMeshLabel;

class xTeethChain : public xUndo, public xSerialize {
 public:
  xTeethChain() = default;
  // Drops the undo records it owns first.
  ~xTeethChain() override;
  xTeethChain(const xTeethChain&) = delete;
  xTeethChain& operator=(const xTeethChain&) = delete;

  // Appends the id unless that chain holds it already; chain is 0 (lower) or 1 (upper).
  void AddId(int id, int chain);
  const std::deque<std::int32_t>& GetIds(int chain) const { return chains[chain == 1 ? 1 : 0]; }
  // Null without a document, for a position outside the chain or an id that is no mesh label.
  xMeshLabel* GetTooth(int chain, int position) const;
  static xMeshLabel* GetMeshLabelById(int id);
  bool HasBothChains() const { return chains[0].size() >= 2 && chains[1].size() >= 2; }
  float GetBoundingRadius() const { return boundingRadius; }
  const std::array<float, 3>& GetOrigin() const { return origin; }
  vtkTransform* GetTransform() const { return transform; }
  void SetTransformMatrix(vtkMatrix4x4* matrix);

  // Origin, radius and frame from the current teeth.
  void UpdateFrame();

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;

 private:
  // The chain's normal from its teeth (see UpdateFrame); false for an empty chain.
  bool ChainNormal(int chain, double normal[3]) const;

  std::deque<std::int32_t> chains[2];
  vtkNew<vtkTransform> transform;
  std::array<float, 3> origin{0.f, 0.f, 0.f};
  float boundingRadius = 0.f;
};
