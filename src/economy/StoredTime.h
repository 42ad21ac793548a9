// StoredTime: the time texts the economy keeps in saved values, apart from the energy clock.
// The daily bonus and the shop write one invariant form, ISO 8601 in UTC
// ("2026-03-02T10:00:00Z"), which no change of the device's region can make unreadable.
// Reading also takes the culture-dependent forms older saves hold (see ParseUtc). The daily
// tasks keep their batch start as an ISO 8601 local time with its offset
// ("2024-03-07T10:00:00+01:00").
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace StoredTime {

using Seconds = std::chrono::sys_seconds;

// "2026-03-02T10:00:00Z".
std::string FormatUtc(Seconds utc);
// The invariant form, ISO 8601 with an offset or "Z", and the older culture forms:
// "MM/dd/yyyy HH:mm:ss" (invariant culture), "M/d/yyyy h:mm:ss AM|PM" (US English),
// "dd.MM.yyyy H:mm:ss" (Russian, German and most of Europe) and "dd/MM/yyyy HH:mm:ss" when
// the first number cannot be a month. A text without an offset is a UTC time, as it was written.
// Nothing for any other text or an impossible date.
std::optional<Seconds> ParseUtc(std::string_view text);

// "2024-03-07T10:00:00+01:00": the instant `utc` written as local time at `offsetMinutes`.
std::string FormatLocalIso(Seconds utc, int offsetMinutes);
// The instant of an ISO 8601 date-time with an offset ("+01:00", "-05:30" or "Z"), fractions of
// a second allowed and dropped. Nothing when the offset is missing or anything is malformed.
std::optional<Seconds> ParseLocalIso(std::string_view text);

}  // namespace StoredTime
