/*
 * Assembles frameless dialogs from parts and runs them over a dimmed parent. BuildCADDialogBody
 * makes the shell and title bar, and BuildCADDialogFrame adds a style sheet and a grid to it.
 * BuildOkCancelRow makes a separate row that the caller inserts. The returned structs hold plain
 * pointers to objects that Qt's parent ownership frees with the dialog. Running or placing the
 * dialog comes last, because the centring uses the size it has by then.
 */
#include "CADDialogFrame.h"

#include "TToolWidget.h"
#include "xCADKinds.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace vl::cad {

// This class lives in vl::cad and is distinct from the global class of the same name; unqualified
// uses inside this namespace get this one.
CADDialogDimmer::CADDialogDimmer(QWidget* parent) {
  if (!parent) return;
  layer = new QWidget(parent);
  layer->setObjectName(QStringLiteral("dialogDimLayer"));
  // Makes a plain QWidget paint the background that its style sheet names.
  layer->setAttribute(Qt::WA_StyledBackground);
  layer->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 50%)"));
  layer->setGeometry(parent->rect());
  // A child added to a visible parent stays hidden until it is shown; raising it then puts it
  // above the siblings that exist at this moment.
  layer->show();
  layer->raise();
}

// `layer` is a QPointer, so it is null here if the parent was destroyed first, and the delete then
// does nothing.
CADDialogDimmer::~CADDialogDimmer() { delete layer.data(); }

// The layer is hidden, not deleted; the destructor still frees it.
void CADDialogDimmer::Hide() {
  if (layer) layer->hide();
}

// The folder path has no trailing slash, so `relative` has to bring its own. From /opt/app/bin,
// "/../Resources/x.png" gives "/opt/app/bin/../Resources/x.png"; the ".." is left for the file
// system to resolve.
QString ProgramPicture(const char* relative) {
  return QCoreApplication::applicationDirPath() + QLatin1String(relative);
}

QString DialogCloseIconPath() { return ProgramPicture("/../Resources-VL/IKD_32_01_a.png"); }

QString DialogOkIconPath() { return ProgramPicture("/../Resources/32x32/TB_18_a.png"); }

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

// Most of these rules select by dynamic property, so they need the names that BuildCADDialogBody
// and BuildOkCancelRow set. A push button without okCancelButton keeps the look of the tool
// panels' sheet.
QString ReconstructionDialogStyleSheet() {
  return ToolPanelStyleSheet(QCoreApplication::applicationDirPath()) +
         QStringLiteral(
             "QWidget[mainWidget=true]{ background-color: #1e1e1e; color: #ffffff; border: 1px solid #ff8c3c; }"
             "QWidget[mainWidget=true] QLabel{ color: #ffffff; border: none; }"
             "QLabel[dialogTitleLabel=true]{ color: #ff8c3c; font-weight: bold; font-size: 14px; }"
             // The separator lines are empty labels: their own rule must outweigh the body's
             // "no border on labels" (hence the body in the selector) and keep one pixel of
             // height for the rim, which an empty label would not ask for.
             "QWidget[mainWidget=true] QLabel[line=true]{ border: none; border-bottom: 1px solid #ff8c3c; "
             "min-height: 1px; max-height: 1px; }"
             "QFrame[borderBottom=true]{ border-bottom: 1px solid #ff8c3c; }"
             "QComboBox, QLineEdit{ background-color: #000000; color: #ffffff; border: 1px solid #ff8c3c; "
             "min-height: 20px; padding-left: 4px; }"
             "QComboBox QAbstractItemView{ background-color: #000000; color: #ffffff; "
             "selection-background-color: #464646; }"
             "QPushButton[okCancelButton=true], QToolButton[upperButton=true]{ background-color: #2d2d2d; "
             "color: #ffffff; border: 1px solid #ff8c3c; min-height: 30px; padding: 0 12px; }"
             // Greyed like the program's other disabled buttons: a disabled OK must not pass for Cancel.
             "QPushButton[okCancelButton=true]:disabled, QToolButton[upperButton=true]:disabled{ color: #646464; "
             "border: 1px solid #3c3c3c; }"
             "QToolButton{ color: #ffffff; }"
             "QToolButton[closeXButton=true]{ background: transparent; border: none; color: #ff8c3c; font-weight: bold; }"
             "QCheckBox{ color: #ffffff; }"
             "QCheckBox:disabled{ color: #8c8c8c; }");
}

