#pragma once
// The framework's utility operations: the framework's part of the VoUtil namespace.
//
// Each layer declares the VoUtil operations it defines in a header of its own (data/VoUtil_Data.h:
// rewards, drops, target choice, missions), so this header promises only what the framework defines.
// Its implementation is spread over VoUtil_<Area>.cpp files, one per area:
//   VoUtil_Enum.cpp    enumeration parsing         VoUtil_Random.cpp   random draws
//   VoUtil_Numbers.cpp number and time texts       VoUtil_Text.cpp     text building and logging
//   VoUtil_Prefs.cpp   preference entries          VoUtil_App.cpp      quitting, text tests, identifiers
//   VoUtil_Profile.cpp stopwatch and profiling     VoUtil_Files.cpp    files in the data folder
//   VoUtil_Cipher.cpp  AES text cipher
//   VoUtil_Objects.cpp copies of templates, activation, label layout, sprite digits
// Shared state (the screen size, the stopwatch, the profile times) is kept per engine world.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Action.h"
#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/web/WebRequest.h"
#include "framework/EnumNames.h"
#include "framework/FormatArg.h"
#include "framework/RandomSource.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace engine {
class BoxCollider;
}

/// The framework's utility operations (main thread only).
namespace VoUtil {

// Internals of the templates below.
namespace detail {
enum class LineKind { Error, Info };
std::string FormatList(std::string_view format, std::span<const FormatArg> args);
void WriteLine(LineKind kind, const std::string& text);
std::string RemoveSpaces(std::string_view text);
std::string TypeName(const std::type_info& type);
std::int64_t ParseEnumNumber(const std::string& text, std::size_t bytes, bool isSigned);
std::size_t ClockSeededIndex(std::size_t count);
}  // namespace detail

// ------------------------------------------------------------ text building and logging

/// The shared text builder, emptied (room for 1,024 characters). Main thread only.
std::string& VoString();
/// `strMessage` with its numbered placeholders filled from `args` (see FormatArg). Throws
/// std::invalid_argument for a malformed format or a missing argument.
template <class... Args>
std::string Format(std::string_view strMessage, const Args&... args)
{
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return detail::FormatList(strMessage, list);
}

namespace detail {
template <class... Args>
std::string Compose(std::string_view format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return std::string(format);
    } else {
        return Format(format, args...);
    }
}
template <class T>
std::string ValueText(const T& value)
{
    if constexpr (Formattable<T>) {
        return Format("{0}", value);
    } else {
        return TypeName(typeid(T));
    }
}
}  // namespace detail
/// Writes Format(format, args...) as an engine error line; without arguments the text is written
/// as it stands (so a text holding braces, such as a JSON reply, can be logged).
template <class... Args>
void LogError(std::string_view format, const Args&... args)
{
    detail::WriteLine(detail::LineKind::Error, detail::Compose(format, args...));
}
/// Writes nothing: warning lines are switched off.
template <class... Args>
void LogWarning(std::string_view /*format*/, const Args&... /*args*/)
{
}
/// Writes nothing: debug lines are switched off.
template <class... Args>
void Log(std::string_view /*format*/, const Args&... /*args*/)
{
}
/// Does nothing.
inline void Verify(bool /*condition*/) {}
/// When `condition` is false, writes the error line Format(format, args...) (the text as it stands
/// without arguments).
template <class... Args>
void Verify(bool condition, std::string_view format, const Args&... args)
{
    if (!condition) {
        detail::WriteLine(detail::LineKind::Error, detail::Compose(format, args...));
    }
}
/// When `condition` is false, throws std::logic_error (no line written).
void Assert(bool condition);
/// When `condition` is false: with only a text, writes it as an error line; with arguments, writes
/// Format(format, args...) as an information line; then throws std::logic_error.
template <class... Args>
void Assert(bool condition, std::string_view format, const Args&... args)
{
    if (condition) {
        return;
    }
    const std::string text = detail::Compose(format, args...);
    detail::WriteLine(sizeof...(Args) == 0 ? detail::LineKind::Error : detail::LineKind::Info, text);
    throw std::logic_error(text);
}
/// Writes one error line: `strMessage`, or for an empty one "시간이 초과되었습니다. 다시 시도해주세요."
/// with code 5 and the empty text with any other code. Nothing is sent anywhere.
void LogErrorToServer(int iErrorCode, std::string_view strMessage);
/// An invalid-argument error carrying Format(format, args...), returned, not thrown.
template <class... Args>
std::invalid_argument GetExceptionMsg(std::string_view format, const Args&... args)
{
    return std::invalid_argument(Format(format, args...));
}
/// The current call stack, innermost frame first.
std::vector<std::string> GetCallStack();
/// Does nothing.
inline void EditorPauseOfToggle(bool /*bToggle*/) {}

