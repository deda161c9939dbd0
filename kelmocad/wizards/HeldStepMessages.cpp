#include "HeldStepMessages.h"

#include "xCADRuntime.h"

#include <QMessageBox>

#include <utility>

namespace vl::cad {

namespace {

// A box that only tells: nothing to choose, so the work does not wait for it.
bool OnlyTells(const vl::MessageRequest& request) {
  return request.kind != vl::MessageKind::Question &&
         (request.buttons == 0 || request.buttons == int(QMessageBox::Ok));
}

}  // namespace

HeldStepMessages::HeldStepMessages() : document(GetDocument()) {
  holding = true;
  if (document && document->ask) {
    askBefore = document->ask;
    document->ask = [this](const QString& text, const QString& title, const bool& question) {
      if (question) return askBefore(text, title, question);
      Held entry;
      entry.byDocument = true;
      entry.request.text = text;
      entry.request.title = title;
      held.push_back(std::move(entry));
      return QMessageBox::Ok;
    };
  }
  sinkBefore = vl::SetMessageSink([this](const vl::MessageRequest& request) {
    if (!OnlyTells(request)) return PassOn(request);
    Held entry;
    entry.request = request;
    entry.parent = request.parent;
    entry.request.parent = nullptr;
    held.push_back(std::move(entry));
    return int(QMessageBox::Ok);
  });
}

HeldStepMessages::~HeldStepMessages() { Release(); }

int HeldStepMessages::PassOn(const vl::MessageRequest& request) {
  if (sinkBefore) return sinkBefore(request);
  // The modal default answers while no sink is installed; this holder's sink comes back after.
  vl::MessageSink mine = vl::SetMessageSink({});
  const int answer = vl::ShowMessage(request);
  vl::SetMessageSink(std::move(mine));
  return answer;
}

void HeldStepMessages::Release() {
  if (!holding) return;
  holding = false;
  vl::SetMessageSink(std::exchange(sinkBefore, {}));
  const xDocument::Ask ask = std::exchange(askBefore, nullptr);
  // A document the step replaced keeps the callback it has and hears nothing of the old one.
  const bool sameDocument = GetDocument() == document;
  if (ask && sameDocument) document->ask = ask;
  const std::vector<Held> told = std::exchange(held, {});
  for (const Held& entry : told) {
    if (entry.byDocument) {
      if (ask && sameDocument) ask(entry.request.text, entry.request.title, false);
      continue;
    }
    vl::MessageRequest request = entry.request;
    request.parent = entry.parent.data();
    vl::ShowMessage(request);
  }
}

}  // namespace vl::cad
