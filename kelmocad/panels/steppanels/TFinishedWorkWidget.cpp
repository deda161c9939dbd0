#include "TFinishedWorkWidget.h"

#include "StepPanelButtons.h"
#include "StepPanelKit.h"
#include "TVLButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The page's texts under its form's name, marked for the translators' tools.
QString Tr(const char* text) { return QCoreApplication::translate("FinishedWorkWidget", text); }

}  // namespace

TFinishedWorkWidget::TFinishedWorkWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FinishedWorkWidget"));
  auto* column = new QVBoxLayout(this);
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* note = new QLabel(Tr(QT_TRANSLATE_NOOP("FinishedWorkWidget",
                                             "The work on this reconstruction is finished. Finish Work leads to the "
                                             "project set-up, Back to the step before.")),
                          this);
  note->setObjectName(QStringLiteral("lblFinished"));
  note->setWordWrap(true);
  column->addWidget(note);
  // A kit button like the other panels' "Finish Work"; at a final step the wizard's Next
  // finishes the work whatever the branch.
  TVLButton* finish =
      vl::cad::MakeKitButton(this, "btnFinishWork", Tr(QT_TRANSLATE_NOOP("FinishedWorkWidget", "Finish Work")), false);
  vl::cad::ConnectBranchButton(this, finish, 0);
  column->addWidget(finish);
}

// Under the general context, as the step lists' titles are.
QString TFinishedWorkWidget::Title() {
  return QCoreApplication::translate("QObject", QT_TRANSLATE_NOOP("QObject", "Finished"));
}
