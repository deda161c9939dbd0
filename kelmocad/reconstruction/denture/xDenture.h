#pragma once
// xDenture: the working record of one denture (one jaw of the denture workflow, or the digital
// waxup's one base): its eight design values, the outline of its base on the jaw model, the ids
// of the document objects its steps make, the providers of the model, teeth and retention it
// works with, and the volumes the base is built from and that the later steps reuse.
//
// The base (CreateDentureBase): the shell from Offset to Offset + Thickness over the model
// inside the outline, trimmed along the rim by two strips (the volume generation's "Prepare
// Base", "Create Base", "Cut Base (1/2)"/"(2/2)"), kept as a folded distance whose values up to
// MaxOffset = Thickness / 2 are the base, a mask of the rows it covers, smoothed, kept clear of
// the model (ApplyProtection) and its surface extracted (ExtractBaseMesh) as a mesh label of
// kind 19.  A step that gives nothing makes no label and leaves the last volumes: GetLastMessage
// says why.
//
// @warning GUI thread only (it reads the document).

#include "xDentureParameters.h"

#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class vtkImageData;
class vtkPoints;
class vtkPolyData;
class vtkTransform;
class xMeshLabel;

class xDenture {
 public:
  // The document kind of a denture base.
  static constexpr int kBaseKind = 19;
  // Decimation of the extracted base ("Simplify Base").
  static constexpr float kBaseSimplification = 0.5f;

  using ModelCallback = std::function<xMeshLabel*()>;
  using TeethObjectsCallback = std::function<QMap<int, int>()>;
  using RetentionCallback = std::function<float()>;

  xDenture();
  ~xDenture();
  xDenture(const xDenture&) = delete;
  xDenture& operator=(const xDenture&) = delete;

  // Set by the owning reconstruction: the jaw model the base is built on, tooth number to the
  // document id of that tooth's mesh (for the gingiva and finishing steps), and the jaw's
  // blockout retention (for the blockout along the insertion direction; not read yet).
  ModelCallback ModelProvider;
  TeethObjectsCallback TeethObjectsProvider;
  RetentionCallback RetentionProvider;

  const xDentureParameters& GetParameters() const { return parameters; }
  void SetParameters(const xDentureParameters& values) { parameters = values; }
  // The base's surface level in Volume (Offset + Thickness before the first cut, Thickness / 2
  // after it).
  float GetMaxOffset() const { return maxOffset; }
  void SetMaxOffset(float value) { maxOffset = value; }

  int GetDentureBaseId() const { return dentureBaseId; }
  void SetDentureBaseId(int id) { dentureBaseId = id; }
  int GetDigitalWaxupId() const { return digitalWaxupId; }
  void SetDigitalWaxupId(int id) { digitalWaxupId = id; }
  int GetDentureCopedId() const { return dentureCopedId; }
  void SetDentureCopedId(int id) { dentureCopedId = id; }
  // Tooth number to the id of the reduced crown made for it.
  QMap<int, int>& GetReducedCrownIds() { return reducedCrownIds; }
  const QMap<int, int>& GetReducedCrownIds() const { return reducedCrownIds; }

  // The document objects with those ids, null for none.
  xMeshLabel* GetDentureBase() const;
  xMeshLabel* GetDigitalWaxup() const;
  xMeshLabel* GetDentureCoped() const;
  // The model the outline is drawn on (the provider's), null without one.
  xMeshLabel* GetModel() const { return ModelProvider ? ModelProvider() : nullptr; }

  // The outline of the base, in drawing order (owned; never null).
  vtkPoints* GetBaseContour() const { return baseContour; }
  // The base's folded distance volume (doubles, in the model's mesh frame; the base: values up
  // to MaxOffset), the way from that frame to the world, the distance from the part inside the
  // outline before the rim cuts, and the 1 x ny x nz byte mask (0 or 1) of the rows along x that
  // the base covers.  Owned; never null.
  vtkImageData* GetVolume() const { return volume; }
  vtkTransform* GetVolumeTransform() const { return volumeTransform; }
  vtkImageData* GetProtection() const { return protection; }
  vtkImageData* GetVolumeMask() const { return volumeMask; }

  // Stores the values and a copy of the outline, then builds the base: a new mesh label (kind
  // 19, not in the document) or null, with GetLastMessage set, without a model, with fewer than
  // 3 outline points, or when a step gives nothing or a strip misses the shell.
  std::shared_ptr<xMeshLabel> CreateDentureBase(const xDentureParameters& values, vtkPoints* outline);
  // Why the last CreateDentureBase gave no base; empty after a base.
  const QString& GetLastMessage() const { return lastMessage; }

  // Removes from the base solid of vol every voxel nearer the model than Offset (within a band
  // of twice the largest spacing beyond it): the clearance the rim cuts and smoothing may eat.
  void ApplyProtection(vtkImageData* vol) const;
  // The base's surface in vol at MaxOffset, cleaned, facing out, simplified and in world
  // coordinates; false (result untouched) when vol holds no surface.
  bool ExtractBaseMesh(vtkImageData* vol, vtkPolyData* result) const;

  // New empty volumes, mask and protection, an identity frame (the owner deletes the base first).
  void ResetVolumes();

 private:
  xDentureParameters parameters;
  int dentureBaseId = -1;
  int digitalWaxupId = -1;
  int dentureCopedId = -1;
  float maxOffset = 0.f;
  QMap<int, int> reducedCrownIds;
  QString lastMessage;
  vtkSmartPointer<vtkPoints> baseContour;
  vtkSmartPointer<vtkImageData> volume;
  vtkSmartPointer<vtkTransform> volumeTransform;
  vtkSmartPointer<vtkImageData> protection;
  vtkSmartPointer<vtkImageData> volumeMask;
};
