/*
 * Turns the leading part of a text into a number and brings received numbers into whole or 16-bit
 * form. Both Val overloads share leadingNumber, which collects the accepted characters and leaves
 * the conversion to strtod.
 */
#include "numeric.h"

#include <cmath>

namespace {
template <typename Str> double leadingNumber(const Str& s)
{
    const int n = int(s.size());
    int i = 0;
    // Past the end this gives a NUL, which is no digit, sign or point, so the scans below stop
    // without a bounds check of their own.
    auto at = [&](int k) -> char {
        return k < n ? char(s[k]) : '\0';
    };
    while (i < n && (at(i) == ' ' || at(i) == '\t'))
        ++i;
    std::string num;
    if (at(i) == '+' || at(i) == '-')
        num += at(i++);
    bool digits = false;
    while (at(i) >= '0' && at(i) <= '9') {
        num += at(i++);
        digits = true;
    }
    if (at(i) == '.') {
        num += at(i++);
        while (at(i) >= '0' && at(i) <= '9') {
            num += at(i++);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // The exponent is read ahead with j and added just when it has a digit: "12e+" gives 12,
    // "12e2" gives 1200.
    if (at(i) == 'e' || at(i) == 'E') {
        int j = i + 1;
        std::string exp = "e";
        if (at(j) == '+' || at(j) == '-')
            exp += at(j++);
        bool expDigits = false;
        while (at(j) >= '0' && at(j) <= '9') {
            exp += at(j++);
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    const double v = std::strtod(num.c_str(), nullptr);
    // An overflow such as "1e999" comes back from strtod as infinity and becomes 0.
    return std::isfinite(v) ? v : 0.0;
}
} // namespace

double Val(const QString& text) { return leadingNumber(text.toLatin1()); }
double Val(const QByteArray& text) { return leadingNumber(text); }

// -1 becomes 65535; zero and positive values pass unchanged.
long long Correct16(long long value) { return value < 0 ? value + 65536 : value; }

long long RoundWhole(double value)
{
    const double whole = std::nearbyint(value); // default mode rounds half to even
    // 2^63 is exact as a double; what lies outside cannot be converted (a reply of "1e300").
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(whole) || whole >= kLimit || whole < -kLimit)
        return 0;
    return static_cast<long long>(whole);
}
