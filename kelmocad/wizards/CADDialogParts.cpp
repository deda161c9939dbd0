/*
 * Builds the shared widgets of the frameless dialogs and leaves most of their look to one style
 * sheet: the builders create widgets and set dynamic properties on them, and the selectors in
 * CADDialogStyleSheet match those properties. AddCADDialogBody comes first, because it sets the
 * sheet on the dialog and returns the layout that AddCADDialogTitleBar needs. No signal is
 * connected here, so the caller has to wire the buttons it gets back. The dimmer is independent of
 * the builders and works only on the parent it is given.
 */
#include "CADDialogParts.h"

#include "TToolWidget.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

// With a null parent the layer stays null, and Hide and the destructor then have nothing to act
// on.
CADDialogDimmer::CADDialogDimmer(QWidget* parent) {
  if (!parent) return;
  layer = new QWidget(parent);
  layer->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 50%)"));
  // The size is taken once, in the parent's own coordinates: a parent of 800 by 600 gets a layer
  // of 800 by 600 at its top left corner.
  layer->setGeometry(0, 0, parent->width(), parent->height());
  // Qt keeps a child hidden when it is added to a parent already on screen, so it has to be shown
  // explicitly; raising it puts it above the siblings made earlier.
  layer->show();
  layer->raise();
}

// The parent owns the layer too and may delete it first. The QPointer is null by then, and
// deleting null does nothing, so the layer is never deleted twice.
CADDialogDimmer::~CADDialogDimmer() { delete layer.data(); }

// The layer is only hidden, not deleted, so GetLayer still returns it afterwards.
void CADDialogDimmer::Hide() {
  if (layer) layer->hide();
}

QString CADDialogStyleSheet() {
  // The tool panels' sheet goes first because, between rules of equal specificity, the later one
  // wins; swapping the two parts would let it override the rules below.
  return ToolPanelStyleSheet(QCoreApplication::applicationDirPath()) +
         QStringLiteral(
             "QWidget[mainWidget=true]{ background-color: #1e1e1e; color: #ffffff; border: 1px solid #ff8c3c; }"
             "QWidget[mainWidget=true] QLabel{ color: #ffffff; border: none; }"
             "QLabel[dialogTitleLabel=true]{ color: #ff8c3c; font-weight: bold; font-size: 14px; }"
             "QLabel[line=true]{ border-bottom: 1px solid #ff8c3c; max-height: 1px; }"
             "QFrame[borderBottom=true]{ border-bottom: 1px solid #ff8c3c; }"
             "QComboBox, QLineEdit{ background-color: #000000; color: #ffffff; border: 1px solid #ff8c3c; "
             "min-height: 20px; padding-left: 4px; }"
             "QComboBox QAbstractItemView{ background-color: #000000; color: #ffffff; "
             "selection-background-color: #464646; }"
             "QPushButton[okCancelButton=true], QToolButton[upperButton=true]{ background-color: #2d2d2d; "
             "color: #ffffff; border: 1px solid #ff8c3c; min-height: 30px; padding: 0 12px; }"
             "QToolButton{ color: #ffffff; }"
             "QToolButton[closeXButton=true]{ background: transparent; border: none; color: #ff8c3c; font-weight: bold; }"
             "QCheckBox{ color: #ffffff; }"
             "QCheckBox:disabled{ color: #8c8c8c; }");
}

QVBoxLayout* AddCADDialogBody(QDialog* dialog) {
  dialog->setStyleSheet(CADDialogStyleSheet());
  // A widget takes only one top-level layout, so this can be called once per dialog, and on a
  // dialog that has no layout yet.
  auto* outer = new QVBoxLayout(dialog);
  outer->setObjectName(QStringLiteral("verticalLayout_2"));
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* body = new QWidget(dialog);
  body->setObjectName(QStringLiteral("widget"));
  body->setProperty("mainWidget", true);
  outer->addWidget(body);
  auto* layout = new QVBoxLayout(body);
  layout->setObjectName(QStringLiteral("verticalLayout_3"));
  layout->setContentsMargins(20, 10, 20, 10);
  return layout;
}

QToolButton* AddCADDialogTitleBar(QVBoxLayout* layout, const QString& title, const char* titleName,
                                  const char* closeIcon, QLabel** titleLabel) {
  // The parent is found through the layout, which therefore has to be installed on a widget
  // already, as the one from AddCADDialogBody is.
  QWidget* body = layout->parentWidget();
  auto* header = new QFrame(body);
  header->setObjectName(QStringLiteral("frame"));
  header->setFrameShape(QFrame::NoFrame);
  header->setLineWidth(0);
  // The fixed vertical policy keeps the bar at its natural height when the dialog grows.
  header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
  headerLayout->setSpacing(10);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(title, header);
  label->setObjectName(QString::fromLatin1(titleName));
  label->setProperty("mainFrameTitle", true);
  label->setProperty("dialogTitleLabel", true);
  auto* close = new QToolButton(header);
  close->setObjectName(QStringLiteral("btnX"));
  close->setStyleSheet(QStringLiteral("border: none;"));
  close->setIconSize(QSize(26, 26));
  // False keeps the button out of the upperButton=true rule, whose minimum height and padding
  // would enlarge it.
  close->setProperty("upperButton", false);
  close->setProperty("closeXButton", true);
  // Without its picture the button would be an invisible spot: it keeps a plain "X" then.
  const QString picture = QCoreApplication::applicationDirPath() + QLatin1String(closeIcon);
  // `closeIcon` is joined to the program's folder without a separator, so it has to begin with a
  // slash.
  if (QFileInfo::exists(picture))
    close->setIcon(QIcon(picture));
  else
    close->setText(QStringLiteral("X"));
  // The stretch gives the label all spare width, which pushes the close button to the far end.
  headerLayout->addWidget(label, 1);
  headerLayout->addWidget(close);
  layout->addWidget(header);
  if (titleLabel) *titleLabel = label;
  return close;
}

std::pair<QPushButton*, QPushButton*> AddCADDialogOkCancel(QBoxLayout* layout, QWidget* parent, const char* context,
                                                          const char* cancelIcon) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("widget_3"));
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
  rowLayout->setSpacing(20);
  // This stretch and the one after the buttons share the spare width equally, which centres the
  // pair.
  rowLayout->addStretch();
  auto* ok = new QPushButton(QCoreApplication::translate(context, "OK"), row);
  ok->setObjectName(QStringLiteral("btnOk"));
  auto* cancel = new QPushButton(QCoreApplication::translate(context, "Cancel"), row);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  const QString app = QCoreApplication::applicationDirPath();
  // No check for the file is needed here: the buttons carry text, so they stay readable without a
  // picture.
  ok->setIcon(QIcon(app + "/../Resources/32x32/TB_18_a.png"));
  cancel->setIcon(QIcon(app + QLatin1String(cancelIcon)));
  for (QPushButton* button : {ok, cancel}) {
    button->setIconSize(QSize(26, 26));
    button->setProperty("lowerButton", true);
    button->setProperty("okCancelButton", true);
    rowLayout->addWidget(button);
  }
  rowLayout->addStretch();
  layout->addWidget(row);
  // The row owns both buttons through Qt's parent chain; the caller must not delete them
  // separately.
  return {ok, cancel};
}
