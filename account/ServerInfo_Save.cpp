// ServerInfo: the save pass, the section save and the call wrapper with its retries.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "account/CompactJson.h"
#include "account/LocalBackup.h"
#include "account/SectionTwins.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "engine/core/World.h"
#include "framework/PopupManager.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"
#include "services/Backend.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr float SaveRetrySeconds = 2.0f;
constexpr float SectionPauseSeconds = 0.2f;

bool IsSection(eServerSave section)
{
    const int number = static_cast<int>(section);
    return number >= 1 && number <= 12;
}

// How far a save pass has got with its current section.
enum class PassStep { Ready, Waiting, Pausing, Ended };

// A section's text as a save carries it; Common without the stamp every save sets anew, taken out of
// `data` in place (the callers are done with it).
std::string SavedText(eServerSave section, Json& data)
{
    if (section == eServerSave::a1_Common && data.is_object()) {
        data.erase("SendCommonTime");
    }
    return CompactJson::Text(data);
}

// Whether the text a save sent is its SavedText: not for Common (its stamp goes), nor when the sent text
// had a replacement character (perhaps for a stray byte, which the saved text does not take).
bool SentTextIsSavedText(eServerSave section, const std::string& sent)
{
    return section != eServerSave::a1_Common && sent.find("\xEF\xBF\xBD") == std::string::npos;
}

}  // namespace

std::vector<eServerSave> ServerInfo::ChangedSections() const
{
    std::vector<eServerSave> changed;
    if (!m_UserInfo) {
        return changed;
    }
    std::vector<eServerSave> sections = ServerSaveBase::list_serversave();
    if (std::find(sections.begin(), sections.end(), eServerSave::a1_Common) == sections.end()) {
        sections.push_back(eServerSave::a1_Common);
    }
    for (const eServerSave section : sections) {
        if (!IsSection(section)) {
            continue;
        }
        std::optional<Json> data = SectionTwins::Data(*m_UserInfo, section);
        if (data && SavedText(section, *data) != m_arrSavedText.at(static_cast<std::size_t>(section))) {
            changed.push_back(section);
        }
    }
    return changed;
}

bool ServerInfo::HasUnsavedChanges() const { return !ChangedSections().empty(); }

void ServerInfo::SaveChangedNow()
{
    const std::vector<eServerSave> changed = ChangedSections();
    ServerSaveBase::Clear_ServerSave();
    for (const eServerSave section : changed) {
        Set_UserInfo(section, {}, {});
    }
}

bool ServerInfo::SavesSettled() const
{
    return m_iSavesInFlight == 0 && m_iSavePassesRunning == 0 && !HasUnsavedChanges();
}

void ServerInfo::OnApplicationQuit()
{
    if (!m_UserInfo || !Backend().isLoggedIn() || !HasUnsavedChanges()) {
        return;
    }
    WriteRejoinTime();
    SaveChangedNow();
}

void ServerInfo::Set_UserInfo_byInGameMenu(std::vector<eServerSave>& checklist)
{
    if (!m_UserInfo) {
        return;
    }
    std::vector<eServerSave> copy = checklist;
    checklist.clear();
    Check_UserInfo(std::move(copy));
}

void ServerInfo::Set_UserInfo_byInGameMenu(std::vector<eServerSave>& checklist, engine::Action<> _actionSuccess)
{
    actionSuccess = std::move(_actionSuccess);
    Set_UserInfo_byInGameMenu(checklist);
}

void ServerInfo::Check_UserInfo(std::vector<eServerSave> checklist, bool loginPass)
{
    startRoutine(SavePass(std::move(checklist), loginPass));
}

engine::Routine ServerInfo::SavePass(std::vector<eServerSave> checklist, bool loginPass)
{
    struct State {
        PassStep step = PassStep::Ready;
        float t = 0.0f;
    };
    const auto state = std::make_shared<State>();
    const engine::Ref<ServerInfo> self(this);
    std::size_t next = 0;
    // The end of a pass: the stored success action, then the splash's release.
    ++m_iSavePassesRunning;
    const auto finish = [self, state] {
        state->step = PassStep::Ended;
        if (!self) {
            return;
        }
        --self->m_iSavePassesRunning;
        const engine::Action<> success = std::move(self->actionSuccess);
        self->actionSuccess = nullptr;
        success();
        self->GetUserInfoComplete = true;
    };
    while (true) {
        if (state->step == PassStep::Ended) {
            co_return;
        }
        if (state->step == PassStep::Pausing) {
            state->t += world().clock().deltaTime();
            if (state->t >= SectionPauseSeconds) {
                state->step = PassStep::Ready;
            }
        } else if (state->step == PassStep::Ready) {
            while (next < checklist.size() && !IsSection(checklist[next])) {
                VoUtil::LogError("Check_UserInfo : {0} is no section; skipped", static_cast<int>(checklist[next]));
                ++next;
            }
            if (next >= checklist.size()) {
                finish();
                co_return;
            }
            const eServerSave section = checklist[next++];
            const bool last = next >= checklist.size();
            // The pass ends on the last section's reply, not before it.
            const auto done = [state, finish, last] {
                if (last) {
                    finish();
                } else {
                    state->step = PassStep::Pausing;
                    state->t = 0.0f;
                }
            };
            const auto rejected = [self, done, loginPass, section](const std::string& report) {
                VoUtil::LogError("유저 정보 저장 거부 ({0}) : {1}", static_cast<int>(section), report);
                if (loginPass && self) {
                    self->QuitPopup(true, "유저 정보 획득 실패\n\n" + report);
                }
                done();
            };
            state->step = PassStep::Waiting;
            Set_UserInfo(section, done, rejected);
        }
        co_await engine::WaitNextFrame{};
    }
}

