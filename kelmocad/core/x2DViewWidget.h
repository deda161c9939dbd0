#pragma once
// x2DViewWidget: the common base of the CAD slice views (kinds 1 to 5).  It slices its image
// along its plane with a vtkImageResliceMapper: kinds 1 to 3 the CT image of the MPR state
// (xMPRData) along its planes, kinds 4 and 5 the curve volume of the reslice data along the
// cross-section and panoramic planes.  Image and plane are taken when the view is made; without
// the record the view stays empty.  FitCamera looks at the slice from the plane's far side and
// scales the parallel camera so the image box's cut with the plane fits.
//
// @warning GUI thread only.

#include "xViewWidget.h"

#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkSmartPointer.h>

class vtkContourTriangulator;
class vtkCubeSource;
class vtkCutter2;
class vtkImageData;
class vtkPlane;

class x2DViewWidget : public xViewWidget {
  Q_OBJECT

 public:
  x2DViewWidget(int kind, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~x2DViewWidget() override;

  void FitCamera() override;
  // When visible: a fresh fit that also takes the view-up from the partner plane.
  void ResetCamera(double zoomFactor = 1.0) override;

  vtkImageResliceMapper* GetSliceMapper() const { return sliceMapper; }
  vtkImageSlice* GetSliceProp() const { return sliceProp; }
  vtkImageData* GetImage() const;
  vtkPlane* GetSlicePlane() const;
  bool IsFitted() const { return fitted; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  vtkSmartPointer<vtkImageResliceMapper> sliceMapper;
  vtkSmartPointer<vtkImageSlice> sliceProp;
  vtkSmartPointer<vtkCubeSource> outlineBox;
  vtkSmartPointer<vtkCutter2> outlineCutter;
  vtkSmartPointer<vtkContourTriangulator> outlineContour;
  bool fitted = false;
  bool reorient = false;
  double referenceAxes[3][3] = {{0, -1, 0}, {1, 0, 0}, {1, 0, 0}};
};