// ------------------------------------------------------------ destroyed-target test

/// True for a null action, or for an action bound to an engine object that has been destroyed.
/// Only the action's own bound target counts: a lambda that captured a component stays alive.
template <class... A>
bool IsActionObjectDestroyed(const engine::Action<A...>& pAction)
{
    return !pAction || pAction.isTargetDestroyed();
}
/// False for no target; true once the engine object the handle was made for has been destroyed.
template <class U>
bool IsObjectDestroyed(const engine::Ref<U>& target)
{
    return target.controlBlock() && !target.controlBlock()->alive;
}
/// False for null and for objects that are not engine objects; for an engine object, whether it
/// has been destroyed. [Limit: the pointer must still point at live memory; keep a Ref otherwise]
template <class U>
bool IsObjectDestroyed(const U* target)
{
    if constexpr (std::is_base_of_v<engine::Object, U>) {
        return target != nullptr && target->isDestroyed();
    } else {
        return false;
    }
}
/// True when neither a target nor a method is given; otherwise IsObjectDestroyed(target).
inline bool IsActionObjectDestroyed(const engine::Ref<engine::Object>& target, bool bHasMethod)
{
    if (!target.controlBlock() && !bHasMethod) {
        return true;
    }
    return IsObjectDestroyed(target);
}

// ------------------------------------------------------------ enumeration parsing

/// The value of T named `_strTypeName` after removing every space (U+0020; tabs and line breaks
/// stay). Names are case-sensitive and digits are not names: anything else gives the value 0.
template <NamedEnum T>
T StringToEnum(std::string_view _strTypeName)
{
    const std::string cleaned = detail::RemoveSpaces(_strTypeName);
    if (!cleaned.empty()) {
        if (const auto value = EnumFromName<T>(cleaned)) {
            return *value;
        }
    }
    LogWarning("[Not Defined " + detail::TypeName(typeid(T)) + " ] " + cleaned);
    return static_cast<T>(0);
}
/// StringToEnum of the text that Format(format, args...) builds.
template <NamedEnum T, class... Args>
T FormatStringToEnum(std::string_view format, const Args&... args)
{
    return StringToEnum<T>(Format(format, args...));
}
/// The strict parse: removes the spaces; an empty or undefined text writes the error line
/// "{0}(Enum:{1})" with `strErrorLog` and the cleaned text; then a name gives its value, a text of
/// decimal digits (optional sign) gives that number even when no name has it, and anything else
/// throws std::invalid_argument.
template <NamedEnum T>
T StringToEnum(std::string_view strEnum, std::string_view strErrorLog)
{
    const std::string cleaned = detail::RemoveSpaces(strEnum);
    const auto named = cleaned.empty() ? std::nullopt : EnumFromName<T>(cleaned);
    if (!named) {
        LogError("{0}(Enum:{1})", strErrorLog, cleaned);
    }
    if (named) {
        return *named;
    }
    const std::int64_t number = detail::ParseEnumNumber(cleaned, sizeof(T), std::is_signed_v<std::underlying_type_t<T>>);
    return static_cast<T>(number);
}
/// As StringToEnum without the warning: an empty or undefined text gives the value 0.
template <NamedEnum T>
T CheerSoundStringToEnum(std::string_view _strTypeName)
{
    const std::string cleaned = detail::RemoveSpaces(_strTypeName);
    const auto value = cleaned.empty() ? std::nullopt : EnumFromName<T>(cleaned);
    return value ? *value : static_cast<T>(0);
}
/// Writes the error line Format(format, args...) and returns `tReturnValue` unchanged.
template <class T, class... Args>
T ErrorReturn(T tReturnValue, std::string_view format, const Args&... args)
{
    LogError(format, args...);
    return tReturnValue;
}

// ------------------------------------------------------------ random draws (shared generator)

