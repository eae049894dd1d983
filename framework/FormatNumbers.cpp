// Number formatting of FormatArg: standard specifiers ("N2", "F0", "X8", "G", "R", ...) and custom
// patterns ("#,##0.00", "0.#;(0.#)").

#include "framework/FormatNumbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace formatting {

// Being marked as not returning, it can end a switch in a function that must return a value.
[[noreturn]] void badSpecifier(std::string_view specifier)
{
    throw std::invalid_argument("Format specifier was invalid: " + std::string(specifier));
}

namespace {

// A decimal number as digits: value = 0.d1 d2 d3 ... x 10^pointPos, digits without leading or
// trailing zeros (empty for zero).
struct Decimal {
    // For 123.45 the digits are "12345" with the point at 3; for 0.005 they are "5" with the point
    // at -2. Moving the point thus scales by powers of ten without touching the digits.
    std::string digits;
    int pointPos = 0;
    bool negative = false;

    bool isZero() const { return digits.empty(); }
};

// Restores the form the other functions rely on. Trailing zeros can go without changing the value,
// but each leading zero removed also moves the point: "00120" with the point at 3 becomes "12"
// with the point at 1, still 1.2. Zero ends with no digits and the point at 0.
void trimZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') {
        ++lead;
    }
    if (lead > 0) {
        d.digits.erase(0, lead);
        d.pointPos -= static_cast<int>(lead);
    }
    if (d.digits.empty()) {
        d.pointPos = 0;
    }
}

Decimal fromUnsigned(std::uint64_t magnitude, bool negative)
{
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // The point is set from the full length before the zeros are trimmed, so 1500 becomes "15"
    // with the point still at 4.
    d.pointPos = static_cast<int>(d.digits.size());
    trimZeros(d);
    return d;
}

Decimal fromSigned(std::int64_t v)
{
    // Negating in unsigned arithmetic gives the right magnitude even for the lowest 64-bit value,
    // which cannot be negated as a signed number.
    const std::uint64_t magnitude = v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return fromUnsigned(magnitude, v < 0);
}

// Parses "d.ddde+XX" as written by to_chars in scientific form.
Decimal fromScientific(std::string_view text, bool negative)
{
    Decimal d;
    d.negative = negative;
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    for (const char c : mantissa) {
        if (c != '.') {
            d.digits += c;
        }
    }
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    // std::from_chars accepts a minus sign but not a plus sign, so the plus has to be removed
    // first.
    if (!expText.empty() && expText.front() == '+') {
        expText.remove_prefix(1);
    }
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // Scientific form has one digit before the point and Decimal has none, hence the extra one:
    // "1.25e+03" becomes "125" with the point at 4.
    d.pointPos = exponent + 1;
    trimZeros(d);
    return d;
}

// `significant` digits of a finite value (0: the shortest text that reads back exactly).
template <class F>
Decimal fromFloating(F v, int significant)
{
    // Negative zero also ends here and loses its sign. NaN and infinity must be handled by the
    // caller, as they have no digits.
    if (v == 0) {
        return {};
    }
    char buf[64];
    const F magnitude = std::fabs(v);
    // Limiting the significant digits first removes the binary error before any decimal rounding.
    // The double 2.675 is stored slightly too low, but at 15 digits it reads 2.675 and so rounds
    // to 2.68 under "F2".
    const auto result = significant > 0
                            ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1)
                            : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    return fromScientific(std::string_view(buf, static_cast<std::size_t>(result.ptr - buf)), v < 0);
}

