#pragma once
// The mailbox: the back-end's mail, fetched after a short delay; taking a mail asks the back-end to
// hand it over once, then grants exactly what it answered.

#include <vector>

#include "account/ObtainCardBase.h"
#include "account/SC_Mail.h"
#include "data/ObtainItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

class MailCard;

/// The mailbox; one per run, hidden when closed.
class MailUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/MailUI";
    /// Seconds of the open delay (unscaled time: it runs out also while the game is paused).
    static constexpr float OpenDelay = 1.5f;

    engine::Ref<engine::ui::ScrollView> m_Scroll;
    engine::Ref<engine::ui::Grid> m_Grid;
    /// The mail-card template (resource path).
    const char* go_card = nullptr;
    engine::Ref<engine::ui::Label> label_getmail;
    std::vector<engine::Ref<MailCard>> list_MailCard;
    float OpenDelayTime = OpenDelay;

    /// The mailbox, made from its template on first use and kept.
    static MailUI* Instance();

    /// Opens the mailbox; back and close are refused until the delay has run out and the fetch starts.
    void Set();
    /// The open delay, then the fetch.
    engine::Routine Co_Set();
    /// Lists the account's mail, one card per mail.
    void Set_UI();
    /// Ignored while the back key is blocked; else closes and sends the pending sections.
    void OnClick_Close();
    /// True while a take waits for the back-end's answer.
    bool m_bTaking = false;
};

/// One mail.
class MailCard : public ObtainCardBase {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/MailCard";
    /// Looks: [0] mail without reward, [1] mail with reward.
    std::vector<engine::Ref<engine::SceneObject>> gos_card;
    std::vector<engine::Ref<engine::ui::Label>> labels_msg;
    std::vector<engine::Ref<engine::ui::ScrollView>> m_Scroll;
    SC_Mail m_SC_Mail;
    /// The reward; ItemType None for a mail without reward.
    ObtainItem m_ObtainItem;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<MailCard>(); }

    /// Shows one mail.
    void Set(const SC_Mail& _mail);
    /// Takes the mail through the back-end.
    void OnClick_OK();
    /// The kind a mail pays: its reward, None for a name that is no kind or a kind that needs an item id.
    static eItem RewardOf(const SC_Mail& _mail);

private:
    void OnTaken(const SC_Mail* _mail);
};
