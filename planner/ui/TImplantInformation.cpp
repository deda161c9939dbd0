#include "TImplantInformation.h"

#include "ResourcePaths.h"
#include "ScaleToScreen.h"
#include "TImplant.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString FormText(const char* text) { return QCoreApplication::translate("implantInformationForm", text); }

QLabel* Label(QWidget* parent, const QString& text, const QString& style) {
  auto* label = new QLabel(text, parent);
  label->setFont(QFont("Segoe UI Semibold"));
  if (!style.isEmpty()) label->setStyleSheet(style);
  return label;
}

}  // namespace

TImplantInformation::TImplantInformation(QWidget* mainWindow, int /*flag*/) : QWidget(mainWindow) {
  if (objectName().isEmpty()) setObjectName("implantInformationForm");
  setWindowTitle(FormText("Form"));
  resize(564, 404);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("QWidget\n{\n  background-color: rgba(0, 0, 0, 100%); \n  color: white;\n}");
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* inner = new QVBoxLayout();
  inner->setSpacing(5);
  outer->addLayout(inner);

  // Title bar: the title, the close button and a white line under them.
  auto* titleBar = new QWidget(this);
  titleBar->setFixedHeight(30);
  auto* titleGrid = new QGridLayout(titleBar);
  titleGrid->setContentsMargins(0, 0, 0, 0);
  titleGrid->setVerticalSpacing(3);
  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(5);
  titleRow->setContentsMargins(10, 0, 10, 0);
  form.titleLabel = new QLabel(FormText("IMPLANT INFORMATION"), titleBar);
  QFont titleFont("Segoe UI Semibold", 11);
  titleFont.setWeight(QFont::Normal);
  form.titleLabel->setFont(titleFont);
  form.titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  titleRow->addWidget(form.titleLabel);
  form.closeBtn = new TVLButton(titleBar);
  form.closeBtn->setObjectName("closeBtn");
  form.closeBtn->setFixedSize(15, 15);
  form.closeBtn->setText(QString());
  form.closeBtn->setIcon(QIcon(ResourceVLFolder() + "close-window.png"));
  connect(form.closeBtn, &QAbstractButton::clicked, this, &QWidget::close);
  titleRow->addWidget(form.closeBtn);
  titleGrid->addLayout(titleRow, 1, 0, 1, 3);
  titleGrid->addWidget(Label(titleBar, QString(), "border-bottom: 1px solid white;"), 2, 0, 1, 3);
  titleGrid->itemAtPosition(2, 0)->widget()->setFixedHeight(1);
  inner->addWidget(titleBar);

  auto* body = new QWidget(this);
  auto* bodyGrid = new QGridLayout(body);
  auto* rows = new QGridLayout();
  bodyGrid->addLayout(rows, 0, 0);
  bodyGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
  inner->addWidget(body);

  const auto heading = [this, rows](int row, const char* text) {
    rows->addWidget(Label(this, FormText(text), QString()), row, 0, 1, 2);
    QLabel* line = Label(this, QString(), "border-top: 1px solid white;");
    line->setFixedHeight(1);
    rows->addWidget(line, row, 0, 1, 2, Qt::AlignBottom);
  };
  const auto value = [this, rows](int row, const char* caption, const char* name) {
    rows->addWidget(Label(this, FormText(caption), "color: gray;"), row, 0);
    QLabel* label = Label(this, QString(), QString());
    label->setObjectName(QLatin1String(name));
    rows->addWidget(label, row, 1);
    return label;
  };
  heading(2, "Implant type");
  form.implantCompanyLbl = value(3, "Company:", "implantCompanyLbl");
  form.implantTypeLbl = value(4, "Implant type:", "implantTypeLbl");
  form.implantPhiLbl = value(5, "Implant \u00d8:", "implantPhiLbl");
  form.implantLenLbl = value(6, "Implant length:", "implantLenLbl");
  rows->addItem(new QSpacerItem(20, 5), 7, 0);
  heading(10, "Prosthetic type");
  form.primAbutCompLbl = value(11, "Primary abutment company:", "primAbutCompLbl");
  form.primAbutTypeLbl = value(12, "Primary abutment type:", "primAbutTypeLbl");
  form.primAbutSizeLbl = value(13, "Primary abutment size:", "primAbutSizeLbl");
  rows->addItem(new QSpacerItem(20, 5), 14, 0);
  form.healingScewCompLbl = value(15, "Healing screw company:", "healingScewCompLbl");
  form.healingScewSizeLbl = value(16, "Healing screw size:", "healingScewSizeLbl");
  form.modelAnalogueLbl = value(17, "Model analogue:", "modelAnalogueLbl");
}

bool TImplantInformation::SplitSizeName(const QString& sizeName, QString& diameter, QString& length) {
  // Either case of "x" separates, in the strip and in this panel alike ("4X10" reads 4 and 10 in
  // both); a third part ("4x10x2") says nothing of the diameter or the length.
  const QStringList parts = sizeName.split(QChar('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
  if (parts.size() < 2) {
    diameter.clear();
    length.clear();
    return false;
  }
  diameter = parts.at(0).trimmed();
  length = QString(parts.at(1)).remove(QStringLiteral("mm")).trimmed();
  return true;
}

void TImplantInformation::ShowForImplant(TImplant* implant) {
  if (!implant) return;
  QString diameter;
  QString length;
  SplitSizeName(implant->GetOriginalName(), diameter, length);
  form.implantCompanyLbl->setText(implant->GetManufacturerName());
  form.implantTypeLbl->setText(implant->GetModelName());
  form.implantPhiLbl->setText(diameter);
  form.implantLenLbl->setText(length);
  form.primAbutCompLbl->setText(implant->GetAbutmentManufacturerName());
  form.primAbutTypeLbl->setText(implant->GetAbutmentModelName());
  form.primAbutSizeLbl->setText(implant->GetAbutmentName());
  // The implant keeps no healing-cap company of its own yet.
  form.healingScewCompLbl->clear();
  form.healingScewSizeLbl->setText(implant->GetSecondaryScanAbutmentName());
  form.modelAnalogueLbl->clear();
}

void TImplantInformation::showImplantInfo() {
  QRect area(0, 0, ScaleToScreen(350, "W"), ScaleToScreen(285, "H"));
  if (frmmainform && frmmainform->ui && parentWidget()) {
    const Ui_TfrmMainFormClass& ui = *frmmainform->ui;
    QWidget* top = parentWidget();
    if (ui.pnlVLWizardToolbar) {
      const QWidget* w = ui.pnlVLWizardToolbar;
      area.moveLeft(top->mapFromGlobal(w->mapToGlobal(QPoint(w->width(), 0))).x() + ScaleToScreen(10, "W"));
    }
    if (ui.pnlVLToolbar) {
      const QWidget* w = ui.pnlVLToolbar;
      area.moveTop(top->mapFromGlobal(w->mapToGlobal(QPoint(0, w->height()))).y() + ScaleToScreen(10, "H"));
    }
  }
  setGeometry(area);
  show();
  raise();
}
