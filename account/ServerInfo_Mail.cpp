// ServerInfo: the mailbox, coupons, the duel season reward, season-pass data and the display name.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "account/AccountDocumentReader.h"
#include "account/ServerInfo.h"
#include "account/WireDateTime.h"
#include "engine/core/World.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/PopupManager.h"
#include "framework/VoUtil.h"
#include "services/Backend.h"

namespace {

using Json = nlohmann::ordered_json;

/// The reply as a map: an object, or a text holding one; null for anything else.
Json ResultMap(const Json& result)
{
    // ResultMap takes an object as it is. A text is parsed with exceptions off, so malformed text
    // gives a discarded value that is no object and falls through to null.
    if (result.is_object()) {
        return result;
    }
    if (result.is_string()) {
        Json parsed = Json::parse(result.get<std::string>(), nullptr, false);
        if (parsed.is_object()) {
            return parsed;
        }
    }
    return Json();
}

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// the bytes of non-ASCII text can be where char is signed.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A script error is described by its own error and message, joined as "error : message"; for other
// outcomes the text is the reply's report.
std::string FailureReport(const services::BackendReply& reply)
{
    return reply.outcome == services::BackendOutcome::ScriptError ? reply.error + " : " + reply.message : reply.report;
}

}  // namespace

// A text value comes back without quotes, other values as their JSON text: true gives "true", 12
// gives "12", null gives "null". A missing key, or a map that is no object, gives an empty string,
// so callers can parse the result without checking first.
std::string ServerInfo::ReplyText(const Json& map, const char* key)
{
    const auto found = map.is_object() ? map.find(key) : map.end();
    if (found == map.end()) {
        return std::string();
    }
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// Refills the mailbox from the back-end. _act runs after a successful call even when the reply
// held no list; after a failed call the quit popup opens and _act does not run.
void ServerInfo::Get_Mail(engine::Action<> _act)
{
    // The reply may come after this object is gone, so the callback holds a Ref and tests it
    // before touching a member.
    const engine::Ref<ServerInfo> self(this);
    Backend().executeFunction("Get_Mail", nullptr, [self, _act](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        if (!reply.succeeded()) {
            self->QuitPopup(true, "메일 가져오기 실패\n\n" + FailureReport(reply));
            return;
        }
        const Json map = ResultMap(reply.result);
        const auto list = map.is_object() ? map.find("Mail") : map.end();
        // Just a non-empty object without a mail array is logged. An empty object or an unreadable
        // reply passes silently, and in these cases too the mailbox is left alone.
        if (map.is_object() && !map.empty() && (list == map.end() || !list->is_array())) {
            VoUtil::LogError("Get_Mail : the reply has no mail list; the mailbox stays as it was");
        }
        if (map.is_object() && list != map.end() && list->is_array() && self->m_UserInfo) {
            auto& mail = self->m_UserInfo->Mail;
            if (!mail) {
                mail = std::make_shared<SC_UserInfo::MailList>();
            }
            // Clearing waits until a list is at hand, so a bad reply cannot empty the mailbox. The
            // same list object is refilled, so whoever shares it sees the new mail.
            mail->clear();
            for (const SC_Mail_ServerRead& read : AccountDocumentReader::ReadMail(*list)) {
                SC_Mail entry;
                entry.Seq = read.Seq;
                entry.Msg = read.Msg;
                entry.Msg_En = read.Msg_En;
                entry.RewardAmount = read.RewardAmount;
                // The live mail keeps its reward as the enum's name; a value without a name
                // becomes "None".
                entry.Reward = std::string(EnumToName(read.Reward).value_or("None"));
                mail->push_back(std::move(entry));
            }
        }
        _act();
    });
}

// Takes one mail and hands it to _act, or null when it was not taken or cannot be read. Failures
// other than a script error open the quit popup and do not call _act.
void ServerInfo::Take_Mail(int _seq, engine::Action<const SC_Mail*> _act)
{
    const engine::Ref<ServerInfo> self(this);
    Backend().executeFunction("Take_Mail", Json{{"Seq", _seq}}, [self, _seq, _act](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        // A script error goes on: the back-end has answered about this mail, and the code below
        // treats that as "not taken".
        if (!reply.succeeded() && reply.outcome != services::BackendOutcome::ScriptError) {
            self->QuitPopup(true, "메일 받기 실패\n\n" + FailureReport(reply));
            return;
        }
        // The mail leaves the local list after a script error as well as after a success, and
        // before the answer is read, so it is gone from the list even when _act gets null.
        if (self->m_UserInfo && self->m_UserInfo->Mail) {
            auto& mail = *self->m_UserInfo->Mail;
            mail.erase(std::remove_if(mail.begin(), mail.end(), [_seq](const SC_Mail& m) { return m.Seq == _seq; }),
                       mail.end());
        }
        // A script error gets a null map here, which leads it into the branch that logs and calls
        // _act with null.
        const Json map = reply.succeeded() ? ResultMap(reply.result) : Json();
        const auto found = map.is_object() ? map.find("Mail") : map.end();
        if (found == map.end() || !found->is_object()) {
            VoUtil::LogError("Take_Mail : mail {0} was not taken : {1}", _seq,
                             reply.succeeded() ? std::string("no mail in the reply") : FailureReport(reply));
            _act(nullptr);
            return;
        }
        // ReadMail works on a list, so the single mail is wrapped in an array of one; an empty
        // result means that the mail could not be read.
        const SC_UserInfo_ServerRead::MailList read = AccountDocumentReader::ReadMail(Json::array({*found}));
        if (read.empty()) {
            VoUtil::LogError("Take_Mail : the answered mail {0} is unreadable", _seq);
            _act(nullptr);
            return;
        }
        SC_Mail entry;
        entry.Seq = read[0].Seq;
        entry.Msg = read[0].Msg;
        entry.Msg_En = read[0].Msg_En;
        entry.RewardAmount = read[0].RewardAmount;
        entry.Reward = std::string(EnumToName(read[0].Reward).value_or("None"));
        // The entry lives on this callback's stack, so the pointer holds just during _act; a
        // receiver that needs the mail later must copy it.
        _act(&entry);
    });
}

// Unlike Get_Mail, a failure opens the quit popup and also calls _act, with null, so the caller
// can end its waiting state.
void ServerInfo::Use_Coupon(const std::string& _coupon, engine::Action<const Json*> _act)
{
    const engine::Ref<ServerInfo> self(this);
    Backend().executeFunction("Use_Coupon", Json{{"Coupon", _coupon}}, [self, _act](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        if (!reply.succeeded()) {
            self->QuitPopup(true, "쿠폰 받기 실패\n\n" + FailureReport(reply));
            _act(nullptr);
            return;
        }
        const Json map = ResultMap(reply.result);
        // A successful reply that holds no object also gives null. Otherwise the pointer is to a
        // local map and ends with this call.
        _act(map.is_object() ? &map : nullptr);
    });
}

// The caller goes on only when PvPRewardDisplay reads "false". "true" opens a popup without
// running _act, and a failed call or another value ends in the quit popup.
void ServerInfo::Get_PvPSeasonReward(engine::Action<> _act)
{
    const engine::Ref<ServerInfo> self(this);
    Backend().executeFunction("Get_PvPSeasonReward", nullptr, [self, _act](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        const Json map = reply.succeeded() ? ResultMap(reply.result) : Json();
        // Lowering the text makes the JSON boolean false and the texts "False" and "false" equal.
        // A failed call leaves it empty, which matches neither case below.
        const std::string display = map.is_object() ? Lower(ReplyText(map, "PvPRewardDisplay")) : std::string();
        if (display == "false") {
            _act();
            return;
        }
        if (display == "true") {
            PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a01_TwoButton, "PvP 시즌 보상 갱신 실패",
                                                 nullptr, nullptr);
            return;
        }
        self->QuitPopup(true, "PvP 시즌 보상 실패\n\n" +
                                  (reply.succeeded() ? std::string("unreadable PvPRewardDisplay") : FailureReport(reply)));
    });
}

