#pragma once
// The widgets of the "3D OPTIONS" panel: the shading buttons, the frame of the full editor, the
// window boxes, the MIP box and the Save button, laid out top to bottom.

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QVBoxLayout;
class QWidget;
class TVLButton;

struct Ui_VolumeOptionsForm {
  QVBoxLayout* verticalLayout_2 = nullptr;
  QWidget* shadeBtnPnl = nullptr;
  QHBoxLayout* horizontalLayout_4 = nullptr;
  QHBoxLayout* horizontalLayout_3 = nullptr;
  TVLButton* btnNoShade = nullptr;
  TVLButton* btnLightShade = nullptr;
  TVLButton* btnDarkShade = nullptr;
  TVLButton* btnShinyShade = nullptr;
  QWidget* shadingPnl = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* label = nullptr;
  QSpinBox* edtWidth = nullptr;
  QLabel* label_2 = nullptr;
  QSpinBox* edtLevel = nullptr;
  QLabel* label_3 = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QCheckBox* chkMIP = nullptr;
  TVLButton* btnSave = nullptr;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};
