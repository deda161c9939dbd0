#pragma once
// IxDocumentObserver: what xDocument::Create needs of the Qt object that hears the document's
// notifier (the planner's observer of the CAD module): it connects its own slots to the
// notifier's signals, since only it knows its slots' types.

class xObservable;

class IxDocumentObserver {
 public:
  virtual ~IxDocumentObserver() = default;
  virtual void ConnectNotifier(xObservable& notifier) = 0;
};
