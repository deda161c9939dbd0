/*
 * Keeps a TCPRProvider installed in the base presenter from construction to destruction, swaps in
 * a new one on Init, and adds the colour and the forced resampling to the base's work.
 */
#include "TCPRPresenter.h"

#include "TCPRProvider.h"
#include "TImageType.h"

#include <memory>

TCPRPresenter::TCPRPresenter(int imageType, TRawData* volume) : TPresenter2D(imageType, volume) {
  ReplaceProvider(std::make_unique<TCPRProvider>(nullptr));
}

// The provider goes before the base part, which never touches it.
TCPRPresenter::~TCPRPresenter() { ReplaceProvider(nullptr); }

// The unchecked cast relies on every installed provider being a TCPRProvider, as the constructor
// and Init ensure.
TCPRProvider* TCPRPresenter::GetCPRProvider() const { return static_cast<TCPRProvider*>(GetProvider()); }

void TCPRPresenter::SetImageType(int type) {
  TPresenter2D::SetImageType(type);
  SetColour(type == CPR ? QColor(0, 255, 0) : QColor(255, 0, 0));
  RefreshCurrentPoint();
}

void TCPRPresenter::Init() {
  TPresenter2D::Init();
  ReplaceProvider(std::make_unique<TCPRProvider>(nullptr));
}

void TCPRPresenter::UpdateProvider() {
  if (TCPRProvider* provider = GetCPRProvider()) provider->Refresh();
  TPresenter2D::UpdateProvider();
}

void TCPRPresenter::SaveImage(CXml* store, const QString& prefix) { TPresenter2D::SaveImage(store, prefix); }
