#pragma once
// The base of every design-table component: the column check and the common load procedure.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/SourceJson.h"

class TableRowReader;

/// An enumeration cell whose text named no value of its enumeration (it was read as value 0).
struct UnknownEnumCell {
    /// Position of the row in the row array, from 0.
    std::size_t row = 0;
    std::string column;
    /// The cell's text after the spaces were removed.
    std::string text;
};

/// A design table on the table holder. Derived tables load their rows when they wake.
class TableBase_Json : public engine::Component {
public:
    /// `json` is the table's text asset; it never changes afterwards.
    explicit TableBase_Json(TextAsset json);

    /// The table's text asset, as the holder assigned it.
    TextAsset m_json;

    /// True when the row has the column `_key`; otherwise logs "<file> 파일에는 <key> 가 없습니다.
    /// 확인 바랍니다." as one error line and answers false.
    bool KeyCheck(const engine::SourceJson& json, std::string_view _key, std::string_view _filename) const;

    /// Enumeration cells of the last load that named no value (silently read as value 0).
    const std::vector<UnknownEnumCell>& unknownEnumCells() const { return unknownEnumCells_; }
    /// Rows the last load stored before it ended, stopped or not (for checks of shipped data).
    std::size_t rowsRead() const { return rowsRead_; }
    /// True when the last load ran to the end of its row array (false after a stop or a version refusal).
    bool loadedToEnd() const { return loadedToEnd_; }

    /// Records an enumeration cell that named no value. Used by the row reader.
    void noteUnknownEnum(std::size_t row, std::string_view column, std::string_view text);

protected:
    /// The load procedure shared by all tables: parse `m_json`, check "version" when `requiresVersion`
    /// (a version other than 1 logs the plain line "현재 사용되는 파일버전이 아닙니다. 확인 바람" and
    /// loads nothing), then hand every element of the array `rowKey` to `readRow` in order. A broken
    /// text, a missing row array, a row that is not an object, or a row that `readRow` stops (bad cell,
    /// missing required column, repeated key) ends the load with one error line; earlier rows stay.
    void LoadRows(std::string_view rowKey, bool requiresVersion, const std::function<void(TableRowReader&)>& readRow);

private:
    void logError(const std::string& text) const;

    std::vector<UnknownEnumCell> unknownEnumCells_;
    std::size_t rowsRead_ = 0;
    bool loadedToEnd_ = false;
};
