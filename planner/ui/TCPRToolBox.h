#pragma once
// TCPRToolBox: the dock panel with which the panoramic curve is made: a hand-drawn curve
// ("Manual"), one made from the axial view ("Auto"), or one built from a stored arch shape
// ("Load shape from XML (testing)"); the current curve's shape can be saved ("Save shape to XML
// (testing)").  The shape type combo and the scale slider (80 to 120 percent) act on the
// panoramic shape indicator, which then rebuilds the current curve.
//
// A dock tool box (TToolBox) that stays with the main window: closing it only hides it, and the
// window's "Panorama" menu shows it again.
//
// The panel takes the collections it works on in its constructor and reaches the main window
// only through PlannerServices().  The shape indicator belongs to the 2D collection; the panel
// only follows it (a deleted indicator leaves the panel without one).
//
// A shape file that cannot be used (see TCPRShapeFile) is refused with a message before anything
// changes: the current curve and shape indicator stay as they were.
//
// @sa TCPRShapeFile, TCPRShapeIndicator, TItem3DCollection

#include "TCPRShapeIndicator.h"
#include "TToolBox.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QHideEvent;
class QLabel;
class QPushButton;
class QSlider;
class TControl3DCollection;
class TItem2DCollection;
class TItem3DCollection;

class TCPRToolBox : public TToolBox {
  Q_OBJECT

 public:
  // Any collection may be null; what needs it then does nothing.  A main window as parent gets
  // the panel in its right dock area.
  TCPRToolBox(TItem3DCollection* items3D, TItem2DCollection* items2D,
              TControl3DCollection* controls, QWidget* parent = nullptr);
  ~TCPRToolBox() override;

  TCPRShapeIndicator* GetShapeIndicator() const { return shapeIndicator; }
  void SetShapeIndicator(TCPRShapeIndicator* indicator);

  // The work of the save and load buttons without their file dialogs.  False when nothing was
  // written or loaded (the reason shown to the user).
  bool SaveShapeTo(const QString& path);
  bool LoadShapeFrom(const QString& path);

  QComboBox* GetShapeCombo() const { return shapeCombo; }
  QSlider* GetScaleSlider() const { return scaleSlider; }
  QLabel* GetScaleLabel() const { return scaleLabel; }

 signals:
  void onHide();

 public slots:
  void startManual();
  void endManual();
  void autoCreate();
  void testSTLWidget();
  void cbShapeChanged(const QString& text);
  void scaleChanged(int value);
  void saveCPRShapeData();
  void loadCPRShapeData();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  // The control collection on the panoramic frame and the panoramic-curve drawing layout.
  void SwitchToPanoramicDrawing();
  // The indicator, made through the 2D collection when the panel has none.
  TCPRShapeIndicator* EnsureShapeIndicator();

  TItem3DCollection* items3D;
  TItem2DCollection* items2D;
  TControl3DCollection* controls;
  QPointer<TCPRShapeIndicator> shapeIndicator;
  QComboBox* shapeCombo = nullptr;
  QSlider* scaleSlider = nullptr;
  QLabel* scaleLabel = nullptr;
};
