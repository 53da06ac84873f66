/*
 * Fills the widgets of one board row from a server record. Bind looks the widgets up by name and
 * has to run before Init, which can then be called again to show another record in the same row.
 * Shorten keeps the texts to a set length by counting characters, not bytes.
 */
#include "online/leaderboard/LeaderboardRowComponent.h"

#include "core/Utils.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "online/leaderboard/LeaderboardDogAnim.h"

#include <glm/vec4.hpp>

namespace {
const glm::vec4 kRowColour{1.f, 0.96f, 0.86f, 1.f};
const glm::vec4 kOddRowColour{0.98f, 0.9f, 0.76f, 1.f};
const glm::vec4 kMineColour{1.f, 0.97f, 0.9f, 1.f};

// UTF-8 bytes of the form 10xxxxxx continue a character, so skipping them counts whole characters.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

void LeaderboardRowComponent::Bind(engine::PrefabRefs& refs) {
    bg = refs.Get<engine::Image>("bg");
    spRank = refs.Get<engine::Image>("spRank");
    lblRank = refs.Get<engine::Label>("lblRank");
    spDog = refs.Object("spDog");
    dog = refs.Get<LeaderboardDogAnim>("spDog");
    lblName = refs.Get<engine::Label>("lblName");
    lblCountry = refs.Get<engine::Label>("lblCountry");
    lblStars = refs.Get<engine::Label>("lblStars");
}

std::string LeaderboardRowComponent::Shorten(const std::string& text, size_t length) {
    size_t chars = 0, cut = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        // With length 14, cut lands on the start of the 14th character. A 15th triggers the cut
        // and leaves 13 characters plus the ellipsis; a text of exactly 14 comes back whole.
        if (chars == length - 1) cut = i;
        if (++chars > length) return text.substr(0, cut) + "\xE2\x80\xA6";
    }
    return text;
}

void LeaderboardRowComponent::Init(const ServerLeaderboardConfig& row, LeaderboardType type, bool mine, int place) {
    int rank = row.GetRank();
    bool medal = rank >= 1 && rank <= 3;
    spRank->gameObject()->SetActive(medal);
    // Gold, silver and bronze behind the first three.
    if (medal) Utils::SetSpriteFrame(spRank, "SquareUI", "medal_" + std::to_string(rank));
    lblRank->SetText(rank > 0 ? std::to_string(rank) : "-");
    // Long ranks get smaller so they stay in their column.
    lblRank->fontSize = rank < 100 ? 34.f : rank < 1000 ? 28.f : 22.f;
    // The colour of the player's own row wins over the striping, which goes by place on the page
    // and not by rank.
    bg->color = mine ? kMineColour : place % 2 ? kOddRowColour : kRowColour;
    lblStars->SetText(std::to_string(row.GetStarCount()));
    bool countries = type == LeaderboardType::Country;
    spDog->SetActive(!countries);
    if (countries) {
        lblName->SetText(Shorten(row.GetCountry(), kNameLength));
        lblCountry->SetText("");
    } else {
        lblName->SetText(Shorten(row.GetDisplayName(), kNameLength));
        lblCountry->SetText(Shorten(row.GetCountry(), 3));
        dog->Init(row.GetSkinId());
    }
}
