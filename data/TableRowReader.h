#pragma once
// Reads the cells of one row of a design table into the fields of its row record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/TableBase_Json.h"
#include "data/TableCell.h"
#include "engine/core/Math.h"
#include "engine/core/SourceJson.h"
#include "framework/EnumNames.h"

/// One row object during a table's load. `Read` runs the column check first: a missing column logs
/// the check's line and leaves the field as it was. A cell that does not convert stops the load at
/// this row (`Stop` is thrown and caught by the load procedure).
class TableRowReader {
public:
    /// Thrown to stop the table's load at this row; `reason` becomes the error line.
    struct Stop {
        std::string reason;
    };

    TableRowReader(TableBase_Json& table, const engine::SourceJson& row, std::size_t index);

    /// Position of the row in the row array, from 0.
    std::size_t index() const { return index_; }
    /// The column check of the table (logs a missing column).
    bool Has(std::string_view column) const;

    void Read(std::string_view column, std::string& field);
    void Read(std::string_view column, int& field);
    void Read(std::string_view column, std::uint64_t& field);
    void Read(std::string_view column, double& field);
    void Read(std::string_view column, float& field);
    void Read(std::string_view column, bool& field);
    /// Blanks removed, then the exact value name; an undefined name gives value 0 (noted for checks).
    template <NamedEnum E>
    void Read(std::string_view column, E& field);
    /// A float column that may be missing: its value, or nothing after the column check's line.
    std::optional<float> ReadOptionalFloat(std::string_view column);
    /// A cell that must be a JSON integer (not text), with the column check.
    void ReadJsonInt(std::string_view column, int& field);

    /// The text of a column read without the column check; a missing column stops the load.
    std::string RequireText(std::string_view column);
    /// Three comma-separated floats, read without the column check.
    engine::Vector3 RequireVector3(std::string_view column);
    /// Four comma-separated floats, read without the column check.
    engine::Vector4 RequireVector4(std::string_view column);

    /// An enumeration value of a text already read (blanks removed; undefined gives value 0, noted).
    template <NamedEnum E>
    E ToEnum(std::string_view column, std::string_view text);

    /// Stops the load at this row with the reason given.
    [[noreturn]] void Fail(const std::string& reason) const;

private:
    /// The cell's text form; stops on a cell of another kind (null, array, object).
    std::string textOf(std::string_view column, const engine::SourceJson& cell) const;
    [[noreturn]] void badCell(std::string_view column, std::string_view text, std::string_view kind) const;
    const engine::SourceJson* cell(std::string_view column) const { return row_.find(column); }

    TableBase_Json& table_;
    const engine::SourceJson& row_;
    std::size_t index_;
};

template <NamedEnum E>
void TableRowReader::Read(std::string_view column, E& field)
{
    if (!Has(column)) {
        return;
    }
    field = ToEnum<E>(column, textOf(column, *cell(column)));
}

template <NamedEnum E>
E TableRowReader::ToEnum(std::string_view column, std::string_view text)
{
    const std::string name = TableCell::RemoveSpaces(text);
    const std::optional<E> value = name.empty() ? std::nullopt : EnumFromName<E>(name);
    if (!value) {
        table_.noteUnknownEnum(index_, column, name);
        return static_cast<E>(0);
    }
    return *value;
}
