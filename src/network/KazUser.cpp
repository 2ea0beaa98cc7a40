/*
 * Builds the login text with integer arithmetic and fixed English names, so the device's time zone
 * and language don't change it.
 */
#include "network/KazUser.h"

#include <cstdio>

namespace kaz {

namespace {

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
    // Counts from 1 March of year 0 instead, which puts the leap day at the end of each counted
    // year.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. For 1 January 1970 the day of the year is 306, so mp is 10, d
    // is 1 and m is 1.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the counted year before, so 1969 becomes 1970.
    y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

std::string KazUser::GetLastLogin() const {
    // Starts at Thursday because day 0, 1 January 1970, was one.
    static const char* days[] = {"Thursday", "Friday", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday"};
    static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    // Rounds down for times before 1970: -1 gives day -1 and second 86399, 23:59:59 on 31 December
    // 1969.
    std::int64_t dayNumber = lastLogin >= 0 ? lastLogin / 86400 : (lastLogin - 86399) / 86400;
    std::int64_t secondOfDay = lastLogin - dayNumber * 86400;
    int y = 1970;
    unsigned m = 1, d = 1;
    CivilFromDays(dayNumber, y, m, d);
    const int weekday = static_cast<int>(((dayNumber % 7) + 7) % 7);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s, %02u %s %04d %02d:%02d:%02d", days[weekday], d, months[m - 1], y,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return buffer;
}

}  // namespace kaz
