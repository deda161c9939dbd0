#include "Ui_TVLToolbar.h"

#include "TClickLabel.h"
#include "TVLButton.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

TVLButton* ModeButton(QWidget* parent, const char* name) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  QFont font;
  font.setFamily(QStringLiteral("Segoe UI Semibold"));
  button->setFont(font);
  return button;
}

}  // namespace

void Ui_TVLToolbar::setupUi(QWidget* toolbar) {
  if (toolbar->objectName().isEmpty()) toolbar->setObjectName(QStringLiteral("TVLToolbar"));
  toolbar->resize(1097, 88);
  toolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolbar->setMinimumHeight(88);
  toolbar->setMaximumHeight(88);
  toolbar->setStyleSheet(QStringLiteral("QWidget { background-color: transparent; }"));
  verticalLayout_2 = new QVBoxLayout(toolbar);
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);

  pnlVLToolbar = new QWidget(toolbar);
  pnlVLToolbar->setObjectName(QStringLiteral("pnlVLToolbar"));
  pnlVLToolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  pnlVLToolbar->setFixedHeight(88);
  pnlVLToolbar->setStyleSheet(QStringLiteral("background-color: transparent;"));
  verticalLayout_2->addWidget(pnlVLToolbar);
  verticalLayout = new QVBoxLayout(pnlVLToolbar);
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setSpacing(0);
  verticalLayout->addLayout(horizontalLayout_2);

  // Left area.
  leftToolbarWidget = new QWidget(pnlVLToolbar);
  leftToolbarWidget->setObjectName(QStringLiteral("leftToolbarWidget"));
  leftToolbarWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  leftToolbarWidget->setMinimumWidth(300);
  leftToolbarWidget->setFixedHeight(88);
  leftToolbarWidget->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 10%);"));
  horizontalLayout_2->addWidget(leftToolbarWidget);
  horizontalLayout_5 = new QHBoxLayout(leftToolbarWidget);
  horizontalLayout_5->setSpacing(0);
  horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
  verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setSpacing(0);
  const QMargins defaults = verticalLayout_3->contentsMargins();
  verticalLayout_3->setContentsMargins(3, 0, defaults.right(), 10);
  horizontalLayout_5->addLayout(verticalLayout_3);
  patientLabel = new QLabel(leftToolbarWidget);
  patientLabel->setObjectName(QStringLiteral("patientLabel"));
  patientLabel->setStyleSheet(QStringLiteral("color: #a0a0a0; background: transparent;"));
  verticalLayout_3->addWidget(patientLabel);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setSpacing(0);
  const QMargins rowDefaults = horizontalLayout->contentsMargins();
  horizontalLayout->setContentsMargins(7, rowDefaults.top(), rowDefaults.right(), 0);
  verticalLayout_3->addLayout(horizontalLayout);
  vlLogoLabelLeft = new QLabel(leftToolbarWidget);
  vlLogoLabelLeft->setObjectName(QStringLiteral("vlLogoLabelLeft"));
  QFont logoFont;
  logoFont.setPointSize(15);
  vlLogoLabelLeft->setFont(logoFont);
  vlLogoLabelLeft->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: transparent; }"));
  vlLogoLabelLeft->setTextFormat(Qt::PlainText);
  vlLogoLabelLeft->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignBottom);
  horizontalLayout->addWidget(vlLogoLabelLeft);
  versionLabel = new QLabel(leftToolbarWidget);
  versionLabel->setObjectName(QStringLiteral("versionLabel"));
  versionLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
  QFont versionFont;
  versionFont.setFamily(QStringLiteral("Segoe UI Semibold"));
  versionFont.setPointSize(7);
  versionFont.setBold(true);
  versionFont.setWeight(75);
  versionLabel->setFont(versionFont);
  versionLabel->setStyleSheet(QStringLiteral("color: #a0a0a0; \nbackground: transparent;\nmargin-bottom: 2px;"));
  versionLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignBottom);
  horizontalLayout->addWidget(versionLabel);
  horizontalLayout_5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

  windowCommandsPnl = new QWidget(leftToolbarWidget);
  windowCommandsPnl->setObjectName(QStringLiteral("windowCommandsPnl"));
  windowCommandsPnl->setFixedWidth(90);
  windowCommandsPnl->setMinimumHeight(30);
  windowCommandsPnl->setStyleSheet(
      QStringLiteral("QWidget { background-color: transparent; color: white; }QWidget QToolButton { "
                     "background-color: transparent; color: white; }"));
  horizontalLayout_5->addWidget(windowCommandsPnl);
  horizontalLayout_57 = new QHBoxLayout(windowCommandsPnl);
  horizontalLayout_57->setSpacing(0);
  horizontalLayout_57->setContentsMargins(0, 0, 0, 0);
  horizontalLayout_17 = new QHBoxLayout();
  horizontalLayout_17->setSpacing(0);
  horizontalLayout_57->addLayout(horizontalLayout_17);
  minimizeBtn = ModeButton(windowCommandsPnl, "minimizeBtn");
  restoreBtn = ModeButton(windowCommandsPnl, "restoreBtn");
  closeWindowBtn = ModeButton(windowCommandsPnl, "closeWindowBtn");
  for (TVLButton* button : {minimizeBtn, restoreBtn, closeWindowBtn}) {
    button->setFont(QFont());
    button->setFixedSize(28, 25);
    horizontalLayout_17->addWidget(button);
  }

  horizontalLayout_36 = new QHBoxLayout();
  horizontalLayout_36->setSpacing(5);
  const QMargins modeDefaults = horizontalLayout_36->contentsMargins();
  horizontalLayout_36->setContentsMargins(modeDefaults.left(), modeDefaults.top(), 15, 0);
  horizontalLayout_5->addLayout(horizontalLayout_36);
  btnGroups = ModeButton(leftToolbarWidget, "btnGroups");
  btnGroups->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  btnAntagonist = ModeButton(leftToolbarWidget, "btnAntagonist");
  btnExpert = ModeButton(leftToolbarWidget, "btnExpert");
  btnMatching = ModeButton(leftToolbarWidget, "btnMatching");
  btnMeasuring = ModeButton(leftToolbarWidget, "btnMeasuring");
  btnMeshActions = ModeButton(leftToolbarWidget, "btnMeshActions");
  for (TVLButton* button : {btnGroups, btnAntagonist, btnExpert, btnMatching, btnMeasuring, btnMeshActions})
    horizontalLayout_36->addWidget(button);

  horizontalLayout_2->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

  // Centre area.
  centralToolbarWidget = new QWidget(pnlVLToolbar);
  centralToolbarWidget->setObjectName(QStringLiteral("centralToolbarWidget"));
  centralToolbarWidget->setFixedSize(250, 88);
  centralToolbarWidget->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 10%);"));
  horizontalLayout_2->addWidget(centralToolbarWidget);
  horizontalLayout_4 = new QHBoxLayout(centralToolbarWidget);
  horizontalLayout_4->setSpacing(0);
  horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
  horizontalLayout_37 = new QHBoxLayout();
  horizontalLayout_37->setSpacing(5);
  const QMargins centreDefaults = horizontalLayout_37->contentsMargins();
  horizontalLayout_37->setContentsMargins(15, centreDefaults.top(), 15, centreDefaults.bottom());
  horizontalLayout_4->addLayout(horizontalLayout_37);
  btnMore = ModeButton(centralToolbarWidget, "btnMore");
  btnSave = ModeButton(centralToolbarWidget, "btnSave");
  btnClose = ModeButton(centralToolbarWidget, "btnClose");
  for (TVLButton* button : {btnMore, btnSave, btnClose}) horizontalLayout_37->addWidget(button);

  horizontalLayout_2->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

  // Right area.
  rightToolbarWidget = new QWidget(pnlVLToolbar);
  rightToolbarWidget->setObjectName(QStringLiteral("rightToolbarWidget"));
  rightToolbarWidget->setFixedSize(88, 88);
  horizontalLayout_2->addWidget(rightToolbarWidget);
  vlLogoLabelRight = new TClickLabel(rightToolbarWidget);
  vlLogoLabelRight->setObjectName(QStringLiteral("vlLogoLabelRight"));
  vlLogoLabelRight->setGeometry(0, 0, 88, 88);
  vlLogoLabelRight->setFixedSize(88, 88);
  vlLogoLabelRight->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  QFont bigFont;
  bigFont.setPointSize(80);
  vlLogoLabelRight->setFont(bigFont);
  vlLogoLabelRight->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: orange; }"));

  retranslateUi(toolbar);
}

void Ui_TVLToolbar::retranslateUi(QWidget* toolbar) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("TVLToolbar", text); };
  toolbar->setWindowTitle(tr("Form"));
  patientLabel->setText(QString());
  vlLogoLabelLeft->setText(tr("TARVELONIX"));
  versionLabel->setText(tr("5.0.unknown"));
  minimizeBtn->setText(tr("_"));
  restoreBtn->setText(tr("O"));
  closeWindowBtn->setText(tr("X"));
  for (TVLButton* button : {btnGroups, btnAntagonist, btnExpert, btnMatching, btnMeasuring, btnMeshActions, btnMore,
                            btnSave, btnClose})
    button->setText(tr("..."));
  vlLogoLabelRight->setText(tr("M"));
}
