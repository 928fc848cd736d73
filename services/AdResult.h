#pragma once
#include <cstdint>
#include <string>

// How a requested advert ended. The manager reports Fail for a showing that never started; the
// offer panel passes it for the choice made without an advert; consumers treat it as no reward.
enum class AdResult : std::int32_t { Fail = 0, Skip = 1, Success = 2 };

// The advert manager's view of its advert. WaitingOnResult is never entered.
enum class AdState : std::int32_t {
    NotReady = 0,
    Ready = 1,
    Started = 2,
    Complete = 3,
    WaitingOnResult = 4,
};

// The advert networks the settings know.
enum class AdType : std::int32_t { MainNetwork = 0, SocialNetwork = 1, Zandor = 2, Trov = 3 };

inline std::string AdResultName(AdResult r) {
    switch (r) {
        case AdResult::Fail:
            return "Fail";
        case AdResult::Skip:
            return "Skip";
        case AdResult::Success:
            return "Success";
    }
    return "Fail";
}

inline std::string AdStateName(AdState s) {
    switch (s) {
        case AdState::NotReady:
            return "NotReady";
        case AdState::Ready:
            return "Ready";
        case AdState::Started:
            return "Started";
        case AdState::Complete:
            return "Complete";
        case AdState::WaitingOnResult:
            return "WaitingOnResult";
    }
    return "NotReady";
}