/// An integer from `_iMin` to `_iMax`, both possible; equal bounds give `_iMin` without a draw.
int RandomRange(int _iMin, int _iMax);
/// A float over [`_fMin`, `_fMax`], both possible; equal bounds give `_fMin` without a draw.
float RandomRange(float _fMin, float _fMax);
/// True when a draw over [0, 1] is less than `p`.
bool RandomTrue(float p);
/// True when a draw over [0, 1] is less than 1 - `p`.
bool RandomFalse(float p);
/// x, y, z each drawn over [`fMin`, `fMax`] as RandomRange(float) does, in that order.
engine::Vector3 RandomVector(float fMin, float fMax);
/// x, y, z each drawn over its own range, in that order.
engine::Vector3 RandomVector(float fMinX, float fMaxX, float fMinY, float fMaxY, float fMinZ, float fMaxZ);
/// x drawn over [`minX`, `maxY`] (maxY is the upper bound of x), then z over [`minZ`, `maxZ`]; y as given.
engine::Vector3 RandomVector_Exception_y(float minX, float maxY, float y, float minZ, float maxZ);
/// A random order of 0 .. `_iCount` - 1; empty for a count of 0 or less.
std::vector<int> RandomIndex(int _iCount);
/// A uniformly chosen element; T{} for an empty list.
template <class T>
T RandomN(const std::vector<T>& values)
{
    if (values.empty()) {
        return T{};
    }
    const float count = static_cast<float>(values.size());
    std::size_t position = static_cast<std::size_t>(RandomSource::Range(0.0f, count));
    if (position >= values.size()) {
        position = values.size() - 1;
    }
    return values[position];
}
/// A weighted choice: element i owns [s(i-1), s(i)) of the running weight sums, drawn over the
/// half-open range [0, total). T{} for no values; RandomN for no weights. A draw that finds no
/// element (weights summing to 0 or less, more weights than values) writes an error line and
/// throws std::logic_error.
template <class T>
T RandomW(const std::vector<T>& values, const std::vector<float>& weights)
{
    if (values.empty()) {
        return T{};
    }
    if (weights.empty()) {
        return RandomN(values);
    }
    std::vector<float> sums(weights.size());
    float total = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        sums[i] = total;
    }
    const double r = total > 0.0f ? RandomSource::RangeHalfOpen(0.0, total) : 0.0;
    int index = -1;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (r < sums[i]) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0 || index >= static_cast<int>(values.size())) {
        std::string valueText;
        for (const T& v : values) {
            valueText += detail::ValueText(v) + ", ";
        }
        std::string weightText;
        for (const float w : weights) {
            weightText += Format("{0}", w) + ", ";
        }
        LogError("VoUtil RandomW Error : values : {0}, weights : {1}, index : {2}, ", valueText, weightText, index);
        Assert(false);
    }
    return values[static_cast<std::size_t>(index)];
}
/// RandomW over the elements whose weight is not 0, weights divided by their sum; T{} when the
/// weights sum to exactly 0.
template <class T>
T RandomOneW(const std::vector<T>& values, const std::vector<float>& weights)
{
    if (values.empty()) {
        return T{};
    }
    if (weights.empty()) {
        return RandomN(values);
    }
    float sum = 0.0f;
    for (const float w : weights) {
        sum += w;
    }
    if (sum == 0.0f) {
        return T{};
    }
    std::vector<T> keptValues;
    std::vector<float> keptWeights;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] == 0.0f) {
            continue;
        }
        if (i < values.size()) {
            keptValues.push_back(values[i]);
        }
        keptWeights.push_back(weights[i] / sum);
    }
    return RandomW(keptValues, keptWeights);
}
/// A key at a random position of the map's order, drawn by a fresh clock-seeded generator (not
/// the shared one); `defaultVal` for an empty map.
template <class Map>
typename Map::key_type RandomKey(const Map& dic, const typename Map::key_type& defaultVal)
{
    if (dic.empty()) {
        return defaultVal;
    }
    std::size_t position = detail::ClockSeededIndex(dic.size());
    auto it = dic.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(position));
    return it->first;
}
/// The first key in the map's order; `defaultVal` for an empty map.
template <class Map>
typename Map::key_type FirstKey(const Map& dic, const typename Map::key_type& defaultVal)
{
    return dic.empty() ? defaultVal : dic.begin()->first;
}
/// Self-check of RandomTrue(0.3) over 1,000 draws; its report goes to the silent debug log.
void TestRandomTrue();

// ------------------------------------------------------------ collections

