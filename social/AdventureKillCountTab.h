#pragma once
// The time-attack and gold-raid tabs of the adventure menu: one design, told by the mode.

#include <string>
#include <vector>

#include "data/ePurpose.h"
#include "data/eItem.h"
#include "data/eRelic.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "social/TimeAttackCard.h"

/// A kill-count lobby tab; the derived classes pick the mode.
class AdventureKillCountTab : public engine::Component {
public:
    explicit AdventureKillCountTab(bool timeAttack) : IsTimeAttack(timeAttack) {}

    const bool IsTimeAttack;
    engine::Ref<engine::ui::ScrollView> m_ScrollView;
    engine::Ref<engine::ui::Grid> m_Grid;
    std::string go_card = TimeAttackCard::TemplatePath;
    engine::Ref<engine::ui::Label> label_ticket;
    /// The cards, in table order.
    std::vector<engine::Ref<TimeAttackCard>> list_TimeAttackCard;

    /// Builds the tab's widgets under `group` and returns the tab.
    template <class Tab>
    static Tab& Build(engine::SceneObject& group)
    {
        Tab& tab = group.addComponent<Tab>();
        tab.BuildWidgets(group);
        return tab;
    }

    /// The tab is shown: cards made (first time) and filled, the remembered card selected, tickets shown.
    void Set();
    /// Enters the selected stage: one ticket spent, pending sections sent, the mode started.
    void OnClick_Entrance();
    /// Opens the sweep-count popup with the tickets held.
    void OnClick_Sweeping();
    /// Sweeps the selected, cleared stage `iCount` times.
    void Sweeping(int iCount);

    /// The mode's ticket kind, account list key, rewards and relics.
    eItem TicketKind() const { return IsTimeAttack ? eItem::TimeAttackTicket : eItem::GoldVoltAttackTicket; }
    const char* AdventureKey() const;
    /// The selected card of the mode (MyValue's), or null.
    static TimeAttackCard* Selected(bool timeAttack);

private:
    void BuildWidgets(engine::SceneObject& group);
    void Set_Ticket();
};

class AdventureTimeAttack : public AdventureKillCountTab {
public:
    AdventureTimeAttack() : AdventureKillCountTab(true) {}
};

class AdventureGolVolAttack : public AdventureKillCountTab {
public:
    AdventureGolVolAttack() : AdventureKillCountTab(false) {}
};
