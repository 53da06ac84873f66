#include "engine/json/JsonBuilder.h"

namespace engine {
namespace {

// Objects this small are searched directly; the index costs more than it saves.
constexpr size_t kIndexFrom = 16;
// Keys in messages are cut short: a hostile file can make them any length.
constexpr size_t kKeyShown = 40;
constexpr size_t kPathShown = 200;

// A key as a message may show it: shortened, with control characters (a key
// may hold a newline and forge a log line) replaced.
std::string Shown(const std::string& key) {
    std::string out = key.size() > kKeyShown ? key.substr(0, kKeyShown) + "..." : key;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

}  // namespace

size_t JsonBuilder::KeyIndex::Hash(const std::string& key) { return std::hash<std::string>{}(key); }

void JsonBuilder::KeyIndex::Add(size_t hash, size_t member) {
    if ((used_ + 1) * 2 > slots_.size()) {
        // Half full at most, so a search ends soon at an empty slot.
        std::vector<Entry> old = std::move(slots_);
        slots_.assign(old.size() * 2, Entry{});
        mask_ = slots_.size() - 1;
        used_ = 0;
        for (const Entry& s : old)
            if (s.member != 0) Add(s.hash, s.member - 1);
    }
    size_t i = hash & mask_;
    while (slots_[i].member != 0) i = (i + 1) & mask_;
    slots_[i] = Entry{hash, member + 1};
    ++used_;
}

Json* JsonBuilder::Slot() {
    if (stack_.empty()) return &root_;
    Frame& top = stack_.back();
    if (top.value->is_array()) {
        top.value->get_ref<Json::array_t&>().emplace_back(nullptr);
        return &top.value->get_ref<Json::array_t&>().back();
    }
    return pending_;
}

bool JsonBuilder::key(string_t& k) {
    Frame& top = stack_.back();
    auto& members = top.value->get_ref<Json::object_t&>();
    // The ordered map's own insert searches every member; go past it.
    auto& list = static_cast<Json::object_t::Container&>(members);
    size_t found = list.size();
    size_t hash = 0;
    if (top.keyIndex) {
        hash = KeyIndex::Hash(k);
        found = top.keyIndex->Find(list, k, hash);
    } else {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].first == k) {
                found = i;
                break;
            }
    }
    if (found == list.size()) {
        list.emplace_back(k, nullptr);
        if (top.keyIndex) {
            top.keyIndex->Add(hash, found);
        } else if (list.size() >= kIndexFrom) {
            top.keyIndex = std::make_unique<KeyIndex>();
            for (size_t i = 0; i < list.size(); ++i) top.keyIndex->Add(KeyIndex::Hash(list[i].first), i);
        }
    }
    pending_ = &list[found].second;
    top.key = std::move(k);
    top.inMember = true;
    return true;
}

bool JsonBuilder::Open(Json&& empty) {
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
        tooDeep_ = true;
        return false;
    }
    Json* slot = Slot();
    *slot = std::move(empty);
    stack_.push_back(Frame{slot, {}, 0, false, nullptr});
    return true;
}

bool JsonBuilder::Close() {
    stack_.pop_back();
    Finished();
    return true;
}

void JsonBuilder::Finished() {
    if (stack_.empty()) return;
    Frame& top = stack_.back();
    if (top.value->is_array()) ++top.index;
    else top.inMember = false;
    pending_ = nullptr;
}

bool JsonBuilder::parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    // The exception's text quotes the input; only its kind is kept.
    errorByte_ = position;
    numberOutOfRange_ = ex.id == 406;  // out_of_range.406: a number beyond a double
    errorReason_ = numberOutOfRange_ ? "a number out of range" : "syntax error";
    return false;
}

std::string JsonBuilder::Path() const {
    std::string out;
    for (const Frame& f : stack_) {
        if (out.size() > kPathShown) {
            out += "...";
            break;
        }
        if (f.value->is_array()) {
            out += "[" + std::to_string(f.index) + "]";
        } else if (f.inMember) {
            if (!out.empty()) out += ".";
            out += Shown(f.key);
        }
    }
    return out;
}

}  // namespace engine
