/*
 * Runs the load that the tables share, turning a JSON text into calls of a table's row callback.
 * LoadRows checks the root, the optional version and the row array in turn, and then wraps each
 * element in a TableRowReader. The reader calls back into KeyCheck and noteUnknownEnum, and ends a
 * load by throwing Stop, which is caught here. The counters tell afterwards how far the load came.
 */
#include "data/TableBase_Json.h"

#include <utility>

#include "data/TableCell.h"
#include "data/TableRowReader.h"
#include "engine/core/World.h"

TableBase_Json::TableBase_Json(TextAsset json) : m_json(std::move(json)) {}

bool TableBase_Json::KeyCheck(const engine::SourceJson& json, std::string_view _key, std::string_view _filename) const
{
    if (json.find(_key) != nullptr) {
        return true;
    }
    std::string line;
    line.append(_filename).append(" 파일에는 ").append(_key).append(" 가 없습니다. 확인 바랍니다.");
    logError(line);
    return false;
}

void TableBase_Json::noteUnknownEnum(std::size_t row, std::string_view column, std::string_view text)
{
    unknownEnumCells_.push_back(UnknownEnumCell{row, std::string(column), std::string(text)});
}

void TableBase_Json::logError(const std::string& text) const
{
    world().log().error(text);
}

void TableBase_Json::LoadRows(std::string_view rowKey, bool requiresVersion,
                              const std::function<void(TableRowReader&)>& readRow)
{
    // Reset before the first early return, so a failed reload does not show the results of the
    // load before it.
    unknownEnumCells_.clear();
    rowsRead_ = 0;
    loadedToEnd_ = false;
    const std::string& asset = m_json.name;

    std::string parseError;
    const std::optional<engine::SourceJson> root = engine::SourceJson::parse(m_json.text, &parseError);
    if (!root || !root->isObject()) {
        logError(asset + ": the text is no JSON object (" + (root ? std::string("root is not an object") : parseError) +
                 "); nothing loaded");
        return;
    }

    if (requiresVersion) {
        const engine::SourceJson* version = root->find("version");
        // The version must be a JSON number: a quoted "1" gives no value here and is refused like
        // a missing version.
        const std::optional<int> number = version != nullptr ? TableCell::JsonInt32(*version) : std::nullopt;
        if (!number) {
            logError(asset + ": \"version\" is missing or not an integer; nothing loaded");
            return;
        }
        if (*number != 1) {
            world().log().info("현재 사용되는 파일버전이 아닙니다. 확인 바람");
            return;
        }
    }

    const engine::SourceJson* rows = root->find(rowKey);
    if (rows == nullptr || !rows->isArray()) {
        logError(asset + ": the row array \"" + std::string(rowKey) + "\" is missing; nothing loaded");
        return;
    }

    const std::vector<engine::SourceJson>& items = rows->items();
    const auto where = [&](std::size_t i) {
        return asset + ": element " + std::to_string(i) + " of \"" + std::string(rowKey) + "\"";
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].isObject()) {
            logError(where(i) + " is not an object; the load stops here");
            return;
        }
        // The reader only borrows the element, which belongs to the parsed root, so a callback
        // must not keep the reader or its row after returning.
        TableRowReader reader(*this, items[i], i);
        try {
            readRow(reader);
        } catch (const TableRowReader::Stop& stop) {
            logError(where(i) + ": " + stop.reason + "; the load stops here");
            return;
        }
        // Counted only after the callback returns: a stop at element 3 leaves the count at 3, for
        // elements 0 to 2.
        ++rowsRead_;
    }
    // An empty row array also gets here, with a count of 0.
    loadedToEnd_ = true;
}
