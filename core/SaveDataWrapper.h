/*
 * Gives savers a write view and loaders a read-only view of a tagged store. Both hold just a
 * pointer, so copies of a wrapper share one store, which must outlive them.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/save/TaggedStore.h"

// The tags being written: adding a tag replaces any value already there.
class SaveDataWrapper {
public:
    explicit SaveDataWrapper(eng::TaggedStore& data) : data_(&data) {}
    void Add(const std::string& tag, const std::string& value) { data_->Set(tag, value); }
    // Without this overload a string literal would pick the bool one, as pointer to bool is a
    // built-in conversion and beats the one to std::string.
    void Add(const std::string& tag, const char* value) { data_->Set(tag, std::string(value)); }
    void Add(const std::string& tag, std::int32_t value) { data_->Set(tag, value); }
    void Add(const std::string& tag, double value) { data_->Set(tag, value); }
    void Add(const std::string& tag, bool value) { data_->Set(tag, value); }
    eng::TaggedStore& GetData() { return *data_; }

private:
    eng::TaggedStore* data_;
};

// The tags read from the file.
class LoadDataWrapper {
public:
    explicit LoadDataWrapper(const eng::TaggedStore& data) : data_(&data) {}
    bool HasTag(const std::string& tag) const { return data_->Has(tag); }
    template <class T>
    T LoadData(const std::string& tag, T defaultValue) const {
        return data_->Get<T>(tag, defaultValue);
    }
    // Chosen over the template for a literal default, so the result is a std::string and not a
    // pointer.
    std::string LoadData(const std::string& tag, const char* defaultValue) const {
        return data_->Get<std::string>(tag, std::string(defaultValue));
    }
    const eng::TaggedStore& data() const { return *data_; }

private:
    const eng::TaggedStore* data_;
};
