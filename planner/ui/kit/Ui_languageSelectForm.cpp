/*
 * Builds the language chooser on a widget that the caller supplies. setupUi creates the children
 * and nests the layouts, with a margin-free outer layout on the widget and an inner column for the
 * content, then calls retranslateUi to fill in the visible texts. retranslateUi can run again
 * after a change of language, but it needs the pointers that setupUi sets. No signal is connected
 * and no list row is selected here.
 */
#include "Ui_languageSelectForm.h"

#include "TVLButton.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// The context string is part of the lookup key, so renaming it loses the translations. A text
// without a translation comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("languageSelectForm", text); }
}  // namespace

void Ui_languageSelectForm::setupUi(QWidget* languageSelectForm) {
  if (languageSelectForm->objectName().isEmpty()) languageSelectForm->setObjectName("languageSelectForm");
  languageSelectForm->resize(400, 224);
  // The two item rules have equal specificity, so the later one wins: a selected row under the
  // mouse shows the 50% hover tint, not the 70% one.
  languageSelectForm->setStyleSheet(
      "QWidget { background: transparent; color: white; }\n"
      "QListWidget::item:selected { background: rgba(246, 170, 55, 70%); }\n"
      "QListWidget::item:hover { background: rgba(246, 170, 55, 50%); }");
  verticalLayout_2 = new QVBoxLayout(languageSelectForm);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(10);

  gridLayout = new QGridLayout();
  gridLayout->setObjectName("gridLayout");
  gridLayout->setSpacing(0);
  // -1 leaves a margin to Qt's default; only the top one is set, to 10.
  gridLayout->setContentsMargins(-1, 10, -1, -1);
  label = new QLabel(languageSelectForm);
  label->setObjectName("label");
  label->setMaximumHeight(11);
  label->setFont(QFont("Segoe UI Semibold"));
  label->setStyleSheet("color: #ff8c3c; background: transparent;");
  gridLayout->addWidget(label, 0, 0);
  label_2 = new QLabel(languageSelectForm);
  label_2->setObjectName("label_2");
  // A label without text serves as the rule: it is one pixel high and its top border is the line.
  label_2->setFixedHeight(1);
  label_2->setStyleSheet("border-top: 1px solid #ff8c3c; ; ");
  gridLayout->addWidget(label_2, 1, 0, 1, 2);
  verticalLayout->addLayout(gridLayout);

  listWidget = new QListWidget(languageSelectForm);
  listWidget->setObjectName("listWidget");
  verticalLayout->addWidget(listWidget);
  verticalSpacer_2 = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed);
  verticalLayout->addItem(verticalSpacer_2);
  label_3 = new QLabel(languageSelectForm);
  label_3->setObjectName("label_3");
  label_3->setFixedHeight(1);
  label_3->setStyleSheet("border-top: 1px solid white;");
  verticalLayout->addWidget(label_3);

  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName("horizontalLayout");
  horizontalLayout->setSpacing(5);
  horizontalLayout->setContentsMargins(-1, 0, -1, -1);
  cancelBtn = new TVLButton(languageSelectForm);
  cancelBtn->setObjectName("cancelBtn");
  cancelBtn->setMinimumHeight(32);
  cancelBtn->setMaximumHeight(32);
  cancelBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  horizontalLayout->addWidget(cancelBtn);
  applyBtn = new TVLButton(languageSelectForm);
  applyBtn->setObjectName("applyBtn");
  applyBtn->setMinimumHeight(32);
  applyBtn->setMaximumHeight(32);
  applyBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  applyBtn->setFont(QFont("Segoe UI Semibold"));
  horizontalLayout->addWidget(applyBtn);
  verticalLayout->addLayout(horizontalLayout);
  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout->addItem(verticalSpacer);
  verticalLayout_2->addLayout(verticalLayout);

  // Comes last because it dereferences the labels, the list and both buttons.
  retranslateUi(languageSelectForm);
}

void Ui_languageSelectForm::retranslateUi(QWidget* languageSelectForm) {
  languageSelectForm->setWindowTitle(Tr("Form"));
  label->setText(Tr("Select language"));
  // Without clearing, a second call would turn six rows into twelve. Clearing also drops the
  // current selection.
  listWidget->clear();
  // The escapes are UTF-8 bytes. The last literal is split because "a" is a hex digit and would
  // otherwise be read as part of the \xa7 escape.
  for (const char* row : {"English", "Italiano", "\xd1\x80\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9", "Deutsch",
                          "Espa\xc3\xb1ol", "Fran\xc3\xa7" "ais"}) {
    listWidget->addItem(Tr(row));
  }
  cancelBtn->setText(Tr("Cancel"));
  applyBtn->setText(Tr("Apply"));
}
