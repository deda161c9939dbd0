/*
 * Lays out a dialog at fixed pixel positions and hands its widgets to the caller through public
 * pointers. setupUi creates them with the private helpers, lets retranslateUi fill in the
 * captions, then wires the buttons that end the dialog. The pointers are null until setupUi has
 * run, so retranslateUi and code reading the fields must come after it.
 */
#pragma once
// The form of the "Bone Density Properties" dialog: the shell thickness and the two colour
// thresholds of the bone-density cells, with Accept, Export to XLS and Close.

#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QWidget>

// Qt's parent chain under the dialog owns the widgets. The pointers here are plain and dangle once
// the dialog is destroyed.
class Ui_boneDensityDlg {
 public:
  QLabel* label = nullptr;
  QDoubleSpinBox* areaThickness = nullptr;
  QLabel* label_2 = nullptr;
  QSpinBox* minDensity = nullptr;
  QLabel* label_3 = nullptr;
  QSpinBox* maxDensity = nullptr;
  QLabel* label_4 = nullptr;
  QWidget* layoutWidget = nullptr;
  QHBoxLayout* hboxLayout = nullptr;
  QPushButton* acceptButton = nullptr;
  QPushButton* exportButton = nullptr;
  QPushButton* closeButton = nullptr;

  void setupUi(QDialog* dialog) {
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName("boneDensityDlg");
    dialog->resize(400, 300);
    label = Label(dialog, "label", 30, 20, 221, 16);
    areaThickness = new QDoubleSpinBox(dialog);
    areaThickness->setObjectName("areaThickness");
    areaThickness->setGeometry(40, 60, 71, 22);
    // setValue clamps to the current range, and Qt's default ends at 99.99, so this has to precede
    // loading a value.
    areaThickness->setRange(-10000, 10000);
    label_2 = Label(dialog, "label_2", 120, 60, 211, 21);
    minDensity = Spin(dialog, "minDensity", 90);
    label_3 = Label(dialog, "label_3", 120, 90, 211, 21);
    maxDensity = Spin(dialog, "maxDensity", 120);
    label_4 = Label(dialog, "label_4", 120, 120, 211, 21);
    layoutWidget = new QWidget(dialog);
    layoutWidget->setObjectName("layoutWidget");
    layoutWidget->setGeometry(20, 250, 351, 33);
    hboxLayout = new QHBoxLayout(layoutWidget);
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Button uses layoutWidget and hboxLayout, so both must exist by now. The call order is the
    // order on screen, and the expanding spacer before them pushes the buttons to the right.
    acceptButton = Button("acceptButton");
    exportButton = Button("exportButton");
    closeButton = Button("closeButton");
    retranslateUi(dialog);
    // Accept and Close both end the dialog and differ in the result exec() returns, Accepted or
    // Rejected.
    QObject::connect(acceptButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(closeButton, &QPushButton::clicked, dialog, &QDialog::reject);
    QWidget::setTabOrder(acceptButton, areaThickness);
    QWidget::setTabOrder(areaThickness, minDensity);
    QWidget::setTabOrder(minDensity, maxDensity);
    QWidget::setTabOrder(maxDensity, exportButton);
    QWidget::setTabOrder(exportButton, closeButton);
  }

  // Touches captions only, so it can run again after a language change without disturbing the
  // entered values.
  void retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Bone Density Properties"));
    label->setText(Tr("Edit bone density indicator Properties"));
    label_2->setText(Tr("Area Thickness (mm)"));
    label_3->setText(Tr("Min Density (red)"));
    label_4->setText(Tr("Max Density (green)"));
    acceptButton->setText(Tr("Accept"));
    exportButton->setText(Tr("Export to XLS"));
    closeButton->setText(Tr("Close"));
  }

 private:
  static QString Tr(const char* text) { return QCoreApplication::translate("boneDensityDlg", text); }
  static QLabel* Label(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
  }
  static QSpinBox* Spin(QWidget* parent, const char* name, int y) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setGeometry(40, y, 71, 22);
    // Qt's default of 0 to 99 would turn -200 into 0; this range keeps it.
    s->setRange(-9999, 9999);
    return s;
  }
  QPushButton* Button(const char* name) {
    auto* b = new QPushButton(layoutWidget);
    b->setObjectName(name);
    hboxLayout->addWidget(b);
    return b;
  }
};
