/*
 * Builds the series export panel from plain Qt widgets at fixed pixel positions and gives them
 * their texts. setupUi creates every widget as a child of the passed form, keeps the pointers in
 * the struct and finishes with retranslateUi, which dereferences them and so cannot run first. The
 * form owns the widgets, so the pointers dangle once it is deleted. No layout is involved:
 * resizing the form moves nothing.
 */
#include "Ui_ExportSeriesForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>

namespace {

template <typename T>
T* Place(QWidget* form, const char* name, int x, int y, int w, int h) {
  auto* widget = new T(form);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

}  // namespace

void Ui_ExportSeriesForm::setupUi(QWidget* form) {
  // A name the caller has already given the form is kept.
  if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("TExportSeriesWidget"));
  form->resize(319, 160);
  rbAxial = Place<QRadioButton>(form, "rbAxial", 10, 10, 82, 17);
  // Radio buttons under one parent exclude each other, so starting with one checked means a view
  // is chosen from the outset.
  rbAxial->setChecked(true);
  rbCoronal = Place<QRadioButton>(form, "rbCoronal", 120, 10, 82, 17);
  rbSagittal = Place<QRadioButton>(form, "rbSagittal", 230, 10, 80, 17);
  // Wide enough for the text in the larger fonts of the planner's style.
  label = Place<QLabel>(form, "label", 10, 40, 155, 20);
  edtThickness = Place<QLineEdit>(form, "edtThickness", 170, 40, 50, 20);
  label_2 = Place<QLabel>(form, "label_2", 240, 40, 10, 16);
  edtSpacing = Place<QLineEdit>(form, "edtSpacing", 260, 40, 50, 20);
  label_3 = Place<QLabel>(form, "label_3", 10, 70, 46, 13);
  tbRange = Place<QSlider>(form, "tbRange", 70, 70, 241, 20);
  tbRange->setOrientation(Qt::Horizontal);
  tbRange->setRange(1, 100);
  // The range has to be set first: a slider starts with 0 to 99, which would clamp this 100 to 99.
  tbRange->setValue(100);
  tbRange->setPageStep(10);
  tbRange->setTickPosition(QSlider::TicksBothSides);
  tbRange->setTickInterval(5);
  progressBar = Place<QProgressBar>(form, "progressBar", 10, 100, 301, 23);
  progressBar->setAlignment(Qt::AlignCenter);
  progressBar->setValue(0);
  createButton = Place<QPushButton>(form, "createButton", 149, 130, 75, 23);
  cancelButton = Place<QPushButton>(form, "cancelButton", 235, 130, 75, 23);
  retranslateUi(form);
}

void Ui_ExportSeriesForm::retranslateUi(QWidget* form) {
  // The context string is the lookup key in the translation catalogues; without a matching entry
  // the English text comes back unchanged.
  auto tr = [](const char* text) { return QCoreApplication::translate("TExportSeriesWidget", text); };
  form->setWindowTitle(tr("Form"));
  rbAxial->setText(tr("Axial"));
  rbCoronal->setText(tr("Coronal"));
  rbSagittal->setText(tr("Sagittal"));
  label->setText(tr("Thickness  /  Spacing :"));
  label_2->setText(tr("/"));
  label_3->setText(tr("Range"));
  createButton->setText(tr("Create"));
  cancelButton->setText(tr("Cancel"));
}