// Rounds half away from zero to `decimals` digits after the point.
void roundToDecimals(Decimal& d, int decimals)
{
    // Number of leading digits that survive. For 2.675 at 2 decimals it is 1 + 2 = 3, so the
    // fourth digit, 5, decides and "267" becomes "268". Negative decimals round to tens, hundreds
    // and so on.
    const int keep = d.pointPos + decimals;
    // The first digit lies beyond the deciding place, so the value is below half a unit and
    // becomes zero. A count of exactly 0 goes on, since the first digit may still round up: 0.006
    // at 2 decimals gives 0.01.
    if (keep < 0) {
        d.digits.clear();
        d.pointPos = 0;
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // The carry ran through every kept digit, or none was kept, so a new leading 1 is needed
        // and the point moves with it: 9.99 at 1 decimal turns from "99" into "100" with the point
        // at 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.pointPos += 1;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    trimZeros(d);
}

// Rounds half away from zero to `significant` digits.
void roundToSignificant(Decimal& d, int significant)
{
    if (d.isZero()) {
        return;
    }
    // Significant digits become decimals by subtracting the digits before the point: 1234 at 2
    // digits is rounded to -2 decimals and gives 1200.
    roundToDecimals(d, significant - d.pointPos);
}

std::string integerDigits(const Decimal& d)
{
    // A value below one has no integer digits. Callers that want a zero there add it themselves,
    // while a custom pattern such as "#.##" can leave it out.
    if (d.pointPos <= 0) {
        return {};
    }
    const std::size_t n = static_cast<std::size_t>(d.pointPos);
    std::string s = d.digits.substr(0, std::min(n, d.digits.size()));
    // Puts back the zeros that trimming removed: "15" with the point at 4 gives "1500".
    s.append(n - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal& d, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        // A negative index stands for a zero between the point and the first digit, an index past
        // the end for a trimmed zero: 0.05 at 3 places gives "050".
        const int index = d.pointPos + i;
        s += index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
    }
    return s;
}

std::string grouped(const std::string& digits)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The distance from the end decides where a comma goes, so 1234567 gets one before the 2
        // and one before the 5.
        if (i > 0 && (n - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

// "F" and "N": fixed decimals.
std::string fixedText(Decimal d, int decimals, bool group)
{
    // Rounding comes before the sign is chosen, so -0.001 at 2 decimals gives "0.00" without a
    // minus.
    roundToDecimals(d, decimals);
    const std::string whole = d.pointPos > 0 ? integerDigits(d) : std::string(1, '0');
    std::string out;
    if (d.negative && !d.isZero()) {
        out += '-';
    }
    out += group ? grouped(whole) : whole;
    if (decimals > 0) {
        out += '.';
        out += fractionDigits(d, decimals);
    }
    return out;
}

// "G": `significant` digits, scientific when the exponent is -5 or below, or not below the precision.
std::string generalText(Decimal d, int significant)
{
    // Rounding can carry into a new digit, so it must come before the exponent is read: 999.9 at 3
    // digits becomes 1000, whose exponent 3 is not below the precision, and is written "1E+03".
    roundToSignificant(d, significant);
    if (d.isZero()) {
        return "0";
    }
    std::string out;
    if (d.negative) {
        out += '-';
    }
    // The exponent belongs to a form with one digit before the point. 0.0001 has -4 and stays
    // plain, 0.00001 has -5 and becomes "1E-05".
    const int exponent = d.pointPos - 1;
    if (exponent >= significant || exponent <= -5) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1, std::string::npos);
        }
        out += exponent < 0 ? "E-" : "E+";
        const std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) {
            out += '0';
        }
        out += e;
        return out;
    }
    if (d.pointPos > 0) {
        out += integerDigits(d);
    } else {
        out += '0';
    }
    // Counts the places up to the last stored digit, including zeros right after the point: 0.0001
    // has one digit and the point at -3, which makes 4.
    const int decimals = static_cast<int>(d.digits.size()) - d.pointPos;
    if (decimals > 0) {
        out += '.';
        out += fractionDigits(d, decimals);
    }
    return out;
}

// A custom numeric pattern of one section: '0' and '#' digit placeholders, '.', ',' (grouping between
// integer placeholders, scaling by 1000 right before the point or the end), '%' (times 100), quoted
// or backslash-escaped literals.
struct Pattern {
    std::string prefix;  // literals before the first placeholder
    std::string suffix;  // every literal after it
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    int scaleThousands = 0;
    bool group = false;
    bool percent = false;
};

Pattern parsePattern(std::string_view section)
{
    Pattern p;
    bool seenDigit = false;
    bool seenPoint = false;
    bool seenZero = false;
    int integerPlaceholdersAfterZero = 0;
    int pendingCommas = 0;
    std::string* literalTarget = &p.prefix;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '0' || c == '#') {
            if (!seenPoint) {
                // Whether a comma groups or scales depends on what follows it. A later integer
                // placeholder makes it a grouping comma, as in "#,##0", and clears the pending
                // count.
                if (pendingCommas > 0 && seenDigit) {
                    p.group = true;
                }
                pendingCommas = 0;
                if (c == '0') {
                    seenZero = true;
                }
                // From the first '0' on, each integer placeholder forces a digit, '#' included:
                // "#,##0" requires one digit, "0##" three.
                if (seenZero) {
                    ++integerPlaceholdersAfterZero;
                }
            } else {
                ++p.maxDecimals;
                if (c == '0') {
                    // The last '0' after the point sets the least number of decimals, so "0.0##"
                    // writes one to three and "0.0#0" exactly three.
                    p.minDecimals = p.maxDecimals;
                }
            }
            seenDigit = true;
            literalTarget = &p.suffix;
            continue;
        }
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            // Commas still pending at the point divide by 1000 each: "0,.0" shows 1234 as "1.2".
            p.scaleThousands += pendingCommas;
            pendingCommas = 0;
            literalTarget = &p.suffix;
            continue;
        }
        if (c == ',' && !seenPoint) {
            if (seenDigit) {
                ++pendingCommas;
            }
            continue;
        }
        if (c == '%') {
            p.percent = true;
            *literalTarget += '%';
            continue;
        }
        if (c == '\\' && i + 1 < section.size()) {
            *literalTarget += section[++i];
            continue;
        }
        if (c == '\'' || c == '"') {
            const std::size_t close = section.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? section.size() : close;
            *literalTarget += section.substr(i + 1, end - i - 1);
            i = end;
            continue;
        }
        *literalTarget += c;
    }
    if (!seenPoint) {
        p.scaleThousands += pendingCommas;
    }
    p.minInteger = integerPlaceholdersAfterZero;
    return p;
}

