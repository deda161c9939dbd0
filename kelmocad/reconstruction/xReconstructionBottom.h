#pragma once
// xReconstructionBottom: the ids a crown bottom keeps of the objects the crown-and-bridge steps
// make from it (-1 for none): the created bottom object, its crown, the merged crown and the
// minimal-thickness object, and the emergency profile built on it (none until then).  The
// geometry on them comes with the step machine.

#include "xEmergencyProfile.h"
#include "xSerialize.h"

#include <cstdint>
#include <memory>

class xReconstructionBottom : public xSerialize {
 public:
  std::int32_t CreatedId = -1;
  std::int32_t CrownId = -1;
  std::int32_t MergedId = -1;
  std::int32_t MinimalThicknessId = -1;
  // Shared with the step that edits it; null releases the bottom's reference.
  std::shared_ptr<xEmergencyProfile> EmergencyProfile;

  void SetEmergencyProfile(std::shared_ptr<xEmergencyProfile> profile) { EmergencyProfile = std::move(profile); }

 protected:
  // The four ids as one-value int32 arrays under `element`, and their reader (true for another tag).
  void WriteIds(QDomDocument& doc, QDomElement& element) const;
  bool ReadId(const QDomElement& element, bool& known);
};
