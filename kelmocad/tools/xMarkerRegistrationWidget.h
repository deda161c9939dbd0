#pragma once
// xMarkerRegistrationWidget: registers the scan marker of a tooth position
// ("MarkerRegistration", optional "ModelLabel", both addresses).  The user presses the left button
// on the scanned marker and releases it over the same body: the registration takes the point under
// the pointer as the marker's position and the jaw's occlusal direction as its direction
// ((0, 0, -1) upper, (0, 0, 1) lower), and the tool reports that it is done (onComplete).  It
// does not end itself.
//
// @warning GUI thread only.  onComplete runs inside the tool's input handling.

#include "xWidget.h"

#include <functional>
#include <memory>

class xMarkerRegistration;
class xMeshLabel;
class xObject;
class xPicker;

class xMarkerRegistrationWidget : public xWidget {
 public:
  explicit xMarkerRegistrationWidget(xObject* params);
  ~xMarkerRegistrationWidget() override;

  std::function<void()> onComplete;

  // Registers the marker at the world point and reports completion; false without a registration.
  bool Register(const double world[3]);

  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override;

 private:
  xMarkerRegistration* registration = nullptr;
  xMeshLabel* model = nullptr;
  std::unique_ptr<xPicker> picker;
  bool pressedOnMarker = false;
};
