#include "platform/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace eng {
namespace {

using nlohmann::json;

// Only bytes the reader below handles as nlohmann does: printable ASCII and the three line
// characters. Anything else (UTF-8, which nlohmann checks, a byte-order mark, control bytes)
// leaves the text to nlohmann.
bool PlainText(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) return false;
    }
    return true;
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// A recursive reader that answers false, as soon as anything is not plainly well formed, for
// nlohmann to read the text again and report the fault its own way.
class PlainReader {
public:
    explicit PlainReader(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()) {}

    bool Document(json& out) { return Space() && Value(out, 0) && Space() && p_ == end_; }

private:
    // nlohmann keeps its own stack and nests without limit; this one stops well before the
    // program's stack would.
    static constexpr int kMaxDepth = 256;

    // White space and comments ("//" to the end of the line, "/* ... */").
    bool Space() {
        while (p_ < end_) {
            const char c = *p_;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p_;
            } else if (c != '/') {
                return true;
            } else if (end_ - p_ >= 2 && p_[1] == '/') {
                p_ += 2;
                while (p_ < end_ && *p_ != '\n' && *p_ != '\r')
                    ++p_;
            } else if (end_ - p_ >= 2 && p_[1] == '*') {
                const std::string_view rest(p_ + 2, static_cast<std::size_t>(end_ - p_ - 2));
                const std::size_t close = rest.find("*/");
                if (close == std::string_view::npos) return false;
                p_ = rest.data() + close + 2;
            } else {
                return false;
            }
        }
        return true;
    }

    bool Value(json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth);
            case '[':
                return List(out, depth);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                return Word("true", out, true);
            case 'f':
                return Word("false", out, false);
            case 'n':
                return Word("null", out, nullptr);
            default:
                return Number(out);
        }
    }

    // Past an opening '{' or '[': `closed` when the list is empty and its `close` read too.
    bool Open(char close, bool& closed) {
        ++p_;
        if (!Space() || p_ == end_) return false;
        closed = *p_ == close;
        if (closed) ++p_;
        return true;
    }

    // After an entry: `close` (and `closed`), or a comma before the next entry.
    bool AfterEntry(char close, bool& closed) {
        if (!Space() || p_ == end_) return false;
        closed = *p_ == close;
        if (!closed && *p_ != ',') return false;
        ++p_;
        return closed || Space();
    }

    bool Object(json& out, int depth) {
        bool closed = false;
        if (depth >= kMaxDepth || !Open('}', closed)) return false;
        out = json::object();
        json::object_t& fields = out.get_ref<json::object_t&>();
        while (!closed) {
            std::string key;
            if (p_ == end_ || *p_ != '"' || !String(key) || !Space() || p_ == end_ || *p_ != ':')
                return false;
            ++p_;
            // A key given twice keeps its last value, as in nlohmann's own reading.
            if (!Space() || !Value(fields[std::move(key)], depth + 1) || !AfterEntry('}', closed))
                return false;
        }
        return true;
    }

    bool List(json& out, int depth) {
        bool closed = false;
        if (depth >= kMaxDepth || !Open(']', closed)) return false;
        out = json::array();
        json::array_t& items = out.get_ref<json::array_t&>();
        while (!closed) {
            items.emplace_back();
            if (!Value(items.back(), depth + 1) || !AfterEntry(']', closed)) return false;
        }
        return true;
    }

    // A string after its opening quote; \u escapes are left to nlohmann.
    bool String(std::string& out) {
        ++p_;
        while (true) {
            const char* run = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' &&
                   static_cast<unsigned char>(*p_) >= 0x20)
                ++p_;
            out.append(run, p_);
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (*p_ != '\\' || end_ - p_ < 2) return false;
            char c;
            switch (p_[1]) {
                case '"':
                    c = '"';
                    break;
                case '\\':
                    c = '\\';
                    break;
                case '/':
                    c = '/';
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                default:
                    return false;
            }
            out += c;
            p_ += 2;
        }
    }

    bool Word(std::string_view word, json& out, json value) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        out = std::move(value);
        return true;
    }

    // JSON's number grammar. A whole number without a sign is unsigned, with a minus signed;
    // one out of their range, or with a fraction or an exponent, is a double (all as nlohmann
    // reads them; std::from_chars rounds as strtod does).
    bool Number(json& out) {
        const char* start = p_;
        const char* q = p_;
        const bool negative = q < end_ && *q == '-';
        if (negative) ++q;
        if (q == end_ || !Digit(*q)) return false;
        if (*q == '0') {
            ++q;
        } else {
            while (q < end_ && Digit(*q))
                ++q;
        }
        bool whole = true;
        if (q < end_ && *q == '.') {
            whole = false;
            ++q;
            if (q == end_ || !Digit(*q)) return false;
            while (q < end_ && Digit(*q))
                ++q;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            whole = false;
            ++q;
            if (q < end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || !Digit(*q)) return false;
            while (q < end_ && Digit(*q))
                ++q;
        }
        p_ = q;
        if (whole && negative) {
            json::number_integer_t v = 0;
            const auto r = std::from_chars(start, q, v);
            if (r.ec == std::errc() && r.ptr == q) {
                out = v;
                return true;
            }
        } else if (whole) {
            json::number_unsigned_t v = 0;
            const auto r = std::from_chars(start, q, v);
            if (r.ec == std::errc() && r.ptr == q) {
                out = v;
                return true;
            }
        }
        double d = 0.0;
        const auto r = std::from_chars(start, q, d);
        // Out of range (nlohmann refuses an infinite number and rounds a tiny one its own way).
        if (r.ec != std::errc() || r.ptr != q || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

nlohmann::json ParseJsonText(std::string_view text) {
    if (PlainText(text)) {
        json out;
        if (PlainReader(text).Document(out)) return out;
    }
    return json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

}  // namespace eng
