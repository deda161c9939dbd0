#pragma once
// xDenture: the working record of one denture (one jaw of the denture workflow, or the digital
// waxup's one base): its eight design values, the outline of its base on the jaw model, the ids
// of the document objects its steps make, the providers of the model, teeth and retention it
// works with, and the volumes the base is built from and that the later steps reuse.
//
// The base (CreateDentureBase): the part of the model inside the outline ("Prepare Base"), its
// distance in a frame whose rows run against the model's insertion direction ("Base Offset"),
// blocked out along them by the retention so that the base slides on along the direction, the
// shell from Offset to Offset + Thickness trimmed along the rim by two strips ("Cut Base (1/2)",
// "(2/2)"), kept as a folded distance whose values up to MaxOffset = Thickness / 2 are the base,
// a mask of the rows it covers, smoothed, kept clear of the blocked-out model (ApplyProtection)
// and its surface extracted (ExtractBaseMesh) as a mesh label of kind 19.  A step that gives nothing makes no label and leaves the last volumes: GetLastMessage
// says why.
//
// The gingiva (AttachGingiva, CreateGingiva): each placed tooth's cervical line, seen along its
// insertion direction, becomes its margin line 0; a closed collar is built round each line, the
// collars are united and rounded into one body along the teeth's mean insertion direction (the
// undercut volume of their union), and the base's volume grows from a guide through the teeth
// into the voxels near that body, which gives the extended base; collars that cannot be united
// leave the base as it was and GetLastMessage names the tooth.  UpdateBaseMesh takes the plain base
// back from the volume, ClearTeethMarginLines drops the cervical lines.  MergeGingiva unites the
// teeth and the base into one mesh (kind 8).
//
// The finish (FinalizeDenture): the surface at the minimal thickness over the model, the teeth
// that cross it reduced to crowns of kind 81 named "<tooth> Reduced" (with coping, a base of
// kind 80 with their stumps cut out), and the sockets of the teeth cut out of the base with the
// teeth's clearance; the base before it is kept (FinalizedDenture) and given back by
// RemoveReducedCrowns.  A boolean that fails leaves the base and the record as they were and
// names the tooth in GetLastMessage; so does a tooth lying wholly under the minimal-thickness
// surface (sunk into the jaw, as teeth turned upside down end up), which could be neither
// reduced nor carried by the base.
//
// @warning GUI thread only (it reads the document).

#include "xDentureParameters.h"
#include "xPolyData.h"

#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class vtkImageData;
class vtkPoints;
class vtkPolyData;
class vtkTransform;
class xMeshLabel;
class xToothInfo;

class xDenture {
 public:
  // The document kind of a denture base.
  static constexpr int kBaseKind = 19;
  // Decimation of the extracted base ("Simplify Base").
  static constexpr float kBaseSimplification = 0.5f;
  // Decimation of a tooth's offset surface ("Simplify Tooth").
  static constexpr float kToothSimplification = 0.75f;
  // How far round the collars the gingiva may grow, and the reach of their distance map.
  static constexpr float kGingivaReach = 2.0f;
  // The extrusion of a tooth's offset surface into the stump a coping cuts out.
  static constexpr float kCopingExtrusion = 10.0f;
  // The document kinds of the merged denture, the coped denture and a reduced crown.
  static constexpr int kMergedKind = 8;
  static constexpr int kCopedKind = 80;
  static constexpr int kReducedCrownKind = 81;
  // Samples along a tooth's distance map (its longest side).
  static constexpr int kToothMapSamples = 100;
  // The profile angle of the first rim strip (pi / 20): it leans along the model, not across it.
  static constexpr float kStripAngle = 0.15707964f;
  // The longest step between the rim points the strips are swept along (mm): an outline along
  // the long edges of a coarse model gets points in between, so the strips keep to its rim.
  static constexpr float kStripPointSpacing = 0.5f;
  // The retention of a jaw without blockout settings (the blockout's own default).
  static constexpr float kDefaultRetention = 0.1f;

  using TeethCallback = std::function<std::vector<xToothInfo*>()>;

  using ModelCallback = std::function<xMeshLabel*()>;
  using TeethObjectsCallback = std::function<QMap<int, int>()>;
  using RetentionCallback = std::function<float()>;

  xDenture();
  ~xDenture();
  xDenture(const xDenture&) = delete;
  xDenture& operator=(const xDenture&) = delete;

  // Set by the owning reconstruction: the jaw model the base is built on, tooth number to the
  // document id of that tooth's mesh (for the gingiva and finishing steps), and the jaw's
  // blockout retention (how far the base may reach into undercuts along the insertion
  // direction; kDefaultRetention without a provider).
  TeethCallback TeethProvider;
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
  // The base's folded distance volume (doubles, in the frame whose -X is the insertion
  // direction; the base: values up to MaxOffset), the way from that frame to the world, the
  // blocked-out distance from the part inside the outline before the rim cuts, and the 1 x ny x nz byte mask (0 or 1) of the rows along x that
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
  // The last CreateDentureBase, CreateGingiva or FinalizeDenture stopped because the user
  // cancelled a distance map's progress: nothing changed, and GetLastMessage is empty (a cancel
  // is nothing to complain about).
  bool WasCancelled() const { return lastCancelled; }

