/*
 * Builds the panel as nested layouts: an outer column without margins holds an inner one, which
 * stacks the page area over the button area. setupUi creates each container before the widgets
 * that go into it and stores the pointers in the structure. It then calls retranslateUi, which
 * writes through those pointers and so can't run earlier, and connects slots by name last.
 */
#include "Ui_groupWidgetUI.h"

#include "TVLButton.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QFont PanelFont() {
  QFont font;
  font.setFamily(QStringLiteral("Segoe UI Semibold"));
  return font;
}

// Makes a button that grows in width but keeps a height of 32, as minimum and maximum are equal.
// The parent owns it; the caller still has to add it to a layout.
TVLButton* AllButton(QWidget* parent, const char* name) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumHeight(32);
  button->setMaximumHeight(32);
  button->setFont(PanelFont());
  return button;
}

}  // namespace

void Ui_groupWidgetUI::setupUi(QWidget* groupWidgetUI) {
  if (groupWidgetUI->objectName().isEmpty()) groupWidgetUI->setObjectName(QStringLiteral("groupWidgetUI"));
  groupWidgetUI->resize(400, 432);
  // The border rule matches by object name, so a panel that came with another name gets the
  // colours but no border.
  groupWidgetUI->setStyleSheet(QStringLiteral(
      "QWidget\n{\n\tbackground-color: transparent;\n\tcolor: white;\n}\n\nQWidget#groupWidgetUI\n{\n\tborder: 1px "
      "solid white;\n}"));

  verticalLayout_2 = new QVBoxLayout(groupWidgetUI);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  // A margin of -1 leaves that side at the layout's default; only the top is fixed at 0.
  verticalLayout->setContentsMargins(-1, 0, -1, -1);

  toolBoxPnl = new QWidget(groupWidgetUI);
  toolBoxPnl->setObjectName(QStringLiteral("toolBoxPnl"));
  toolBoxPnl->setStyleSheet(QStringLiteral("background: transparent;"));
  verticalLayout_4 = new QVBoxLayout(toolBoxPnl);
  verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
  verticalLayout_4->setSpacing(0);
  verticalLayout_4->setContentsMargins(0, 0, 0, 0);
  // Stays empty here, ready to take the pages.
  verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
  verticalLayout_3->setSpacing(0);
  verticalLayout_4->addLayout(verticalLayout_3);
  verticalLayout->addWidget(toolBoxPnl);

  buttonPnl = new QWidget(groupWidgetUI);
  buttonPnl->setObjectName(QStringLiteral("buttonPnl"));
  buttonPnl->setStyleSheet(QStringLiteral("\tbackground-color: transparent;\n"));
  gridLayout_2 = new QGridLayout(buttonPnl);
  gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
  gridLayout_2->setHorizontalSpacing(0);
  gridLayout_2->setContentsMargins(0, 0, 0, 0);
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(5);
  gridLayout->setContentsMargins(0, -1, 0, 0);

  label = new QLabel(buttonPnl);
  label->setObjectName(QStringLiteral("label"));
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  label->setFont(PanelFont());
  label->setStyleSheet(QStringLiteral(
      "QLabel\n{\n\tcolor: white;\n\tbackground-color: transparent;\n\n\tborder-bottom: 1px solid  white; \n}"));
  // Spans both columns, as the two buttons do, so all three share the full width.
  gridLayout->addWidget(label, 0, 0, 1, 2);
  verticalSpacer = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed);
  gridLayout->addItem(verticalSpacer, 1, 0, 1, 1);
  hideAllBtn = AllButton(buttonPnl, "hideAllBtn");
  gridLayout->addWidget(hideAllBtn, 2, 0, 1, 2);
  showAllBtn = AllButton(buttonPnl, "showAllBtn");
  gridLayout->addWidget(showAllBtn, 3, 0, 1, 2);
  gridLayout_2->addLayout(gridLayout, 1, 0, 1, 1);
  verticalLayout->addWidget(buttonPnl);

  // The indices follow the order of the addWidget calls: 0 is toolBoxPnl, 1 is buttonPnl. Of 110
  // spare pixels, 90 go to the pages and 20 to the buttons, as far as their size limits allow.
  verticalLayout->setStretch(0, 90);
  verticalLayout->setStretch(1, 20);
  verticalLayout_2->addLayout(verticalLayout);

  retranslateUi(groupWidgetUI);
  // Finds children by object name, so they must exist and be named by now.
  QMetaObject::connectSlotsByName(groupWidgetUI);
}

void Ui_groupWidgetUI::retranslateUi(QWidget* groupWidgetUI) {
  groupWidgetUI->setWindowTitle(QCoreApplication::translate("groupWidgetUI", "Show/hide groups"));
  label->setText(QString());
  hideAllBtn->setText(QCoreApplication::translate("groupWidgetUI", "Hide all"));
  showAllBtn->setText(QCoreApplication::translate("groupWidgetUI", "Show all"));
}
