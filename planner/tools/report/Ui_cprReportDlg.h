#pragma once
// Ui_cprReportDlg: the "CPR Report" form: the panoramic choices (current view or a stack of
// parallel slices with their count and offset, raysum and MIP slabs with their thicknesses, the
// 3D objects), the cross-section series (step, start, end, image size), the progress bar and the
// buttons.  A plain form structure; the widgets belong to the dialog.

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class TButton;

struct Ui_cprReportDlg {
  QGroupBox* groupBox = nullptr;
  QCheckBox* currentCPRView = nullptr;
  QCheckBox* cprSlices = nullptr;
  QButtonGroup* buttonGroup = nullptr;
  QLabel* slicesLabel = nullptr;
  QComboBox* cprStackCount = nullptr;
  QLabel* offsetLabel = nullptr;
  QDoubleSpinBox* cprStackOffset = nullptr;
  QCheckBox* raysum = nullptr;
  QLabel* raysumThickLabel = nullptr;
  QDoubleSpinBox* raysumThickness = nullptr;
  QCheckBox* mip = nullptr;
  QLabel* mipThickLabel = nullptr;
  QDoubleSpinBox* mipThickness = nullptr;
  QCheckBox* export3DObjects = nullptr;
  QGroupBox* groupBox_2 = nullptr;
  QLabel* stepLabel = nullptr;
  QLabel* startLabel = nullptr;
  QLabel* endLabel = nullptr;
  QLabel* imageSizeLabel = nullptr;
  QDoubleSpinBox* sboxStep = nullptr;
  QDoubleSpinBox* sboxStart = nullptr;
  QDoubleSpinBox* sboxEnd = nullptr;
  QDoubleSpinBox* sboxImageSize = nullptr;
  QProgressBar* progress = nullptr;
  TButton* setAsDefaultBtn = nullptr;
  TButton* loadDefaultBtn = nullptr;
  TButton* exportButton = nullptr;
  TButton* cancelButton = nullptr;
  TButton* openReportBtn = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