std::string customText(Decimal d, std::string_view format)
{
    // Sections: positive;negative;zero.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    // Tracks the open quote so that a semicolon inside quoted text does not split the sections. An
    // escaped character is skipped for the same reason.
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));

    Pattern p = parsePattern(sections[0]);
    bool useNegativeSection = false;
    // A negative value takes the second section if it has text, and that section supplies its own
    // sign marks: "0;(0)" shows -5 as "(5)". With an empty second section the first one is used
    // with a minus.
    if (d.negative && sections.size() > 1 && !sections[1].empty()) {
        p = parsePattern(sections[1]);
        useNegativeSection = true;
    }
    if (p.percent) {
        d.pointPos += 2;
    }
    d.pointPos -= 3 * p.scaleThousands;
    // Scaling must not move the point of a zero, or "0%" would show it with two integer zeros.
    if (d.isZero()) {
        d.pointPos = 0;
    }
    roundToDecimals(d, p.maxDecimals);
    // Tested after rounding, so a value that only rounds to zero uses the third section too: 0.04
    // under "0.0;(0.0);none" gives "none".
    if (d.isZero() && sections.size() > 2 && !sections[2].empty()) {
        p = parsePattern(sections[2]);
        useNegativeSection = false;
        d.negative = false;
    }

    std::string whole = integerDigits(d);
    // Fills up to the required digits: 7 under "000" gives "007". Under "#" nothing is required,
    // and a zero leaves the integer part empty.
    if (static_cast<int>(whole.size()) < p.minInteger) {
        whole.insert(0, static_cast<std::size_t>(p.minInteger) - whole.size(), '0');
    }
    std::string fraction = fractionDigits(d, p.maxDecimals);
    // Drops optional zeros down to the required decimals: 1.5 under "0.0##" starts with the
    // fraction "500" and keeps "5". If nothing remains, the point is left out as well.
    while (static_cast<int>(fraction.size()) > p.minDecimals && !fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }

    std::string out;
    if (d.negative && !d.isZero() && !useNegativeSection) {
        out += '-';
    }
    out += p.prefix;
    out += p.group ? grouped(whole) : whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    out += p.suffix;
    return out;
}

// Splits a standard specifier "X99" into its letter and precision (-1 when none); false for a custom one.
bool standardSpecifier(std::string_view specifier, char& letter, int& precision)
{
    // The length limit allows at most two precision digits. Anything longer, or with another
    // character after the letter, is read as a custom pattern.
    if (specifier.empty() || !std::isalpha(static_cast<unsigned char>(specifier[0])) || specifier.size() > 3) {
        return false;
    }
    precision = -1;
    if (specifier.size() > 1) {
        int value = 0;
        for (std::size_t i = 1; i < specifier.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(specifier[i]))) {
                return false;
            }
            value = value * 10 + (specifier[i] - '0');
        }
        precision = value;
    }
    letter = specifier[0];
    return true;
}

std::string hexText(std::uint64_t bits, int bytes, bool upper, int minDigits)
{
    // Cuts a widened negative number back to its own size: a one-byte -1 arrives with all 64 bits
    // set and gives "FF". Eight bytes skip this, because shifting a 64-bit value by 64 is
    // undefined.
    if (bytes < 8) {
        bits &= (std::uint64_t(1) << (8 * bytes)) - 1;
    }
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // The body runs at least once, so zero gives "0" and not an empty text.
    do {
        out.insert(out.begin(), digits[bits & 0xf]);
        bits >>= 4;
    } while (bits != 0);
    if (static_cast<int>(out.size()) < minDigits) {
        out.insert(0, static_cast<std::size_t>(minDigits) - out.size(), '0');
    }
    return out;
}

