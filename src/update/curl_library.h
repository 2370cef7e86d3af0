#pragma once

#include <curl/curl.h>

namespace mousedeck::update {

// The libcurl calls the transfers make, from the library loaded at the first
// transfer. Linked, libcurl would load with the thirty libraries it needs
// (TLS, Kerberos, LDAP, SSH, ...) at every start of every front end: in the
// window about a fifth of its start time and of its memory, spent before the
// first update check is due.
struct CurlLibrary {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* easy);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned int extra_count, int timeout_ms,
                            int* ready);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
    CURLMcode (*multi_cleanup)(CURLM* multi);
    curl_slist* (*slist_append)(curl_slist* list, const char* line);
    void (*slist_free_all)(curl_slist* list);
};

// libcurl, loaded and initialised on the first call (thread-safe); null when
// it is not installed or lacks a call. It stays loaded: its TLS library
// cannot be unloaded safely.
const CurlLibrary* Curl();

}  // namespace mousedeck::update