/// Adds `tKey` with the empty value when it is absent.
template <class Map>
void ContainsDictionary(Map& dicContainer, const typename Map::key_type& tKey)
{
    if (dicContainer.find(tKey) == dicContainer.end()) {
        dicContainer.emplace(tKey, typename Map::mapped_type{});
    }
}
/// Calls action(key, value) for each entry in the map's order.
template <class Map, class F>
void ForeachToDic(const Map& dic, F&& action)
{
    for (const auto& [key, value] : dic) {
        action(key, value);
    }
}
/// Calls action(value) for every named value of T in ascending order of value.
template <NamedEnum T, class F>
void ForeachToEnum(F&& action)
{
    std::vector<T> values;
    for (const auto& entry : EnumNames<T>::values) {
        bool seen = false;
        for (const T v : values) {
            seen = seen || v == entry.value;
        }
        if (!seen) {
            values.push_back(entry.value);
        }
    }
    std::sort(values.begin(), values.end());
    for (const T v : values) {
        action(v);
    }
}
/// Calls action(item) for each item in order.
template <class T, class F>
void ForeachToList(const std::vector<T>& list, F&& action)
{
    for (const T& item : list) {
        action(item);
    }
}
/// Calls test(item) in order and stops right after the first item whose result equals `bBreakCondition`.
template <class T, class F>
void ForeachToListOfBreak(const std::vector<T>& list, bool bBreakCondition, F&& test)
{
    for (const T& item : list) {
        if (static_cast<bool>(test(item)) == bBreakCondition) {
            return;
        }
    }
}
/// True when `value` equals T's empty value (null, 0, empty).
template <class T>
bool IsNull(const T& value)
{
    return value == T{};
}

// ------------------------------------------------------------ number and time texts

/// The short amount text: above 10,000 the number divided by 1,000 until it is no more than
/// 10,000, shown as "{whole / 10}.{two digits}{letter}" (A = 10^4, B = 10^7, ..., up to Z), no
/// rounding; otherwise the whole part (`bInt`) or two rounded decimals. Infinity and NaN give "0".
std::string GetStringNum(double dNum, bool bInt);
/// "0" for 0 or less; otherwise the digits grouped in threes by ",".
std::string GetThousandCommaText(int data);
/// The time of day as "HH:mm:ss".
std::string Get_TimeText_HMS(const engine::DateTime& _dt);
/// The span's hours (whole days dropped), minutes and seconds, two digits each, joined by ":";
/// each negative component carries its own minus sign.
std::string Get_TimeText_HMS(const engine::TimeSpan& _ts);
/// The span's whole hours (at least two digits, no upper limit), minutes and seconds.
std::string Get_TimeText_HMS2(const engine::TimeSpan& _ts);
/// At most two decimals, trailing zeros and a bare point dropped ("{0:0.##}").
std::string Get_2_decimal_places_String(double _f);
/// The integer part of `_f` x 100 in single precision (saturating; NaN gives 0).
std::string GetFloatToPercent(float _f);
/// Characters of the decimal text, a minus sign included.
int GetNumberLen(int iNum);
/// The UTC moment `unixTime` seconds after 1970-01-01 00:00:00 UTC, to the millisecond.
engine::DateTime UnixTimeToDateTime(double unixTime);

// ------------------------------------------------------------ shared state

/// Screen width in pixels, stored by the splash scene; 0 until then.
int& Width();
/// Screen height in pixels, stored by the splash scene; 0 until then.
int& Height();

// ------------------------------------------------------------ preference entries

/// Stores `_value` under `_key` in the preference store.
void Set_Encrypt(const std::string& _key, const std::string& _value);
/// The text under `_key`; a missing entry and the text "Default" read as "".
std::string Get_Decrypt(const std::string& _key);
/// Get_Decrypt as a decimal 32-bit integer (sign and surrounding white space allowed); else 0.
int Get_Decrypt_int(const std::string& _key);
/// Get_Decrypt as a decimal number (sign, point, exponent, "," groups); else 0.
double Get_Decrypt_double(const std::string& _key);

// ------------------------------------------------------------ application, text tests, identifiers

/// Quits the application 0.5 s later on the scheduler; a change of play mode does not drop it.
void Quit();
/// True when the UTF-8 text holds only ASCII letters, ASCII digits and Hangul syllables
/// (U+AC00..U+D7A3); the empty text passes, malformed UTF-8 fails.
bool IsValidString(std::string_view _strText);
/// Only the Hangul syllables of the text.
std::string GetStringOnlyKorean(std::string_view _strText);
/// Only the ASCII letters of the text.
std::string GetStringOnlyEnglish(std::string_view _strText);
/// A new random identifier as 36 characters: lowercase hexadecimal in groups 8-4-4-4-12.
std::string GetGUID();
/// The device's unique identifier.
std::string GetUUID();
/// Does nothing.
inline void Set_InGameData_Stage(const nlohmann::ordered_json& /*data*/) {}

