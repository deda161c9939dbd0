/*
 * Builds the contents of one view-title panel inside a host widget: a caption strip, a thin line
 * under it and an empty body that takes the remaining height. The widgets and layouts belong to
 * the host through Qt's parent chain, so the pointers kept in the form go stale once the host is
 * destroyed.
 */
#include "Ui_TLabelBorderPanel.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QVBoxLayout>

void Ui_TLabelBorderPanel::setupUi(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("TLabelBorderPanel"));
  host->resize(400, 300);
  host->setStyleSheet(QStringLiteral("background: rgb(19, 19, 19); \ncolor: white;"));
  // Constructing the layout on the host installs it; Qt refuses a second one, so setupUi runs once
  // per host.
  verticalLayout = new QVBoxLayout(host);
  verticalLayout->setSpacing(0);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  verticalLayout_2 = new QVBoxLayout();
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setSpacing(0);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  // Only the left margin is given: the others keep a nested layout's default of 0.
  horizontalLayout->setContentsMargins(10, 0, 0, 0);
  title = new TClickLabel(host);
  title->setObjectName(QStringLiteral("title"));
  // Equal minimum and maximum heights fix the strip at 30 pixels, while 16777215 is Qt's "no
  // limit" for the width.
  title->setMinimumSize(QSize(0, 30));
  title->setMaximumSize(QSize(16777215, 30));
  QFont font;
  font.setFamily(QStringLiteral("Segoe UI Semibold"));
  // ApplyWizardTitleFont later copies this font from the first panel and changes only the size, so
  // the family set here reaches every caption label.
  font.setPointSize(11);
  title->setFont(font);
  horizontalLayout->addWidget(title);
  verticalLayout_2->addLayout(horizontalLayout);

  labelBorderLine = new QLabel(host);
  labelBorderLine->setObjectName(QStringLiteral("labelBorderLine"));
  labelBorderLine->setMinimumSize(QSize(0, 1));
  labelBorderLine->setMaximumSize(QSize(16777215, 1));
  labelBorderLine->setStyleSheet(QStringLiteral("border-top: 1px solid white;"));
  verticalLayout_2->addWidget(labelBorderLine);

  labelBorderPnl = new QWidget(host);
  labelBorderPnl->setObjectName(QStringLiteral("labelBorderPnl"));
  // Only the body expands vertically: of a 300-pixel host it gets 300 - 30 - 1 = 269.
  QSizePolicy expanding(QSizePolicy::Preferred, QSizePolicy::Expanding);
  expanding.setHorizontalStretch(0);
  expanding.setVerticalStretch(0);
  expanding.setHeightForWidth(labelBorderPnl->sizePolicy().hasHeightForWidth());
  labelBorderPnl->setSizePolicy(expanding);
  horizontalLayout_2 = new QHBoxLayout(labelBorderPnl);
  horizontalLayout_2->setSpacing(0);
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
  horizontalLayout_3 = new QHBoxLayout();
  horizontalLayout_3->setSpacing(0);
  horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
  horizontalLayout_2->addLayout(horizontalLayout_3);
  verticalLayout_2->addWidget(labelBorderPnl);

  verticalLayout->addLayout(verticalLayout_2);

  // The form has no retranslation step of its own: the main window sets the titles again.
  host->setWindowTitle(QCoreApplication::translate("TLabelBorderPanel", "Form"));
  title->setText(QCoreApplication::translate("TLabelBorderPanel", "FRONT VIEW"));
  labelBorderLine->setText(QString());
  // A plain QWidget host has no on_object_signal slots to match, so BuildViewTitlePanels connects
  // the title's double click explicitly.
  QMetaObject::connectSlotsByName(host);
}
