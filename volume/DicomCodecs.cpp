#include "DicomCodecs.h"

#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <mutex>

namespace vl {

void RegisterDicomDecoders() {
  // DCMTK's registration flags are plain statics; a once-only registration that is never undone
  // keeps a decoder from vanishing under a reader on another thread.
  static std::once_flag once;
  std::call_once(once, [] {
    DJDecoderRegistration::registerCodecs();       // colour conversion by photometric interpretation
    DJLSDecoderRegistration::registerCodecs();
    DcmRLEDecoderRegistration::registerCodecs();
  });
}

}  // namespace vl