  // Removes from the base solid of vol every voxel nearer the model than Offset (within a band
  // of twice the largest spacing beyond it): the clearance the rim cuts and smoothing may eat.
  void ApplyProtection(vtkImageData* vol) const;
  // The base's surface in vol at MaxOffset, closed along the volume's faces where the base
  // reaches them (vol's values as they were after), cleaned, facing out, simplified and in world
  // coordinates; false (result untouched) when vol holds no surface.
  bool ExtractBaseMesh(vtkImageData* vol, vtkPolyData* result) const;

  // New empty volumes, mask and protection, an identity frame (the owner deletes the base first).
  void ResetVolumes();
  // The base's label takes the surface of Volume again (undoing the gingiva); false without a
  // base label or a surface in Volume.
  bool UpdateBaseMesh();
  // Every tooth's margin line 0 (the cervical line the gingival attachment drew) goes.
  void ClearTeethMarginLines();

  // Whether the owner has set all four providers.
  bool HasProviders() const { return TeethProvider && ModelProvider && TeethObjectsProvider && RetentionProvider; }
  // The placed teeth with their mesh labels, in the teeth provider's order (teeth without a
  // label are left out): each tooth stays with its own mesh.
  std::vector<std::pair<xToothInfo*, xMeshLabel*>> PlacedTeeth() const;

  // Each placed tooth's margin line 0 becomes the tooth's cervical line (world coordinates, one
  // closed polyline, points 0.1 apart).  False without providers or a placed tooth.
  bool AttachGingiva();
  // The base grown into the collars round the teeth's margin lines; false, base untouched and
  // GetLastMessage set, without providers, a base, a volume or teeth with lines.
  bool CreateGingiva();
  // The closed collar of one tooth's margin line (before its extrusion): point 0 the line's
  // centroid, 125 meridians of 25 points from the line out along the gingiva profile of
  // GingivaExtension and GingivaThickness and down along sign x direction; with farCap a fan
  // over its far rim.  False, result emptied, for a line the loop projector cannot offset.
  bool BuildGingivaCollar(vtkPoints* margin, const float direction[3], float sign, vtkPolyData* result,
                          bool farCap) const;
  // The collar carried on 10 mm down along the direction and closed there by a fan: the closed
  // body round one tooth that the gingiva grows into.
  bool BuildToothCollar(vtkPoints* margin, const float direction[3], float sign, vtkPolyData* result) const;
  // The collars' union as the zero level of their least signed distance over Volume's grid (for
  // collars a boolean refuses); false when it gives no surface.  Both below set cancelled (and
  // answer false) when the user cancelled a distance map's progress.
  bool UniteCollarsInVolume(const std::vector<vtkSmartPointer<vtkPolyData>>& collars, vtkPolyData* united,
                            bool& cancelled) const;
  // The united collars (in the volume's frame) as the surface of their undercut volume along the
  // teeth's mean insertion direction, rounded and simplified; false when it gives none.
  bool RoundCollars(vtkPolyData* united, const std::vector<std::pair<xToothInfo*, xMeshLabel*>>& teeth,
                    vtkPolyData* result, bool& cancelled) const;
  // The extended base grown in base (Volume's layout) from the seed points (volume frame):
  // outside voxels of rows the mask covers within the reach of the collars' distance
  // (gingiva), reached through face neighbours.  Answers the number of voxels taken.
  long GrowGingiva(vtkImageData* base, vtkImageData* gingiva, vtkPoints* seeds) const;
  // The teeth and the base united in one new mesh label (kind 8, not in the document), or null
  // with GetLastMessage set.
  std::shared_ptr<xMeshLabel> MergeGingiva(bool option);

  // The finish: first the coped denture (with ToothReductionCoping), then the reduced crowns by
  // tooth number, all new labels not yet in the document; the base label's mesh is replaced by
  // the base with the sockets cut out.  Empty, nothing changed, without providers, model or
  // base, or when a boolean fails or a tooth lies wholly under the minimal-thickness surface
  // (GetLastMessage names the teeth).
  std::vector<std::shared_ptr<xMeshLabel>> FinalizeDenture();
  // Undoes the finish: the reduced crowns and the coped denture that still resolve (for the
  // owner to delete), the base's mesh from FinalizedDenture, which is emptied with the ids.
  std::vector<xMeshLabel*> RemoveReducedCrowns();
  // The base mesh as it was before the finish, in world coordinates (owned; never null).
  xPolyData* GetFinalizedDenture() const { return finalizedDenture; }

 private:
  xDentureParameters parameters;
  int dentureBaseId = -1;
  int digitalWaxupId = -1;
  int dentureCopedId = -1;
  float maxOffset = 0.f;
  QMap<int, int> reducedCrownIds;
  QString lastMessage;
  bool lastCancelled = false;
  vtkSmartPointer<vtkPoints> baseContour;
  vtkSmartPointer<vtkImageData> volume;
  vtkSmartPointer<vtkTransform> volumeTransform;
  vtkSmartPointer<vtkImageData> protection;
  vtkSmartPointer<vtkImageData> volumeMask;
  vtkSmartPointer<xPolyData> finalizedDenture;
};
