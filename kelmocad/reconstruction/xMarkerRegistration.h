#pragma once
// xMarkerRegistration: the registration of a scan marker that fixes a tooth position: for which
// jaw, whether the marker was registered, and the marker's position and direction.  Element
// "MarkerRegistration" with "UpperJaw" and "Registered" (int32 arrays), "Position" and
// "Direction" (x, y, z children).

#include "xProjectElements.h"
#include "xSerialize.h"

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

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  bool upperJaw;
  bool registered = false;
  Vec3f position{0.f, 0.f, 0.f};
  Vec3f direction{0.f, 0.f, 1.f};
};