// Call it before the dialog is shown and while it has no layout: setWindowFlags hides a visible
// window, and a widget accepts one top-level layout.
CADDialogFrame BuildCADDialogBody(QDialog* dialog, const QString& closeIcon, QSizePolicy::Policy barHeight) {
  dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* outer = new QVBoxLayout(dialog);
  outer->setObjectName(QStringLiteral("verticalLayout_2"));
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  CADDialogFrame frame;
  frame.widget = new QWidget(dialog);
  frame.widget->setObjectName(QStringLiteral("widget"));
  frame.widget->setProperty("mainWidget", true);
  outer->addWidget(frame.widget);
  frame.column = new QVBoxLayout(frame.widget);
  frame.column->setObjectName(QStringLiteral("verticalLayout_3"));
  const QMargins margins = frame.column->contentsMargins();
  // The side margins are fixed at 20, while top and bottom keep what the current style gave the
  // layout.
  frame.column->setContentsMargins(20, margins.top(), 20, margins.bottom());

  auto* bar = new QFrame(frame.widget);
  bar->setObjectName(QStringLiteral("frame"));
  bar->setFrameShape(QFrame::NoFrame);
  bar->setFrameShadow(QFrame::Plain);
  bar->setLineWidth(0);
  bar->setSizePolicy(QSizePolicy::Preferred, barHeight);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
  barLayout->setSpacing(10);
  barLayout->setContentsMargins(0, 0, 0, 0);
  frame.title = new QLabel(bar);
  frame.title->setObjectName(QStringLiteral("label"));
  frame.title->setProperty("mainFrameTitle", true);
  frame.title->setProperty("dialogTitleLabel", true);
  // The stretch of 1 gives the title the spare width and so pushes the close button to the right
  // end.
  barLayout->addWidget(frame.title, 1);
  frame.close = new QToolButton(bar);
  frame.close->setObjectName(QStringLiteral("btnX"));
  // A widget's own sheet takes precedence over the dialog's, so the rim that DialogStyleSheet
  // gives tool buttons does not appear here.
  frame.close->setStyleSheet(QStringLiteral("border: none;"));
  frame.close->setIconSize(QSize(26, 26));
  // False keeps the boxed look of the [upperButton=true] rule off this button.
  frame.close->setProperty("upperButton", false);
  frame.close->setProperty("closeXButton", true);
  // Without its picture the button would be an invisible spot: it keeps a plain "X" then.
  if (QFileInfo::exists(closeIcon))
    frame.close->setIcon(QIcon(closeIcon));
  else
    frame.close->setText(QStringLiteral("X"));
  barLayout->addWidget(frame.close);
  // A fixed bar takes no stretch: it would only hold back the rows below from the spare height.
  frame.column->addWidget(bar, barHeight == QSizePolicy::Fixed ? 0 : 5);
  // Closing this way has the same result as Cancel: exec() returns QDialog::Rejected.
  QObject::connect(frame.close, &QToolButton::clicked, dialog, &QDialog::reject);
  return frame;
}

// The column then holds two items, the title bar and the grid. The properties are already set when
// the style sheet is applied, so its property selectors match without polishing again.
CADDialogFrame BuildCADDialogFrame(QDialog* dialog, const char* formName) {
  dialog->setObjectName(QString::fromLatin1(formName));
  CADDialogFrame frame = BuildCADDialogBody(dialog, DialogCloseIconPath(), QSizePolicy::Minimum);
  dialog->setStyleSheet(DialogStyleSheet());
  // Created without a parent; addLayout below hands it to the column, which then owns it.
  frame.body = new QGridLayout;
  frame.body->setObjectName(QStringLiteral("gridLayout"));
  frame.body->setContentsMargins(6, 6, 6, 0);
  frame.column->addLayout(frame.body);
  return frame;
}

