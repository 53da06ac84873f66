/*
 * Fills one table with the libcurl functions used for HTTP, loading the library at the first call
 * of Curl(). The outcome is remembered: a failed load is not tried again, and later calls return
 * null without another warning.
 */
#include "engine/http/CurlLibrary.h"

#include "engine/device/SharedLibrary.h"

namespace engine {
namespace {

// A library lacking any one of these names is refused as a whole.
bool BindAll(SharedLibrary& lib, CurlFunctions& f) {
    return lib.Bind(f.GlobalInit, "curl_global_init") && lib.Bind(f.MultiInit, "curl_multi_init") &&
           lib.Bind(f.MultiCleanup, "curl_multi_cleanup") && lib.Bind(f.MultiAdd, "curl_multi_add_handle") &&
           lib.Bind(f.MultiRemove, "curl_multi_remove_handle") && lib.Bind(f.MultiPerform, "curl_multi_perform") &&
           lib.Bind(f.MultiInfoRead, "curl_multi_info_read") && lib.Bind(f.EasyInit, "curl_easy_init") &&
           lib.Bind(f.EasyCleanup, "curl_easy_cleanup") && lib.Bind(f.SetOpt, "curl_easy_setopt") &&
           lib.Bind(f.GetInfo, "curl_easy_getinfo") && lib.Bind(f.StrError, "curl_easy_strerror") &&
           lib.Bind(f.Escape, "curl_easy_escape") && lib.Bind(f.Free, "curl_free") &&
           lib.Bind(f.SlistAppend, "curl_slist_append") && lib.Bind(f.SlistFreeAll, "curl_slist_free_all");
}

}  // namespace

// Never destroyed: libcurl and OpenSSL clean up after themselves at exit.
const CurlFunctions* Curl() {
    // Once Curl() has returned a table it keeps returning the same one, so code that holds a curl
    // handle can use it without a null check.
    static auto* library = new LazyLibrary<CurlFunctions>("libcurl.so.4", BindAll, "every HTTP request fails");
    return library->Get();
}

}  // namespace engine
