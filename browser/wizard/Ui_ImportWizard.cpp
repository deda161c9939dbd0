/*
 * Builds the import dialog's widgets and layouts in code and gives them their texts. setupUi has
 * to run before anything else uses the form, since it fills the pointers the wizard works with; it
 * leaves three empty layouts into which the wizard puts its tables. It calls retranslateUi once
 * the widgets exist, then wires the two buttons to the dialog's accept and reject. The widgets are
 * children of the dialog, directly or through previewWidget, and are destroyed with it.
 */
#include "Ui_ImportWizard.h"

#include "TVLButton.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Set on single widgets, so it holds there even when the dialog's own sheet is replaced.
const char* const kPlainBlackStyle = "QWidget {\nbackground-color: black;\ncolor: white;\nborder: none;\n}";

}  // namespace

void Ui_ImportWizard::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName("ImportWizard");
  dialog->resize(1109, 766);
  QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);
  fixed.setHeightForWidth(dialog->sizePolicy().hasHeightForWidth());
  dialog->setSizePolicy(fixed);
  // The wizard's constructor sets another sheet on the dialog, which replaces this one as a whole.
  dialog->setStyleSheet(
      "QDialog {\nbackground-color: black;\ncolor: white;\n}\n\nQLabel\n{\ncolor: white;\n}\n\n"
      "QWidget {\nbackground-color: black;\ncolor: white;\n}");

  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName("verticalLayout");

  mainLabel = new QLabel(dialog);
  mainLabel->setObjectName("mainLabel");
  QFont headingFont;
  headingFont.setPointSize(11);
  headingFont.setBold(true);
  headingFont.setWeight(75);
  mainLabel->setFont(headingFont);
  mainLabel->setStyleSheet(kPlainBlackStyle);
  verticalLayout->addWidget(mainLabel);

  // Column 0 holds studies, series, projects and the note in rows 0 to 3; the studies also span
  // column 1, where the preview fills rows 1 to 3. SetSelectSeriesMode rearranges these cells by
  // number, so a change here must be carried over there.
  gridLayout = new QGridLayout();
  gridLayout->setObjectName("gridLayout");
  studiesLayout = new QHBoxLayout();
  studiesLayout->setObjectName("studiesLayout");
  gridLayout->addLayout(studiesLayout, 0, 0, 1, 2);
  seriesLayout = new QHBoxLayout();
  seriesLayout->setSpacing(0);
  seriesLayout->setObjectName("seriesLayout");
  gridLayout->addLayout(seriesLayout, 1, 0, 1, 1);
  projectsLayout = new QVBoxLayout();
  projectsLayout->setObjectName("projectsLayout");
  gridLayout->addLayout(projectsLayout, 2, 0, 1, 1);

  previewWidget = new QWidget(dialog);
  previewWidget->setObjectName("previewWidget");
  previewWidget->setStyleSheet(kPlainBlackStyle);
  verticalLayout_4 = new QVBoxLayout(previewWidget);
  verticalLayout_4->setObjectName("verticalLayout_4");
  verticalLayout_4->setContentsMargins(0, 0, 0, 0);
  verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setObjectName("verticalLayout_3");
  label_2 = new QLabel(previewWidget);
  label_2->setObjectName("label_2");
  verticalLayout_3->addWidget(label_2);
  slider = new QSlider(previewWidget);
  slider->setObjectName("slider");
  slider->setOrientation(Qt::Horizontal);
  verticalLayout_3->addWidget(slider);
  imgLbl = new QLabel(previewWidget);
  imgLbl->setObjectName("imgLbl");
  imgLbl->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
  imgLbl->setMinimumSize(431, 0);
  // Stays on until the first picture is drawn; the preview code then scales pictures itself and
  // turns this off.
  imgLbl->setScaledContents(true);
  imgLbl->setAlignment(Qt::AlignCenter);
  verticalLayout_3->addWidget(imgLbl);
  verticalLayout_4->addLayout(verticalLayout_3);
  gridLayout->addWidget(previewWidget, 1, 1, 3, 1);

  duplicatesLbl = new QLabel(dialog);
  duplicatesLbl->setObjectName("duplicatesLbl");
  duplicatesLbl->setFont(headingFont);
  duplicatesLbl->setStyleSheet(kPlainBlackStyle);
  gridLayout->addWidget(duplicatesLbl, 3, 0, 1, 1);

  // The three table rows share the height equally, about 20/61 each, and the note's row gets 1/61.
  const int rowStretch[] = {20, 20, 20, 1};
  for (int row = 0; row < 4; ++row) gridLayout->setRowStretch(row, rowStretch[row]);
  // Column 1 keeps stretch 0, so spare width goes to the tables while the preview holds the size
  // it asks for.
  gridLayout->setColumnStretch(0, 60);
  verticalLayout->addLayout(gridLayout);

  hboxLayout = new QHBoxLayout();
  hboxLayout->setObjectName("hboxLayout");
  hboxLayout->setSpacing(6);
  hboxLayout->setContentsMargins(0, 0, 0, 0);
  // The expanding spacer takes the free width and pushes both buttons to the right edge.
  spacerItem = new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum);
  hboxLayout->addItem(spacerItem);
  QFont buttonFont;
  buttonFont.setFamily("Segoe UI Semibold");
  // Buttons enter the row in the order of the calls, so Import stands left of Cancel. Equal
  // minimum and maximum heights fix them at 32.
  const auto makeButton = [&](const char* name) {
    auto* button = new TVLButton(dialog);
    button->setObjectName(name);
    button->setMinimumSize(0, 32);
    button->setMaximumSize(QWIDGETSIZE_MAX, 32);
    button->setFont(buttonFont);
    hboxLayout->addWidget(button);
    return button;
  };
  okButton = makeButton("okButton");
  cancelButton = makeButton("cancelButton");
  verticalLayout->addLayout(hboxLayout);

  // Stretch is set by item index, so the heading, grid and button row must already have been
  // added, in this order.
  verticalLayout->setStretch(0, 1);
  verticalLayout->setStretch(1, 99);
  verticalLayout->setStretch(2, 1);

  retranslateUi(dialog);
  // SetSelectSeriesMode cuts this connection and puts selectOnlyNext in its place.
  QObject::connect(okButton, &QAbstractButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancelButton, &QAbstractButton::clicked, dialog, &QDialog::reject);
  // Finds slots by the object names given above, so it has to follow them.
  QMetaObject::connectSlotsByName(dialog);
}

void Ui_ImportWizard::retranslateUi(QDialog* dialog) {
  // The translation context is "ImportWizard", not the wizard's class name; texts looked up under
  // another context would not find these translations.
  const auto tr = [](const char* text) { return QCoreApplication::translate("ImportWizard", text); };
  dialog->setWindowTitle(tr("Import Wizard"));
  mainLabel->setText(tr("Please delete the studies or series you do not want to import into the main database."));
  label_2->setText(tr("Preview"));
  // A label holds either text or a picture, so this text disappears with the first setPixmap, even
  // one with an empty picture.
  imgLbl->setText(tr("No Image"));
  duplicatesLbl->setText(tr("Note: Highlighted series and project already exist in the main database"));
  okButton->setText(tr("Import"));
  cancelButton->setText(tr("Cancel"));
}
