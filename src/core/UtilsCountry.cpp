/*
 * Sends one GET request and puts the reply through a chain of checks before the country code and
 * name are stored.
 */
#include "core/StorageManager.h"
#include "core/Utils.h"
#include "engine/log/Log.h"
#include "online/HttpManager.h"
#include "online/leaderboard/GeoData.h"
#include "progression/AppConstant.h"

#include <utility>

namespace {
constexpr size_t kMaxCountryName = 100;
}

void Utils::RequestCountry(std::function<void(bool stored)> done) {
    HttpManager::Instance()->DoGet(AppConstant::GeoLookupUrl, [done = std::move(done)](bool ok, const std::string& text) {
        // The checks run left to right, so the fields of `geo` count only once the request and the
        // reading have succeeded.
        GeoData geo;
        // The answer comes from outside: only a plain two-letter code is kept.
        bool stored = ok && GeoData::Read(text, geo) && geo.IsSuccess() && GeoData::IsCountryCode(geo.CountryCode) &&
                      geo.Country.size() <= kMaxCountryName;
        if (stored) {
            StorageManager::SetString("country", geo.CountryCode);
            StorageManager::SetString("countryFull", geo.Country);
        } else {
            engine::Log::Info("country lookup: nothing stored");
        }
        // Runs after a failure too, with false.
        if (done) done(stored);
    });
}
