/*
 * Gives one text to both readers, the catalogue's and the kept state's, and returns the first
 * broken rule as a message.
 */
#include "CatalogueOracle.h"

#include "cross/CrossPromoManager.h"

std::string CheckCatalogueText(std::string_view text) {
    try {
        CrossServerCfg server;
        std::string why;
        if (!CrossPromoManager::ReadServer(std::string(text), server, why) && why.empty()) return "a catalogue refused without a reason";
        CrossLocalCfg kept;
        if (CrossPromoManager::ReadLocal(std::string(text), kept)) {
            const std::string written = CrossPromoManager::ToJson(kept);
            CrossLocalCfg again;
            if (!CrossPromoManager::ReadLocal(written, again)) return "a kept state written does not read back";
            // The two written texts are compared, not the input: the input may have other spacing
            // or key order, while the writer's output must repeat exactly.
            if (CrossPromoManager::ToJson(again) != written) return "a kept state reads back different";
        }
    } catch (const std::exception& e) {
        return std::string("reading threw: ") + e.what();
    }
    return "";
}
