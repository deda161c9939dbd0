#pragma once
// TCPRToolbar: the bar over the panoramic pane.  It keeps the slice bar's image tools, capture,
// full screen, angle reset, mode and thickness (no series, no spacing) and adds
//  - height up and down (the panoramic image 5 mm higher or lower, clamped by the curve);
//  - the list of panoramic curves of the layout's kind, from which the active curve is chosen
//    (shown while there are at least two);
//  - the tilt slider of tilted curves (sub type 24), 0..360 with 180 as no tilt;
//  - "Edit Pano Curve", "Reset Pano Offset", "Delete Pano Curve" and, in the vessel-analysis
//    setting, "Export CPR Coordinates ..." and "Show/Hide CPR curve" in the image-tools menu;
//  - the panoramic modes ("Panoramic Image", "3D Panoramic Bone", ...) and a fixed thickness list.
// The curves are the 3D item collection's, reached through TViewServices; the current curve is the
// collection's first visible panoramic curve.  Every curve operation does nothing without one.
//
// The bar is 277 pixels wide, 397 with the curve list, 100 more with the tilt slider.
//
// @warning GUI thread only.
//
// @sa TMPRToolbar, TImageToolbar

#include "TMPRToolbar.h"

class QSlider;

class TCPRToolbar : public TMPRToolbar {
  Q_OBJECT

 public:
  static constexpr int kBaseWidth = 277;
  static constexpr int kWithCurvesWidth = 397;
  static constexpr int kSliderWidth = 100;
  // Millimetres per height step.
  static constexpr double kHeightStep = 5.0;

  explicit TCPRToolbar(QWidget* pane = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TCPRToolbar() override;

  void SyncWithView() override;
  // step, 1, 3, 5, 10, 20 mm; the projection start is 10 mm.
  void BuildThicknessList(double step, double extent) override;

  // The listed curve sub type of a layout: 26 in layout 7, 24 in layout 6, else 25.
  static int ListedSubType(int layoutType);
  // The slider position of a tilt (radians) and back.
  static int SliderOfAngle(double radians);
  static double AngleOfSlider(int value);

  TButton* GetHeightUpButton() const { return heightUpButton; }
  TButton* GetHeightDownButton() const { return heightDownButton; }
  TButton* GetCurveButton() const { return curveButton; }
  QSlider* GetAngleSlider() const { return angleSlider; }
  QMenu* GetCurveMenu() const { return curveMenu; }
  // "Show/Hide CPR curve" of the image tools; null outside the vessel analysis.
  QAction* GetShowCurveAction() const { return showCurveAction; }

 public slots:
  void ExportToXML() override;
  void AddNewCPRCurve();
  void DeleteCPRCurve();
  void SetEditCPRCurve(bool edit);
  void CPRListChange(QAction* action);
  void cprListBtnPressed();
  void FinishCPRCurve();
  void EditCPRCurve();
  void resetCPROffset();
  void cprHeightClicked();
  void CPRAngleChange(int value);
  void ExportCPRCoordinates();
  void ShowHideCPRCurve(bool shown);

 private:
  void RebuildCurveList();

  TButton* heightUpButton = nullptr;
  TButton* heightDownButton = nullptr;
  TButton* curveButton = nullptr;
  QSlider* angleSlider = nullptr;
  QMenu* curveMenu = nullptr;
  QActionGroup* curveGroup = nullptr;
  QAction* showCurveAction = nullptr;
};
