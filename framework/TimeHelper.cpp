/*
 * Parses the time service's date texts, writes durations as text and does small date sums.
 * TryParse runs a text against each pattern through matchPattern, which collects the fields in a
 * Parsed, and then turns those into a LocalDateTime. The Format methods share one path:
 * non-positive input is answered at once, split cuts the rest into units, and each method picks
 * which units to show. State is limited to the recorded service time that GetServerTime advances
 * and the sum a TimeCounter keeps.
 */
#include "framework/TimeHelper.h"

#include "engine/core/Engine.h"

#include <array>
#include <cmath>
#include <cstdio>

using namespace std::chrono;

// The time of day is added as durations, so an hour of 24 would roll into the next day. TryParse
// relies on matchPattern having checked the date before it calls this.
LocalDateTime makeLocalDateTime(int pYear, unsigned pMonth, unsigned pDay, int pHour, int pMinute,
                                int pSecond) {
    const local_days day{year{pYear} / month{pMonth} / std::chrono::day{pDay}};
    return LocalDateTime{day} + hours{pHour} + minutes{pMinute} + seconds{pSecond};
}

namespace {

struct Parsed {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool twelveHour = false;
    int designator = -1; // 0 AM, 1 PM
    // Kept apart from the minutes because "+00:00" is a real offset that still needs converting to
    // local time.
    bool hasOffset = false;
    int offsetMinutes = 0;
};

bool isDigit(char pChar) {
    return pChar >= '0' && pChar <= '9';
}

// Exactly pCount digits at pAt.
bool digits(std::string_view pText, size_t& pAt, size_t pCount, int& pOut) {
    if (pAt + pCount > pText.size()) return false;
    int value = 0;
    for (size_t i = 0; i < pCount; ++i) {
        const char c = pText[pAt + i];
        if (!isDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    pAt += pCount;
    pOut = value;
    return true;
}

// Plain ASCII arithmetic, so the device's locale has no effect on reading "am" or "pm".
char upper(char pChar) {
    return pChar >= 'a' && pChar <= 'z' ? static_cast<char>(pChar - 'a' + 'A') : pChar;
}

// "+hh:mm", "+hhmm" or "+hh" (either sign), hours up to 14.
bool offset(std::string_view pText, size_t& pAt, int& pMinutes) {
    if (pAt >= pText.size() || (pText[pAt] != '+' && pText[pAt] != '-')) return false;
    const int sign = pText[pAt] == '-' ? -1 : 1;
    ++pAt;
    int h = 0;
    int m = 0;
    if (!digits(pText, pAt, 2, h)) return false;
    if (pAt < pText.size() && pText[pAt] == ':') {
        ++pAt;
        if (!digits(pText, pAt, 2, m)) return false;
    } else if (pAt + 2 <= pText.size() && isDigit(pText[pAt])) {
        if (!digits(pText, pAt, 2, m)) return false;
    }
    if (h > 14 || m > 59) return false;
    pMinutes = sign * (h * 60 + m);
    return true;
}

// The whole text against one pattern; the tokens are the six patterns' own.
bool matchPattern(std::string_view pText, std::string_view pPattern, Parsed& pOut) {
    size_t at = 0;
    size_t p = 0;
    auto token = [&](std::string_view pToken) {
        if (pPattern.substr(p, pToken.size()) != pToken) return false;
        p += pToken.size();
        return true;
    };
    while (p < pPattern.size()) {
        if (token("yyyy")) {
            if (!digits(pText, at, 4, pOut.year) || pOut.year < 1) return false;
        } else if (token("MM")) {
            if (!digits(pText, at, 2, pOut.month) || pOut.month < 1 || pOut.month > 12) return false;
        } else if (token("dd")) {
            // Only the lower bound is tested here, since the upper one depends on month and year
            // and is left to the date check at the end.
            if (!digits(pText, at, 2, pOut.day) || pOut.day < 1) return false;
        } else if (token("hh")) {
            if (!digits(pText, at, 2, pOut.hour) || pOut.hour < 1 || pOut.hour > 12) return false;
            pOut.twelveHour = true;
        } else if (token("HH")) {
            if (!digits(pText, at, 2, pOut.hour) || pOut.hour > 23) return false;
        } else if (token("mm")) {
            if (!digits(pText, at, 2, pOut.minute) || pOut.minute > 59) return false;
        } else if (token("ss")) {
            if (!digits(pText, at, 2, pOut.second) || pOut.second > 59) return false;
        } else if (token("tt")) {
            if (at + 2 > pText.size() || upper(pText[at + 1]) != 'M') return false;
            const char c = upper(pText[at]);
            if (c != 'A' && c != 'P') return false;
            pOut.designator = c == 'P' ? 1 : 0;
            at += 2;
        } else if (token("zzz")) {
            if (!offset(pText, at, pOut.offsetMinutes)) return false;
            pOut.hasOffset = true;
        } else {
            if (at >= pText.size() || pText[at] != pPattern[p]) return false;
            ++at;
            ++p;
        }
    }
    // Leftover text is a mismatch. This is what makes "01/02/2024 03:04:05 PM" fail the shorter
    // patterns and reach the one with a designator.
    if (at != pText.size()) return false;
    const year_month_day date{year{pOut.year}, month{static_cast<unsigned>(pOut.month)},
                              day{static_cast<unsigned>(pOut.day)}};
    // Catches days the month lacks: 02/29/2023 is refused, 02/29/2024 accepted.
    return date.ok();
}

// Without a current engine the offset is 0, so local time then means UTC.
int32_t currentUtcOffset() {
    return eng::Engine::hasCurrent() ? eng::Engine::current().clock().utcOffsetSeconds() : 0;
}

// Tried in this order. An hour of 15 fails hh and is picked up by the HH pattern after it; an hour
// of 1 to 12 without a designator matches hh and is kept as written.
constexpr std::array<std::string_view, 6> SERVICE_PATTERNS = {
    "MM/dd/yyyy hh:mm:ss",        "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy hh:mm:ss tt",
    "MM/dd/yyyy hh:mm:ss tt zzz", "MM/dd/yyyy hh:mm",    "MM/dd/yyyy HH:mm",
};

// A duration split as a time span: whole days, hours 0-23, minutes, seconds, milliseconds.
struct Span {
    int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int millis = 0;
};

// Rounding to whole milliseconds before dividing lets carries work: 59.9996 s becomes 60000 ms,
// thus 1 minute 0 seconds and not 60 seconds. 90061.5 s splits into 1 day, 1 hour, 1 minute, 1
// second and 500 ms. Callers pass positive values only.
Span split(double pSeconds) {
    const int64_t total = std::llround(pSeconds * 1000.0);
    Span s;
    s.days = total / 86'400'000;
    s.hours = static_cast<int>(total / 3'600'000 % 24);
    s.minutes = static_cast<int>(total / 60'000 % 60);
    s.seconds = static_cast<int>(total / 1000 % 60);
    s.millis = static_cast<int>(total % 1000);
    return s;
}

// At least pWidth digits.
std::string pad(int64_t pValue, int pWidth) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", pWidth, static_cast<long long>(pValue));
    return buffer;
}

} // namespace

LocalDateTime TimeHelper::minDate() {
    return makeLocalDateTime(1, 1, 1);
}

bool TimeHelper::TryParse(std::string_view pServerTime, LocalDateTime& pTime) {
    return TryParse(pServerTime, pTime, currentUtcOffset());
}

bool TimeHelper::TryParse(std::string_view pServerTime, LocalDateTime& pTime,
                          int32_t pLocalUtcOffsetSeconds) {
    // Set before any attempt so that a failed parse leaves the minimum date and not the caller's
    // old value.
    pTime = minDate();
    for (const std::string_view pattern : SERVICE_PATTERNS) {
        Parsed f;
        if (!matchPattern(pServerTime, pattern, f)) continue;
        int hour = f.hour;
        // 12 AM becomes 0 and 12 PM stays 12, while 3 PM becomes 15.
        if (f.designator == 0 && hour == 12) hour = 0;
        if (f.designator == 1 && hour < 12) hour += 12;
        LocalDateTime time = makeLocalDateTime(f.year, static_cast<unsigned>(f.month),
                                               static_cast<unsigned>(f.day), hour, f.minute, f.second);
        // Taking off the text's own offset gives UTC, and adding the device's gives local time:
        // 10:00 +07:00 on a device at UTC+2 becomes 05:00.
        if (f.hasOffset) time += seconds{pLocalUtcOffsetSeconds} - minutes{f.offsetMinutes};
        pTime = time;
        return true;
    }
    return false;
}

// 75 s gives "1:15", or "01:15" with pShowFull.
std::string TimeHelper::FormatMMss(double pSeconds, bool pShowFull) {
    if (pSeconds <= 0) return pShowFull ? "00:00" : "";
    const Span s = split(pSeconds);
    if (s.minutes > 0) return pad(s.minutes, pShowFull ? 2 : 1) + ":" + pad(s.seconds, 2);
    return pad(s.seconds, pShowFull ? 2 : 1);
}

std::string TimeHelper::FormatHHMMss(double pSeconds, bool pShowFull) {
    if (pSeconds <= 0) return pShowFull ? "00:00:00" : "";
    const Span s = split(pSeconds);
    // 3661 s gives "1:01:01", or "01:01:01" with pShowFull; without it 65 s shrinks to "1:05".
    if (pShowFull || s.hours > 0)
        return pad(s.hours, pShowFull ? 2 : 1) + ":" + pad(s.minutes, 2) + ":" + pad(s.seconds, 2);
    if (s.minutes > 0) return pad(s.minutes, 1) + ":" + pad(s.seconds, 2);
    return pad(s.seconds, 1);
}

std::string TimeHelper::FormatHHMMssMs(float pSeconds, bool pShowFull) {
    if (pSeconds <= 0) return pShowFull ? "00:00:00:000" : "";
    const Span s = split(pSeconds);
    std::string out;
    // Seconds and milliseconds are in every result: 1.5 s gives "01:500", or "00:00:01:500" with
    // pShowFull.
    if (pShowFull || s.hours > 0) {
        out = pad(s.hours, 2) + ":" + pad(s.minutes, 2) + ":";
    } else if (s.minutes > 0) {
        out = pad(s.minutes, 2) + ":";
    }
    return out + pad(s.seconds, 2) + ":" + pad(s.millis, 3);
}

std::string TimeHelper::FormatDayHHMMss(float pSeconds, bool pShowFull) {
    if (pSeconds <= 0) return "";
    const Span s = split(pSeconds);
    std::string out;
    // Minutes are always shown, so 5 s gives "00:05". 90061 s gives "1 day 01:01:01"; the day part
    // is left out when it is zero, even with pShowFull.
    if (pShowFull || s.days > 0) {
        if (s.days > 0) out = std::to_string(s.days) + (s.days == 1 ? " day" : " days") + " ";
        out += pad(s.hours, 2) + ":";
    } else if (s.hours > 0) {
        out = pad(s.hours, 2) + ":";
    }
    return out + pad(s.minutes, 2) + ":" + pad(s.seconds, 2);
}

std::string TimeHelper::FormatHMs(float pSeconds, bool pShowFull) {
    if (pSeconds <= 0) return "";
    const Span s = split(pSeconds);
    // Units below the largest one shown stay even at zero: 3600 s gives "1h0m0s".
    if (pShowFull || s.hours > 0)
        return std::to_string(s.hours) + "h" + std::to_string(s.minutes) + "m" + std::to_string(s.seconds) +
               "s";
    if (s.minutes > 0) return std::to_string(s.minutes) + "m" + std::to_string(s.seconds) + "s";
    return std::to_string(s.seconds) + "s";
}

std::string TimeHelper::FormatHMsFull(float pSeconds, bool pShowFull) {
    if (pSeconds <= 0) return "";
    const Span s = split(pSeconds);
    // The minutes text ends in a space so that the seconds text can follow directly, as in "2
    // Minutes 5 Seconds".
    const auto minutesText = [&] {
        return std::to_string(s.minutes) + (s.minutes == 1 ? " Minute " : " Minutes ");
    };
    const auto secondsText = [&] {
        return std::to_string(s.seconds) + (s.seconds == 1 ? " Second" : " Seconds");
    };
    if (pShowFull || s.hours > 0) {
        if (s.seconds == 0) return "";
        std::string out = std::to_string(s.hours) + (s.hours < 2 ? " Hour " : " Hours ");
        if (s.minutes > 0) out += minutesText();
        return out + secondsText();
    }
    if (s.minutes > 0) return minutesText() + secondsText();
    if (s.seconds == 0) return "";
    return std::to_string(s.seconds) + (s.seconds < 2 ? " Second" : " Seconds");
}

double TimeHelper::GetSecondsTillMindNight(LocalDateTime pFrom) {
    // floor rounds down for dates before 1970 too, where a truncating cast would land on the
    // following day. Exactly at midnight the result is a full 86400 seconds, not 0.
    const LocalDateTime midnight{floor<days>(pFrom) + days{1}};
    return duration<double>(midnight - pFrom).count();
}

LocalDateTime TimeHelper::ConvertToLocalTime(LocalDateTime pTime) {
    return pTime - hours{7} + seconds{currentUtcOffset()};
}

std::pair<int, float> TimeHelper::CalcModSeconds(float pSecondsInterval, float pSecondsRemain) {
    if (pSecondsRemain >= 0) return {1, pSecondsInterval};
    const float a = std::fabs(pSecondsRemain);
    // An interval of 60 with -130 remaining gives (3, 10): two whole intervals have passed, the
    // third is running and is 10 seconds in. The interval must not be zero, as it is the divisor.
    return {static_cast<int>(std::floor(a / pSecondsInterval)) + 1, std::fmod(a, pSecondsInterval)};
}

LocalDateTime TimeHelper::GetServerTime() {
    if (!mCheckingTime || !eng::Engine::hasCurrent()) return minDate();
    // The recorded app time has to come from the same unscaled clock, or the difference means
    // nothing.
    const double elapsed = eng::Engine::current().time().unscaledTime() - mAppTimeWhenGetServerTime;
    return mStartServerTime + duration_cast<milliseconds>(duration<double>(elapsed));
}

int64_t TimeExtension::ConvertToTimestamp(LocalDateTime pDate) {
    return duration_cast<seconds>(pDate - Epoch).count();
}

void TimeCounter::onManagedUpdated(float /*pSecondsElapsed*/) {
    // With no current engine nothing is added and the count stands still.
    if (eng::Engine::hasCurrent()) elapsedTime += eng::Engine::current().time().deltaTime();
}
