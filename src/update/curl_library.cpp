/*
 * Loads libcurl at run time and fills a CurlLibrary table with the calls the transfers use. Curl()
 * keeps the result in a function-local static. The first caller loads and initialises the library,
 * and every later caller gets the same table or the same null.
 */
#include "update/curl_library.h"

#include <dlfcn.h>

#include <optional>

namespace mousedeck::update {
namespace {

// The soname of libcurl 7.x and 8.x.
constexpr char kLibraryName[] = "libcurl.so.4";

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    // A missing symbol leaves the pointer null, which the caller sees as false.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlLibrary> Load() {
    // RTLD_NOW binds every symbol before dlopen returns; RTLD_LOCAL keeps libcurl's symbols out of
    // other libraries' lookups.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    CurlLibrary curl{};
    CURLcode (*global_init)(long flags) = nullptr;
    // The chain stops at the first missing call; curl_global_init is called only here, so it stays
    // out of the table.
    const bool complete = Resolve(library, "curl_global_init", global_init) &&
                          Resolve(library, "curl_easy_init", curl.easy_init) &&
                          Resolve(library, "curl_easy_setopt", curl.easy_setopt) &&
                          Resolve(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                          Resolve(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                          Resolve(library, "curl_multi_init", curl.multi_init) &&
                          Resolve(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                          Resolve(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                          Resolve(library, "curl_multi_perform", curl.multi_perform) &&
                          Resolve(library, "curl_multi_poll", curl.multi_poll) &&
                          Resolve(library, "curl_multi_info_read", curl.multi_info_read) &&
                          Resolve(library, "curl_multi_cleanup", curl.multi_cleanup) &&
                          Resolve(library, "curl_slist_append", curl.slist_append) &&
                          Resolve(library, "curl_slist_free_all", curl.slist_free_all);
    if (!complete || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return std::nullopt;  // kept loaded: a half-initialised TLS library must not be unloaded
    }
    return curl;
}

}  // namespace

const CurlLibrary* Curl() {
    // The language runs this initialiser once, even with concurrent first callers.
    static const std::optional<CurlLibrary> curl = Load();
    return curl ? &*curl : nullptr;
}

}  // namespace mousedeck::update
