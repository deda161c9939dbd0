#pragma once
// xMarkerRegistration: the registration of a scan marker that fixes a tooth position: for which
// jaw, the scan object the marker is found on (LabelId, -1 for none) with the world points to
// register from, whether the marker was registered, and the marker's position and direction.
// Element "MarkerRegistration" with "LabelId", "UpperJaw" and "Registered" (int32 arrays),
// "RegistrationPoints" (x, y, z children per point, when there are points), "Position" and
// "Direction" (x, y, z children).

#include "xProjectElements.h"
#include "xSerialize.h"

#include <utility>
#include <vector>

class xMarkerRegistration : public xSerialize {
 public:
  explicit xMarkerRegistration(bool upperJaw) : upperJaw(upperJaw) {}

  bool IsUpperJaw() const { return upperJaw; }
  bool IsRegistered() const { return registered; }
  const Vec3f& GetPosition() const { return position; }
  const Vec3f& GetDirection() const { return direction; }
  void SetRegistered(const Vec3f& markerPosition, const Vec3f& markerDirection) {
    position = markerPosition;
    direction = markerDirection;
    registered = true;
  }

  int GetLabelId() const { return labelId; }
  void SetLabelId(int id) { labelId = id; }
  const std::vector<Vec3f>& GetRegistrationPoints() const { return registrationPoints; }
  void AddRegistrationPoint(const Vec3f& world) { registrationPoints.push_back(world); }
  void ClearRegistrationPoints() { registrationPoints.clear(); }
  void SetRegistrationPoints(std::vector<Vec3f> points) { registrationPoints = std::move(points); }
  // How many registration points the marker needs (1 unless its kind asks for more).
  long long GetRequiredPointCount() const { return requiredPointCount; }
  void SetRequiredPointCount(long long count) { requiredPointCount = count; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  bool upperJaw;
  int labelId = -1;
  std::vector<Vec3f> registrationPoints;
  long long requiredPointCount = 1;
  bool registered = false;
  Vec3f position{0.f, 0.f, 0.f};
  Vec3f direction{0.f, 0.f, 1.f};
};
