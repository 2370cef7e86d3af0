/*
 * Runs one HTTP GET through libcurl's multi interface so the calling thread can stop the transfer
 * between short waits. HttpGet makes an easy and a multi handle owned by unique_ptrs and
 * configures the easy handle with Receiver as the target of its callbacks. It then attaches the
 * handle through Attached and loops perform and poll. The loop ends when curl reports no running
 * transfer, or on the cancel flag, the stall bound or an error. Receiver checks the status once,
 * at the first body bytes or after the loop, then passes the length and the body to the caller's
 * handlers.
 */
#include "update/http_transfer.h"

#include <chrono>
#include <memory>

#include "update/curl_library.h"

namespace mousedeck::update {
namespace {

using Clock = std::chrono::steady_clock;

// Longest the loop sleeps before it looks at the cancel flag and the stall
// bound again; curl wakes it sooner when the socket has news.
constexpr int kPollSliceMs = 20;
constexpr long kMaxRedirects = 10;

// The deleters run only for handles the loaded library made.
struct EasyDeleter {
    // unique_ptr skips its deleter for a null pointer, so a failed easy_init or multi_init never
    // reaches these calls.
    void operator()(CURL* easy) const { Curl()->easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { Curl()->multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { Curl()->slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Keeps the easy handle in the multi handle for the transfer's life; the
// handle must leave the multi handle before either is cleaned up.
class Attached {
public:
    Attached(const CurlLibrary& curl, CURLM* multi, CURL* easy) : curl_(curl), multi_(multi), easy_(easy) {
        // A failed add leaves ok_ false, so the destructor does not remove a handle that was never
        // added.
        ok_ = curl_.multi_add_handle(multi_, easy_) == CURLM_OK;
    }
    ~Attached() {
        if (ok_) {
            curl_.multi_remove_handle(multi_, easy_);
        }
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;
    bool ok() const { return ok_; }

private:
    const CurlLibrary& curl_;
    CURLM* multi_;
    CURL* easy_;
    bool ok_ = false;
};

class Receiver {
public:
    Receiver(const CurlLibrary& curl, CURL* easy, const TransferHandlers& handlers)
        : curl_(curl), easy_(easy), handlers_(handlers) {}

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto& receiver = *static_cast<Receiver*>(self);
        const size_t bytes = size * count;
        // Each body or header chunk counts as activity for the stall bound that HttpGet checks.
        receiver.last_activity = Clock::now();
        if (!receiver.Open()) {
            return 0;  // anything but `bytes` ends the transfer as a write error
        }
        // A body handler answering false also ends the transfer; without a handler the bytes are
        // counted as taken and dropped.
        if (receiver.handlers_.body && !receiver.handlers_.body(std::string_view(data, bytes))) {
            return 0;
        }
        return bytes;
    }

    static size_t OnHeader(char* /*data*/, size_t size, size_t count, void* self) {
        static_cast<Receiver*>(self)->last_activity = Clock::now();
        return size * count;
    }

    // Once per transfer: checks the final status and hands the length over.
    bool Open() {
        // Later calls return the first answer, so the opened handler runs at most once per
        // transfer and a refusal holds.
        if (opened_) {
            return accepted_;
        }
        opened_ = true;
        long status = 0;
        curl_.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        // Any code outside 200 to 299 refuses the body, so opened and body are never called for
        // it.
        if (status < 200 || status > 299) {
            return accepted_ = false;
        }
        curl_off_t length = -1;
        // The length stays -1 when the server gave none; the handler receives it as is.
        curl_.easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        accepted_ = !handlers_.opened || handlers_.opened(static_cast<int64_t>(length));
        return accepted_;
    }

    Clock::time_point last_activity = Clock::now();

private:
    const CurlLibrary& curl_;
    CURL* easy_;
    const TransferHandlers& handlers_;
    bool opened_ = false;
    bool accepted_ = false;
};

bool Configure(const CurlLibrary& curl, CURL* easy, const std::string& url, const HttpOptions& options,
               curl_slist* headers, Receiver& receiver) {
    bool ok = true;
    // After the first failing option, ok stays false and the && skips every later setopt call.
    const auto set = [&](CURLoption option, auto value) {
        ok = ok && curl.easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_USERAGENT, options.user_agent.c_str());
    set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_FAILONERROR, 1L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    set(CURLOPT_WRITEFUNCTION, &Receiver::OnBody);
    set(CURLOPT_WRITEDATA, &receiver);
    set(CURLOPT_HEADERFUNCTION, &Receiver::OnHeader);
    set(CURLOPT_HEADERDATA, &receiver);
    return ok;
}

}  // namespace

FetchStatus HttpGet(const std::string& url, const HttpOptions& options, const TransferHandlers& handlers) {
    const CurlLibrary* loaded = Curl();
    if (loaded == nullptr) {
        return FetchStatus::kNoSession;
    }
    const CurlLibrary& curl = *loaded;
    const Easy easy(curl.easy_init());
    const Multi multi(curl.multi_init());
    curl_slist* lines = nullptr;
    // The list is built before HeaderList owns it, so a failed append frees what was built so far
    // by hand.
    for (const char* line : {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"}) {
        curl_slist* grown = curl.slist_append(lines, line);
        if (grown == nullptr) {
            curl.slist_free_all(lines);
            return FetchStatus::kNoSession;
        }
        lines = grown;
    }
    const HeaderList headers(lines);
    // Created before Configure so the callbacks can point at it; as a local, it lives through the
    // whole transfer loop.
    Receiver receiver(curl, easy.get(), handlers);
    if (!easy || !multi || !Configure(curl, easy.get(), url, options, headers.get(), receiver)) {
        return FetchStatus::kNoSession;
    }
    // Called only after every setup step succeeded and before any network traffic; failures from
    // here on report kFailed, not kNoSession.
    if (handlers.session_ready) {
        handlers.session_ready();
    }

    // Declared after easy and multi, so it is destroyed first and the handle leaves the multi
    // handle before either is cleaned up.
    const Attached attached(curl, multi.get(), easy.get());
    if (!attached.ok()) {
        return FetchStatus::kFailed;
    }
    // Restarts the stall clock so time spent in setup and in session_ready does not count.
    receiver.last_activity = Clock::now();
    for (;;) {
        int running = 0;
        if (curl.multi_perform(multi.get(), &running) != CURLM_OK) {
            return FetchStatus::kFailed;
        }
        // Zero running means the one transfer finished, successfully or not; its result is read
        // below.
        if (running == 0) {
            break;
        }
        // Cancel and stall are only looked at between polls, so either one takes effect within
        // about one poll slice plus one perform call.
        if (options.cancel != nullptr && options.cancel->load()) {
            return FetchStatus::kFailed;
        }
        // For example, with a 5-second stall_timeout, a connection that stays open but sends
        // nothing for 5 seconds after its last chunk ends the transfer.
        if (Clock::now() - receiver.last_activity > options.stall_timeout) {
            return FetchStatus::kFailed;
        }
        // Waits at most 20 ms for socket activity, with no extra descriptors to watch.
        if (curl.multi_poll(multi.get(), nullptr, 0, kPollSliceMs, nullptr) != CURLM_OK) {
            return FetchStatus::kFailed;
        }
    }

    int queued = 0;
    CURLcode result = CURLE_FAILED_INIT;
    // Drains every queued message and keeps the result of this easy handle; if none is found,
    // result stays CURLE_FAILED_INIT.
    while (CURLMsg* message = curl.multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy.get()) {
            result = message->data.result;
        }
    }
    // An answer without a body has not been looked at yet.
    if (result != CURLE_OK || !receiver.Open()) {
        return FetchStatus::kFailed;
    }
    return FetchStatus::kOk;
}

}  // namespace mousedeck::update
