#pragma once
// xVisual2DObject: the base of the labels drawn as 2D overlay lines on top of one view (the
// profiles of the bar cross-section editor): control points in world coordinates, a 2D actor
// whose mapper turns them into the view's pixels, and the "PolyLine" record of the points in the
// project's data file.  The label is no document object: it binds itself to the first view that
// sends it a view event, is shown there on code 2 and unbound on code 3; events of other views
// are ignored.
//
// Records: "PolyLine" (attribute "Size" = "1") holds the 8-byte offset of a lines record of the
// control mesh in the data file.  A record whose offset, counts or point ids do not fit the data
// fails the read and leaves the label as it was.
//
// @warning GUI thread only.

#include "xObject.h"
#include "xPolyData.h"
#include "xRenderProperty.h"
#include "xSerialize.h"
#include "xUndo.h"

#include <QPointer>

#include <vtkSmartPointer.h>

class vtkActor2D;
class vtkCoordinate;
class vtkPoints;
class vtkPolyDataMapper2D;
class vtkRenderer;
class xViewWidget;

class xVisual2DObject : public xObject, public xSerialize, public xUndo, public xRenderProperty {
 public:
  xVisual2DObject();
  // A new label on a copy of the other's control points (unbound).
  xVisual2DObject(const xVisual2DObject& other);
  xVisual2DObject& operator=(const xVisual2DObject&) = delete;
  ~xVisual2DObject() override;

  // Reads a "PolyLine" element into the control mesh, then every child element the same way.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // Writes the "PolyLine" record of the control mesh into the parent.
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;

  virtual bool IsComplete() const = 0;
  // More than one point, and the last one on the first.
  virtual bool IsClosed() const;
  virtual void GetLastPoint(float point[3]) const;
  virtual vtkPoints* GetPoints() const;
  // Rebuilds the lines from the control points.
  virtual void UpdateGeometry() = 0;
  // What the mapper draws: the control mesh.
  virtual vtkPolyData* GetDisplayMesh() const;

  // Each returns the index of the last point afterwards and rebuilds the lines.
  int AddPoint(const float point[3]);
  // -1 without points.
  int DuplicateLastPoint();
  void SetPoint(int index, const float point[3]);
  // -1 once the last point is gone.
  int RemoveLastPoint();

  const float* GetPointsPointer() const;
  void GetBounds(double bounds[6]) const;
  xPolyData* GetControlMesh() const { return controlMesh; }
  vtkActor2D* GetActor() const;
  vtkCoordinate* GetCoordinate() const;
  // The bound view, or null.
  xViewWidget* GetView() const;

  // The coordinate's viewport and the mapper's input.
  void BindRenderer(vtkRenderer* renderer);
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  // Hands the display mesh to the mapper again (after the display mesh changed).
  void RefreshDisplay();
  // Loads the lines record at the element's offset into `mesh`; false, `mesh` unchanged, when
  // the element or its record does not fit the data.
  static bool ReadLinesInto(const QDomElement& element, xLoadProject* project, vtkPolyData* mesh);

 private:
  void SetUpActor();

  vtkSmartPointer<xPolyData> controlMesh;
  vtkSmartPointer<vtkPolyDataMapper2D> mapper;
  vtkSmartPointer<vtkActor2D> actor;
  vtkSmartPointer<vtkCoordinate> coordinate;
  QPointer<xViewWidget> view;
};
