#pragma once
// zqp::Transfer: one HTTPS request of the client as a libcurl easy handle, ready to be added to
// the worker's multi handle.  The request is a POST of a JSON body; the answer is collected in
// memory or written to a file.  TLS is always verified (peer and host name) against the system's
// certificate authorities or a CA file the owner names; only https:// addresses are accepted, so
// neither the password nor a session id is ever sent in clear, and redirects are not followed.

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace zqp {

// True when `address` starts with "https://" (any case).
bool IsHttpsAddress(const std::string& address);

struct TransferOptions {
  std::string caFile;        // empty: the system's certificate authorities
  long connectSeconds = 10;  // to reach the server
  long totalSeconds = 30;    // for the whole request; 0: no limit, but a stalled transfer ends
};

class Transfer {
 public:
  // `filePath` empty: the answer is kept in memory (Answer); else it is written to that file,
  // which is truncated first.
  Transfer(const std::string& url, std::string body, const TransferOptions& options, const std::string& filePath);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // False when the handle or the file could not be made.
  bool Ready() const { return curl_ != nullptr && (filePath_.empty() || file_ != nullptr); }
  CURL* Handle() const { return curl_; }

  long Status() const;
  // The server's Last-Modified date in seconds since 1970, or -1 when it sent none.
  std::int64_t FileTime() const;
  const std::string& Answer() const { return answer_; }
  // Flushes and closes the answer's file; false when any write failed.
  bool CloseFile();
  bool WriteFailed() const { return writeFailed_; }

  double BytesExpected() const { return expected_; }
  double BytesReceived() const { return received_; }

 private:
  static size_t Write(char* data, size_t size, size_t count, void* self);
  static int Progress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t);

  CURL* curl_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string body_;
  std::string answer_;
  std::string filePath_;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  double expected_ = 0;
  double received_ = 0;
};

}  // namespace zqp
