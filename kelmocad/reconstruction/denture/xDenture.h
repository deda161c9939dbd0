#pragma once
// xDenture: the working record of one denture (one jaw of the denture workflow, or the digital
// waxup's one base): its eight design values, the outline of its base on the jaw model, the id of
// the base's document object and the provider of the model the outline is drawn on.
//
// So far the least record: the base it builds is the outline closed into a slab of the base's
// thickness, offset from the model by Offset along the outline's mean normal, with no distance
// volume, undercut blockout or rim cut yet, and it is not written to the project.
//
// @warning GUI thread only (it reads the document).

#include "xDentureParameters.h"

#include <vtkSmartPointer.h>

#include <functional>
#include <memory>

class vtkPoints;
class xMeshLabel;

class xDenture {
 public:
  // The document kind of a denture base.
  static constexpr int kBaseKind = 19;

  using ModelCallback = std::function<xMeshLabel*()>;

  xDenture();
  ~xDenture();
  xDenture(const xDenture&) = delete;
  xDenture& operator=(const xDenture&) = delete;

  // The jaw model the base is built on; set by the owning reconstruction.
  ModelCallback ModelProvider;

  const xDentureParameters& GetParameters() const { return parameters; }
  void SetParameters(const xDentureParameters& values) { parameters = values; }
  float GetMaxOffset() const { return maxOffset; }

  int GetDentureBaseId() const { return dentureBaseId; }
  void SetDentureBaseId(int id) { dentureBaseId = id; }
  // The document object with the base's id, null for none.
  xMeshLabel* GetDentureBase() const;
  // The model the outline is drawn on (the provider's), null without one.
  xMeshLabel* GetModel() const { return ModelProvider ? ModelProvider() : nullptr; }

  // The outline of the base, in drawing order (owned; never null).
  vtkPoints* GetBaseContour() const { return baseContour; }

  // Stores the whole record and a copy of the outline, then builds the base: a new mesh label
  // (kind 19, not in the document) or null without a model or with fewer than 3 outline points.
  std::shared_ptr<xMeshLabel> CreateDentureBase(const xDentureParameters& values, vtkPoints* outline);
  // The base's working state goes with its object (the owner deletes the object first).
  void ResetVolumes() { maxOffset = 0.f; }

 private:
  xDentureParameters parameters;
  int dentureBaseId = -1;
  float maxOffset = 0.f;
  vtkSmartPointer<vtkPoints> baseContour;
};
