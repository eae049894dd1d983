#pragma once
// The framework's static utility library: one class of static operations.
//
// Its implementation is spread over VoUtil_<Area>.cpp files, one per area, so that each subsystem
// adds its operations in a file of its own:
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

// Types of the item rules (data/) and of combat that the reward, drop and target operations name.
class Actor;
enum class eItem : int;
enum class eGrade : int;
enum class ePurpose : int;
enum class eWeaponGrade : int;

/// The framework's utility operations (all static; main thread only).
class VoUtil {
public:
    VoUtil() = delete;

    // ------------------------------------------------------------ destroyed-target test

    /// True for a null action, or for an action bound to an engine object that has been destroyed.
    /// Only the action's own bound target counts: a lambda that captured a component stays alive.
    template <class... A>
    static bool IsActionObjectDestroyed(const engine::Action<A...>& pAction)
    {
        return !pAction || pAction.isTargetDestroyed();
    }
    /// True when neither a target nor a method is given; otherwise IsObjectDestroyed(target).
    static bool IsActionObjectDestroyed(const engine::Ref<engine::Object>& target, bool bHasMethod)
    {
        if (!target.controlBlock() && !bHasMethod) {
            return true;
        }
        return IsObjectDestroyed(target);
    }
    /// False for no target; true once the engine object the handle was made for has been destroyed.
    template <class U>
    static bool IsObjectDestroyed(const engine::Ref<U>& target)
    {
        return target.controlBlock() && !target.controlBlock()->alive;
    }
    /// False for null and for objects that are not engine objects; for an engine object, whether it
    /// has been destroyed. [Limit: the pointer must still point at live memory; keep a Ref otherwise]
    template <class U>
    static bool IsObjectDestroyed(const U* target)
    {
        if constexpr (std::is_base_of_v<engine::Object, U>) {
            return target != nullptr && target->isDestroyed();
        } else {
            return false;
        }
    }

    // ------------------------------------------------------------ enumeration parsing

    /// The value of T named `_strTypeName` after removing every space (U+0020; tabs and line breaks
    /// stay). Names are case-sensitive and digits are not names: anything else gives the value 0.
    template <NamedEnum T>
    static T StringToEnum(std::string_view _strTypeName)
    {
        const std::string cleaned = RemoveSpaces(_strTypeName);
        if (!cleaned.empty()) {
            if (const auto value = EnumFromName<T>(cleaned)) {
                return *value;
            }
        }
        LogWarning("[Not Defined " + TypeName(typeid(T)) + " ] " + cleaned);
        return static_cast<T>(0);
    }
    /// StringToEnum of the text that Format(format, args...) builds.
    template <NamedEnum T, class... Args>
    static T FormatStringToEnum(std::string_view format, const Args&... args)
    {
        return StringToEnum<T>(Format(format, args...));
    }
    /// The strict parse: removes the spaces; an empty or undefined text writes the error line
    /// "{0}(Enum:{1})" with `strErrorLog` and the cleaned text; then a name gives its value, a text of
    /// decimal digits (optional sign) gives that number even when no name has it, and anything else
    /// throws std::invalid_argument.
    template <NamedEnum T>
    static T StringToEnum(std::string_view strEnum, std::string_view strErrorLog)
    {
        const std::string cleaned = RemoveSpaces(strEnum);
        const auto named = cleaned.empty() ? std::nullopt : EnumFromName<T>(cleaned);
        if (!named) {
            LogError("{0}(Enum:{1})", strErrorLog, cleaned);
        }
        if (named) {
            return *named;
        }
        const std::int64_t number = ParseEnumNumber(cleaned, sizeof(T), std::is_signed_v<std::underlying_type_t<T>>);
        return static_cast<T>(number);
    }
    /// As StringToEnum without the warning: an empty or undefined text gives the value 0.
    template <NamedEnum T>
    static T CheerSoundStringToEnum(std::string_view _strTypeName)
    {
        const std::string cleaned = RemoveSpaces(_strTypeName);
        const auto value = cleaned.empty() ? std::nullopt : EnumFromName<T>(cleaned);
        return value ? *value : static_cast<T>(0);
    }
    /// Writes the error line Format(format, args...) and returns `tReturnValue` unchanged.
    template <class T, class... Args>
    static T ErrorReturn(T tReturnValue, std::string_view format, const Args&... args)
    {
        LogError(format, args...);
        return tReturnValue;
    }

