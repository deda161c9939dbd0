#pragma once
// xCrownBridgeMillingSubtractionWidget ("Milling Subtraction", tool id 59): the user draws a
// milling path over the result crowns of a crown-and-bridge reconstruction and cuts the path's
// body (xMillingSubtractionBody: Diameter, Flat Percentage, Depth, Angle) out of every crown.
// At the start the main 3D view's camera turns to look along the milling direction, and the
// control points lie on the plane facing the crowns there (at the level of the crown point
// nearest the camera).  The control-point editor (xSplineOnPlaneWidget) gets every input:
// "Horizontal" drags points in the plane, "Vertical" along the milling direction.  "Clear"
// removes the points as one undo step; "Subtract" cuts the body out of the crowns and removes
// the points in that same undo step, so one undo brings both back.  While the left button is
// held the body is rebuilt in its quick form; the release rebuilds it once more.
//
// Built only on a bag holding "Reconstruction".  Without a main 3D view or result crowns there
// is no plane and no camera move; "Subtract" without a body says "Milling mesh has to be defined
// first!".  A boolean that fails leaves crowns and points as they were.
//
// The turn is the tool's own: when the tool ends (the step is left by Next or Back) the camera
// turns back to where it stood before the tool first turned it, so the next step finds the view
// the user had and not the close-up of the crowns.
//
// @warning GUI thread only.

#include "xCrownBridgeMillingSubtractionParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class x3DMeshRepresentation;
class xCrownBridgeReconstruction;
class xMillingSubtractionBody;
class xObject;
class xSplineOnPlaneWidget;
struct xCameraSetting;

class xCrownBridgeMillingSubtractionWidget : public xWidget {
 public:
  xCrownBridgeMillingSubtractionWidget(xObject* params, bool undo);
  ~xCrownBridgeMillingSubtractionWidget() override;

  QString GetTitle() const override { return QObject::tr("Milling Subtraction"); }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), params.get()}}; }

  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  bool HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) override;

  xCrownBridgeMillingSubtractionParams* GetParams() const { return params.get(); }
  xMillingSubtractionBody* GetBody() const { return body.get(); }
  xSplineOnPlaneWidget* GetEditor() const { return editor.get(); }
  x3DMeshRepresentation* GetPreview() const { return preview.get(); }
  // The milling view's camera frame; null without a main 3D view or result crowns.
  const xCameraSetting* GetFrame() const { return frame.get(); }
  // Where the control-point plane passes through (valid with a frame).
  const double* GetPlaneOrigin() const { return planeOrigin; }

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  void SetUpMillingPlane();
  void TurnCameraToFrame();
  void TurnCameraBack() const;
  void ApplyShape();
  void Subtract();

  std::unique_ptr<xMillingSubtractionBody> body;
  std::shared_ptr<xSplineOnPlaneWidget> editor;
  std::unique_ptr<xCrownBridgeMillingSubtractionParams> params;
  std::unique_ptr<x3DMeshRepresentation> preview;
  xCrownBridgeReconstruction* reconstruction = nullptr;
  std::shared_ptr<xCameraSetting> frame;
  // The camera as the tool found it; set only when the tool turned the camera.
  std::shared_ptr<xCameraSetting> found;
  double planeOrigin[3] = {0, 0, 0};
};