std::int64_t ServerInfo::NextRevision(eServerSave section)
{
    std::int64_t& last = m_arrRevision.at(static_cast<std::size_t>(section));
    const std::int64_t clock = ServerTime().Ticks() / engine::TimeSpan::TicksPerMillisecond;
    last = std::max(last + 1, clock);
    return last;
}

void ServerInfo::Set_UserInfo(eServerSave _saveType, engine::Action<> _act, engine::Action<const std::string&> _rejected)
{
    eCurrentSave = _saveType;
    if (!IsSection(_saveType)) {
        return;
    }
    const int number = static_cast<int>(_saveType);
    if (!m_UserInfo) {
        VoUtil::LogError("Set_UserInfo : no live account; section {0} not sent", number);
        _act();
        return;
    }
    auto request = std::make_shared<SaveRequest>();
    request->section = _saveType;
    if (_saveType == eServerSave::a1_Common && m_UserInfo->Common) {
        m_UserInfo->Common->SendCommonTime = ServerTime();
        request->commonStamp = m_UserInfo->Common->SendCommonTime;
    }
    // Built now: later changes to the live section go with its next save.
    std::optional<Json> data = SectionTwins::Data(*m_UserInfo, _saveType);
    if (!data) {
        VoUtil::LogError("Set_UserInfo : the account has no section {0}; nothing sent", number);
        _act();
        return;
    }
    request->Parameter = Json::object();
    // Room for the three members first: a member added to a full object copies the ones before it,
    // the whole section's document among them.
    request->Parameter.get_ref<Json::object_t&>().reserve(3);
    request->Parameter["DataType"] = number;
    request->Parameter["Data"] = std::move(*data);
    // The back-end ignores a save older than the one it holds, so a late retry cannot undo a newer save.
    request->Parameter["Revision"] = NextRevision(_saveType);
    request->act = std::move(_act);
    request->rejected = std::move(_rejected);
    ++m_iSavesInFlight;
    ExecuteCloudScript(request);
}

void ServerInfo::ExecuteCloudScript(const std::shared_ptr<SaveRequest>& request)
{
    const engine::Ref<ServerInfo> self(this);
    ++m_iSaveCalls;
    const auto retry = [self, request] {
        if (self) {
            ++self->m_iSaveRetries;
            self->ExecuteCloudScript(request);
        }
    };
    // The argument's text as its document would be written, the section's text written once for the call
    // and for the saved text.
    const std::size_t lastLength = m_arrSavedText.at(static_cast<std::size_t>(request->section)).size();
    const auto sent = std::make_shared<std::string>(
        CompactJson::Text(request->Parameter["Data"], Json::error_handler_t::replace, lastLength + lastLength / 8));
    std::string argument;
    argument.reserve(sent->size() + 64);  // the section's text and the few members around it
    argument += "{\"DataType\":";
    argument += std::to_string(request->Parameter["DataType"].get<int>());
    argument += ",\"Data\":";
    argument += *sent;
    argument += ",\"Revision\":";
    argument += std::to_string(request->Parameter["Revision"].get<std::int64_t>());
    argument += '}';
    Backend().executeFunctionText("Set_UserInfo", argument, [self, request, retry, sent](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        VoCoroutineSGT* scheduler = Single::Coroutine();
        switch (reply.outcome) {
        case services::BackendOutcome::Success:
            // "Saved" false: the back-end already holds a newer save of this section, whose stamp stands.
            if (request->commonStamp && reply.result.value("Saved", true)) {
                LocalBackup::Write(MyValue::SendCommonTime, std::to_string(request->commonStamp->Ticks()));
            }
            ++self->m_iSavesAccepted;
            --self->m_iSavesInFlight;
            self->m_arrSavedText.at(static_cast<std::size_t>(request->section)) =
                SentTextIsSavedText(request->section, *sent) ? std::move(*sent)  // a call is answered once
                                                             : SavedText(request->section, request->Parameter["Data"]);
            request->act();
            return;
        case services::BackendOutcome::ScriptError:
            if (scheduler != nullptr) {
                scheduler->WaitTime(retry, SaveRetrySeconds, true);
            }
            return;
        case services::BackendOutcome::Rejected:
            --self->m_iSavesInFlight;
            request->rejected(reply.report);
            return;
        case services::BackendOutcome::TransportFailure:
            break;
        }
        VoUtil::LogError("유저 정보 저장 실패 : {0}", reply.report);
        if (request->iCount < 1) {
            --self->m_iSavesInFlight;
            self->QuitPopup(false, "네트워크 상태가 안 좋습니다.\n 확인 부탁드립니다.");
        } else if (scheduler != nullptr) {
            scheduler->WaitTime(retry, SaveRetrySeconds, true);
        }
        --request->iCount;
    });
}
