/*
 * Shows the draw chances of weapons, symbols, heroes and relics on four cards laid over the shop's
 * draw cards. Each percentage is worked out from the Drawlots weights in the data tables: the sum
 * for one grade or job divided by the sum of all rows. The first call of Set places the cards and
 * has the four label methods write their text through SetLines; later calls only show the finished
 * notice again.
 */
#include "shop/Probability_Notice.h"

#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/RelicData.h"
#include "data/Table_Localization.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Label.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "shop/Menu_Shop.h"

namespace {

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Widget>().setDimensions(640.0f, 1000.0f);
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& card = GrowthParts::AddObject(root, "Card_" + std::to_string(i), {180.0f, 277.0f, 0.0f});
        // The sprite must stay the first child and the label the second, because SetLines finds
        // the label by position and not by name.
        GrowthParts::AddSprite(card, "Dim", "Back", {}, 360.0f, 220.0f, 10);
        GrowthParts::AddLabel(card, "Label_Lines", {}, 340.0f, 11);
    }
    GrowthParts::AddButton(root, "Button_Close", "shop_button02", {0.0f, -480.0f, 0.0f}, 160.0f, 50.0f, 12);
    root.setActive(false);
    root.addComponent<Probability_Notice>();
}

const engine::TemplateRegistration registration(Probability_Notice::TemplatePath, &build);

// Gives the order of the relic lines and, by job - 1, the colours of the heroes: job 1 takes the
// colour of D and job 4 that of A.
constexpr eWeaponGrade kLowerFour[] = {eWeaponGrade::D, eWeaponGrade::C, eWeaponGrade::B, eWeaponGrade::A};

// Lines "{colour+letter} {share}%" for grades F..R of a weapon or symbol table.
template <class Rows>
std::string GradeLines(const Rows& rows)
{
    int sums[8] = {};
    int total = 0;
    for (const auto& entry : rows) {
        const auto& row = entry.second;
        const int grade = static_cast<int>(row.Grade);
        if (grade >= 0 && grade < 8) {
            sums[grade] += row.Drawlots;
        }
        // Every row counts here, even one whose grade gets no line. With weight 30 in grade 1 and
        // 10 in grade 0, the line for grade 1 reads 75% and the printed shares do not add up to
        // 100.
        total += row.Drawlots;
    }
    std::string text;
    for (int grade = 1; grade <= 7; ++grade) {
        text += VoUtil::Get_EquipmentGradeColor(true, static_cast<eWeaponGrade>(grade)) + " " +
                Probability_Notice::Share(sums[grade], total) + "%\n";
    }
    return text;
}

}  // namespace

// Gives at most two decimals and no trailing zeros: 1 of 3 is "33.33", 1 of 8 is "12.5". A total
// of 0 gives "0" instead of a division by zero.
std::string Probability_Notice::Share(int sum, int total)
{
    const float share = total != 0 ? static_cast<float>(sum) / static_cast<float>(total) * 100.0f : 0.0f;
    return VoUtil::Format("{0:0.##}", share);
}

void Probability_Notice::Awake()
{
    for (std::size_t i = 0; i < 4; ++i) {
        tfs_card[i] = engine::Ref<engine::SceneObject>(GrowthParts::Find(gameObject(), "Card_" + std::to_string(i)));
    }
    if (engine::SceneObject* close = GrowthParts::Find(gameObject(), "Button_Close")) {
        engine::ui::EventListener::Get(*close).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Close(); }));
    }
}

void Probability_Notice::Set()
{
    gameObject().setActive(true);
    // Positions and texts are worked out at the first opening only.
    if (IsSet) {
        return;
    }
    IsSet = true;
    const Menu_Shop* shop = Menu_Shop::Instance();
    for (std::size_t i = 0; i < 4; ++i) {
        engine::SceneObject* card = tfs_card[i].get();
        engine::SceneObject* place = shop != nullptr ? shop->tfs_drawlotscardpos[i].get() : nullptr;
        // A card without a counterpart in the shop stays where build put it, and its text is still
        // filled in below.
        if (card == nullptr || place == nullptr) {
            continue;
        }
        // Remembered before the next call hangs the card under the shop's object. Returning it to
        // this parent afterwards expresses the shop's position in the notice's own coordinates.
        engine::Transform* parent = card->transform().parent();
        VoUtil::Set_Transform_withParent(card->transform(), &place->transform());
        card->transform().setParent(parent, true);
        const engine::Vector3 at = card->transform().localPosition();
        // The offset equals the starting position in build, so a card that lands on (180, 277)
        // moves to (0, 0).
        card->transform().setLocalPosition({at.x - 180.0f, at.y - 277.0f, 0.0f});
    }
    Set_WeaponLabel();
    Set_SymbolLabel();
    Set_HeroLabel();
    Set_RelicLabel();
}

void Probability_Notice::OnClick_Close()
{
    gameObject().setActive(false);
}

void Probability_Notice::SetLines(std::size_t card, const std::string& text)
{
    engine::SceneObject* object = tfs_card[card].get();
    if (object == nullptr || object->transform().childCount() < 2) {
        return;
    }
    if (auto* label = object->transform().getChild(1)->gameObject().getComponent<engine::ui::Label>()) {
        label->setText(text);
    }
}

void Probability_Notice::Set_WeaponLabel()
{
    // Cleared first, so a missing table leaves the card blank; the symbol card works the same way.
    SetLines(0, "");
    if (const Table_PcWeapon* table = Table_PcWeapon::Instance()) {
        SetLines(0, GradeLines(table->Get_dic_PcWeaponData()));
    }
}

void Probability_Notice::Set_SymbolLabel()
{
    SetLines(1, "");
    if (const Table_PcSymbol* table = Table_PcSymbol::Instance()) {
        SetLines(1, GradeLines(table->Get_PcSymbolDatas()));
    }
}

void Probability_Notice::Set_HeroLabel()
{
    SetLines(2, "");
    // Indexed by job, with slot 0 unused. If the table is missing the sums stay zero, and the four
    // lines are still written with 0%.
    int sums[5] = {};
    int total = 0;
    if (const Table_Player* table = Table_Player::Instance()) {
        for (const PlayerData& row : table->Get_list_PlayerData()) {
            // A row with another job gets no line but still adds to the total, which lowers the
            // shares shown.
            if (row.Job >= 1 && row.Job <= 4) {
                sums[row.Job] += row.Drawlots;
            }
            total += row.Drawlots;
        }
    }
    std::string text;
    for (int job = 1; job <= 4; ++job) {
        text += VoUtil::Get_GradeColor(false, kLowerFour[job - 1]) +
                Table_Localization::GetStringOrMissing("Job_" + std::to_string(job)) + " " + Share(sums[job], total) + "%\n";
    }
    SetLines(2, text);
}

void Probability_Notice::Set_RelicLabel()
{
    SetLines(3, "");
    int sums[8] = {};
    int total = 0;
    if (const Table_Relic* table = Table_Relic::Instance()) {
        for (const RelicData& row : table->Get_RelicDataList()) {
            const int grade = static_cast<int>(row.Grade);
            if (grade >= 0 && grade < 8) {
                sums[grade] += row.Drawlots;
            }
            total += row.Drawlots;
        }
    }
    std::string text;
    // Only D, C, B and A get a line; weights of other relic grades still count in the total.
    for (eWeaponGrade grade : kLowerFour) {
        text += VoUtil::Get_EquipmentGradeColor(false, grade) + " " + Share(sums[static_cast<int>(grade)], total) + "%\n";
    }
    SetLines(3, text);
}
