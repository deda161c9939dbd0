// TExportGuide: the milling-or-printing choice of the guide export.

#include "TExportGuide.h"

#include "TModalRunner.h"
#include "TVLButton.h"

#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QWidget>

#include <cmath>

void Ui_exportGuideDlg::setupUi(QDialog* exportGuideDlg) {
  exportGuideDlg->setObjectName(QStringLiteral("exportGuideDlg"));
  // Exec replaces this size with its own geometry after the setup.
  exportGuideDlg->resize(814, 238);
  exportGuideDlg->setWindowTitle(QStringLiteral("Export Guide"));
  exportGuideDlg->setStyleSheet(QStringLiteral(
      "QWidget { color: white; }\n"
      "QDialog#exportGuideDlg { background-color: rgba(0, 0, 0, 92%); }\n"
      "QToolButton { background-color: transparent; color: white; }"));
  gridLayout_2 = new QGridLayout(exportGuideDlg);
  gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(0);
  gridLayout->setContentsMargins(0, 50, 0, 50);

  QFont title(QStringLiteral("Segoe UI Semibold"), 12);
  label_2 = new QLabel(exportGuideDlg);
  label_2->setObjectName(QStringLiteral("label_2"));
  label_2->setFont(title);
  label_2->setText(QStringLiteral("Export Guide"));
  label_2->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  gridLayout->addWidget(label_2, 0, 0);

  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setContentsMargins(0, -1, -1, -1);
  // The expanding spacer takes the free width and pushes the close button to the right edge.
  horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  closeBtn = new QToolButton(exportGuideDlg);
  closeBtn->setObjectName(QStringLiteral("closeBtn"));
  closeBtn->setFixedSize(15, 15);
  closeBtn->setFont(QFont(QStringLiteral("Segoe UI Semibold"), 10));
  closeBtn->setStyleSheet(QStringLiteral("background-color: transparent;\ncolor: white;"));
  closeBtn->setText(QStringLiteral("X"));
  horizontalLayout->addWidget(closeBtn);
  gridLayout->addLayout(horizontalLayout, 0, 2);

  gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
  // The texts arrive as char pointers, so they are converted at run time; QStringLiteral accepts
  // only literals. The dialog is the parent of each button and deletes it.
  const auto makeButton = [exportGuideDlg](const char* name, const char* text) {
    auto* button = new TVLButton(exportGuideDlg);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedHeight(46);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFont(QFont(QStringLiteral("Segoe UI Semibold")));
    button->setText(QString::fromLatin1(text));
    return button;
  };
  exportForMillingBtn = makeButton("exportForMillingBtn", "Export for Milling (.OBJ)");
  gridLayout->addWidget(exportForMillingBtn, 2, 0);
  gridLayout->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 1);
  exportForPrintingBtn = makeButton("exportForPrintingBtn", "Export for printing(.STL)");
  gridLayout->addWidget(exportForPrintingBtn, 2, 2);
  gridLayout_2->addLayout(gridLayout, 4, 1);
}

TExportGuide::TExportGuide(QWidget* mainWindow) : mainWindow(mainWindow) {}

// Defined here, where QDialog is a complete type, as the deleter of the unique_ptr member
// requires.
TExportGuide::~TExportGuide() = default;

// The answer is stored before accept, which ends the modal run Exec is waiting in. Without a
// dialog only result changes, and the next Exec clears it.
void TExportGuide::millingPressed() {
  result = 1;
  if (dialog) dialog->accept();
}

void TExportGuide::printingPressed() {
  result = 2;
  if (dialog) dialog->accept();
}

// Builds the dialog anew for each question and blocks until it is answered. The two layers are
// locals, so they vanish when the function returns, after the dialog has been deleted.
int TExportGuide::Exec() {
  dialog = std::make_unique<QDialog>(mainWindow.data());
  // The dimming layer over the whole window and the black band the choice sits on.
  std::unique_ptr<QWidget> dimming;
  std::unique_ptr<QWidget> band;
  int halfWidth = 0;
  int halfHeight = 0;
  if (mainWindow) {
    const QRect area = mainWindow->rect();
    halfWidth = static_cast<int>(std::lround(area.width() / 2.0));
    halfHeight = static_cast<int>(std::lround(area.height() / 2.0));
    dimming = std::make_unique<QWidget>(mainWindow.data());
    dimming->setGeometry(area);
    dimming->setStyleSheet(QStringLiteral("QWidget { background-color: rgba(0,0,0,50%); }"));
    dimming->show();
    // Created after the dimming layer under the same parent, so it is stacked above it.
    band = std::make_unique<QWidget>(mainWindow.data());
    // In a window 1080 high halfHeight is 540, so the band runs from 240 to 840, the same height
    // and position as the dialog.
    band->setGeometry(0, halfHeight - 300, area.width(), 600);
    band->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(0,0,0); }"));
    band->show();
  }
  form.setupUi(dialog.get());
  TVLButton::ApplyStyle(form.exportForMillingBtn);
  TVLButton::ApplyStyle(form.exportForPrintingBtn);
  connect(form.closeBtn, &QAbstractButton::clicked, dialog.get(), &QDialog::reject);
  connect(form.exportForMillingBtn, &QAbstractButton::clicked, this, &TExportGuide::millingPressed);
  connect(form.exportForPrintingBtn, &QAbstractButton::clicked, this, &TExportGuide::printingPressed);
  // Set before the dialog is shown, because changing the flags of a visible window hides it. With
  // no title bar, the form's own X and the Escape key remain for closing without a choice.
  dialog->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  QPoint corner(halfWidth - 300, halfHeight - 300);
  // The layers are children and use window coordinates, but the dialog is a top-level window
  // placed in screen coordinates. In a 1920 by 1080 window the corner is (660, 240) before the
  // mapping.
  if (mainWindow) corner = mainWindow->mapToGlobal(corner);
  dialog->setGeometry(corner.x(), corner.y(), 600, 600);

  // Clears the answer of an earlier question, so a dialog accepted without either export button
  // also gives 0. The test after the run discards a stored choice if the dialog did not end as
  // accepted.
  result = 0;
  if (TModalRunner::ExecDialog(*dialog) != QDialog::Accepted) result = 0;
  // Deletes the form's widgets too, so the pointers in form must not be used until the next
  // setupUi fills them again.
  dialog.reset();
  return result;
}
