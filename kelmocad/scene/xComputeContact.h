#pragma once
// xComputeContact: the contact colouring of the document's mesh labels.  For each coloured label
// it writes, per point, the signed distance to the nearest surface of the labels it is measured
// against into the point array "Distance" (the active scalars the label's contact colouring
// shows): negative behind that surface (inside the other object), the search radius
// max(1, distance + 1) where no surface lies within it.
//
// Which labels are measured against which is the pair set (xContactPairs) a reconstruction step
// hands over with SetContactSource; after an object or mesh-label event only the pairs of the
// changed label are coloured again.  Without a pair set every label whose contact flag is on is
// measured against all others that take part (the objects' own contact switches).
//
// Settings: enabled (the objects panel's "Enable"), blocked (a tool changing several labels at
// once: nothing is recomputed and SetEnabled is ignored), intersections only (only penetrations
// coloured, red below -0.15) and the distance the colour ramp spans.  A change is announced
// through the input mode to every compute-contact listener but its sender.
//
// @warning GUI thread only (the distances are computed in parallel and waited for).

#include "IxContactComputation.h"
#include "IxDocumentStateEvents.h"
#include "IxInputModeEvents.h"

#include <memory>
#include <vector>

class xContactPairs;
class xMeshLabel;

class xComputeContact : public IxContactComputation, public IxObjectsChangeEvent, public IxMeshLabelEvent {
 public:
  // With `listen` it registers with the document state and the input mode that exist now.
  explicit xComputeContact(bool listen = false);
  ~xComputeContact() override;
  xComputeContact(const xComputeContact&) = delete;
  xComputeContact& operator=(const xComputeContact&) = delete;

  float GetDistanceThreshold() const override { return distanceThreshold; }
  bool GetReducedColouring() const override { return reducedColouring; }
  bool IsEnabled() const { return enabled; }
  bool IsBlocked() const { return blocked; }
  bool IsIntersectionsOnly() const { return reducedColouring; }
  // The margin the distance search looks within: max(1, distance + 1).
  float GetSearchRange() const { return distanceThreshold + 1.0f > 1.0f ? distanceThreshold + 1.0f : 1.0f; }
  float GetSearchRadius() const { return GetSearchRange(); }

  // Replaces the pair set (the old one is let go first, which switches its objects' colouring
  // off when nobody else holds it).  With `recompute` and contacts enabled the new set's objects
  // are switched on and, unless blocked, coloured.
  void SetContactSource(std::shared_ptr<xContactPairs> pairs, bool recompute);
  const std::shared_ptr<xContactPairs>& GetContactSource() const { return pairs; }

  // Ignored while blocked; announced when the flag changed.  The set's objects are switched on
  // (and coloured) or off even when it did not.
  void SetEnabled(IxComputeContactEvent* sender, bool on);
  void SetEnabled(bool on) { SetEnabled(nullptr, on); }
  // Switching the block off while enabled colours the set again.
  void SetBlocked(bool on);
  void SetIntersectionsOnly(IxComputeContactEvent* sender, bool on);
  void SetReducedColouring(bool on) { SetIntersectionsOnly(nullptr, on); }
  void SetDistance(IxComputeContactEvent* sender, float value);
  void SetDistanceThreshold(float value) { SetDistance(nullptr, value); }

  void RecomputeAll() override;
  // The set's objects are switched off with nothing coloured again, as the document is emptied.
  void ReleaseContactSource() override;
  // The label's "Distance" to the nearest surface of the others (none: the search radius), with
  // the given settings (null: the defaults).
  static void ComputeDistances(xMeshLabel& label, const std::vector<xMeshLabel*>& others,
                               const xComputeContact* settings);

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent kind, int objectId) override;
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int property) override;
  void OnMeshLabelModified(IxMeshLabelEvent*, xMeshLabel* label) override;
  void OnMeshLabelTransformed(IxMeshLabelEvent*, xMeshLabel* label) override;

 private:
  void Announce(IxComputeContactEvent* sender) const;
  void Listen(bool on);
  // EnableAll on the set, then, unless blocked, Recompute of the whole set.
  void RefreshSet();
  // Every label taking part against all others (no pair set).
  void RecomputeTakingPart();
  void RecomputePairs(const xVisualObject* changed);

  std::shared_ptr<xContactPairs> pairs;
  float distanceThreshold = 1.0f;
  bool reducedColouring = false;
  // Off until a step or the user switches it on: a project opened afresh shows no contacts.
  bool enabled = false;
  bool blocked = false;
  bool listening = false;
  bool computing = false;
};
