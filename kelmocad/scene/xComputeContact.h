#pragma once
// xComputeContact: the contact computation between the mesh labels of the document that take
// part in it (their ComputeContacts flag).  For each of them it writes, per point, the signed
// distance to the nearest surface of the other taking part into the point array "Distance" (the
// active scalars the label's contact colouring shows): negative behind that surface (inside the
// other object), the search radius max(1, threshold + 1) where no surface lies within it.
//
// It listens to the labels (mesh modified or moved), to the object list and to the objects'
// contact flags, and recomputes while it is enabled and not blocked.  Its settings: the
// distance threshold (the colour ramp spans -threshold to 0) and the reduced colouring (only red
// below -0.15); a change of either, or of the enabled flag, is announced through the input mode.
//
// @warning GUI thread only (the distances are computed in parallel and waited for).

#include "IxContactComputation.h"
#include "IxDocumentStateEvents.h"
#include "IxInputModeEvents.h"

#include <vector>

class xMeshLabel;

class xComputeContact : public IxContactComputation, public IxObjectsChangeEvent, public IxMeshLabelEvent {
 public:
  // With `listen` it registers with the document state and the input mode that exist now.
  explicit xComputeContact(bool listen = false);
  ~xComputeContact() override;
  xComputeContact(const xComputeContact&) = delete;
  xComputeContact& operator=(const xComputeContact&) = delete;

  float GetDistanceThreshold() const override { return distanceThreshold; }
  void SetDistanceThreshold(float value);
  bool GetReducedColouring() const override { return reducedColouring; }
  void SetReducedColouring(bool on);
  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool on);
  // While blocked (a tool changing several labels at once) nothing is recomputed.
  void SetBlocked(bool on) { blocked = on; }
  // The radius the distance search looks within: max(1, threshold + 1).
  float GetSearchRadius() const { return distanceThreshold + 1.0f > 1.0f ? distanceThreshold + 1.0f : 1.0f; }

  void RecomputeAll() override;
  // The label's "Distance" to the nearest surface of the others (none: the search radius).
  void ComputeDistances(xMeshLabel& label, const std::vector<xMeshLabel*>& others) const;

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override;
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int property) override;
  void OnMeshLabelModified(IxMeshLabelEvent*, xMeshLabel* label) override;
  void OnMeshLabelTransformed(IxMeshLabelEvent*, xMeshLabel* label) override;

 private:
  void Announce() const;
  void Listen(bool on);

  float distanceThreshold = 1.0f;
  bool reducedColouring = false;
  bool enabled = true;
  bool blocked = false;
  bool listening = false;
  bool computing = false;
};
