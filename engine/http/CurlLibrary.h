#pragma once
#include <curl/curl.h>

namespace engine {

// libcurl and the TLS libraries under it are large and most runs send no
// request: they are loaded at the first one.
struct CurlFunctions {
    decltype(&curl_global_init) GlobalInit = nullptr;
    decltype(&curl_multi_init) MultiInit = nullptr;
    decltype(&curl_multi_cleanup) MultiCleanup = nullptr;
    decltype(&curl_multi_add_handle) MultiAdd = nullptr;
    decltype(&curl_multi_remove_handle) MultiRemove = nullptr;
    decltype(&curl_multi_perform) MultiPerform = nullptr;
    decltype(&curl_multi_info_read) MultiInfoRead = nullptr;
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&curl_easy_setopt) SetOpt = nullptr;
    decltype(&curl_easy_getinfo) GetInfo = nullptr;
    decltype(&curl_easy_strerror) StrError = nullptr;
    decltype(&curl_easy_escape) Escape = nullptr;
    decltype(&curl_free) Free = nullptr;
    decltype(&curl_slist_append) SlistAppend = nullptr;
    decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
};

// The functions, or null (with one warning) when libcurl cannot be loaded.
const CurlFunctions* Curl();

}  // namespace engine
