#include "engine/json.h"

#include <utility>
#include <vector>

namespace vemra {

namespace {

// Builds the document bottom-up. The library's own builder grows each object in
// place, and an ordered object is a vector of pairs with a const key, so every
// growth copies the whole subtree of each member already in it (a data file's
// top-level object of a few hundred entries is copied over and over). Here an
// object's members wait in a vector that moves them, and the object is made once
// at its right size.
class Builder {
public:
    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(Json(v)); }
    bool string(Json::string_t& v) { return Put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) {
        open_.push_back(Open{true, {}, {}, {}});
        return true;
    }
    bool key(Json::string_t& k) {
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() {
        Open o = std::move(open_.back());
        open_.pop_back();
        Json obj = Json::object();
        auto& members = obj.get_ref<Json::object_t&>();
        members.reserve(o.members.size());
        for (auto& [k, v] : o.members) {
            // A repeated key keeps its first place and its last value, as the
            // library's own reader does.
            auto it = members.find(k);
            if (it != members.end()) it->second = std::move(v);
            else members.emplace_back(std::move(k), std::move(v));
        }
        return Put(std::move(obj));
    }
    bool start_array(std::size_t) {
        open_.push_back(Open{false, {}, {}, {}});
        return true;
    }
    bool end_array() {
        Open o = std::move(open_.back());
        open_.pop_back();
        Json arr = Json::array();
        arr.get_ref<Json::array_t&>() = std::move(o.items);
        return Put(std::move(arr));
    }
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error& e) {
        throw e;
    }

    Json Take() { return std::move(root_); }

private:
    struct Open {
        bool object;
        std::vector<std::pair<std::string, Json>> members;
        Json::array_t items;
        std::string key;
    };

    bool Put(Json v) {
        if (open_.empty()) root_ = std::move(v);
        else if (open_.back().object) open_.back().members.emplace_back(std::move(open_.back().key), std::move(v));
        else open_.back().items.push_back(std::move(v));
        return true;
    }

    std::vector<Open> open_;
    Json root_;
};

}  // namespace

Json ParseJson(std::string_view text) {
    Builder b;
    Json::sax_parse(text.begin(), text.end(), &b);
    return b.Take();
}

}  // namespace vemra
