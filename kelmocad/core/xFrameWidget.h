#pragma once
// xFrameWidget: the container of one CAD view in the view layout.  It makes the view of its id
// (0 and 6: the 3D view, 1 to 3: the MPR views, 4 and 5: the dental-curve views; above 6 none),
// keeps the view filling the frame, reports the pointer entering and leaving and every camera
// change of the view, and turns orientation requests into camera presets.  The enter and leave
// signals fire only while the frame is visible.  Signal and slot indices: 0 NotifyLeaveEvent,
// 1 NotifyEnterEvent, 2 NotifyCameraChange(void*), 3 OnViewOrientation(TViewOrientation).
// The frame is a GL widget that draws nothing itself: its view's own GL widget covers it.
//
// @warning GUI thread only.

#include "xViewOrientation.h"

#include <QOpenGLWidget>

class vtkProp;
class vtkRenderer;
class xCallbackCommand;
class xViewWidget;

class xFrameWidget : public QOpenGLWidget {
  Q_OBJECT

 public:
  explicit xFrameWidget(int viewId, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~xFrameWidget() override;

  int GetViewId() const { return viewId; }
  xViewWidget* GetView() const { return view; }
  vtkRenderer* FindRendererOfProp(vtkProp* prop) const;
  bool RemovePropOfView(vtkProp* prop);
  void SetViewUpdatesEnabled(bool on);

 signals:
  void NotifyLeaveEvent();
  void NotifyEnterEvent();
  // The camera of the view (a vtkCamera*) was modified.
  void NotifyCameraChange(void* camera);

 public slots:
  void OnViewOrientation(TViewOrientation viewOrientation);

 protected:
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  int viewId;
  xViewWidget* view = nullptr;
  xCallbackCommand* cameraCommand = nullptr;
};
