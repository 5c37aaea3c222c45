#pragma once
// libcurl, loaded the first time the kit parses a collector address or talks to a collector. A run that
// has no collector (the default: nothing leaves the machine) never loads it, nor the TLS, Kerberos and
// LDAP libraries it brings along.
#include <curl/curl.h>

#include <string>

namespace engine::attribution {

struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_reset) easy_reset;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_getdate) getdate;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_set) url_set;
  decltype(&curl_free) free;
};

class CurlLibrary {
 public:
  // The library's functions, loaded and initialised once (thread-safe); null when it cannot be loaded,
  // with the reason in Problem().
  static const CurlApi* Get();
  static const std::string& Problem();
  // Whether this process has loaded it (for the check that runs without a collector never do).
  static bool Loaded();
};

}  // namespace engine::attribution
