/*
 * Stores values in a vector that fixes their order, with a hash map from tag to vector position
 * for lookup. Both must change together: each map number has to point at the entry bearing that
 * tag.
 */
#include "platform/save/TaggedStore.h"

namespace eng {

void TaggedStore::Set(std::string_view tag, SaveValue value) {
    auto it = index.find(tag);
    if (it != index.end()) {
        entries[it->second].value = std::move(value);
        return;
    }
    // The size before the push is the new entry's position, so this must come first.
    index.emplace(std::string(tag), entries.size());
    entries.push_back(Entry{std::string(tag), std::move(value)});
}

// The pointer aims into the vector, so adding or removing a tag can invalidate it.
const SaveValue* TaggedStore::Find(std::string_view tag) const {
    auto it = index.find(tag);
    return it == index.end() ? nullptr : &entries[it->second].value;
}

bool TaggedStore::Remove(std::string_view tag) {
    auto it = index.find(tag);
    if (it == index.end()) return false;
    // Copied out because erasing invalidates the iterator.
    std::size_t pos = it->second;
    index.erase(it);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(pos));
    // Closes the gap: removing position 1 of 0, 1, 2 turns 2 into 1, at linear cost.
    for (auto& [name, i] : index) {
        if (i > pos) --i;
    }
    return true;
}

void TaggedStore::Clear() {
    entries.clear();
    index.clear();
}

// Order counts: the same tags added in another order compare unequal.
bool operator==(const TaggedStore& a, const TaggedStore& b) {
    if (a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (a.entries[i].tag != b.entries[i].tag) return false;
        const SaveValue& x = a.entries[i].value;
        const SaveValue& y = b.entries[i].value;
        // Int 1 and double 1.0 differ here, and std::get below cannot throw.
        if (x.index() != y.index()) return false;
        // Doubles compare by bits so NaN equals NaN and -0 differs from 0.
        if (const double* dx = std::get_if<double>(&x)) {
            double dy = std::get<double>(y);
            if (std::signbit(*dx) != std::signbit(dy)) return false;
            if (std::isnan(*dx) || std::isnan(dy)) {
                if (std::isnan(*dx) != std::isnan(dy)) return false;
                continue;
            }
            if (*dx != dy) return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

}  // namespace eng
