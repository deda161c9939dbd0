#include "CADDialogFrame.h"

#include "TToolWidget.h"
#include "xCADKinds.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vl::cad {

QString DialogCloseIconPath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources-VL/IKD_32_01_a.png");
}

QString DialogOkIconPath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/32x32/TB_18_a.png");
}

QString DialogStyleSheet() {
  // The tool panels' look (titles, lists, check boxes) on the dark dialog face with its orange rim.
  return ToolPanelStyleSheet(QCoreApplication::applicationDirPath()) +
         QStringLiteral(
             "QDialog{ background-color: #1e1e1e; border: 1px solid #ff8c3c; }"
             "QLabel{ color: #ffffff; background-color: transparent; }"
             "QFrame[borderBottom=true]{ border-bottom: 1px solid #646464; }"
             "QPushButton, QToolButton{ background-color: #323232; color: #ffffff; border: 1px solid #646464;"
             " padding: 3px 12px; }"
             "QPushButton:hover, QToolButton:hover{ border: 1px solid #ffffff; }"
             "QPushButton:pressed, QToolButton:checked{ border: 1px solid #ff8c3c; color: #ff8c3c; }"
             "QPushButton:disabled, QToolButton:disabled{ color: #646464; border: 1px solid #3c3c3c; }"
             "QComboBox{ background-color: #000000; color: #ffffff; border: 1px solid #646464; padding: 2px 6px; }"
             "QComboBox:disabled{ color: #646464; border: 1px solid #3c3c3c; }"
             "QComboBox QAbstractItemView{ background-color: #000000; color: #ffffff;"
             " selection-background-color: #464646; }");
}

CADDialogFrame BuildCADDialogFrame(QDialog* dialog, const char* formName) {
  dialog->setObjectName(QString::fromLatin1(formName));
  dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  dialog->setStyleSheet(DialogStyleSheet());
  auto* outer = new QVBoxLayout(dialog);
  outer->setObjectName(QStringLiteral("verticalLayout_2"));
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* widget = new QWidget(dialog);
  widget->setObjectName(QStringLiteral("widget"));
  widget->setProperty("mainWidget", true);
  outer->addWidget(widget);
  auto* column = new QVBoxLayout(widget);
  column->setObjectName(QStringLiteral("verticalLayout_3"));
  column->setContentsMargins(20, column->contentsMargins().top(), 20, column->contentsMargins().bottom());

  auto* bar = new QFrame(widget);
  bar->setObjectName(QStringLiteral("frame"));
  bar->setFrameShape(QFrame::NoFrame);
  bar->setFrameShadow(QFrame::Plain);
  bar->setLineWidth(0);
  bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
  barLayout->setSpacing(10);
  barLayout->setContentsMargins(0, 0, 0, 0);
  CADDialogFrame frame;
  frame.title = new QLabel(bar);
  frame.title->setObjectName(QStringLiteral("label"));
  frame.title->setProperty("mainFrameTitle", true);
  frame.title->setProperty("dialogTitleLabel", true);
  barLayout->addWidget(frame.title, 1);
  frame.close = new QToolButton(bar);
  frame.close->setObjectName(QStringLiteral("btnX"));
  frame.close->setStyleSheet(QStringLiteral("border: none;"));
  frame.close->setIconSize(QSize(26, 26));
  frame.close->setProperty("upperButton", false);
  frame.close->setProperty("closeXButton", true);
  frame.close->setIcon(QIcon(DialogCloseIconPath()));
  frame.close->setText(QString());
  barLayout->addWidget(frame.close);
  column->addWidget(bar, 5);

  frame.body = new QGridLayout;
  frame.body->setObjectName(QStringLiteral("gridLayout"));
  frame.body->setContentsMargins(6, 6, 6, 0);
  column->addLayout(frame.body);
  QObject::connect(frame.close, &QToolButton::clicked, dialog, &QDialog::reject);
  return frame;
}

QWidget* BuildOkCancelRow(QDialog* dialog, const char* rowName, const char* okName, const char* cancelName,
                          const QString& okText, const QString& cancelText, QPushButton** okOut,
                          QPushButton** cancelOut) {
  auto* row = new QWidget(dialog);
  row->setObjectName(QString::fromLatin1(rowName));
  auto* layout = new QHBoxLayout(row);
  layout->setSpacing(20);
  layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* ok = new QPushButton(okText, row);
  ok->setObjectName(QString::fromLatin1(okName));
  ok->setIcon(QIcon(DialogOkIconPath()));
  auto* cancel = new QPushButton(cancelText, row);
  cancel->setObjectName(QString::fromLatin1(cancelName));
  cancel->setIcon(QIcon(DialogCloseIconPath()));
  for (QPushButton* button : {ok, cancel}) {
    button->setIconSize(QSize(26, 26));
    button->setProperty("lowerButton", true);
    button->setProperty("okCancelButton", true);
    layout->addWidget(button);
  }
  layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  if (okOut) *okOut = ok;
  if (cancelOut) *cancelOut = cancel;
  return row;
}

void FillKindChooser(QComboBox* chooser, std::initializer_list<int> kinds) {
  FillCADNameTables();
  const auto& names = GetObjectKindNames();
  for (const int kind : kinds) {
    const auto found = names.find(kind);
    chooser->addItem(found == names.end() ? QString::number(kind) : found->second, kind);
  }
}

void CentreOverParent(QDialog& dialog, const QWidget& parent) {
  const QPoint corner = parent.isWindow() ? parent.geometry().topLeft() : parent.mapToGlobal(QPoint(0, 0));
  dialog.move(corner.x() + (parent.width() - dialog.width()) / 2, corner.y() + (parent.height() - dialog.height()) / 2);
}

int RunDimmedOverParent(QDialog& dialog) {
  QWidget* parent = dialog.parentWidget();
  std::unique_ptr<QWidget> dim;
  if (parent) {
    dim = std::make_unique<QWidget>(parent);
    dim->setObjectName(QStringLiteral("dialogDimLayer"));
    dim->setAttribute(Qt::WA_StyledBackground);
    dim->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 50%)"));
    dim->setGeometry(parent->rect());
    dim->show();
    dim->raise();
    CentreOverParent(dialog, *parent);
  }
  return dialog.exec();
}

}  // namespace vl::cad
