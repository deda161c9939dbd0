#pragma once
// The form of the implant angle dialog: the mesio-distal and bucco-lingual angle spin boxes, the
// implant to give the same BL angle, the implant to measure the 3D angle with and its result, the
// jaw check boxes (one exclusive group), and Apply and Close.  Built in code as a generated form
// would be.

#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QLabel;
class TButton;

class Ui_setImplantAngleDlg {
 public:
  QDoubleSpinBox* mesioDistalAngle = nullptr;
  QDoubleSpinBox* blAngle = nullptr;
  QComboBox* applyBLAngleTo = nullptr;
  QComboBox* calculate3DAngleWith = nullptr;
  QLabel* calculated3DAngle = nullptr;
  QCheckBox* maxilla = nullptr;
  QCheckBox* mandible = nullptr;
  QCheckBox* other = nullptr;
  QButtonGroup* jawGroup = nullptr;
  TButton* applyButton = nullptr;
  TButton* closeButton = nullptr;
  QLabel* mesioDistalLabel = nullptr;
  QLabel* blLabel = nullptr;
  QLabel* applyToLabel = nullptr;
  QLabel* angleWithLabel = nullptr;

  // Builds the widgets into the dialog (object name "setImplantAngleDlg", 317 x 209) and
  // connects Close to the dialog's accept.
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
