#pragma once
// What the social windows share: opening and closing with the music, the back key and the pending
// saves, the guide-quest gate, toasts, and their buttons and lists (the other widgets are WindowParts').

#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine::ui

/// Helpers of the social windows (one per run each, made from a template on first use).
class ScreenParts {
public:
    ScreenParts() = delete;

    /// The window of kind T of the current world: made from `path` without parent, 10,000 units below
    /// the origin, on first use (or after it was destroyed) and kept.
    template <class T>
    static T* Window(const char* path)
    {
        engine::Ref<T>& ins = Registered<T>::ref();
        if (!ins) {
            ins = engine::Ref<T>(VoUtil::Get_Clone<T>(path, nullptr, engine::Vector3(0.0f, -10000.0f, 0.0f)));
        }
        return ins.get();
    }

    /// Shows `window`, lowers the music to 0.25 when `lowerMusic`, pushes `close` on the back-key stack
    /// and sends the pending sections (a section marked before the window opened is saved, not dropped).
    static void Open(engine::SceneObject& window, const engine::Action<>& close, bool lowerMusic);
    /// Hides `window`, returns the music to 0.5 when `lowerMusic`, removes `close` from the back-key
    /// stack and sends the pending sections.
    static void Close(engine::SceneObject& window, const engine::Action<>& close, bool lowerMusic);

    /// The running guide quest's purpose as a number (the account's QuestID row); none when no quest runs.
    static std::optional<int> GuideQuestPurpose();
    /// True (and the toast `text` shown) while the running guide quest's purpose lies in [from, to].
    static bool GuideQuestRefuses(int from, int to, const std::string& text);
    /// Shows a toast when the toast manager exists.
    static void Toast(const std::string& text);

    /// A button child of `parent` with a sliced sprite and `click`.
    static engine::ui::Button& AddButton(engine::SceneObject& parent, const char* name, const char* sprite,
                                         engine::Vector3 position, float width, float height,
                                         const engine::Action<>& click);
    /// A clipped vertical scroll view child of `parent` (its panel at `depth`) holding a grid child "Grid".
    static engine::ui::ScrollView& AddList(engine::SceneObject& parent, const char* name, engine::Vector3 position,
                                           float width, float height, int depth, float cellWidth, float cellHeight,
                                           int perLine, engine::ui::Grid** grid);
};
