#pragma once
// Heavy: include only from .cpp files.
#include "engine/json/Json.h"

#include <memory>
#include <vector>

namespace engine {

// Builds a Json value from parser events, refusing nesting deeper than a limit
// and keeping track of the member being read for error messages. Members go
// straight to the end of their object; a duplicate key (the last value wins, in
// the first one's place) is found through a hash index once an object grows
// past a few members, so building stays linear however wide an object is.
class JsonBuilder : public nlohmann::json_sax<Json> {
public:
    JsonBuilder(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    bool string(string_t& v) override { return Value(std::move(v)); }
    bool binary(binary_t&) override { return Value(nullptr); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& k) override;
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override;

    bool tooDeep() const { return tooDeep_; }
    // Set by parse_error: the byte (1-based) and what kind of problem.
    size_t errorByte() const { return errorByte_; }
    const std::string& errorReason() const { return errorReason_; }
    bool numberOutOfRange() const { return numberOutOfRange_; }
    // Where the reader is: "a.b[2].c".
    std::string Path() const;

private:
    // Where each key of a large object stands: open addressing over one flat
    // array, so a wide object costs no allocation per member.
    class KeyIndex {
    public:
        // The member of `list` named `key`, or list.size().
        template <class List>
        size_t Find(const List& list, const std::string& key, size_t hash) const {
            for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
                const Entry& s = slots_[i];
                if (s.member == 0) return list.size();
                if (s.hash == hash && list[s.member - 1].first == key) return s.member - 1;
            }
        }
        void Add(size_t hash, size_t member);
        static size_t Hash(const std::string& key);

    private:
        struct Entry {
            size_t hash = 0;
            size_t member = 0;  // index + 1; 0 is empty
        };
        std::vector<Entry> slots_ = std::vector<Entry>(64);
        size_t mask_ = 63;
        size_t used_ = 0;
    };

    struct Frame {
        Json* value;
        std::string key;         // the member being read (objects)
        size_t index = 0;        // the element being read (arrays)
        bool inMember = false;   // a key was read, its value not finished
        std::unique_ptr<KeyIndex> keyIndex;
    };

    Json* Slot();
    template <class T>
    bool Value(T&& v) {
        Json* slot = Slot();
        *slot = Json(std::forward<T>(v));
        Finished();
        return true;
    }
    bool Open(Json&& empty);
    bool Close();
    void Finished();  // the current member or element is complete

    Json& root_;
    int maxDepth_;
    std::vector<Frame> stack_;
    Json* pending_ = nullptr;  // the member a key() made, waiting for its value
    bool tooDeep_ = false;
    size_t errorByte_ = 0;
    std::string errorReason_;
    bool numberOutOfRange_ = false;
};

}  // namespace engine