std::string plainInteger(const Decimal& d)
{
    if (d.isZero()) {
        return std::string(1, '0');
    }
    std::string out;
    if (d.negative) {
        out += '-';
    }
    out += integerDigits(d);
    return out;
}

template <class F>
std::string floatingTextOf(F v, std::string_view specifier, int defaultSignificant)
{
    // NaN and infinity are answered before any specifier is looked at, as the decimal conversion
    // needs a finite value.
    if (std::isnan(v)) {
        return "NaN";
    }
    if (std::isinf(v)) {
        return v > 0 ? "Infinity" : "-Infinity";
    }
    if (specifier.empty()) {
        return generalText(fromFloating(v, defaultSignificant), defaultSignificant);
    }
    char letter = 0;
    int precision = -1;
    if (!standardSpecifier(specifier, letter, precision)) {
        return customText(fromFloating(v, defaultSignificant), specifier);
    }
    switch (letter) {
    case 'F':
    case 'f':
        return fixedText(fromFloating(v, defaultSignificant), precision < 0 ? 2 : precision, false);
    case 'N':
    case 'n':
        return fixedText(fromFloating(v, defaultSignificant), precision < 0 ? 2 : precision, true);
    case 'G':
    case 'g': {
        // Without a precision, or with 0, the type's default applies. The upper limit of 17 digits
        // is enough to tell any two doubles apart.
        const int digits = precision <= 0 ? defaultSignificant : std::min(precision, 17);
        return generalText(fromFloating(v, digits), digits);
    }
    case 'R':
    case 'r': {
        const Decimal shortest = fromFloating(v, 0);
        // The precision is raised to the number of digits found, or generalText would round some
        // away: the double sum of 0.1 and 0.2 needs all 17 digits of 0.30000000000000004.
        return generalText(shortest, std::max(defaultSignificant, static_cast<int>(shortest.digits.size())));
    }
    default:
        badSpecifier(specifier);
    }
}

// Takes the value twice: as a decimal for the ordinary forms, and as raw bits with the type's size
// for hexadecimal.
std::string integerText(const Decimal& d, std::uint64_t bits, int bytes, std::string_view specifier)
{
    if (specifier.empty()) {
        return plainInteger(d);
    }
    char letter = 0;
    int precision = -1;
    if (!standardSpecifier(specifier, letter, precision)) {
        return customText(d, specifier);
    }
    switch (letter) {
    case 'D':
    case 'd': {
        const std::string digits = d.isZero() ? std::string(1, '0') : integerDigits(d);
        std::string out;
        if (d.negative && !d.isZero()) {
            out += '-';
        }
        // The padding goes between the sign and the digits, so -7 under "D3" gives "-007". A
        // missing precision is -1 and adds nothing.
        if (static_cast<int>(digits.size()) < precision) {
            out.append(static_cast<std::size_t>(precision) - digits.size(), '0');
        }
        out += digits;
        return out;
    }
    case 'F':
    case 'f':
        return fixedText(d, precision < 0 ? 2 : precision, false);
    case 'N':
    case 'n':
        return fixedText(d, precision < 0 ? 2 : precision, true);
    case 'G':
    case 'g':
        // A precision can round an integer and turn it scientific: 12345 under "G2" gives
        // "1.2E+04".
        return precision <= 0 ? plainInteger(d) : generalText(d, precision);
    case 'R':
    case 'r':
        return plainInteger(d);
    case 'X':
    case 'x':
        return hexText(bits, bytes, letter == 'X', precision);
    default:
        badSpecifier(specifier);
    }
}

}  // namespace

std::string signedText(std::int64_t value, int bytes, std::string_view specifier)
{
    // The cast keeps the two's-complement bits, which is what hexadecimal shows for a negative
    // number.
    return integerText(fromSigned(value), static_cast<std::uint64_t>(value), bytes, specifier);
}

std::string unsignedText(std::uint64_t value, int bytes, std::string_view specifier)
{
    return integerText(fromUnsigned(value, false), value, bytes, specifier);
}

std::string floatingText(double v, std::string_view specifier, int defaultSignificant)
{
    return floatingTextOf(v, specifier, defaultSignificant);
}

std::string floatingText(float v, std::string_view specifier, int defaultSignificant)
{
    return floatingTextOf(v, specifier, defaultSignificant);
}

}  // namespace formatting