// The row is a child of the dialog but in no layout yet, so it is not positioned until the caller
// adds it to one.
OkCancelRow BuildOkCancelRow(QDialog* dialog, const QString& okText, const QString& cancelText,
                             const QString& cancelIcon, const char* rowName, const char* okName,
                             const char* cancelName) {
  OkCancelRow made;
  made.row = new QWidget(dialog);
  made.row->setObjectName(QString::fromLatin1(rowName));
  auto* layout = new QHBoxLayout(made.row);
  layout->setObjectName(QStringLiteral("horizontalLayout_4"));
  layout->setSpacing(20);
  // This spacer and its twin after the buttons expand equally and so keep the pair centred.
  layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  made.ok = new QPushButton(okText, made.row);
  made.ok->setObjectName(QString::fromLatin1(okName));
  made.ok->setIcon(QIcon(DialogOkIconPath()));
  made.cancel = new QPushButton(cancelText, made.row);
  made.cancel->setObjectName(QString::fromLatin1(cancelName));
  made.cancel->setIcon(QIcon(cancelIcon));
  // The order of this list is the order on screen: OK on the left, Cancel on the right.
  for (QPushButton* button : {made.ok, made.cancel}) {
    button->setIconSize(QSize(26, 26));
    button->setProperty("lowerButton", true);
    button->setProperty("okCancelButton", true);
    layout->addWidget(button);
  }
  layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  // Pressing Enter in the dialog triggers OK unless another auto-default button has the focus.
  made.ok->setDefault(true);
  QObject::connect(made.ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(made.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return made;
}

// Entries are appended, so filling the same chooser twice lists the kinds twice.
void FillKindChooser(QComboBox* chooser, std::initializer_list<int> kinds) {
  // The name tables must be filled before the lookup, since a kind that is not found appears as
  // its bare number.
  FillCADNameTables();
  const auto& names = GetObjectKindNames();
  for (const int kind : kinds) {
    const auto found = names.find(kind);
    // The kind travels as item data, so a selection should be read from there and not from the
    // text, which is a display name.
    chooser->addItem(found == names.end() ? QString::number(kind) : found->second, kind);
  }
}

// With the parent at (100, 50) sized 1001 x 700 and a dialog of 400 x 300, x is 100 + 601 / 2 =
// 400 and y is 50 + 400 / 2 = 250. A dialog larger than its parent gets a negative offset and
// sticks out on both sides.
void CentreOverParent(QDialog& dialog, const QWidget& parent) {
  // A window's geometry is already in screen coordinates, while a child's is relative to its own
  // parent and has to be mapped.
  const QPoint corner = parent.isWindow() ? parent.geometry().topLeft() : parent.mapToGlobal(QPoint(0, 0));
  dialog.move(corner.x() + (parent.width() - dialog.width()) / 2, corner.y() + (parent.height() - dialog.height()) / 2);
}

// Sets position and size together. A parent 1001 wide and a width of 400 give 500.5 - 200 = 300.5,
// cut to 300.
void PlaceInParentMiddle(QDialog& dialog, const QWidget& parent, QSize size) {
  dialog.setGeometry(int(parent.width() * 0.5 - size.width() * 0.5), int(parent.height() * 0.5 - size.height() * 0.5),
                     size.width(), size.height());
}

int RunDimmedOverParent(QDialog& dialog) {
  QWidget* parent = dialog.parentWidget();
  // The dimmer needs a name: an unnamed temporary would be destroyed at the end of this statement,
  // before the dialog runs. As a local it lasts until exec() has returned.
  const CADDialogDimmer dimmer(parent);
  // Without a parent nothing is dimmed and the dialog is not moved, but it still runs.
  if (parent) CentreOverParent(dialog, *parent);
  return dialog.exec();
}

}  // namespace vl::cad
