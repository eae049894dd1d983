/*
 * Pays overdue subscription days by comparing the steps still unpaid with the whole days still
 * left. For each day due, PayDueSubscriptionDays lowers the step and then has AddSubscriptionMail
 * append that day's two mails. The step is the only record of what was paid, so a repeated call on
 * the same day finds nothing due.
 */
#include "account/DiamondSubscription.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "framework/InGameUIMgrBase.h"

namespace {

constexpr int SubscriptionDays = 30;

SC_Mail SubscriptionMail(int day, int seq, const char* reward, std::uint64_t amount)
{
    SC_Mail mail;
    mail.Seq = seq;
    mail.Reward = reward;
    mail.RewardAmount = amount;
    mail.Msg = std::to_string(day) + "일 다이아몬드 구독 보상입니다.";
    return mail;
}

}  // namespace

bool PayDueSubscriptionDays(SC_UserInfo& account, bool& change)
{
    if (!account.Shop) {
        return false;
    }
    SC_Shop& shop = *account.Shop;
    const int steps = shop.Package30Days2Step;
    if (steps <= 0) {
        return false;
    }
    // With step 30 and 29.5 days left, 29 whole days remain: one day is due, the step drops to 29
    // and the mails are for day 1. With step 3 and 2.5 days past the end, 3 - (-2) gives 5, but
    // the loop stops at step 0 after three.
    const double days = std::trunc((shop.Package30DaysTime2 - ServerInfo::ServerTime()).TotalDays());
    const double due = static_cast<double>(steps) - days;
    if (due <= 0.0) {
        return false;
    }
    for (double paid = 0.0; paid < due && shop.Package30Days2Step > 0; paid += 1.0) {
        change = true;
        --shop.Package30Days2Step;
        AddSubscriptionMail(account, SubscriptionDays - shop.Package30Days2Step);
    }
    return true;
}

void AddSubscriptionMail(SC_UserInfo& account, int _day)
{
    if (!account.Mail) {
        account.Mail = std::make_shared<SC_UserInfo::MailList>();
    }
    SC_UserInfo::MailList& mails = *account.Mail;
    int highest = 0;
    for (const SC_Mail& mail : mails) {
        highest = std::max(highest, mail.Seq);
    }
    mails.push_back(SubscriptionMail(_day, highest + 1, "Diamond", 200));
    mails.push_back(SubscriptionMail(_day, highest + 2, "Resurrection", 1));
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->SetBadge(InGameUIMgrBase::MailBadge, true);
    }
}
