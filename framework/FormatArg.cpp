/*
 * Turns typed arguments into text and fills them into a format string. Compose scans the format
 * once, copies literal text, parses each placeholder and calls AppendTo on the argument it names.
 * AppendTo dispatches on the type held in the variant and leaves numbers, dates and time spans to
 * the formatting functions. Both append to the caller's string, so whatever was written before an
 * exception stays in it.
 */
#include "framework/FormatArg.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "framework/FormatNumbers.h"

using formatting::badSpecifier;
using formatting::dateTimeText;
using formatting::floatingText;
using formatting::timeSpanText;

namespace {

// A component is read at a float's 7 significant digits before it is rounded to the specifier, so
// 1.005f under the default "F2" gives "1.01" although the stored value is not exactly 1.005.
std::string componentText(float v, std::string_view specifier)
{
    return floatingText(v, specifier.empty() ? std::string_view("F2") : specifier, 7);
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view specifier) const
{
    struct Visitor {
        std::string& out;
        std::string_view specifier;

        void operator()(const Signed& v) const
        {
            out += formatting::signedText(v.value, v.bytes, specifier);
        }
        void operator()(const Unsigned& v) const { out += formatting::unsignedText(v.value, v.bytes, specifier); }
        void operator()(double v) const { out += floatingText(v, specifier, 15); }
        void operator()(float v) const { out += floatingText(v, specifier, 7); }
        void operator()(bool v) const { out += v ? "True" : "False"; }
        void operator()(char v) const { out += v; }
        void operator()(std::string_view v) const { out += v; }
        void operator()(const engine::DateTime& v) const { out += dateTimeText(v, specifier); }
        void operator()(const engine::TimeSpan& v) const { out += timeSpanText(v, specifier); }
        void operator()(const engine::Vector2& v) const
        {
            out += '(';
            out += componentText(v.x, specifier);
            out += ", ";
            out += componentText(v.y, specifier);
            out += ')';
        }
        void operator()(const engine::Vector3& v) const
        {
            out += '(';
            out += componentText(v.x, specifier);
            out += ", ";
            out += componentText(v.y, specifier);
            out += ", ";
            out += componentText(v.z, specifier);
            out += ')';
        }
    };
    std::visit(Visitor{out, specifier}, value_);
}

void FormatArg::Compose(std::string& out, std::string_view format, std::span<const FormatArg> args)
{
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw std::invalid_argument("Input string was not in a correct format: lone '}'");
        }
        // Literal text is copied in one piece up to the next brace of either kind, which the next
        // pass of the loop then judges.
        if (c != '{') {
            const std::size_t next = format.find_first_of("{}", i);
            const std::size_t end = next == std::string_view::npos ? n : next;
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:specifier]}
        ++i;
        std::size_t index = 0;
        bool hasDigit = false;
        while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            hasDigit = true;
            ++i;
            // Checking after each digit stops a long run of digits before the index can overflow.
            if (index > 1000000) {
                throw std::invalid_argument("Input string was not in a correct format: index too large");
            }
        }
        while (i < n && format[i] == ' ') {
            ++i;
        }
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') {
                ++i;
            }
            // A minus sign asks for left alignment. The width is gathered as a positive number and
            // negated afterwards, so its limit works the same for both directions.
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            bool hasWidth = false;
            while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
                alignment = alignment * 10 + (format[i] - '0');
                hasWidth = true;
                ++i;
                if (alignment > 100000) {
                    throw std::invalid_argument("Input string was not in a correct format: alignment too large");
                }
            }
            if (!hasWidth) {
                throw std::invalid_argument("Input string was not in a correct format: alignment");
            }
            if (left) {
                alignment = -alignment;
            }
            while (i < n && format[i] == ' ') {
                ++i;
            }
        }
        std::string_view specifier;
        if (i < n && format[i] == ':') {
            // The specifier runs to the first closing brace, even one inside quotes, so a
            // specifier cannot contain that character. Leaving the position on the brace lets the
            // check below accept the placeholder.
            const std::size_t close = format.find('}', i + 1);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("Input string was not in a correct format: unclosed '{'");
            }
            specifier = format.substr(i + 1, close - i - 1);
            i = close;
        }
        // One test catches every remaining malformed form: "{}" has no index, "{0" ends too early,
        // and "{0x}" has a stray character where the brace belongs.
        if (!hasDigit || i >= n || format[i] != '}') {
            throw std::invalid_argument("Input string was not in a correct format: bad placeholder");
        }
        ++i;
        if (index >= args.size()) {
            throw std::invalid_argument("Index (zero based) must be greater than or equal to zero and less than the size of the argument list");
        }
        // Without a width, or with a width of 0, nothing has to be measured and the text goes
        // straight to the output.
        if (alignment == 0) {
            args[index].AppendTo(out, specifier);
            continue;
        }
        // The text is built apart because its length decides the padding. For 42, "{0,5}" writes
        // three spaces and then 42, and "{0,-5}" writes 42 and then three spaces. Longer text is
        // not cut, and the width counts bytes, so a multi-byte character takes more than one
        // place.
        std::string text;
        args[index].AppendTo(text, specifier);
        const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
        if (text.size() < width && alignment > 0) {
            out.append(width - text.size(), ' ');
        }
        out += text;
        if (text.size() < width && alignment < 0) {
            out.append(width - text.size(), ' ');
        }
    }
}
