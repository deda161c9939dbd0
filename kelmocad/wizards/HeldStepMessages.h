#pragma once
// HeldStepMessages: while it lives, what a workflow step's work tells the user is held back and
// shown, in the order told, once the page shows the step the work led to (Release, or the end of
// the holder).  The work switches the step's tool off before it starts, so a message shown at
// once would stand over a panel stripped of the tool's controls.
//
// Held are the document's messages (its message callback with the question flag false) and the
// message boxes with only an OK button raised through the message sink; questions, and boxes with
// a choice, go through at once, since the work waits for the answer.  A held box whose parent
// widget went meanwhile is shown without a parent.  The document's held messages are not told to
// a document that the step replaced.
//
// @warning GUI thread only; holders nest (the inner one releases into the outer).

#include "MessageSink.h"
#include "xDocument.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace vl::cad {

class HeldStepMessages {
 public:
  HeldStepMessages();
  ~HeldStepMessages();
  HeldStepMessages(const HeldStepMessages&) = delete;
  HeldStepMessages& operator=(const HeldStepMessages&) = delete;

  // Gives the document and the message sink back what they had and tells what was held.
  void Release();

 private:
  struct Held {
    bool byDocument = false;  // the document's callback, else the message sink
    vl::MessageRequest request;
    QPointer<QWidget> parent;
  };
  // The sink this holder replaced takes the boxes it does not hold.
  int PassOn(const vl::MessageRequest& request);

  xDocument* document = nullptr;
  xDocument::Ask askBefore;
  vl::MessageSink sinkBefore;
  bool holding = false;
  std::vector<Held> held;
};

}  // namespace vl::cad
