/*
 * Joins the refused lines into one warning text, one per line between the statement and the
 * question, and reduces the user's answer to whether the cut goes ahead.
 */
#include "xCutProtectionQuestion.h"

#include "MessageSink.h"

#include <QChar>
#include <QCoreApplication>
#include <QMessageBox>

bool ConfirmCutWithoutProtections(const QString& title, const QStringList& refused) {
  if (refused.isEmpty()) return true;
  const int answer = vl::AskOkCancel(
      vl::MessageKind::Warning, title,
      QCoreApplication::translate("QObject", "The protection of these crown bottoms could not be taken out of the cut body:") +
          QLatin1Char('\n') + refused.join(QLatin1Char('\n')) + QLatin1Char('\n') +
          QCoreApplication::translate("QObject", "Cut without it? The cut may then reach into what those crown bottoms keep."),
      QMessageBox::Cancel);
  // Only Ok lets the cut go on; Cancel or another answer gives false.
  return answer == QMessageBox::Ok;
}
