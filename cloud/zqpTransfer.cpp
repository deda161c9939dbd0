/*
 * The constructor sets up a curl handle whose callbacks receive this object; whoever drives
 * Handle() then makes curl call Write with the answer's bytes and Progress with the counters. An
 * open file_ takes the bytes, otherwise answer_ does. Check Ready() before using the handle, and
 * call CloseFile only once the transfer has ended, because a later chunk would go to answer_.
 */
#include "zqpTransfer.h"

#include <algorithm>
#include <cctype>

namespace zqp {

bool IsHttpsAddress(const std::string& address) {
  static const std::string scheme = "https://";
  if (address.size() < scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), address.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

Transfer::Transfer(const std::string& url, std::string body, const TransferOptions& options,
                   const std::string& filePath)
    : body_(std::move(body)), filePath_(filePath) {
  if (!filePath_.empty()) {
    file_ = std::fopen(filePath_.c_str(), "wb");
    // Leaves curl_ null, so Ready() is false and the destructor has nothing to clean up.
    if (!file_) return;
    // Collections are hundreds of megabytes: large writes, few system calls.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  curl_ = curl_easy_init();
  if (!curl_) return;
  headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
  // curl keeps this pointer and does not copy the text, so body_ must stay unchanged until the
  // handle is gone. Setting it also makes the request a POST.
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body_.c_str());
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, long(body_.size()));
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Transfer::Write);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
  // Without this, curl never calls the progress callback.
  curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &Transfer::Progress);
  curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, options.connectSeconds);
  if (options.totalSeconds > 0) {
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, options.totalSeconds);
  } else {
    // A large download may take long, but not stand still.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together the two limits end a transfer that averages under 1 byte per second for 60 seconds.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, 60L);
  }
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(curl_, CURLOPT_FILETIME, 1L);
  if (file_) curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, 512L * 1024);
}

Transfer::~Transfer() {
  // The handle goes first because it still points to the header list and the body.
  if (curl_) curl_easy_cleanup(curl_);
  curl_slist_free_all(headers_);
  // The body may hold the password or the session id: it leaves memory with the transfer.
  std::fill(body_.begin(), body_.end(), '\0');
  if (file_) std::fclose(file_);
}

long Transfer::Status() const {
  long status = 0;
  // Stays 0 while no response code has arrived.
  if (curl_) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

std::int64_t Transfer::FileTime() const {
  curl_off_t time = -1;
  if (curl_) curl_easy_getinfo(curl_, CURLINFO_FILETIME_T, &time);
  return std::int64_t(time);
}

bool Transfer::CloseFile() {
  if (!file_) return !writeFailed_;
  // With a 1 MiB buffer, a full disk may show up only here, so the flush and close results count
  // as writes. A repeated call finds file_ null and returns the remembered outcome.
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  writeFailed_ = writeFailed_ || !flushed || !closed;
  return !writeFailed_;
}

size_t Transfer::Write(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<Transfer*>(self);
  const size_t bytes = size * count;
  if (!transfer->file_) {
    transfer->answer_.append(data, bytes);
    return bytes;
  }
  if (std::fwrite(data, 1, bytes, transfer->file_) != bytes) {
    transfer->writeFailed_ = true;
    return 0;  // ends the transfer
  }
  return bytes;
}

int Transfer::Progress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(self);
  // The total is 0 as long as the size is unknown, so check it before dividing by it.
  transfer->expected_ = double(downloadTotal);
  transfer->received_ = double(downloadNow);
  return 0;
}

}  // namespace zqp
