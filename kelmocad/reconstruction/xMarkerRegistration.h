#pragma once
// xMarkerRegistration: where the implant of one tooth site is, found by laying the library mesh
// of the scan marker (the scan body on the implant) onto the scanned marker.  It keeps the jaw
// (Maxilla), the scan mesh label the marker is found on (LabelId, -1 for none), the clicked
// world points, a copy of the chosen implant library entry, and after Register the marker mesh in
// library coordinates (implant axis = Z) with the rigid transform from the library into the scene.
//
// Register tries 20 start poses around the clicked point (turned about Z, flipped about X for
// the upper jaw), optimises each with xRigidSurfaceFit on pool slots in parallel ("Marker
// Register"), keeps the cheapest and refines it with ten times the samples ("Marker Registration
// Refinement").  The marker's top part weighs 10, its other parts 1.
//
// Element "MarkerRegistration": "LabelId" (1 x int32), "Maxilla" (1 byte), "MarkerMesh" (offset
// of a mesh record), "RegistrationPoints" (offset of a points record), "Transform" (the 4 x 4
// matrix), then the entry's own "ImplantLibraryEntry".  A placement without a fit, as older
// records hold it, also writes "Registered" (1 x int32) with "Position" and "Direction".  Older
// records ("UpperJaw", "Registered", "Position", "Direction") still read.  The program itself
// registers a site only by the fit: a site without a chosen marker stays unregistered.
//
// @warning GUI thread only (Register shows the modal progress dialog).

#include "xProjectElements.h"
#include "xSerialize.h"

#include <vtkSmartPointer.h>

#include <memory>
#include <utility>
#include <vector>

class vtkPolyData;
class vtkTransform;
class xDocument;
class xImplantLibraryEntry;

class xMarkerRegistration : public xSerialize {
 public:
  explicit xMarkerRegistration(bool maxilla);
  ~xMarkerRegistration() override;
  xMarkerRegistration(const xMarkerRegistration&) = delete;
  xMarkerRegistration& operator=(const xMarkerRegistration&) = delete;

  bool IsUpperJaw() const { return maxilla; }

  // Stores a copy of the entry (one level deeper, no children), replacing the previous one; null
  // drops it.
  void SetLibraryEntry(const xImplantLibraryEntry* entry);
  const xImplantLibraryEntry* GetLibraryEntry() const { return libraryEntry.get(); }

  // The fit on the CAD document's scan label.  False, and nothing changed, without a document,
  // scan label (or one without triangles) or library entry, when the points are not exactly the
  // required count, or when the entry's marker STL does not load or is empty.
  bool Register();
  bool Register(xDocument* document);

  // True once a fit placed the marker (MarkerMesh has points), or an older record placed it.
  bool IsRegistered() const;
  // The library point (0, 0, 1) under Transform; `point` is left as it is when unregistered.
  void GetMarkerPosition(double point[3]) const;
  // The library's Z axis carried by Transform (as a normal), unit length.
  void GetMarkerAxis(double direction[3]) const;
  // The same as floats; the position is (0, 0, 0) when unregistered.
  Vec3f GetPosition() const;
  Vec3f GetDirection() const;

  // A placement without a fit at the world position with the marker's axis along
  // `markerDirection` (what an older record restores); the fit's mesh and pose are dropped.
  void SetRegistered(const Vec3f& markerPosition, const Vec3f& markerDirection);

  vtkPolyData* GetMarkerMesh() const { return markerMesh; }
  vtkTransform* GetTransform() const { return transform; }
  int GetStartPoseCount() const { return startPoseCount; }

  int GetLabelId() const { return labelId; }
  void SetLabelId(int id) { labelId = id; }
  const std::vector<Vec3f>& GetRegistrationPoints() const { return registrationPoints; }
  void AddRegistrationPoint(const Vec3f& world) { registrationPoints.push_back(world); }
  void ClearRegistrationPoints() { registrationPoints.clear(); }
  void SetRegistrationPoints(std::vector<Vec3f> points) { registrationPoints = std::move(points); }
  // How many registration points the marker needs (1 unless its kind asks for more).
  long long GetRequiredPointCount() const { return requiredPointCount; }
  void SetRequiredPointCount(long long count) { requiredPointCount = count; }

  // Writes the element under `parent` and returns the parent.
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  std::unique_ptr<xImplantLibraryEntry> libraryEntry;
  std::vector<Vec3f> registrationPoints;
  long long requiredPointCount = 1;
  int labelId = -1;
  bool maxilla;
  int startPoseCount = 20;
  vtkSmartPointer<vtkPolyData> markerMesh;
  vtkSmartPointer<vtkTransform> transform;
  // A placement without a fit (an older record's): no mesh, the marker's position and direction.
  bool placedByHand = false;
  Vec3f position{0.f, 0.f, 0.f};
  Vec3f direction{0.f, 0.f, 1.f};
};