    // ------------------------------------------------------------ random draws (shared generator)

    /// An integer from `_iMin` to `_iMax`, both possible; equal bounds give `_iMin` without a draw.
    static int RandomRange(int _iMin, int _iMax);
    /// A float over [`_fMin`, `_fMax`], both possible; equal bounds give `_fMin` without a draw.
    static float RandomRange(float _fMin, float _fMax);
    /// True when a draw over [0, 1] is less than `p`.
    static bool RandomTrue(float p);
    /// True when a draw over [0, 1] is less than 1 - `p`.
    static bool RandomFalse(float p);
    /// x, y, z each drawn over [`fMin`, `fMax`] as RandomRange(float) does, in that order.
    static engine::Vector3 RandomVector(float fMin, float fMax);
    /// x, y, z each drawn over its own range, in that order.
    static engine::Vector3 RandomVector(float fMinX, float fMaxX, float fMinY, float fMaxY, float fMinZ, float fMaxZ);
    /// x drawn over [`minX`, `maxY`] (maxY is the upper bound of x), then z over [`minZ`, `maxZ`]; y as given.
    static engine::Vector3 RandomVector_Exception_y(float minX, float maxY, float y, float minZ, float maxZ);
    /// A random order of 0 .. `_iCount` - 1; empty for a count of 0 or less.
    static std::vector<int> RandomIndex(int _iCount);
    /// A uniformly chosen element; T{} for an empty list.
    template <class T>
    static T RandomN(const std::vector<T>& values)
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
    static T RandomW(const std::vector<T>& values, const std::vector<float>& weights)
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
                valueText += ValueText(v) + ", ";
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
    static T RandomOneW(const std::vector<T>& values, const std::vector<float>& weights)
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
    static typename Map::key_type RandomKey(const Map& dic, const typename Map::key_type& defaultVal)
    {
        if (dic.empty()) {
            return defaultVal;
        }
        std::size_t position = ClockSeededIndex(dic.size());
        auto it = dic.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(position));
        return it->first;
    }
    /// The first key in the map's order; `defaultVal` for an empty map.
    template <class Map>
    static typename Map::key_type FirstKey(const Map& dic, const typename Map::key_type& defaultVal)
    {
        return dic.empty() ? defaultVal : dic.begin()->first;
    }
    /// Self-check of RandomTrue(0.3) over 1,000 draws; its report goes to the silent debug log.
    static void TestRandomTrue();

    // ------------------------------------------------------------ collections

    /// Adds `tKey` with the empty value when it is absent.
    template <class Map>
    static void ContainsDictionary(Map& dicContainer, const typename Map::key_type& tKey)
    {
        if (dicContainer.find(tKey) == dicContainer.end()) {
            dicContainer.emplace(tKey, typename Map::mapped_type{});
        }
    }
    /// Calls action(key, value) for each entry in the map's order.
    template <class Map, class F>
    static void ForeachToDic(const Map& dic, F&& action)
    {
        for (const auto& [key, value] : dic) {
            action(key, value);
        }
    }
    /// Calls action(value) for every named value of T in ascending order of value.
    template <NamedEnum T, class F>
    static void ForeachToEnum(F&& action)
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
    static void ForeachToList(const std::vector<T>& list, F&& action)
    {
        for (const T& item : list) {
            action(item);
        }
    }
    /// Calls test(item) in order and stops right after the first item whose result equals `bBreakCondition`.
    template <class T, class F>
    static void ForeachToListOfBreak(const std::vector<T>& list, bool bBreakCondition, F&& test)
    {
        for (const T& item : list) {
            if (static_cast<bool>(test(item)) == bBreakCondition) {
                return;
            }
        }
    }
    /// True when `value` equals T's empty value (null, 0, empty).
    template <class T>
    static bool IsNull(const T& value)
    {
        return value == T{};
    }

    // ------------------------------------------------------------ number and time texts

    /// The short amount text: above 10,000 the number divided by 1,000 until it is no more than
    /// 10,000, shown as "{whole / 10}.{two digits}{letter}" (A = 10^4, B = 10^7, ..., up to Z), no
    /// rounding; otherwise the whole part (`bInt`) or two rounded decimals. Infinity and NaN give "0".
    static std::string GetStringNum(double dNum, bool bInt);
    /// "0" for 0 or less; otherwise the digits grouped in threes by ",".
    static std::string GetThousandCommaText(int data);
    /// The time of day as "HH:mm:ss".
    static std::string Get_TimeText_HMS(const engine::DateTime& _dt);
    /// The span's hours (whole days dropped), minutes and seconds, two digits each, joined by ":";
    /// each negative component carries its own minus sign.
    static std::string Get_TimeText_HMS(const engine::TimeSpan& _ts);
    /// The span's whole hours (at least two digits, no upper limit), minutes and seconds.
    static std::string Get_TimeText_HMS2(const engine::TimeSpan& _ts);
    /// At most two decimals, trailing zeros and a bare point dropped ("{0:0.##}").
    static std::string Get_2_decimal_places_String(double _f);
    /// The integer part of `_f` x 100 in single precision (saturating; NaN gives 0).
    static std::string GetFloatToPercent(float _f);
    /// Characters of the decimal text, a minus sign included.
    static int GetNumberLen(int iNum);
    /// The UTC moment `unixTime` seconds after 1970-01-01 00:00:00 UTC, to the millisecond.
    static engine::DateTime UnixTimeToDateTime(double unixTime);

    // ------------------------------------------------------------ shared state

    /// Screen width in pixels, stored by the splash scene; 0 until then.
    static int& Width();
    /// Screen height in pixels, stored by the splash scene; 0 until then.
    static int& Height();

    // ------------------------------------------------------------ text building and logging

    /// The shared text builder, emptied (room for 1,024 characters). Main thread only.
    static std::string& VoString();
    /// `strMessage` with its numbered placeholders filled from `args` (see FormatArg). Throws
    /// std::invalid_argument for a malformed format or a missing argument.
    template <class... Args>
    static std::string Format(std::string_view strMessage, const Args&... args)
    {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FormatList(strMessage, list);
    }
    /// Writes Format(format, args...) as an engine error line; without arguments the text is written
    /// as it stands (so a text holding braces, such as a JSON reply, can be logged).
    template <class... Args>
    static void LogError(std::string_view format, const Args&... args)
    {
        WriteLine(LineKind::Error, Compose(format, args...));
    }
    /// Writes nothing: warning lines are switched off.
    template <class... Args>
    static void LogWarning(std::string_view /*format*/, const Args&... /*args*/)
    {
    }
    /// Writes nothing: debug lines are switched off.
    template <class... Args>
    static void Log(std::string_view /*format*/, const Args&... /*args*/)
    {
    }
    /// Does nothing.
    static void Verify(bool /*condition*/) {}
    /// When `condition` is false, writes the error line Format(format, args...) (the text as it stands
    /// without arguments).
    template <class... Args>
    static void Verify(bool condition, std::string_view format, const Args&... args)
    {
        if (!condition) {
            WriteLine(LineKind::Error, Compose(format, args...));
        }
    }
    /// When `condition` is false, throws std::logic_error (no line written).
    static void Assert(bool condition);
    /// When `condition` is false: with only a text, writes it as an error line; with arguments, writes
    /// Format(format, args...) as an information line; then throws std::logic_error.
    template <class... Args>
    static void Assert(bool condition, std::string_view format, const Args&... args)
    {
        if (condition) {
            return;
        }
        const std::string text = Compose(format, args...);
        WriteLine(sizeof...(Args) == 0 ? LineKind::Error : LineKind::Info, text);
        throw std::logic_error(text);
    }
    /// Writes one error line: `strMessage`, or for an empty one "시간이 초과되었습니다. 다시 시도해주세요."
    /// with code 5 and the empty text with any other code. Nothing is sent anywhere.
    static void LogErrorToServer(int iErrorCode, std::string_view strMessage);
    /// An invalid-argument error carrying Format(format, args...), returned, not thrown.
    template <class... Args>
    static std::invalid_argument GetExceptionMsg(std::string_view format, const Args&... args)
    {
        return std::invalid_argument(Format(format, args...));
    }
    /// The current call stack, innermost frame first.
    static std::vector<std::string> GetCallStack();
    /// Does nothing.
    static void EditorPauseOfToggle(bool /*bToggle*/) {}

    // ------------------------------------------------------------ preference entries

    /// Stores `_value` under `_key` in the preference store.
    static void Set_Encrypt(const std::string& _key, const std::string& _value);
    /// The text under `_key`; a missing entry and the text "Default" read as "".
    static std::string Get_Decrypt(const std::string& _key);
    /// Get_Decrypt as a decimal 32-bit integer (sign and surrounding white space allowed); else 0.
    static int Get_Decrypt_int(const std::string& _key);
    /// Get_Decrypt as a decimal number (sign, point, exponent, "," groups); else 0.
    static double Get_Decrypt_double(const std::string& _key);

    // ------------------------------------------------------------ application, text tests, identifiers

    /// Quits the application 0.5 s later on the scheduler; a change of play mode does not drop it.
    static void Quit();
    /// True when the UTF-8 text holds only ASCII letters, ASCII digits and Hangul syllables
    /// (U+AC00..U+D7A3); the empty text passes, malformed UTF-8 fails.
    static bool IsValidString(std::string_view _strText);
    /// Only the Hangul syllables of the text.
    static std::string GetStringOnlyKorean(std::string_view _strText);
    /// Only the ASCII letters of the text.
    static std::string GetStringOnlyEnglish(std::string_view _strText);
    /// A new random identifier as 36 characters: lowercase hexadecimal in groups 8-4-4-4-12.
    static std::string GetGUID();
    /// The device's unique identifier.
    static std::string GetUUID();
    /// Does nothing.
    static void Set_InGameData_Stage(const nlohmann::ordered_json& /*data*/) {}

    // ------------------------------------------------------------ stopwatch and profiling

    /// Resets the shared stopwatch to zero and starts it (monotonic clock).
    static void StartStopWatch();
    /// Stops the stopwatch and returns the time it has run.
    static engine::TimeSpan StopStopWatch();
    /// Starts a profile at the local time now.
    static void ProfileStart();
    /// The start, the time now and the time taken as a text; without a started profile writes the
    /// error line "call profilestart first" and throws std::logic_error.
    static std::string ProfileCurrent();
    /// Ends the profile.
    static void ProfileFinish();

    // ------------------------------------------------------------ files (inside the data folder)

    // Paths are relative to the application's data folder; absolute paths, file URLs, ".." and links
    // that lead out of the folder are refused with the operation's error line.

    /// The whole file as bytes, or none after the error line "SQLite(*.db)파일을 읽는 중 오류발생!!(Path:{0}, Error:{1})".
    static std::optional<std::vector<std::uint8_t>> GetBytesToDB(const std::string& strFilePath);
    /// The whole file as text, or none after the same error line.
    static std::optional<std::string> ReadString(const std::string& strFilePath);
    /// Replaces the file with `pBytes` (nothing for no bytes); a failure writes "SQLite Write Fail : {0}".
    static void SaveBytesToDB(const std::string& strFilePath, const std::vector<std::uint8_t>& pBytes);
    /// A routine that ends once the web request has finished (at once for none).
    static engine::Routine Download(std::shared_ptr<engine::WebRequest> request);
    /// Calls `pCallBack` for every file under the folder: a folder's files first, then each
    /// subfolder in turn, in the order the file system lists them.
    static void Search(const std::string& strPath, const std::function<void(const std::filesystem::path&)>& pCallBack);

    // ------------------------------------------------------------ AES text cipher

    /// AES (key of 16, 24 or 32 UTF-8 bytes), ECB, PKCS#7, as Base64. Throws std::invalid_argument
    /// for a key of another length.
    static std::string Encrypt(const std::string& toEncrypt, const std::string& key);
    /// The reverse of Encrypt. Throws std::invalid_argument for a wrong key length, a text that is
    /// not Base64 or a wrong padding.
    static std::string Decrypt(const std::string& toDecrypt, const std::string& key);

    // ------------------------------------------------------------ objects, resources and label layout

    /// A copy of the template at `_path`, placed by Set_Transform_withParent. Null, with the engine's one
    /// error line, when the path names no template (nothing is created).
    static engine::SceneObject* Get_Clone(std::string_view _path, engine::Transform* _parent = nullptr,
                                          std::optional<engine::Vector3> _pos = std::nullopt,
                                          std::optional<engine::Vector3> _scale = std::nullopt);
    /// A copy of an object the caller holds (a card template), placed the same way.
    static engine::SceneObject* Get_Clone(const engine::SceneObject& _obj, engine::Transform* _parent = nullptr,
                                          std::optional<engine::Vector3> _pos = std::nullopt,
                                          std::optional<engine::Vector3> _scale = std::nullopt);
    /// The copy's own component of kind T; null when there is none (the copy stays in the scene).
    template <class T>
    static T* Get_Clone(std::string_view _path, engine::Transform* _parent = nullptr,
                        std::optional<engine::Vector3> _pos = std::nullopt,
                        std::optional<engine::Vector3> _scale = std::nullopt)
    {
        engine::SceneObject* copy = Get_Clone(_path, _parent, _pos, _scale);
        return copy != nullptr ? copy->getComponent<T>() : nullptr;
    }
    /// The same with a template object the caller holds.
    template <class T>
    static T* Get_Clone(const engine::SceneObject& _obj, engine::Transform* _parent = nullptr,
                        std::optional<engine::Vector3> _pos = std::nullopt,
                        std::optional<engine::Vector3> _scale = std::nullopt)
    {
        engine::SceneObject* copy = Get_Clone(_obj, _parent, _pos, _scale);
        return copy != nullptr ? copy->getComponent<T>() : nullptr;
    }
    /// Parents `_tf` under `_parent` (null: the scene root) keeping its world placement, then sets its
    /// local position to `_pos` (zero) and its local scale to `_scale` (one); the world rotation stays.
    static void Set_Transform_withParent(engine::Transform& _tf, engine::Transform* _parent,
                                         std::optional<engine::Vector3> _pos = std::nullopt,
                                         std::optional<engine::Vector3> _scale = std::nullopt);

    /// Activates every object in order, then deactivates the one at `_inactiveIndex` when it is 0 or
    /// more. Missing entries are skipped; an index beyond the array throws std::logic_error afterwards.
    static void ActivateGameObjects(std::span<const engine::Ref<engine::SceneObject>> _gos, int _inactiveIndex);
    static void ActivateGameObjects(std::span<engine::SceneObject* const> _gos, int _inactiveIndex);
    /// Deactivates every object in order, then activates the one at `_activeIndex` when it is 0 or more
    /// (tab pages, tab buttons, grade badges). Same failure as ActivateGameObjects.
    static void InActivateGameObjects(std::span<const engine::Ref<engine::SceneObject>> _gos, int _activeIndex);
    static void InActivateGameObjects(std::span<engine::SceneObject* const> _gos, int _activeIndex);
    /// Sets the object's activation; no object: nothing.
    static void Activate(engine::SceneObject* _goTarget, bool _bActive);
    /// Enables or disables the collider; no collider: nothing.
    static void ActivateCollider(engine::BoxCollider* _collider, bool _bActive);
    /// Resets the object's scale tween to its start and plays it forward; nothing without one.
    static void StartTweenScale(engine::SceneObject* _goTarget);
    /// True when the target's world position maps into the main camera's viewport with x and y strictly
    /// inside 0..1 and a depth above 0. False without a target or a main camera.
    static bool Check_ObjectInMainCamera(const engine::Transform* _target);

    /// The widget's left edge in its parent's space: local x - pivot fraction x width.
    static float GetLabelLeftPosition(const engine::ui::Widget& widget);
    /// The widget's right edge in its parent's space: local x + (1 - pivot fraction) x width.
    static float GetLabelRightPosition(const engine::ui::Widget& widget);
    /// Lays the widgets out in one row from, around or up to `targetpos.x` (by the pivot's column), each
    /// offset being the gap after its widget (missing offsets count 0). Labels are made to resize freely
    /// and every widget takes the Left pivot; y and z stay.
    static void SetLabelsAtPos(engine::ui::Pivot pivot, const std::vector<engine::ui::Widget*>& _labels,
                               const std::vector<float>& _offsets, engine::Vector3 targetpos);
    /// Places two labels side by side with a gap of `fSpace` UI units, the pair centred on `_pos.x`
    /// (starting at it for Left, ending at it for Right); both take `_pos.y` and `_pos.z`.
    static void SituateTwoLabel(engine::Vector3 _pos, engine::ui::Label& _label1, engine::ui::Label& _label2,
                                float fSpace, engine::ui::TextAlignment _align);
    /// Puts `_goMove` `fSpace` units left of the label's left edge (its y and z stay).
    static void MoveObjectByLabelFrontPosition(engine::ui::Label& _label, engine::SceneObject& _goMove, float fSpace);
    /// Puts `_goMove` `fSpace` units right of the label's right edge (its y and z stay).
    static void MoveObjectByLabelBackPosition(engine::ui::Label& _label, engine::SceneObject& _goMove, float fSpace);
    /// Writes the decimal text of `number` into digit sprites, sprite 0 showing the last character;
    /// sprites beyond the text are disabled. Fewer sprites than characters throws std::logic_error
    /// before any sprite changes.
    static void ImageFontUtil(int number, std::span<engine::ui::Sprite* const> sprites, const std::string& filename_subfix);
    /// The same; the comma sprite, when given, is shown exactly when the text has more than 3 characters.
    static void ImageFontUtil(int number, std::span<engine::ui::Sprite* const> sprites, const std::string& filename_subfix,
                              engine::ui::Sprite* comma);
    /// Sets the sprite's name; when neither its atlas holds the name, the first atlas of `sets` that does
    /// becomes its atlas. With no atlas list (null): nothing.
    static void SetUISpriteNameInAtlasSets(engine::ui::Sprite& sprite, const std::string& _name,
                                           const std::vector<std::shared_ptr<engine::ui::Atlas>>* sets);
    /// One error line for each missing component slot of every object (inactive ones included).
    static void CheckMissingComponent();
    /// Removes every subscriber of a multicast callback.
    template <class... A>
    static void ClearDelegateSubscribers(std::vector<engine::Action<A...>>& callback)
    {
        callback.clear();
    }
    /// Reads `getter` once and calls `onChange(prev, value)` when the value differs from `prev`.
    static void PollingToEvent(float prev, const std::function<float()>& getter,
                               const std::function<void(float, float)>& onChange);

    // ------------------------------------------------------- rewards and item presentation (data/VoUtil_Rewards.cpp)

    /// Grants one reward to the live account and marks the section it changed (money kinds through
    /// the money operation, boxes and packs through the inventory). True when granted; Frame,
    /// Heroface, the passes, UnlimitedBuffs and Buff1-Buff4 change nothing and are granted. Refused
    /// with an error line and false, changing nothing: no live account or section, a kind that is
    /// unknown or not granted here (None, StarPoint, EventKey2, 83-89, Max), an empty id for Weapon,
    /// Symbol, Hero or Relic, an id without its account entry (Hero: or without its hero row), an
    /// amount that is negative, NaN or infinite, or one too large for the count it goes to.
    static bool Add_eItem(eItem _item, const std::string& _id, double _amount);
    /// The display name of a kind; kinds 17-67, 76 and 84-87 read their item row's localised name
    /// ("" with an error line when the row is missing); Buff1-Buff4 give "".
    static std::string Get_eItemName(eItem _item);
    /// The icon sprite name of a kind; for Weapon, Symbol, Hero and Relic that of the row `_id`
    /// names ("" when there is none); "" for kinds without an icon.
    static std::string Get_eItemSpriteName(eItem _item, const std::string& _id);
    /// The label colour tag "[rrggbb]" of an equipment grade (`equipment`) or a hero tier.
    static std::string Get_GradeColor(bool equipment, eWeaponGrade _grade);
    /// Get_GradeColor followed by the grade's name ("[f35353]S").
    static std::string Get_EquipmentGradeColor(bool equipment, eWeaponGrade _grade);
    /// The hero rank title of a tier F-B; "" for the others.
    static std::string Get_PlayerGrade(eWeaponGrade eGrade);
    /// The web colour "#RRGGBB" of a skill grade ("#DCDCDC" for grades without one of their own).
    static std::string Get_GradeWebColor(eGrade _grade);
    /// The web colour as a label colour tag: "[RRGGBB]".
    static std::string Get_GradeColorString(eGrade _grade);
    /// The web colour as a colour value (alpha 1); white when the text does not parse.
    static engine::Color Get_GradeColor(eGrade _grade);

    // ------------------------------------------------------- drops, buffs, stats (data/VoUtil_Drops.cpp)

    /// The kind one drop box holds, from integer draws over [0, 1001); without `bGetEventKey` the
    /// first draw is over [401, 1001), so EventKey never comes.
    static eItem GetDropItem(bool bGetEventKey);
    /// Diamonds in one diamond box: 20-40, 40-80, 100-200 or 500-700 (900, 90, 8, 3 in 1001).
    static double GetDiaCount();
    /// The factor of shop buff `_buff` (1-4) for a side (`bEnemy`: the duel opponent): while its
    /// timer is above 0, 4, 2, 1.5, 2; else 0 for buff 1 (it is added) and 1 for the others. 1 for
    /// any other buff number. A side without an account or shop counts as having no buff.
    static float Doyouhaveabuff(int _buff, bool bEnemy);
    /// An equipment stat at level `_lv` (from 1; 0 reads as 1): `_base` x `_perlevel`^(lv - 1) with
    /// `_pow`, else `_base` + `_perlevel` x (lv - 1); single precision.
    static float Get_EquipmentStat(bool _pow, float _base, float _perlevel, std::uint64_t _lv);
    /// "만렙" at level 99999; otherwise GetStringNum(stat x `fRadio`, two decimals) and "%" with `bPercent`.
    static std::string Get_EquipmentStatString(bool _pow, float _base, float _perlevel, std::uint64_t _lv,
                                               float fRadio, bool bPercent);

    // ------------------------------------------------------- target choice (data/VoUtil_Targets.cpp)

    /// Actors by id: hero index or wave sequence id.
    using ActorDictionary = std::map<int, engine::Ref<Actor>>;
    /// The attacker's target. In the duel: the nearest live, active hero of the other side (ties to
    /// the earlier one in the list; `dicMobCollsion` and `fLen` unused). Otherwise the wave's nearest
    /// monster not in `dicMobCollsion` within `fLen` (-1: any distance). Null when there is none.
    static Actor* GetEnemyActor(bool m_bEnemy, engine::Vector3 pos, const ActorDictionary& dicMobCollsion, float fLen,
                                bool bYZero);
    /// The attacker's possible targets: in the duel the other side's heroes by index, otherwise the
    /// current wave by sequence id; null without them.
    static const ActorDictionary* GetDicEnemyActor(bool m_bEnemy);
    /// Whether the attacker's side has anything to attack: in the duel the other side's hero list is
    /// not empty; otherwise the wave manager exists and its current wave holds a monster.
    static bool IsAttack(bool m_bEnemy);

    // ------------------------------------------------------- mission bookkeeping (data/VoUtil_Missions.cpp)

    /// Adds `_addcount` to the live account's daily mission of the purpose (the one of the purpose's
    /// first daily row) and shows the HUD's mission badge once it reaches the row's Count while its
    /// reward is not taken. Nothing without the row, the record or the account. Marks nothing.
    static void Set_MyDailyMissionServerData(ePurpose _p, int _addcount);
    /// Adds `_addcount` to the purpose's achievement and shows the mission badge when the next
    /// step's Count is reached and a step is left to claim. Nothing without the record. Marks nothing.
    static void Set_MyAchievementServerData(ePurpose _p, int _addcount);
    /// The Count of the purpose's achievement; 0 without the record.
    static double Get_MyAchievemnetCount(ePurpose _p);
    /// True when some daily mission's reward can be taken (MissionBookkeeping::CanGetDailyMission).
    static bool CanGetDailyMission();
    /// True when some achievement has reached its next step's Count with a step left to claim.
    static bool CanGetAchievement();
    /// Midnight at the start of the server day after the server clock's day.
    static engine::DateTime Get_NextDay();

private:
    enum class LineKind { Error, Info };

    static std::string FormatList(std::string_view format, std::span<const FormatArg> args);
    template <class... Args>
    static std::string Compose(std::string_view format, const Args&... args)
    {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            return Format(format, args...);
        }
    }
    static void WriteLine(LineKind kind, const std::string& text);
    static std::string RemoveSpaces(std::string_view text);
    static std::string TypeName(const std::type_info& type);
    static std::int64_t ParseEnumNumber(const std::string& text, std::size_t bytes, bool isSigned);
    static std::size_t ClockSeededIndex(std::size_t count);
    template <class T>
    static std::string ValueText(const T& value)
    {
        if constexpr (Formattable<T>) {
            return Format("{0}", value);
        } else {
            return TypeName(typeid(T));
        }
    }
};