// ------------------------------------------------------------ stopwatch and profiling

/// Resets the shared stopwatch to zero and starts it (monotonic clock).
void StartStopWatch();
/// Stops the stopwatch and returns the time it has run.
engine::TimeSpan StopStopWatch();
/// Starts a profile at the local time now.
void ProfileStart();
/// The start, the time now and the time taken as a text; without a started profile writes the
/// error line "call profilestart first" and throws std::logic_error.
std::string ProfileCurrent();
/// Ends the profile.
void ProfileFinish();

// ------------------------------------------------------------ files (inside the data folder)

// Paths are relative to the application's data folder; absolute paths, file URLs, ".." and links
// that lead out of the folder are refused with the operation's error line.

/// The whole file as bytes, or none after the error line "SQLite(*.db)파일을 읽는 중 오류발생!!(Path:{0}, Error:{1})".
std::optional<std::vector<std::uint8_t>> GetBytesToDB(const std::string& strFilePath);
/// The whole file as text, or none after the same error line.
std::optional<std::string> ReadString(const std::string& strFilePath);
/// Replaces the file with `pBytes` (nothing for no bytes); a failure writes "SQLite Write Fail : {0}".
void SaveBytesToDB(const std::string& strFilePath, const std::vector<std::uint8_t>& pBytes);
/// A routine that ends once the web request has finished (at once for none).
engine::Routine Download(std::shared_ptr<engine::WebRequest> request);
/// Calls `pCallBack` for every file under the folder: a folder's files first, then each
/// subfolder in turn, in the order the file system lists them.
void Search(const std::string& strPath, const std::function<void(const std::filesystem::path&)>& pCallBack);

// ------------------------------------------------------------ AES text cipher

/// AES (key of 16, 24 or 32 UTF-8 bytes), ECB, PKCS#7, as Base64. Throws std::invalid_argument
/// for a key of another length.
std::string Encrypt(const std::string& toEncrypt, const std::string& key);
/// The reverse of Encrypt. Throws std::invalid_argument for a wrong key length, a text that is
/// not Base64 or a wrong padding.
std::string Decrypt(const std::string& toDecrypt, const std::string& key);

// ------------------------------------------------------------ objects, resources and label layout

/// A copy of the template at `_path`, placed by Set_Transform_withParent. Null, with the engine's one
/// error line, when the path names no template (nothing is created).
engine::SceneObject* Get_Clone(std::string_view _path, engine::Transform* _parent = nullptr,
                               std::optional<engine::Vector3> _pos = std::nullopt,
                               std::optional<engine::Vector3> _scale = std::nullopt);
/// A copy of an object the caller holds (a card template), placed the same way.
engine::SceneObject* Get_Clone(const engine::SceneObject& _obj, engine::Transform* _parent = nullptr,
                               std::optional<engine::Vector3> _pos = std::nullopt,
                               std::optional<engine::Vector3> _scale = std::nullopt);
/// The copy's own component of kind T; null when there is none (the copy stays in the scene).
template <class T>
T* Get_Clone(std::string_view _path, engine::Transform* _parent = nullptr,
             std::optional<engine::Vector3> _pos = std::nullopt,
             std::optional<engine::Vector3> _scale = std::nullopt)
{
    engine::SceneObject* copy = Get_Clone(_path, _parent, _pos, _scale);
    return copy != nullptr ? copy->getComponent<T>() : nullptr;
}
/// The same with a template object the caller holds.
template <class T>
T* Get_Clone(const engine::SceneObject& _obj, engine::Transform* _parent = nullptr,
             std::optional<engine::Vector3> _pos = std::nullopt,
             std::optional<engine::Vector3> _scale = std::nullopt)
{
    engine::SceneObject* copy = Get_Clone(_obj, _parent, _pos, _scale);
    return copy != nullptr ? copy->getComponent<T>() : nullptr;
}
/// Parents `_tf` under `_parent` (null: the scene root) keeping its world placement, then sets its
/// local position to `_pos` (zero) and its local scale to `_scale` (one); the world rotation stays.
void Set_Transform_withParent(engine::Transform& _tf, engine::Transform* _parent,
                              std::optional<engine::Vector3> _pos = std::nullopt,
                              std::optional<engine::Vector3> _scale = std::nullopt);

