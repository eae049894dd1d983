#pragma once
// The payout of the 30-day diamond subscription, shared by the log-in upkeep, the per-second refresh
// and the shop's purchase.

class SC_UserInfo;

/// Pays the subscription days that have fallen due by the server clock: with n := the shop's
/// Package30Days2Step > 0 and d := the whole days from the server clock to Package30DaysTime2
/// (truncated toward zero, negative after the end), pays n - d days while steps are left, each
/// lowering the step by 1 and adding the mails of day 30 - step. Sets `change` to true when it pays
/// (never back to false). True when something was due. Nothing without a shop section. Marks
/// nothing: the caller marks a12_Shop and a7_Mail, Shop first.
bool PayDueSubscriptionDays(SC_UserInfo& account, bool& change);

/// Appends the two mails of subscription day `_day` (200 diamonds, 1 resurrection item), making the
/// mail list when there is none; each new mail's Seq lies above every Seq in the list, so that no two
/// mails share one. Lights the HUD's mail badge while the HUD exists.
void AddSubscriptionMail(SC_UserInfo& account, int _day);
