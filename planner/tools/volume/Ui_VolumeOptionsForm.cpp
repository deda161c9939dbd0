/*
 * Builds the 3D options panel as nested layouts inside one vertical layout, then fills in the
 * texts. The shading buttons sit in a container widget of their own, so they can be moved to
 * another parent as one piece. The frame below them receives only an empty inner layout,
 * verticalLayout, as the place for an editor. Nothing is connected and no shading button is
 * checked here; that is left to the code that uses the struct.
 */
#include "Ui_VolumeOptionsForm.h"

#include "TVLButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Auto-exclusion works among buttons with the same parent, so all the buttons of a group must be
// given the same one; checking one then unchecks the others.
TVLButton* ShadingButton(QWidget* parent, const char* name, QHBoxLayout* row) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedHeight(27);
  button->setCheckable(true);
  button->setAutoExclusive(true);
  row->addWidget(button);
  return button;
}

}  // namespace

void Ui_VolumeOptionsForm::setupUi(QWidget* form) {
  form->setObjectName(QStringLiteral("VolumeOptionsForm"));
  form->resize(365, 308);
  form->setMouseTracking(true);
  // Style sheets cascade to child widgets, so a widget moved out of this form loses the black and
  // white colours unless its new parent supplies them.
  form->setStyleSheet(QStringLiteral("QWidget { background-color: black; color: white; }"));
  verticalLayout_2 = new QVBoxLayout(form);
  verticalLayout_2->setSpacing(5);
  verticalLayout_2->setContentsMargins(5, 0, 5, 0);

  shadeBtnPnl = new QWidget(form);
  shadeBtnPnl->setObjectName(QStringLiteral("shadeBtnPnl"));
  horizontalLayout_4 = new QHBoxLayout(shadeBtnPnl);
  horizontalLayout_4->setSpacing(0);
  horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
  // Created without a parent because shadeBtnPnl already has its layout; addLayout below hands
  // this one over to it.
  horizontalLayout_3 = new QHBoxLayout();
  horizontalLayout_3->setSpacing(5);
  horizontalLayout_3->setContentsMargins(0, 0, 0, 2);
  btnNoShade = ShadingButton(shadeBtnPnl, "btnNoShade", horizontalLayout_3);
  btnLightShade = ShadingButton(shadeBtnPnl, "btnLightShade", horizontalLayout_3);
  btnDarkShade = ShadingButton(shadeBtnPnl, "btnDarkShade", horizontalLayout_3);
  btnShinyShade = ShadingButton(shadeBtnPnl, "btnShinyShade", horizontalLayout_3);
  horizontalLayout_4->addLayout(horizontalLayout_3);
  verticalLayout_2->addWidget(shadeBtnPnl);

  shadingPnl = new QWidget(form);
  shadingPnl->setObjectName(QStringLiteral("shadingPnl"));
  shadingPnl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // With no selector the rule also reaches the widgets placed inside the frame, which get the
  // border too unless they override it.
  shadingPnl->setStyleSheet(QStringLiteral("border: 1px solid white;"));
  verticalLayout_3 = new QVBoxLayout(shadingPnl);
  verticalLayout_3->setSpacing(0);
  verticalLayout_3->setContentsMargins(0, 0, 0, 0);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setSpacing(2);
  verticalLayout_3->addLayout(verticalLayout);
  // The stretch factors 80, 5, 1 and 5 share out the height within each item's size limits, so the
  // frame takes nearly all of the extra space.
  verticalLayout_2->addWidget(shadingPnl, 80);

  horizontalLayout = new QHBoxLayout();
  label = new QLabel(form);
  label->setObjectName(QStringLiteral("label"));
  // Both boxes keep Qt's default range of 0 to 99 here; a width of 1000 would be clamped to 99
  // unless a wider range is set before the value.
  edtWidth = new QSpinBox(form);
  edtWidth->setObjectName(QStringLiteral("edtWidth"));
  label_2 = new QLabel(form);
  label_2->setObjectName(QStringLiteral("label_2"));
  edtLevel = new QSpinBox(form);
  edtLevel->setObjectName(QStringLiteral("edtLevel"));
  horizontalLayout->addWidget(label);
  horizontalLayout->addWidget(edtWidth);
  horizontalLayout->addWidget(label_2);
  horizontalLayout->addWidget(edtLevel);
  verticalLayout_2->addLayout(horizontalLayout, 5);

  label_3 = new QLabel(form);
  label_3->setObjectName(QStringLiteral("label_3"));
  label_3->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  // An empty label one pixel high shows just its top border, which makes it a separator line.
  label_3->setFixedHeight(1);
  verticalLayout_2->addWidget(label_3, 1);

  horizontalLayout_2 = new QHBoxLayout();
  chkMIP = new QCheckBox(form);
  chkMIP->setObjectName(QStringLiteral("chkMIP"));
  chkMIP->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  horizontalLayout_2->addWidget(chkMIP);
  // The expanding spacer keeps the MIP box at the left edge and the Save button at the right; the
  // layout owns it.
  horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  btnSave = new TVLButton(form);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnSave->setMinimumSize(130, 32);
  btnSave->setFixedHeight(32);
  horizontalLayout_2->addWidget(btnSave);
  verticalLayout_2->addLayout(horizontalLayout_2, 5);

  retranslateUi(form);
}

void Ui_VolumeOptionsForm::retranslateUi(QWidget* form) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("VolumeOptionsForm", text); };
  form->setWindowTitle(tr("3D Options"));
  btnNoShade->setText(tr("No Shade"));
  btnLightShade->setText(tr("Light"));
  btnDarkShade->setText(tr("Dark"));
  btnShinyShade->setText(tr("Shiny"));
  label->setText(tr("W. Width"));
  label_2->setText(tr("W. Level"));
  label_3->setText(QString());
  chkMIP->setText(tr("MIP"));
  btnSave->setText(tr("Save"));
}
