#pragma once
// Rewiring a widget whose connections a form or an earlier pass made, without cutting Qt's own
// bookkeeping.  `disconnect(sender, nullptr, nullptr, nullptr)` and `sender->disconnect()` also cut
// the sender's `destroyed` signal, through which the application's style sheet forgets a widget it
// has styled; such a widget, once deleted, stays in the style sheet's caches and the next
// application-wide style sheet change polishes freed memory.

class QObject;

namespace vl::kit {

// Cuts every connection of the sender's signals except those QObject itself declares
// (`destroyed`, `objectNameChanged`), whatever their receivers.
void DisconnectOwnSignals(QObject* sender);

}  // namespace vl::kit
