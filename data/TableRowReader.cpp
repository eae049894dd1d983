/*
 * Moves cells of one JSON row into typed fields, with TableCell doing the conversions. The Read
 * family asks Has first, so a missing column is logged and the field keeps its default, while the
 * Require family treats a missing column as fatal. Anything fatal ends in Fail, whose exception
 * unwinds through the table's row callback to LoadRows. A field is assigned only after its
 * conversion succeeded.
 */
#include "data/TableRowReader.h"

TableRowReader::TableRowReader(TableBase_Json& table, const engine::SourceJson& row, std::size_t index)
    : table_(table), row_(row), index_(index)
{
}

bool TableRowReader::Has(std::string_view column) const
{
    // The asset name is passed along so that the logged line tells which table lacks the column.
    return table_.KeyCheck(row_, column, table_.m_json.name);
}

void TableRowReader::Fail(const std::string& reason) const
{
    throw Stop{reason};
}

// Never returns, which is why callers may dereference their optional right after the check that
// calls it.
void TableRowReader::badCell(std::string_view column, std::string_view text, std::string_view kind) const
{
    Fail("column \"" + std::string(column) + "\" holds \"" + std::string(text) + "\", which is not " +
         std::string(kind));
}

std::string TableRowReader::textOf(std::string_view column, const engine::SourceJson& cell) const
{
    std::optional<std::string> text = TableCell::TextOf(cell);
    if (!text) {
        Fail("column \"" + std::string(column) + "\" holds no text, number or flag");
    }
    return *std::move(text);
}

void TableRowReader::Read(std::string_view column, std::string& field)
{
    if (!Has(column)) {
        return;
    }
    // The dereference relies on Has: it looked up the same column in the same row, so the cell is
    // present. The other column-checked readers depend on this order too.
    field = textOf(column, *cell(column));
}

void TableRowReader::Read(std::string_view column, int& field)
{
    if (!Has(column)) {
        return;
    }
    const std::string text = textOf(column, *cell(column));
    // The cell is read by its text form, so a quoted "12" and a bare 12 both give 12.
    const std::optional<int> value = TableCell::ToInt32(text);
    if (!value) {
        badCell(column, text, "a 32-bit integer");
    }
    field = *value;
}

void TableRowReader::Read(std::string_view column, std::uint64_t& field)
{
    if (!Has(column)) {
        return;
    }
    const std::string text = textOf(column, *cell(column));
    const std::optional<std::uint64_t> value = TableCell::ToUInt64(text);
    if (!value) {
        badCell(column, text, "an unsigned 64-bit integer");
    }
    field = *value;
}

void TableRowReader::Read(std::string_view column, double& field)
{
    if (!Has(column)) {
        return;
    }
    const std::string text = textOf(column, *cell(column));
    const std::optional<double> value = TableCell::ToDouble(text);
    if (!value) {
        badCell(column, text, "a number");
    }
    field = *value;
}

void TableRowReader::Read(std::string_view column, float& field)
{
    // Empty only for a missing column, since a bad cell has already thrown; the field then keeps
    // its value.
    if (const std::optional<float> value = ReadOptionalFloat(column)) {
        field = *value;
    }
}

std::optional<float> TableRowReader::ReadOptionalFloat(std::string_view column)
{
    if (!Has(column)) {
        return std::nullopt;
    }
    const std::string text = textOf(column, *cell(column));
    const std::optional<float> value = TableCell::ToFloat(text);
    if (!value) {
        badCell(column, text, "a number");
    }
    return value;
}

void TableRowReader::Read(std::string_view column, bool& field)
{
    if (!Has(column)) {
        return;
    }
    const std::string text = textOf(column, *cell(column));
    const std::optional<bool> value = TableCell::ToBool(text);
    if (!value) {
        badCell(column, text, "True or False");
    }
    field = *value;
}

void TableRowReader::ReadJsonInt(std::string_view column, int& field)
{
    if (!Has(column)) {
        return;
    }
    const engine::SourceJson& value = *cell(column);
    // Unlike the int overload of Read, this refuses a quoted "12", because the cell itself must be
    // a JSON number.
    const std::optional<int> number = TableCell::JsonInt32(value);
    if (!number) {
        // The message shows a string's own text, or the text form of a number or flag; null,
        // arrays and objects have none and appear as "?".
        badCell(column, value.isString() ? value.text() : TableCell::TextOf(value).value_or("?"),
                "a JSON integer");
    }
    field = *number;
}

std::string TableRowReader::RequireText(std::string_view column)
{
    const engine::SourceJson* value = cell(column);
    // Looked up directly instead of through Has, so a missing column gives one error line, the
    // stop, and not the column check's line as well.
    if (value == nullptr) {
        Fail("the required column \"" + std::string(column) + "\" is missing");
    }
    return textOf(column, *value);
}

engine::Vector3 TableRowReader::RequireVector3(std::string_view column)
{
    // A column that is present but null also stops here, inside RequireText, before any
    // conversion.
    const std::string text = RequireText(column);
    const std::optional<engine::Vector3> value = TableCell::ToVector3(text);
    if (!value) {
        badCell(column, text, "three comma-separated numbers");
    }
    return *value;
}

engine::Vector4 TableRowReader::RequireVector4(std::string_view column)
{
    const std::string text = RequireText(column);
    const std::optional<engine::Vector4> value = TableCell::ToVector4(text);
    // Reached with fewer than four parts or with a part that is no number: "1,2,3" stops the load,
    // while "1,2,3,4,5" gives the first four.
    if (!value) {
        badCell(column, text, "four comma-separated numbers");
    }
    return *value;
}