/// Activates every object in order, then deactivates the one at `_inactiveIndex` when it is 0 or
/// more. Missing entries are skipped; an index beyond the array throws std::logic_error afterwards.
void ActivateGameObjects(std::span<const engine::Ref<engine::SceneObject>> _gos, int _inactiveIndex);
void ActivateGameObjects(std::span<engine::SceneObject* const> _gos, int _inactiveIndex);
/// Deactivates every object in order, then activates the one at `_activeIndex` when it is 0 or more
/// (tab pages, tab buttons, grade badges). Same failure as ActivateGameObjects.
void InActivateGameObjects(std::span<const engine::Ref<engine::SceneObject>> _gos, int _activeIndex);
void InActivateGameObjects(std::span<engine::SceneObject* const> _gos, int _activeIndex);
/// Sets the object's activation; no object: nothing.
void Activate(engine::SceneObject* _goTarget, bool _bActive);
/// Enables or disables the collider; no collider: nothing.
void ActivateCollider(engine::BoxCollider* _collider, bool _bActive);
/// Resets the object's scale tween to its start and plays it forward; nothing without one.
void StartTweenScale(engine::SceneObject* _goTarget);
/// True when the target's world position maps into the main camera's viewport with x and y strictly
/// inside 0..1 and a depth above 0. False without a target or a main camera.
bool Check_ObjectInMainCamera(const engine::Transform* _target);

/// The widget's left edge in its parent's space: local x - pivot fraction x width.
float GetLabelLeftPosition(const engine::ui::Widget& widget);
/// The widget's right edge in its parent's space: local x + (1 - pivot fraction) x width.
float GetLabelRightPosition(const engine::ui::Widget& widget);
/// Lays the widgets out in one row from, around or up to `targetpos.x` (by the pivot's column), each
/// offset being the gap after its widget (missing offsets count 0). Labels are made to resize freely
/// and every widget takes the Left pivot; y and z stay.
void SetLabelsAtPos(engine::ui::Pivot pivot, const std::vector<engine::ui::Widget*>& _labels,
                    const std::vector<float>& _offsets, engine::Vector3 targetpos);
/// Places two labels side by side with a gap of `fSpace` UI units, the pair centred on `_pos.x`
/// (starting at it for Left, ending at it for Right); both take `_pos.y` and `_pos.z`.
void SituateTwoLabel(engine::Vector3 _pos, engine::ui::Label& _label1, engine::ui::Label& _label2,
                     float fSpace, engine::ui::TextAlignment _align);
/// Puts `_goMove` `fSpace` units left of the label's left edge (its y and z stay).
void MoveObjectByLabelFrontPosition(engine::ui::Label& _label, engine::SceneObject& _goMove, float fSpace);
/// Puts `_goMove` `fSpace` units right of the label's right edge (its y and z stay).
void MoveObjectByLabelBackPosition(engine::ui::Label& _label, engine::SceneObject& _goMove, float fSpace);
/// Writes the decimal text of `number` into digit sprites, sprite 0 showing the last character;
/// sprites beyond the text are disabled. Fewer sprites than characters throws std::logic_error
/// before any sprite changes.
void ImageFontUtil(int number, std::span<engine::ui::Sprite* const> sprites, const std::string& filename_subfix);
/// The same; the comma sprite, when given, is shown exactly when the text has more than 3 characters.
void ImageFontUtil(int number, std::span<engine::ui::Sprite* const> sprites, const std::string& filename_subfix,
                   engine::ui::Sprite* comma);
/// Sets the sprite's name; when neither its atlas holds the name, the first atlas of `sets` that does
/// becomes its atlas. With no atlas list (null): nothing.
void SetUISpriteNameInAtlasSets(engine::ui::Sprite& sprite, const std::string& _name,
                                const std::vector<std::shared_ptr<engine::ui::Atlas>>* sets);
/// One error line for each missing component slot of every object (inactive ones included).
void CheckMissingComponent();
/// Removes every subscriber of a multicast callback.
template <class... A>
void ClearDelegateSubscribers(std::vector<engine::Action<A...>>& callback)
{
    callback.clear();
}
/// Reads `getter` once and calls `onChange(prev, value)` when the value differs from `prev`.
void PollingToEvent(float prev, const std::function<float()>& getter,
                    const std::function<void(float, float)>& onChange);

}  // namespace VoUtil