void ServerInfo::Get_NewSeasonPassData()
{
    if (newseasonpass) {
        return;
    }
    // Set before the call goes out, so a second call made while the reply is pending returns at
    // once instead of sending another request.
    newseasonpass = true;
    const engine::Ref<ServerInfo> self(this);
    Backend().executeFunction("Get_SeasonPassData", nullptr, [self](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        const Json map = reply.succeeded() ? ResultMap(reply.result) : Json();
        const std::string seasonText = map.is_object() ? ReplyText(map, "CurSeaonPass") : std::string();
        int season = 0;
        const auto [end, error] = std::from_chars(seasonText.data(), seasonText.data() + seasonText.size(), season);
        // The whole text must be a number: "12" gives 12, while "12a" stops at the "a" and is
        // refused, as is an empty text.
        const bool seasonRead = !seasonText.empty() && error == std::errc() && end == seasonText.data() + seasonText.size();
        const std::optional<engine::DateTime> seasonEnd =
            map.is_object() ? WireDateTime::Parse(ReplyText(map, "SeasonPassEnd")) : std::nullopt;
        if (!seasonRead || !seasonEnd) {
            // newseasonpass stays set: no further request this run, as after a transport failure.
            self->QuitPopup(true, "시즌패스 뉴 시즌 가져오기 실패\n\n" +
                                      (reply.succeeded() ? std::string("unreadable season-pass data") : FailureReport(reply)));
            return;
        }
        // From here both values are known to be good, so no season is stored without its end time.
        // Clearing the flag allows a later request.
        self->newseasonpass = false;
        self->SeasonPassSeason = season;
        self->SeasonPassEnd = *seasonEnd;
        // The live account has its own copy of the season and its end; both are set together with
        // the members above, before the HUD is told to refresh.
        if (self->m_UserInfo && self->m_UserInfo->SeasonPass) {
            self->m_UserInfo->SeasonPass->Season = season;
            self->m_UserInfo->SeasonPass->SeasonEndTime = *seasonEnd;
        }
        if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
            hud->Set_SeasonPass();
        }
    });
}

// Sends the live account's name to the back-end. _act runs on success only; a missing account or a
// failed call is logged without a popup. The callback touches no member, so it needs no Ref.
void ServerInfo::Set_DisplayName(engine::Action<> _act)
{
    if (!m_UserInfo || !m_UserInfo->Common) {
        VoUtil::LogError("Set_DisplayName : no live account");
        return;
    }
    const std::string name = m_UserInfo->Common->Get_Displayname(false);
    Backend().updateDisplayName(name, [_act](const services::BackendReply& reply) {
        if (!reply.succeeded()) {
            VoUtil::LogError("Set_DisplayName : {0}", FailureReport(reply));
            return;
        }
        _act();
    });
}
