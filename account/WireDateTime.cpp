/*
 * Converts between DateTime and the server's text form, with WireTime doing the text work; Parse
 * yields UTC or nothing.
 */
#include "account/WireDateTime.h"

#include "server/WireTime.h"

std::string WireDateTime::Format(const engine::DateTime& value)
{
    return server::WireTime::formatFields(value.Year(), value.Month(), value.Day(), value.Hour(), value.Minute(),
                                          value.Second(), value.Millisecond());
}

std::optional<engine::DateTime> WireDateTime::Parse(std::string_view text)
{
    const std::optional<server::WireTime::Fields> f = server::WireTime::parseFields(text, false);
    if (!f) {
        return std::nullopt;
    }
    // Rejects impossible dates. The fraction is left at 0 here and added below in ticks, which
    // keeps parts finer than a millisecond.
    const std::optional<engine::DateTime> whole = engine::DateTime::tryMake(
        f->year, f->month, f->day, f->hour, f->minute, f->second, 0, engine::DateTimeKind::Utc);
    if (!whole) {
        return std::nullopt;
    }
    return engine::DateTime(whole->Ticks() + f->fractionTicks, engine::DateTimeKind::Utc);
}
